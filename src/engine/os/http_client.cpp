/*
 * Sends HTTPS POST requests with libcurl, one active at a time, each on its own worker thread.
 * request_post packs the inputs into a shared Job and starts Job::run, which fills the response
 * and then sets `done`. The owner picks the result up in poll, reached through post_to_main or
 * wait_and_poll, which joins the thread and calls the completion. Cancelled workers are set aside
 * and joined later, so cancel does not wait but the destructor does. busy_, current_ and
 * cancelled_ have no lock, so the client's methods must be called from one thread.
 */
#include "engine/os/http_client.hpp"

#include <curl/curl.h>

#include "engine/core/thread.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

constexpr std::size_t MAX_HEADER_BYTES = 16 * 1024;

// curl's global set-up has to happen before its other calls, and call_once keeps several clients
// from running it twice.
void ensure_curl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_https_url(std::string_view url) {
  constexpr std::string_view SCHEME = "https://";
  return url.size() > SCHEME.size() && url.substr(0, SCHEME.size()) == SCHEME;
}

// The user's own exceptions, as curl reads them from the environment when no list is set.
std::string user_no_proxy() {
  // The lower-case name wins. An empty variable counts as unset, so the search goes on to the
  // next.
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return {};
}

// Every option must take: a transfer with one missing (a time-out, a certificate check) is not
// the transfer we meant to make.
class TransferOptions {
 public:
  explicit TransferOptions(CURL* curl) : curl_(curl) {}
  // curl_easy_setopt is variadic and converts nothing, so numbers must arrive as long or
  // curl_off_t; hence the 0L and the casts at the calls.
  template <class Value>
  void set(CURLoption option, const char* name, Value value) {
    // After the first refusal nothing more is set, so failed() names the option that caused it.
    if (failed_ != nullptr) return;
    if (curl_easy_setopt(curl_, option, value) != CURLE_OK) failed_ = name;
  }
  const char* failed() const { return failed_; }

 private:
  CURL* curl_;
  const char* failed_ = nullptr;
};

}  // namespace

std::string proxy_exceptions(std::string_view user_list) {
  constexpr std::string_view LOOPBACK = "127.0.0.1,localhost,::1";
  std::string list(user_list);
  while (!list.empty() && (list.back() == ',' || list.back() == ' ')) list.pop_back();
  // curl takes "*" as "no proxy at all" only when it is the whole list, so nothing may be added.
  if (list == "*") return list;
  return list.empty() ? std::string(LOOPBACK) : list + "," + std::string(LOOPBACK);
}

// Shared by the owner and the worker thread, so it outlives whichever lets go first. The inputs
// are copies set before the thread starts, so the worker never reads the client itself.
struct HttpClient::Job {
  std::string url;
  std::vector<std::string> headers;
  std::string body;
  HttpClientSettings settings;
  std::function<void()> on_done;  // runs on the worker once the response is complete

  // The two flags run in opposite directions: the owner sets `cancelled` for the worker, and the
  // worker sets `done` for the owner.
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  // Written by the worker only, read by the owner only after `done`.
  HttpResponse response;
  // curl reports a stop from either callback as the same write error; these flags tell which limit
  // was hit.
  bool body_over_limit = false;
  bool header_over_limit = false;
  std::size_t header_bytes = 0;

  void run();
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user);
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

std::size_t HttpClient::Job::on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* job = static_cast<HttpClient::Job*>(user);
  const std::size_t length = size * count;
  auto& body = job->response.body;
  // Exactly the limit is still allowed. With a limit of 100 and 90 bytes held, 10 more fit, but 20
  // stop the transfer.
  if (body.size() + length > job->settings.max_body_bytes) {
    job->body_over_limit = true;
    return 0;  // makes curl stop with a write error
  }
  body.insert(body.end(), data, data + length);
  return length;
}

std::size_t HttpClient::Job::on_header(char* data, std::size_t size, std::size_t count,
                                       void* user) {
  auto* job = static_cast<HttpClient::Job*>(user);
  const std::size_t length = size * count;
  // Counts raw bytes, line ends included, over all header lines of the transfer.
  job->header_bytes += length;
  if (job->header_bytes > MAX_HEADER_BYTES) {
    job->header_over_limit = true;
    return 0;  // makes curl stop with a write error
  }
  // curl's data has no terminating zero, so the length must be given. The blank line that closes
  // the headers is dropped below; the status line is kept as an entry.
  std::string line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) job->response.headers.push_back(std::move(line));
  return length;
}

int HttpClient::Job::on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any value but 0 makes curl abort, so a cancelled transfer ends at the next progress call
  // rather than at once.
  return static_cast<HttpClient::Job*>(user)->cancelled.load() ? 1 : 0;
}

