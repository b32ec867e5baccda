/*
 * Sends real HTTPS requests to a server on the loopback interface and checks how each one ends.
 * The server and its certificate are created once and shared by the tests in the fixture, while
 * each test makes its own client. A completion callback is set before the request, and the reply
 * reaches it either when the test polls the client or when the main thread queue is flushed. A
 * client handles one request at a time, and cancelling frees it for the next.
 */
#include "engine/os/http_client.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/thread.hpp"
#include "loopback_https_server.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The folder has to exist before the server is given it, and teardown
  // goes the other way: the server is deleted first, then its folder.
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() /
              ("plinvor-http-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    server_ = new test::LoopbackHttpsServer(folder_);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    std::filesystem::remove_all(folder_);
  }

  // Posts and waits for the completion; nothing when none came.
  static std::optional<HttpResponse> post(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> got;
    client.set_completion([&got](const HttpResponse& response) { got = response; });
    // A refused request returns empty at once, so an empty result means either a refusal or no
    // completion within the 10 seconds.
    if (!client.request_post(url, {"Content-Type: application/json"}, R"({"id":"abc"})"))
      return std::nullopt;
    client.wait_and_poll(10s);
    return got;
  }

  static HttpClientSettings trusting(std::chrono::milliseconds timeout = 3000ms) {
    HttpClientSettings settings;
    settings.timeout = timeout;
    // The client is told to accept the server's own certificate, which the system store does not
    // contain.
    settings.ca_file = server_->certificate_file().string();
    return settings;
  }

  static inline std::filesystem::path folder_;
  static inline test::LoopbackHttpsServer* server_ = nullptr;
};

struct ReplyCase {
  const char* path;
  HttpResult result;
  int status;
  const char* body;
};

TEST_F(HttpClientTest, RepliesEndWithTheirResult) {
  ASSERT_TRUE(server_->ok());
  // The result describes the exchange, not the meaning of the status: a 400 still counts as
  // Success. A redirect is reported rather than followed, and an oversized body is dropped while
  // its status is kept.
  const ReplyCase cases[] = {
      {"/ok", HttpResult::Success, 200, R"({"id":"abc"})"},
      {"/bad", HttpResult::Success, 400, R"({"error":"bad"})"},
      {"/redirect", HttpResult::RedirectLimit, 302, ""},
      {"/big", HttpResult::BodySizeLimit, 200, ""},
  };
  // One client serves all the cases, so each ending, including the failed ones, must leave it
  // ready for the next request.
  HttpClient client(trusting());
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.path);
    const auto response = post(client, server_->url(c.path));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->result, c.result) << response->error;
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(std::string(response->body.begin(), response->body.end()), c.body);
    EXPECT_FALSE(client.busy());
  }
}

