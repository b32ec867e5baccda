// The legacy migration, with a salt of our own and the ids recomputed here with OpenSSL's
// SHA-256 rather than the game's own hashing.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "diagnostics/uploads/outbox_names.hpp"
#include "upload_fixture.hpp"

namespace diagnostics::uploads::testing {
namespace {

const std::string SALT = "0123456789abcdef0123456789abcdef";

std::string expected_id(const std::string& salt, std::size_t index) {
  const std::string text = salt + ":" + std::to_string(index);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < 16; ++i) {
    hex.push_back(HEX[digest[i] >> 4]);
    hex.push_back(HEX[digest[i] & 0xF]);
  }
  return hex;
}

std::string round_json(const std::string& generator, const std::string& moves,
                       const std::string& rest = R"("score":10,"max_combo":1,"lines":2,"qualified_board_clears":0)") {
  return R"({"generator":)" + generator + R"(,"moves":)" + moves + "," + rest + "}";
}

class RoundUploadMigration : public UploadFixture {
 protected:
  void put_legacy(const std::string& text, const std::string& salt = SALT) {
    write_bytes(user() / RoundUpload::LEGACY_PATH, text);
    if (!salt.empty()) write_bytes(user() / RoundUpload::LEGACY_SALT, salt);
  }
  bool done() const { return std::filesystem::exists(user() / RoundUpload::LEGACY_DONE); }
};

TEST_F(RoundUploadMigration, UsableEntriesBecomeRecordsUnderIdsFromTheSalt) {
  struct Entry {
    std::string json;
    std::string migrated;  // the record it becomes, without id and app_version; empty: skipped
  };
  const std::string counters = R"("score":10,"max_combo":1,"lines":2,"qualified_board_clears":0)";
  const Entry entries[] = {
      {round_json(R"("neu")", "5"), R"({"generator":"neu","moves":5,)" + counters},
      {round_json(R"("neu")", "0"), ""},
      {R"({"generator":"neu","moves":5,"score":10,"max_combo":1,"lines":2})", ""},
      {round_json(R"("neu")", "-1"), ""},
      {round_json(R"("neu")", "2.5"), ""},
      {round_json(R"("neu")", R"("7")"), ""},
      {round_json(R"("neu")", "true"), ""},
      {round_json(R"("neu")", "2147483648"), ""},
      {round_json(R"("alt")", "5"), ""},
      {round_json("3", "5"), ""},
      {R"(["neu",5])", ""},
      {"null", ""},
      {R"({"generator":"bisherig","moves":2147483647.0,"score":3.0,"max_combo":0,"lines":0,"qualified_board_clears":1,"extra":"dropped"})",
       R"({"generator":"bisherig","moves":2147483647,"score":3,"max_combo":0,"lines":0,"qualified_board_clears":1)"},
  };
  std::string legacy = "[";
  for (const Entry& e : entries) legacy += (legacy.size() > 1 ? "," : "") + e.json;
  legacy += "]";
  put_legacy(legacy);

  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  std::vector<std::string> expected_names;
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(entries[i].json);
    const std::string id = expected_id(SALT, i);
    if (entries[i].migrated.empty()) {
      EXPECT_FALSE(std::filesystem::exists(record(id)));
      continue;
    }
    expected_names.push_back(id + ".json");
    EXPECT_EQ(read_bytes(record(id)),
              entries[i].migrated + R"(,"id":")" + id + R"(","app_version":"0.3.06"})");
  }
  // Migrated inside the window: queued at once, in the order they were written.
  EXPECT_EQ(uploader->pending(), expected_names);
  EXPECT_TRUE(done());
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_DONE), "1");
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_PATH), legacy);
  EXPECT_EQ(read_bytes(user() / RoundUpload::LEGACY_SALT), SALT);
}