namespace {

HttpResult result_of(CURLcode code, bool body_over_limit) {
  switch (code) {
    case CURLE_OK:
      return HttpResult::Success;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpResult::CantConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpResult::RedirectLimit;
    // curl gives this when the announced length is over the limit, before on_body has seen any
    // data.
    case CURLE_FILESIZE_EXCEEDED:
      return HttpResult::BodySizeLimit;
    case CURLE_WRITE_ERROR:
      // Too many header bytes also end up here and count as RequestFailed; run adds the
      // explanation.
      return body_over_limit ? HttpResult::BodySizeLimit : HttpResult::RequestFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return HttpResult::TlsError;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return HttpResult::ConnectionError;
    default:
      return HttpResult::RequestFailed;
  }
}

}  // namespace

// Every way out finishes `response`, then sets `done`, then calls on_done. A new early return must
// do the same, or the owner would wait for a result that never comes.
void HttpClient::Job::run() {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.result = HttpResult::RequestFailed;
    response.error = "curl_easy_init failed";
    done.store(true);
    if (on_done) on_done();
    return;
  }
  curl_slist* header_list = nullptr;
  for (const std::string& line : headers)
    header_list = curl_slist_append(header_list, line.c_str());
  header_list = curl_slist_append(header_list, "Expect:");  // no 100-continue round trip

  // curl keeps a pointer to this buffer, so it has to live until the handle is cleaned up.
  char error_text[CURL_ERROR_SIZE] = {};
  // 0 would mean "no limit" to curl; a time-out of 0 ms gives up at once instead.
  const long timeout_ms = std::max<long>(1, static_cast<long>(settings.timeout.count()));
  const std::string no_proxy = proxy_exceptions(user_no_proxy());
  TransferOptions options(curl);
  options.set(CURLOPT_URL, "URL", url.c_str());
  options.set(CURLOPT_ERRORBUFFER, "ERRORBUFFER", error_text);
  options.set(CURLOPT_PROTOCOLS_STR, "PROTOCOLS_STR", "https");
  options.set(CURLOPT_REDIR_PROTOCOLS_STR, "REDIR_PROTOCOLS_STR", "https");
  options.set(CURLOPT_FOLLOWLOCATION, "FOLLOWLOCATION", 0L);
  options.set(CURLOPT_MAXREDIRS, "MAXREDIRS", 0L);
  options.set(CURLOPT_SSL_VERIFYPEER, "SSL_VERIFYPEER", 1L);
  // 2 makes curl check that the certificate was issued for the host in the URL.
  options.set(CURLOPT_SSL_VERIFYHOST, "SSL_VERIFYHOST", 2L);
  options.set(CURLOPT_SSLVERSION, "SSLVERSION", static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!settings.ca_file.empty()) options.set(CURLOPT_CAINFO, "CAINFO", settings.ca_file.c_str());
  // Keeps curl from using signals for time-outs, which do not mix well with threads.
  options.set(CURLOPT_NOSIGNAL, "NOSIGNAL", 1L);
  // Loopback never goes through a proxy; the user's own exceptions stay in force.
  options.set(CURLOPT_NOPROXY, "NOPROXY", no_proxy.c_str());
  options.set(CURLOPT_TIMEOUT_MS, "TIMEOUT_MS", timeout_ms);
  options.set(CURLOPT_CONNECTTIMEOUT_MS, "CONNECTTIMEOUT_MS", timeout_ms);
  options.set(CURLOPT_POST, "POST", 1L);
  // curl does not copy the body; it stays valid because the Job outlives the transfer. The
  // explicit size lets it contain zero bytes.
  options.set(CURLOPT_POSTFIELDS, "POSTFIELDS", body.data());
  options.set(CURLOPT_POSTFIELDSIZE_LARGE, "POSTFIELDSIZE_LARGE",
              static_cast<curl_off_t>(body.size()));
  options.set(CURLOPT_HTTPHEADER, "HTTPHEADER", header_list);
  // This stops a reply whose announced length is too big; on_body counts the bytes for replies
  // that announce none.
  options.set(CURLOPT_MAXFILESIZE_LARGE, "MAXFILESIZE_LARGE",
              static_cast<curl_off_t>(settings.max_body_bytes));
  options.set(CURLOPT_WRITEFUNCTION, "WRITEFUNCTION", on_body);
  options.set(CURLOPT_WRITEDATA, "WRITEDATA", this);
  options.set(CURLOPT_HEADERFUNCTION, "HEADERFUNCTION", on_header);
  options.set(CURLOPT_HEADERDATA, "HEADERDATA", this);
  // Progress calls are off by default, and without them on_progress would never see a cancel.
  options.set(CURLOPT_NOPROGRESS, "NOPROGRESS", 0L);
  options.set(CURLOPT_XFERINFOFUNCTION, "XFERINFOFUNCTION", on_progress);
  options.set(CURLOPT_XFERINFODATA, "XFERINFODATA", this);
  if (options.failed() != nullptr) {
    response.result = HttpResult::RequestFailed;
    response.error = std::string("transfer option refused: CURLOPT_") + options.failed();
    curl_slist_free_all(header_list);
    curl_easy_cleanup(curl);
    done.store(true);
    if (on_done) on_done();
    return;
  }

  const CURLcode code = curl_easy_perform(curl);
  // Stays 0 when no reply arrived.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // A status such as 404 or 500 is still Success here, with its body kept, so callers must look at
  // `status` as well.
  response.result = result_of(code, body_over_limit);
  if (header_over_limit) {
    response.headers.clear();
    response.error = "reply headers longer than " + std::to_string(MAX_HEADER_BYTES) + " bytes";
  }
  // Redirects are never followed, and a redirect reply is not the answer we asked for.
  if (response.result == HttpResult::Success && status >= 300 && status < 400)
    response.result = HttpResult::RedirectLimit;
  // The header-limit message set above takes precedence. curl's own buffer comes next, as it has
  // more detail than the general text for the code.
  if (code != CURLE_OK && response.error.empty())
    response.error = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
  // A failed transfer may have left part of a body, which must not pass for a whole answer.
  if (response.result != HttpResult::Success) response.body.clear();

  curl_slist_free_all(header_list);
  curl_easy_cleanup(curl);
  // The owner may read `response` as soon as it sees this flag, so nothing may write to it
  // afterwards.
  done.store(true);
  if (on_done) on_done();
}

