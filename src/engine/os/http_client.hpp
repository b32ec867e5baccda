#pragma once
// HTTPS POST on a worker thread (libcurl), one request at a time. The completion reaches the
// owner on the main thread: through the main-thread queue that the scene tree flushes each frame,
// or sooner from poll().
//
// Hardening: https only (also for redirects), certificate and host checks always on, no
// redirects followed (a 3xx reply ends as RedirectLimit), a whole-request time-out (0 gives up at
// once, it never means "no limit"), a cap on the reply body (a longer body ends as
// BodySizeLimit) and on the reply headers (16 KiB, then RequestFailed), no signals, no
// "Expect: 100-continue". Every transfer option must take, or the request fails unsent.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

enum class HttpResult {
  Success,          // a complete reply arrived; see status
  CantConnect,      // refused, unreachable, or the name did not resolve
  TlsError,         // handshake or certificate check failed
  Timeout,          // the whole request took longer than the time-out
  RedirectLimit,    // a redirect reply
  BodySizeLimit,    // the reply body was longer than the cap
  ConnectionError,  // the transfer broke off
  RequestFailed,    // anything else
};

std::string_view http_result_name(HttpResult result);

// The hosts that bypass a proxy: the user's own list (NO_PROXY) and always loopback.
std::string proxy_exceptions(std::string_view user_list);

struct HttpClientSettings {
  std::chrono::milliseconds timeout{5000};
  std::size_t max_body_bytes = 2048;
  // Trusted certificates (PEM file); empty uses the system store.
  std::string ca_file;
};

struct HttpResponse {
  HttpResult result = HttpResult::RequestFailed;
  int status = 0;                    // HTTP status, 0 when no reply came
  std::vector<std::string> headers;  // reply header lines, without line ends
  std::vector<std::uint8_t> body;
  std::string error;  // libcurl's description on failure
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  explicit HttpClient(HttpClientSettings settings = {});
  ~HttpClient();  // cancels a running request and waits for its thread
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void set_completion(Completion completion) { completion_ = std::move(completion); }
  const HttpClientSettings& settings() const { return settings_; }

  // Starts a POST. False (nothing started) when a request is under way or the URL is not an
  // https URL. `headers` are full lines such as "Content-Type: application/json".
  bool request_post(std::string_view url, const std::vector<std::string>& headers,
                    std::string body);
  // Stops the running request; its completion is never delivered.
  void cancel();
  // True from a started request until its completion was delivered or it was cancelled.
  bool busy() const { return busy_; }

  // Delivers a finished request's completion now, on the calling (main) thread. Without a
  // scene tree flushing the main-thread queue, call it once per frame.
  void poll();
  // Test helper: polls until the request finished or `limit` passed; true when delivered.
  bool wait_and_poll(std::chrono::milliseconds limit);

 private:
  struct Job;
  struct Worker {
    std::thread thread;
    std::shared_ptr<Job> job;
  };
  void reap_cancelled(bool wait);

  HttpClientSettings settings_;
  Completion completion_;
  bool busy_ = false;
  Worker current_;
  // Cancelled transfers wind down on their own; joined once finished, or by the destructor.
  std::vector<Worker> cancelled_;
  // Lets a completion posted to the main-thread queue find this client, or see it is gone.
  std::shared_ptr<HttpClient*> self_ = std::make_shared<HttpClient*>(this);
};

}  // namespace engine
