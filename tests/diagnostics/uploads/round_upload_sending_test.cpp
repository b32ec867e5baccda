// The uploader against the loopback HTTPS server: what goes out, in which order, and what each
// reply does to the record and the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "upload_fixture.hpp"

namespace diagnostics::uploads::testing {
namespace {

using engine::test::ReceivedRequest;
using engine::test::ScriptedReply;

class RoundUploadSending : public UploadFixture {};

std::string head_path(const ReceivedRequest& request) {
  const auto first_space = request.head.find(' ');
  return request.head.substr(first_space + 1, request.head.find(' ', first_space + 1) - first_space - 1);
}

TEST_F(RoundUploadSending, PostsEachFileAsItLiesOneAtATimeInListingOrder) {
  // Bytes the uploader would never write itself (spacing, an escaped text): sent unchanged.
  const std::string b = put_record(id_of('b'), R"(,  "note" : "\u00e4 ok" )");
  const std::string a = put_record(id_of('a'));
  const std::string c = put_record(id_of('c'));
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  EXPECT_EQ(uploader->pending(),
            (std::vector<std::string>{id_of('a') + ".json", id_of('b') + ".json", id_of('c') + ".json"}));
  EXPECT_TRUE(uploader->is_processing());

  frame();  // the first request starts at the first frame after the enable
  EXPECT_EQ(uploader->in_flight(), id_of('a') + ".json");
  ASSERT_TRUE(settle(uploader));
  const std::int64_t answered = clock_->ms;
  EXPECT_EQ(uploader->next_attempt_ms(), answered + RoundUpload::SEND_GAP_MS);
  for (int i = 0; i < 20; ++i) frame();  // the gap holds the next one back
  EXPECT_EQ(requests_since_setup().size(), 1u);
  clock_->ms += RoundUpload::SEND_GAP_MS;
  frame();
  EXPECT_EQ(uploader->in_flight(), id_of('b') + ".json");
  ASSERT_TRUE(drain(uploader));

  const auto sent = requests_since_setup();
  ASSERT_EQ(sent.size(), 3u);
  const std::string expected[] = {a, b, c};
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].head.rfind("POST /plinvor-rounds.php HTTP/1.1\r\n", 0), 0u) << sent[i].head;
    EXPECT_NE(sent[i].head.find("\r\nContent-Type: application/json"), std::string::npos);
    EXPECT_EQ(sent[i].head.find("Expect:"), std::string::npos);
    EXPECT_EQ(sent[i].body, expected[i]);
  }
  EXPECT_EQ(server_->overlapping_requests(), 0);
  EXPECT_TRUE(outbox_names().empty());
  EXPECT_FALSE(uploader->is_processing());  // nothing left to send: no per-frame work
}

// One row per line of the reply rules and the failure table. Every case offers two records;
// `next_follows` says whether the second one is still due in this window.
enum class Reach { Trusted, Untrusted, ClosedPort, RefusedStart };

struct ReplyCase {
  const char* name = "";
  int status = 200;
  std::string body = {};  // "$id" becomes the first record's id
  bool first_stays = true;
  bool next_follows = false;
  const char* path = "/plinvor-rounds.php";  // on the loopback server
  Reach reach = Reach::Trusted;
  bool hold = false;         // the server never answers
  bool undeletable = false;  // the confirmed file cannot be deleted
};

TEST_F(RoundUploadSending, EveryReplyHasItsOutcome) {
  const std::string id = id_of('a');
  const ReplyCase cases[] = {
      {.name = "confirmed", .body = R"({"id":"$id","stored":true})", .first_stays = false,
       .next_follows = true},
      {.name = "confirmed, the file cannot be deleted", .body = R"({"id":"$id"})",
       .undeletable = true},
      {.name = "another id", .body = R"({"id":")" + id_of('f') + R"("})"},
      {.name = "the id as a number", .body = R"({"id":7})"},
      {.name = "no id", .body = R"({"ok":true})"},
      {.name = "not JSON", .body = "stored"},
      {.name = "an array", .body = R"(["$id"])"},
      {.name = "rejected 400", .status = 400, .body = R"({"error":"bad"})", .next_follows = true},
      {.name = "rejected 413", .status = 413, .next_follows = true},
      {.name = "rejected 422", .status = 422, .body = R"({"error":"fields"})", .next_follows = true},
      {.name = "rejected, body over 2048 bytes", .status = 400, .body = std::string(3000, 'x')},
      {.name = "other status 201", .status = 201, .body = R"({"id":"$id"})"},
      {.name = "other status 404", .status = 404},
      {.name = "other status 500", .status = 500},
      {.name = "a redirect", .path = "/redirect"},
      {.name = "200 with a body over 2048 bytes", .path = "/big"},
      {.name = "time-out after 5 s", .hold = true},
      {.name = "untrusted certificate", .body = R"({"id":"$id"})", .reach = Reach::Untrusted},
      {.name = "no connection", .reach = Reach::ClosedPort},
      {.name = "the client refuses to start it", .reach = Reach::RefusedStart},
  };
  const std::string closed =
      "127.0.0.1:" + std::to_string(engine::test::closed_loopback_port()) + "/plinvor-rounds.php";
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(outbox());
    put_record(id);
    put_record(id_of('b'));
    std::string body = c.body;
    if (const auto at = body.find("$id"); at != std::string::npos) body.replace(at, 3, id);
    const std::filesystem::path first = record(id);
    // Copies, not references: the server's thread runs the responder.
    server_->set_responder([c, body, first](const ReceivedRequest&) {
      if (c.undeletable) {
        // A folder in the file's place: the uploader's delete fails as it would on a
        // read-only or locked file.
        std::filesystem::remove(first);
        std::filesystem::create_directories(first / "held");
      }
      return ScriptedReply{c.status, body, c.hold};
    });
    const std::size_t before = server_->requests().size();
    RoundUpload* uploader = launch(c.reach != Reach::Untrusted, c.reach == Reach::ClosedPort
                                                                    ? "https://" + closed
                                                                    : server_->url(c.path));
    uploader->set_enabled(true);
    if (c.reach == Reach::RefusedStart) uploader->set_endpoint("http://" + closed);
    frame();
    ASSERT_TRUE(settle(uploader));
    EXPECT_EQ(std::filesystem::exists(first), c.first_stays);
    EXPECT_TRUE(std::filesystem::exists(record(id_of('b'))));
    EXPECT_EQ(uploader->startup_open(), c.next_follows);
    EXPECT_EQ(uploader->pending(),
              c.next_follows ? std::vector<std::string>{id_of('b') + ".json"}
                             : std::vector<std::string>{});
    EXPECT_EQ(uploader->is_processing(), c.next_follows);
    EXPECT_EQ(server_->requests().size() - before, c.reach == Reach::Trusted ? 1u : 0u);
    quit(uploader);
    std::filesystem::remove_all(first);
  }
}

