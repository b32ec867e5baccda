#pragma once
// A tiny HTTPS server for the HTTP client tests: listens on 127.0.0.1 only, with a certificate
// made for this run, and answers by path:
//   /ok        200 with the body {"id":"abc"}
//   /bad       400
//   /redirect  302 to /ok
//   /slow      no reply until the client hangs up (or the server stops)
//   /big       200 with a 4096-byte body
//   /headers   200 with 20 KB of header lines
// The certificate names the IP 127.0.0.1 only, so "localhost" does not match it.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine::test {

struct ReceivedRequest {
  std::string head;  // request line and headers
  std::string body;
};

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
};

// A port on 127.0.0.1 with nothing listening (bound, then released).
int closed_loopback_port();

}  // namespace engine::test