std::string_view http_result_name(HttpResult result) {
  switch (result) {
    case HttpResult::Success:
      return "success";
    case HttpResult::CantConnect:
      return "cant_connect";
    case HttpResult::TlsError:
      return "tls_error";
    case HttpResult::Timeout:
      return "timeout";
    case HttpResult::RedirectLimit:
      return "redirect_limit";
    case HttpResult::BodySizeLimit:
      return "body_size_limit";
    case HttpResult::ConnectionError:
      return "connection_error";
    case HttpResult::RequestFailed:
      return "request_failed";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new result has no name.
  return "request_failed";
}

HttpClient::HttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {
  ensure_curl();
}

// Destroying a thread that was not joined would end the program, so this blocks until each
// cancelled transfer has noticed its flag and returned.
HttpClient::~HttpClient() {
  cancel();
  reap_cancelled(true);
}

// On false no request was started and the completion is not called for it.
bool HttpClient::request_post(std::string_view url, const std::vector<std::string>& headers,
                              std::string body) {
  reap_cancelled(false);
  if (busy_ || !is_https_url(url)) return false;
  auto job = std::make_shared<Job>();
  job->url = std::string(url);
  job->headers = headers;
  job->body = std::move(body);
  job->settings = settings_;
  // Holds the client weakly, so a call posted just before the client goes away finds nothing and
  // does nothing. The Job is not captured, since it would then keep itself alive.
  job->on_done = [client = std::weak_ptr<HttpClient*>(self_)] {
    post_to_main([client] {
      if (const auto self = client.lock()) (*self)->poll();
    });
  };
  try {
    // The thread holds its own reference to the Job. If it cannot start, busy_ is still false and
    // the client stays ready for another request.
    current_.thread = std::thread([job] { job->run(); });
  } catch (const std::system_error&) {
    return false;
  }
  current_.job = std::move(job);
  busy_ = true;
  return true;
}

void HttpClient::cancel() {
  if (!busy_) return;
  current_.job->cancelled.store(true);
  // poll looks only at current_, so a worker moved here never reaches the completion.
  cancelled_.push_back(std::move(current_));
  current_ = {};
  busy_ = false;
}

void HttpClient::reap_cancelled(bool wait) {
  std::erase_if(cancelled_, [wait](Worker& worker) {
    // Without `wait`, running workers are passed over. One that has set `done` has at most its
    // on_done call left, so the join is short.
    if (!wait && !worker.job->done.load()) return false;
    worker.thread.join();
    return true;
  });
}

// Does nothing until the worker is done, so extra or late calls are harmless.
void HttpClient::poll() {
  reap_cancelled(false);
  if (!busy_ || !current_.job->done.load()) return;
  current_.thread.join();
  // This local reference keeps the response alive through the completion, even if a new request
  // fills current_ meanwhile. busy_ is cleared first, or that request would be refused.
  const std::shared_ptr<Job> job = std::move(current_.job);
  current_ = {};
  busy_ = false;
  // A copy, since the owner may replace the completion or start the next request from inside it.
  const Completion completion = completion_;
  if (completion) completion(job->response);
}

// True means a request finished and poll has handled it. False means none was active or the limit
// passed, in which case the request goes on.
bool HttpClient::wait_and_poll(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (busy_) {
    // Tested before the deadline, so even a limit of 0 picks up a finished request.
    if (current_.job->done.load()) {
      poll();
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace engine