TEST_F(RoundUploadMigration, TheDoneMarkerEndsItEvenWithNothingUsable) {
  put_legacy("[" + round_json(R"("neu")", "0") + "]");
  RoundUpload* first = launch();
  first->set_enabled(true);
  EXPECT_TRUE(done());
  EXPECT_TRUE(outbox_names().empty());
  quit(first);

  put_legacy("[" + round_json(R"("neu")", "4") + "]");
  RoundUpload* later = launch();
  later->set_enabled(true);
  EXPECT_TRUE(outbox_names().empty());
}

TEST_F(RoundUploadMigration, AFileThatIsNoArrayIsTriedAgainLater) {
  for (const char* text : {R"({"rounds":[]})", "[1,2", ""}) {
    SCOPED_TRACE(text);
    put_legacy(text, "");
    RoundUpload* uploader = launch();
    uploader->set_enabled(true);
    EXPECT_FALSE(done());
    EXPECT_FALSE(std::filesystem::exists(user() / RoundUpload::LEGACY_SALT));
    quit(uploader);
  }
  put_legacy("[" + round_json(R"("neu")", "4") + "]");
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  EXPECT_TRUE(done());
  EXPECT_EQ(outbox_names(), std::vector<std::string>{expected_id(SALT, 0) + ".json"});
}

TEST_F(RoundUploadMigration, AnInterruptedRunResumesUnderTheSameIds) {
  put_legacy("[" + round_json(R"("neu")", "1") + "," + round_json(R"("neu")", "2") + "," +
             round_json(R"("neu")", "3") + "]");
  const std::string id0 = expected_id(SALT, 0), id1 = expected_id(SALT, 1),
                    id2 = expected_id(SALT, 2);
  // A folder where the second record's temporary file must go: its write fails.
  std::filesystem::create_directories(outbox() / (id1 + ".json.tmp"));
  plinvor::test::WarningCapture log;
  RoundUpload* first = launch();
  first->set_enabled(true);
  EXPECT_EQ(log.codes(), std::vector<std::string>{"Runde konnte nicht gespeichert werden."});
  EXPECT_FALSE(done());
  EXPECT_TRUE(std::filesystem::exists(record(id0)));
  EXPECT_FALSE(std::filesystem::exists(record(id1)));
  EXPECT_FALSE(std::filesystem::exists(record(id2)));
  ASSERT_TRUE(drain(first));  // record 0 is sent and deleted in between
  quit(first);
  std::filesystem::remove(outbox() / (id1 + ".json.tmp"));

  write_bytes(record(id2), "kept as it is");
  RoundUpload* later = launch();
  later->set_enabled(true);
  EXPECT_TRUE(done());
  EXPECT_TRUE(std::filesystem::exists(record(id0)));  // sent before, written again
  EXPECT_TRUE(std::filesystem::exists(record(id1)));
  EXPECT_EQ(read_bytes(record(id2)), "kept as it is");
}

