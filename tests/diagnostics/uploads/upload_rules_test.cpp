// The uploader's rules that need no folder and no server: names, endpoints, reply verdicts,
// the legacy salt and the round record.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/uploads/development_round_record.hpp"
#include "diagnostics/uploads/endpoint.hpp"
#include "diagnostics/uploads/legacy_rounds.hpp"
#include "diagnostics/uploads/outbox_names.hpp"
#include "diagnostics/uploads/reply_rules.hpp"

namespace diagnostics::uploads {
namespace {

// A name is accepted only as 32 lowercase hex digits followed by ".json", with nothing before or
// after.
TEST(UploadRules, RecordNamesAreOurIdsOnly) {
  const std::string id(32, 'a');
  EXPECT_TRUE(is_record_file_name(id + ".json"));
  EXPECT_TRUE(is_record_file_name("0123456789abcdef0123456789abcdef.json"));
  // The wrong names miss by one detail each where possible. "../" plus 29 letters is 32 characters
  // long, so a length check alone would let it out of the folder; only the check of the characters
  // stops it.
  for (const std::string& name :
       {id + ".json.tmp", id, std::string(31, 'a') + ".json", std::string(33, 'a') + ".json",
        std::string(32, 'A') + ".json", std::string(31, 'a') + "g.json", id + ".JSON",
        "../" + std::string(29, 'a') + ".json", std::string(".json")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(is_record_file_name(name));
  }
  EXPECT_EQ(record_id_of(id + ".json"), id);
}

// The name is joined to the user folder, so it must not be able to lead anywhere else. Only the
// exact names "." and ".." are refused for their dots, which is why "..hidden" passes.
TEST(UploadRules, QueuePathIsOneFolderName) {
  EXPECT_TRUE(is_queue_folder_name("development_round_outbox"));
  EXPECT_TRUE(is_queue_folder_name("dev_playtest_outbox"));
  EXPECT_TRUE(is_queue_folder_name("..hidden"));
  // Besides the empty name and both kinds of slash, control characters such as tab and newline are
  // refused.
  for (const char* name : {"", ".", "..", "a/b", "/abs", "a\\b", "tab\there", "new\nline"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(is_queue_folder_name(name));
  }
}

TEST(UploadRules, EndpointsMustBePlainHttpsUrls) {
  // Path and port are optional, a query may follow the host directly, and an IPv6 address has to
  // stand in brackets.
  for (const char* url :
       {"https://dev.example.org/plinvor-rounds.php", "https://127.0.0.1:8443/plinvor-rounds.php",
        "https://[::1]:8443/plinvor-rounds.php", "https://host", "https://host?x=1"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(is_acceptable_endpoint(url));
  }
  // The scheme is compared in lower case only, and ports 0 and 65536 lie just outside the valid
  // range of 1 to 65535. User info, fragments, spaces, control characters and non-ASCII hosts are
  // refused too.
  for (const char* url :
       {"", "http://dev.example.org/plinvor-rounds.php", "HTTPS://dev.example.org/x",
        "https://", "https:///x", "https://user:pw@dev.example.org/x", "https://@host/x",
        "https://host:0/x", "https://host:65536/x", "https://host:/x", "https://host:8a/x",
        "https://-host/x", "https://host/a b", "https://host/x#frag", "https://hóst/x",
        "https://host/\x01", "ftp://host/x", "https://[zz]/x"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(is_acceptable_endpoint(url));
  }
  EXPECT_EQ(endpoint_for_host("dev.example.org", ROUNDS_PATH),
            "https://dev.example.org/plinvor-rounds.php");
  EXPECT_EQ(endpoint_for_host("", ROUNDS_PATH), "");
  // This build's server, whatever it is, gives an acceptable endpoint or none at all.
  const std::string built = development_endpoint(ROUNDS_PATH);
  EXPECT_TRUE(built.empty() || is_acceptable_endpoint(built)) << built;
}

// Builds a finished response by hand, so that any transfer result can be paired with any status
// and body without a server.
engine::HttpResponse reply(engine::HttpResult result, int status, const std::string& body) {
  engine::HttpResponse response;
  response.result = result;
  response.status = status;
  response.body.assign(body.begin(), body.end());
  return response;
}

TEST(UploadRules, EveryTransferFailureIsAFailureWhateverTheStatus) {
  using engine::HttpResult;
  const std::string id(32, 'c');
  for (const HttpResult result :
       {HttpResult::CantConnect, HttpResult::TlsError, HttpResult::Timeout,
        HttpResult::RedirectLimit, HttpResult::BodySizeLimit, HttpResult::ConnectionError,
        HttpResult::RequestFailed}) {
    SCOPED_TRACE(engine::http_result_name(result));
    // Status 200 with the right id would be a confirmation, and 400 could pass for a rejection.
    // The transfer result must be looked at before either.
    EXPECT_EQ(judge_reply(reply(result, 200, R"({"id":")" + id + R"("})"), id),
              ReplyVerdict::Failed);
    EXPECT_EQ(judge_reply(reply(result, 400, ""), id), ReplyVerdict::Failed);
  }
  // The cap holds even if a client let a longer body through.
  EXPECT_EQ(judge_reply(reply(HttpResult::Success, 422, std::string(2049, ' ')), id),
            ReplyVerdict::Failed);
  // The limit is inclusive: 2048 bytes are still judged by their status, so 422 means Rejected,
  // while one byte more turns the same reply into Failed.
  EXPECT_EQ(judge_reply(reply(HttpResult::Success, 422, std::string(2048, ' ')), id),
            ReplyVerdict::Rejected);
  // Extra members beside the id do no harm, but text after the object makes the body invalid JSON,
  // and then even a 200 with the right id confirms nothing.
  EXPECT_EQ(judge_reply(reply(HttpResult::Success, 200, R"({"id":")" + id + R"(","n":[1]})"), id),
            ReplyVerdict::Confirmed);
  EXPECT_EQ(judge_reply(reply(HttpResult::Success, 200, R"({"id":")" + id + R"("} trailing)"), id),
            ReplyVerdict::Failed);
}

TEST(UploadRules, SaltsAreKeptOnlyAtTheirLength) {
  EXPECT_TRUE(is_usable_salt(std::string(32, 'f')));
  // Length is counted in characters, not bytes, and the characters need not be hex digits: 31
  // times "x" and one two-byte letter make 32.
  EXPECT_TRUE(is_usable_salt(std::string(31, 'x') + "\xc3\xa4"));  // 32 characters, 33 bytes
  // A trailing newline is not trimmed but counted, which makes 33 characters and an unusable salt.
  EXPECT_FALSE(is_usable_salt(std::string(32, 'f') + "\n"));
  EXPECT_FALSE(is_usable_salt(std::string(31, 'f')));
  EXPECT_FALSE(is_usable_salt(""));
}

TEST(UploadRules, TheRoundRecordHasItsSixMembersInOrder) {
  play::DevelopmentRound round;
  round.moves = 31;
  round.score = 1250;
  round.max_combo = 4;
  round.lines = 12;
  round.qualified_board_clears = 1;
  // Compared as text, since comparing parsed objects need not notice a changed order. "id" and
  // "app_version" are absent here; enqueue() adds them after these six.
  EXPECT_EQ(engine::json_write(development_round_record(round)),
            R"({"generator":"neu","moves":31,"score":1250,"max_combo":4,"lines":12,)"
            R"("qualified_board_clears":1})");
}

}  // namespace
}  // namespace diagnostics::uploads
