#pragma once
// A tiny HTTPS server for the HTTP client tests: listens on 127.0.0.1 only, with a certificate
// made for this run, and answers by path:
//   /ok        200 with the body {"id":"abc"}
//   /bad       400
//   /redirect  302 to /ok
//   /slow      no reply until the client hangs up (or the server stops)
//   /big       200 with a 4096-byte body
//   /headers   200 with 20 KB of header lines
// and every other path through the responder a test sets, or 404 without one.
// The certificate names the IP 127.0.0.1 only, so "localhost" does not match it.

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

struct ReceivedRequest {
  std::string head;  // request line and headers
  std::string body;
};

// What the responder answers. Runs on the server's thread.
struct ScriptedReply {
  int status = 200;
  std::string body;
  bool hold = false;  // no reply until the client hangs up or the server stops
};
using Responder = std::function<ScriptedReply(const ReceivedRequest&)>;

class LoopbackHttpsServer {
 public:
  // Starts listening; ok() tells whether it worked.
  explicit LoopbackHttpsServer(const std::filesystem::path& work_folder);
  ~LoopbackHttpsServer();

  bool ok() const { return listener_ >= 0; }
  int port() const { return port_; }
  std::string url(std::string_view path) const;
  // PEM file of the certificate, to trust in the client.
  const std::filesystem::path& certificate_file() const { return certificate_file_; }
  ReceivedRequest last_request() const;
  // Every request received so far, oldest first.
  std::vector<ReceivedRequest> requests() const;
  // Requests that found another connection already waiting while they were answered: more
  // than one request in flight at a time.
  int overlapping_requests() const { return overlapping_; }
  void set_responder(Responder responder);

 private:
  void serve();
  void handle(int connection);

  std::filesystem::path certificate_file_;
  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  ReceivedRequest last_;
  std::vector<ReceivedRequest> requests_;
  Responder responder_;
  std::atomic<int> overlapping_{0};
};

// A port on 127.0.0.1 with nothing listening (bound, then released).
int closed_loopback_port();

}  // namespace engine::test