TEST_F(RoundUploadSending, UnusableEndpointsSendNothing) {
  const char* endpoints[] = {
      "",  // no development server in this build: kept, never sent, no complaint
      "http://127.0.0.1/plinvor-rounds.php",
      "https://user:secret@127.0.0.1/plinvor-rounds.php",
      "https:///plinvor-rounds.php",
      "https://127.0.0.1:99999/plinvor-rounds.php",
      "https://127.0.0.1/plinvor rounds.php",
      "ftp://127.0.0.1/plinvor-rounds.php",
  };
  for (const char* url : endpoints) {
    SCOPED_TRACE(url);
    plinvor::test::WarningCapture log;
    put_record(id_of('a'));
    auto node = std::make_unique<RoundUpload>(services());
    node->set_endpoint(url);
    RoundUpload* uploader = tree_.get_root()->add_child(std::move(node));
    uploader->set_enabled(true);
    engine::Json summary = {{"moves", 1}};
    uploader->enqueue(summary);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(uploader->pending().empty());
    EXPECT_FALSE(uploader->is_processing());
    EXPECT_EQ(outbox_names().size(), 2u);  // stored all the same
    EXPECT_EQ(log.error_codes().size(), *url == '\0' ? 0u : 1u);
    quit(uploader);
    std::filesystem::remove_all(outbox());
  }
  EXPECT_TRUE(requests_since_setup().empty());
}

TEST_F(RoundUploadSending, NamesThatAreNotRecordsAreSkippedWithoutTheGap) {
  write_bytes(outbox() / (id_of('a') + ".json.tmp"), R"({"id":"half)");
  write_bytes(outbox() / "notes.json", R"({"id":"notes"})");
  write_bytes(outbox() / (id_of('B') + ".json"), "{}");  // upper-case: not one of our ids
  std::filesystem::create_symlink(record(id_of('c')), record(id_of('b')));
  write_bytes(record(id_of('d')), std::string(RECORD_SIZE_LIMIT + 1, ' '));
  const std::string c = put_record(id_of('c'));
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  ASSERT_EQ(uploader->pending().size(), 6u);
  // One name dropped per frame, none waiting for the gap, until c goes out.
  for (int i = 0; i < 10 && uploader->in_flight().empty(); ++i) frame();
  EXPECT_EQ(uploader->in_flight(), id_of('c') + ".json");
  ASSERT_TRUE(drain(uploader));
  const auto sent = requests_since_setup();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, c);
  EXPECT_EQ(head_path(sent[0]), "/plinvor-rounds.php");
  EXPECT_TRUE(std::filesystem::exists(record(id_of('d'))));  // too large to be ours: kept
}

TEST_F(RoundUploadSending, ACancelledOrLateReplyChangesNothing) {
  put_record(id_of('a'));
  server_->set_responder([](const ReceivedRequest&) { return ScriptedReply{200, "", true}; });
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  frame();
  ASSERT_TRUE(frames_until([&] { return server_->requests().size() > first_request_; }));
  uploader->set_enabled(false);  // withdrawn mid-request: cancelled, the outbox emptied
  EXPECT_TRUE(uploader->in_flight().empty());
  EXPECT_FALSE(uploader->request()->busy());
  EXPECT_TRUE(outbox_names().empty());
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(uploader->is_processing());
}

}  // namespace
}  // namespace diagnostics::uploads::testing