TEST_F(HttpClientTest, SendsAPlainPostWithoutExpectContinue) {
  ASSERT_TRUE(server_->ok());
  HttpClient client(trusting());
  const auto response = post(client, server_->url("/ok"));
  ASSERT_TRUE(response.has_value());
  ASSERT_EQ(response->result, HttpResult::Success);
  bool saw_length = false;
  // The server answers /ok with the body it received, and {"id":"abc"} is 12 bytes long.
  for (const std::string& line : response->headers) saw_length |= line == "Content-Length: 12";
  EXPECT_TRUE(saw_length);
  const test::ReceivedRequest request = server_->last_request();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(request.head.rfind("POST /ok HTTP/1.1", 0), 0u) << request.head;
  EXPECT_NE(request.head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(request.head.find("Expect:"), std::string::npos);
  EXPECT_EQ(request.body, R"({"id":"abc"})");
}

TEST_F(HttpClientTest, CompletionArrivesThroughTheMainThreadQueue) {
  ASSERT_TRUE(server_->ok());
  std::optional<HttpResponse> got;
  {
    HttpClient client(trusting());
    client.set_completion([&got](const HttpResponse& response) { got = response; });
    ASSERT_TRUE(client.request_post(server_->url("/ok"), {}, "{}"));
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The client is not polled here; flushing the queue alone must deliver the completion. The
    // deadline keeps a lost one from hanging the test.
    while (!got && std::chrono::steady_clock::now() < until) {
      MainThreadQueue::instance().flush();  // what the scene tree does each frame
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 200);
    EXPECT_FALSE(client.busy());
    // A request whose client is gone by the time the queue runs is simply dropped.
    ASSERT_TRUE(client.request_post(server_->url("/ok"), {}, "{}"));
  }
  // Leaves time for the reply to the abandoned request to arrive, so that the flush meets whatever
  // was queued for the destroyed client.
  std::this_thread::sleep_for(50ms);
  MainThreadQueue::instance().flush();
}

TEST_F(HttpClientTest, SlowReplyTimesOut) {
  ASSERT_TRUE(server_->ok());
  HttpClient client(trusting(300ms));
  const auto response = post(client, server_->url("/slow"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result, HttpResult::Timeout);
}

TEST_F(HttpClientTest, ClosedPortCannotConnect) {
  const int port = test::closed_loopback_port();
  ASSERT_NE(port, 0);
  HttpClient client(trusting());
  const auto response = post(client, "https://127.0.0.1:" + std::to_string(port) + "/ok");
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result, HttpResult::CantConnect);
  // With no connection there is no reply, so the status stays 0.
  EXPECT_EQ(response->status, 0);
}

TEST_F(HttpClientTest, UntrustedCertificateFails) {
  ASSERT_TRUE(server_->ok());
  HttpClientSettings settings;  // the system store does not know this run's certificate
  settings.timeout = 3000ms;
  HttpClient client(settings);
  const auto response = post(client, server_->url("/ok"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result, HttpResult::TlsError) << response->error;
}

TEST_F(HttpClientTest, HostNameMismatchFails) {
  ASSERT_TRUE(server_->ok());
  HttpClient client(trusting());
  // The certificate is trusted and the port is right, so the host name is the one thing that
  // differs from the working requests. The empty body shows nothing was accepted from the server.
  const auto response =
      post(client, "https://localhost:" + std::to_string(server_->port()) + "/ok");
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result, HttpResult::TlsError) << response->error;
  EXPECT_TRUE(response->body.empty());
}

TEST_F(HttpClientTest, OversizedHeadersEndTheRequest) {
  ASSERT_TRUE(server_->ok());
  HttpClient client(trusting());
  const auto response = post(client, server_->url("/headers"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result, HttpResult::RequestFailed);
  // Headers received before the limit was hit are discarded too, so a caller does not see a
  // partial set.
  EXPECT_TRUE(response->headers.empty());
  EXPECT_TRUE(response->body.empty());
  EXPECT_NE(response->error.find("headers"), std::string::npos) << response->error;
}

TEST_F(HttpClientTest, ZeroTimeOutGivesUpInsteadOfWaitingForever) {
  ASSERT_TRUE(server_->ok());
  // Neither zero nor a negative value may mean "no limit". The 5-second bound is below the 10
  // seconds post() would wait, so the time-out must come from the client.
  for (const auto timeout : {0ms, -5ms}) {
    HttpClient client(trusting(timeout));
    const auto started = std::chrono::steady_clock::now();
    const auto response = post(client, server_->url("/slow"));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->result, HttpResult::Timeout) << response->error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  }
}

TEST(HttpProxyExceptions, LoopbackJoinsTheUsersOwnList) {
  // The user's entries come first and the loopback names follow. A trailing comma or blank adds no
  // empty entry, and "*" stays as it is because it already covers every host.
  EXPECT_EQ(proxy_exceptions(""), "127.0.0.1,localhost,::1");
  EXPECT_EQ(proxy_exceptions("intra.example,.corp"), "intra.example,.corp,127.0.0.1,localhost,::1");
  EXPECT_EQ(proxy_exceptions("intra.example, "), "intra.example,127.0.0.1,localhost,::1");
  EXPECT_EQ(proxy_exceptions("*"), "*");
}

TEST_F(HttpClientTest, RefusesPlainHttpAndASecondRequest) {
  HttpClient client(trusting(300ms));
  EXPECT_FALSE(client.request_post("http://127.0.0.1:1/ok", {}, "{}"));
  // A refusal for plain http happens before anything starts, so the client stays free for the
  // request below.
  EXPECT_FALSE(client.busy());
  ASSERT_TRUE(client.request_post(server_->url("/slow"), {}, "{}"));
  EXPECT_FALSE(client.request_post(server_->url("/ok"), {}, "{}"));
  client.cancel();
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
  ASSERT_TRUE(server_->ok());
  HttpClient client(trusting());
  int completions = 0;
  client.set_completion([&completions](const HttpResponse&) { ++completions; });
  ASSERT_TRUE(client.request_post(server_->url("/slow"), {}, "{}"));
  client.cancel();
  // The client is free as soon as cancel() returns, without waiting for the transfer to end.
  EXPECT_FALSE(client.busy());
  // The next request runs while the cancelled one winds down.
  std::optional<HttpResponse> got;
  // Both callbacks raise the same counter, so a late completion of the cancelled request would
  // bring it to 2.
  client.set_completion([&](const HttpResponse& response) {
    ++completions;
    got = response;
  });
  ASSERT_TRUE(client.request_post(server_->url("/ok"), {}, "{}"));
  client.wait_and_poll(10s);
  // Extra polls give a stray completion the chance to show up before the count is checked.
  for (int i = 0; i < 5; ++i) client.poll();
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 200);
}

}  // namespace
}  // namespace engine