TEST_F(RoundUploadMigration, AFailedStepLeavesNoMarkerAndTheNextLaunchFinishes) {
  struct Case {
    const char* name;
    std::function<bool()> break_it;  // false where this machine cannot do it
    std::function<void()> mend_it;
    std::vector<std::string> warnings;
  };
  const auto salt = user() / RoundUpload::LEGACY_SALT;
  const auto lock = user() / "development_round_outbox.lock";
  const Case cases[] = {
      {"the outbox cannot be created",
       [&] {
         write_bytes(outbox(), "a file where the folder belongs");
         return true;
       },
       [&] { std::filesystem::remove(outbox()); },
       {"Spieldaten-Warteschlange konnte nicht erstellt werden."}},
      {"the new salt cannot be written",
       [&] {
         std::filesystem::remove(salt);
         return std::filesystem::create_directory(salt);
       },
       [&] { std::filesystem::remove(salt); },
       {}},
      {"the marker cannot be written",
       [&] {
         // Nothing can be made in the user-data folder itself any more; the outbox, the salt
         // and the lock file are there already.
         std::filesystem::create_directories(outbox());
         write_bytes(lock, "");
         return make_immutable(user(), true);
       },
       [&] { make_immutable(user(), false); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put_legacy("[" + round_json(R"("neu")", "1") + "," + round_json(R"("neu")", "2") + "]");
    if (!c.break_it()) {
      c.mend_it();
      continue;
    }
    plinvor::test::WarningCapture log;
    RoundUpload* broken = launch();
    broken->set_enabled(true);
    EXPECT_EQ(log.codes(), c.warnings);
    EXPECT_FALSE(done());
    quit(broken);
    c.mend_it();

    RoundUpload* later = launch();
    later->set_enabled(true);
    EXPECT_TRUE(done());
    const std::string kept_salt = read_bytes(salt);
    std::vector<std::string> expected{expected_id(kept_salt, 0) + ".json",
                                      expected_id(kept_salt, 1) + ".json"};
    std::sort(expected.begin(), expected.end());  // the listing is in name order
    EXPECT_EQ(outbox_names(), expected);
    quit(later);
    std::filesystem::remove_all(outbox());
    std::filesystem::remove(user() / RoundUpload::LEGACY_DONE);
  }
}

TEST_F(RoundUploadMigration, ASaltOfAnotherLengthIsReplaced) {
  put_legacy("[" + round_json(R"("neu")", "1") + "]", SALT + "\n");
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  const std::string salt = read_bytes(user() / RoundUpload::LEGACY_SALT);
  ASSERT_EQ(salt.size(), 32u);
  EXPECT_NE(salt, SALT);
  EXPECT_TRUE(is_record_id(salt));  // 32 lower-case hex digits, no line end
  EXPECT_EQ(outbox_names(), std::vector<std::string>{expected_id(salt, 0) + ".json"});
}

TEST_F(RoundUploadMigration, ConsentOutsideTheWindowStoresForTheNextLaunch) {
  put_legacy("[" + round_json(R"("neu")", "1") + "]");
  RoundUpload* uploader = launch();
  uploader->finish_startup_upload();
  uploader->set_enabled(true);
  EXPECT_TRUE(uploader->pending().empty());
  EXPECT_EQ(outbox_names(), std::vector<std::string>{expected_id(SALT, 0) + ".json"});
}

TEST_F(RoundUploadMigration, OnlyTheNewestRoundsOfALongFileFitTheOutbox) {
  std::string legacy = "[";
  for (int i = 0; i < 620; ++i) legacy += (i ? "," : "") + round_json(R"("neu")", "1");
  put_legacy(legacy + "]");
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  EXPECT_TRUE(done());
  EXPECT_EQ(outbox_names().size(), OUTBOX_RECORD_LIMIT);
  EXPECT_FALSE(std::filesystem::exists(record(expected_id(SALT, 119))));
  EXPECT_TRUE(std::filesystem::exists(record(expected_id(SALT, 120))));
  EXPECT_TRUE(std::filesystem::exists(record(expected_id(SALT, 619))));
}

TEST_F(RoundUploadMigration, ThePlaytestUploaderKeepsToItsOwnFolderAndPath) {
  put_legacy("[" + round_json(R"("neu")", "1") + "]");
  put_record(id_of('a'));  // the round outbox is none of its business
  auto node = std::make_unique<RoundUpload>(services());
  node->set_endpoint(server_->url("/plinvor-dev-playtest.php"));
  node->set_queue_path("dev_playtest_outbox");
  node->set_migrate_legacy(false);
  RoundUpload* playtest = tree_.get_root()->add_child(std::move(node));
  playtest->set_enabled(true);
  engine::Json envelope = {{"kind", "set"}, {"moves", 3}};
  playtest->enqueue(envelope);
  const auto folder = user() / "dev_playtest_outbox";
  EXPECT_TRUE(std::filesystem::exists(folder / (envelope["id"].get<std::string>() + ".json")));
  ASSERT_TRUE(drain(playtest));
  const auto sent = requests_since_setup();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].head.rfind("POST /plinvor-dev-playtest.php ", 0), 0u);
  EXPECT_FALSE(done());
  playtest->set_enabled(false);
  EXPECT_EQ(outbox_names(), std::vector<std::string>{id_of('a') + ".json"});
}

}  // namespace
}  // namespace diagnostics::uploads::testing
