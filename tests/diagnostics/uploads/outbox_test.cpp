// The outbox on disk: complete records only, its bound, its folder and its single owner.
#include "diagnostics/uploads/outbox.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "hostile_paths.hpp"
#include "upload_fixture.hpp"

namespace diagnostics::uploads::testing {
namespace {

class OutboxTest : public UploadFixture {};

TEST_F(OutboxTest, StoresThroughATemporaryFileAndKeepsAnExistingRecord) {
  Outbox box(outbox());
  ASSERT_EQ(box.store(id_of('a'), R"({"id":"first"})", true).status, StoreStatus::Stored);
  EXPECT_EQ(read_bytes(record(id_of('a'))), R"({"id":"first"})");
  EXPECT_EQ(box.store(id_of('a'), R"({"id":"second"})", true).status, StoreStatus::AlreadyStored);
  EXPECT_EQ(read_bytes(record(id_of('a'))), R"({"id":"first"})");
  EXPECT_EQ(box.list(), std::vector<std::string>{id_of('a') + ".json"});  // no temporary left

  // A planted link at the temporary name is never written through.
  write_bytes(user() / "decoy.txt", "decoy");
  std::filesystem::create_symlink(user() / "decoy.txt", outbox() / (id_of('b') + ".json.tmp"));
  EXPECT_EQ(box.store(id_of('b'), "{}", true).status, StoreStatus::WriteFailed);
  EXPECT_EQ(read_bytes(user() / "decoy.txt"), "decoy");
  EXPECT_FALSE(std::filesystem::exists(record(id_of('b'))));
}

TEST_F(OutboxTest, OnlyOurOwnRegularFilesCanBeRead) {
  Outbox box(outbox());
  write_bytes(user() / "secret.txt", "not a record");
  put_record(id_of('a'));
  std::filesystem::create_symlink(user() / "secret.txt", record(id_of('b')));
  write_bytes(record(id_of('c')), std::string(RECORD_SIZE_LIMIT + 1, ' '));
  write_bytes(record(id_of('d')), std::string(RECORD_SIZE_LIMIT, ' '));
  ASSERT_EQ(::mkfifo(record(id_of('e')).c_str(), 0600), 0);
  write_bytes(outbox() / "other.json", "{}");
  EXPECT_TRUE(box.read_record(id_of('a') + ".json").has_value());
  EXPECT_FALSE(box.read_record(id_of('b') + ".json").has_value());
  EXPECT_FALSE(box.read_record(id_of('c') + ".json").has_value());
  EXPECT_TRUE(box.read_record(id_of('d') + ".json").has_value());
  EXPECT_FALSE(box.read_record(id_of('e') + ".json").has_value());  // returns, never blocks
  EXPECT_FALSE(box.read_record("other.json").has_value());
  EXPECT_FALSE(box.read_record("../secret.txt").has_value());

  // An outbox folder that is a link is not followed, neither to read nor to delete.
  std::filesystem::create_directories(user() / "real");
  write_bytes(user() / "real" / (id_of('f') + ".json"), "{}");
  std::filesystem::create_directory_symlink(user() / "real", user() / "linked");
  Outbox linked(user() / "linked");
  EXPECT_TRUE(linked.list().empty());
  EXPECT_FALSE(linked.read_record(id_of('f') + ".json").has_value());
  EXPECT_FALSE(linked.remove(id_of('f') + ".json"));
  EXPECT_EQ(linked.store(id_of('0'), "{}", true).status, StoreStatus::FolderFailed);
  EXPECT_TRUE(std::filesystem::exists(user() / "real" / (id_of('f') + ".json")));
}

TEST_F(OutboxTest, NothingPlantedInItsPlacesIsFollowedSentOrMigrated) {
  using plinvor::test::Hostile;
  // A decoy that would be both sent and migrated if anything followed a link to it.
  const std::string decoy_text =
      R"([{"generator":"neu","moves":1,"score":2,"max_combo":0,"lines":0,"qualified_board_clears":0}])";
  const auto decoy = user() / "decoy.json";
  const auto legacy = user() / RoundUpload::LEGACY_PATH;
  // A mode 000 file is still a regular file of ours to root, so it is left out here.
  for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDecoy, Hostile::DanglingLink,
                             Hostile::Folder, Hostile::Device}) {
    SCOPED_TRACE(plinvor::test::hostile_name(kind));
    std::filesystem::remove_all(outbox());
    std::filesystem::create_directories(outbox());
    write_bytes(decoy, decoy_text);
    if (!plinvor::test::plant(kind, record(id_of('a')), decoy) ||
        !plinvor::test::plant(kind, legacy, decoy))
      continue;  // a device node needs root
    const std::string b = put_record(id_of('b'));
    const std::size_t before = server_->requests().size();
    RoundUpload* uploader = launch();
    uploader->set_enabled(true);  // a FIFO among them: returns, never blocks
    ASSERT_TRUE(drain(uploader));
    const auto sent = server_->requests();
    ASSERT_EQ(sent.size() - before, 1u);
    EXPECT_EQ(sent.back().body, b);
    EXPECT_FALSE(std::filesystem::exists(user() / RoundUpload::LEGACY_DONE));
    EXPECT_FALSE(std::filesystem::exists(user() / RoundUpload::LEGACY_SALT));
    uploader->set_enabled(false);  // the planted entry goes as a name; what it points to stays
    EXPECT_EQ(read_bytes(decoy), decoy_text);
    EXPECT_EQ(plinvor::test::kind_at(record(id_of('a'))) == std::filesystem::file_type::directory,
              kind == Hostile::Folder);
    quit(uploader);
    std::filesystem::remove_all(legacy);
  }
}

TEST_F(OutboxTest, StoringBeyondTheBoundDropsTheOldestWithOneWarning) {
  RoundUpload* uploader = launch();
  uploader->finish_startup_upload();
  uploader->set_enabled(true);
  std::vector<std::string> ids;
  plinvor::test::WarningCapture log;
  for (std::size_t i = 0; i < OUTBOX_RECORD_LIMIT + 1; ++i) {
    engine::Json summary = {{"moves", i}};
    uploader->enqueue(summary);
    ids.push_back(summary["id"]);
  }
  const auto names = outbox_names();
  EXPECT_EQ(names.size(), OUTBOX_RECORD_LIMIT);
  EXPECT_FALSE(std::filesystem::exists(record(ids.front())));
  EXPECT_TRUE(std::filesystem::exists(record(ids[1])));
  EXPECT_TRUE(std::filesystem::exists(record(ids.back())));
  EXPECT_EQ(log.codes(),
            std::vector<std::string>{
                "Spieldaten-Warteschlange ist voll: die ältesten Runden wurden verworfen."});
}

TEST_F(OutboxTest, OversizedAndMalformedRecordsAreRefused) {
  RoundUpload* uploader = launch();
  uploader->set_enabled(true);
  plinvor::test::WarningCapture log;
  engine::Json large = {{"notes", std::string(RECORD_SIZE_LIMIT, 'n')}};
  uploader->enqueue(large);
  engine::Json not_an_object = engine::Json::array({1, 2});
  uploader->enqueue(not_an_object);
  EXPECT_TRUE(outbox_names().empty());
  EXPECT_TRUE(uploader->pending().empty());
  EXPECT_EQ(log.codes().size(), 2u);
  EXPECT_EQ(not_an_object, engine::Json::array({1, 2}));
}

TEST_F(OutboxTest, AQueuePathOutsideItsFolderIsRefusedAndNothingDeleted) {
  write_bytes(user() / "marlune_records.cfg", "[privacy]\n");
  write_bytes(user() / "sub" / "keep.json", "{}");
  for (const char* path : {"", ".", "..", "../elsewhere", "sub/inner", "/tmp", "a\\b"}) {
    SCOPED_TRACE(path);
    plinvor::test::WarningCapture log;
    auto node = std::make_unique<RoundUpload>(services());
    node->set_queue_path(path);
    RoundUpload* uploader = tree_.get_root()->add_child(std::move(node));
    uploader->set_enabled(true);
    engine::Json summary = {{"moves", 1}};
    uploader->enqueue(summary);
    uploader->set_enabled(false);
    EXPECT_EQ(log.error_codes().size(), 1u);
    EXPECT_FALSE(uploader->queue_folder().has_value());
    quit(uploader);
  }
  EXPECT_EQ(read_bytes(user() / "marlune_records.cfg"), "[privacy]\n");
  EXPECT_EQ(read_bytes(user() / "sub" / "keep.json"), "{}");
}

TEST_F(OutboxTest, ASecondInstanceNeitherSendsNorDeletes) {
  put_record(id_of('a'));
  RoundUpload* owner = launch();
  owner->finish_startup_upload();
  owner->set_enabled(true);

  plinvor::test::WarningCapture log;
  RoundUpload* second = launch();
  second->set_enabled(true);
  EXPECT_TRUE(second->pending().empty());
  engine::Json summary = {{"moves", 2}};
  second->enqueue(summary);  // kept, so nothing the player earned is lost
  second->set_enabled(false);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(outbox_names().size(), 2u);
  EXPECT_TRUE(requests_since_setup().empty());
  EXPECT_EQ(log.codes().size(), 1u);  // said once, not at every call

  // Once the owner is gone, the next launch owns the outbox again.
  quit(owner);
  quit(second);
  RoundUpload* next = launch();
  next->set_enabled(true);
  EXPECT_EQ(next->pending().size(), 2u);
  quit(next);

  // A link planted in the lock file's place is not followed: no owner, nothing sent or deleted.
  const auto lock = user() / "development_round_outbox.lock";
  std::filesystem::remove(lock);
  write_bytes(user() / "decoy", "decoy");
  std::filesystem::create_symlink(user() / "decoy", lock);
  plinvor::test::WarningCapture unlocked;
  RoundUpload* linked = launch();
  linked->set_enabled(true);
  EXPECT_TRUE(linked->pending().empty());
  linked->set_enabled(false);
  EXPECT_EQ(outbox_names().size(), 2u);
  EXPECT_EQ(read_bytes(user() / "decoy"), "decoy");
  ASSERT_EQ(unlocked.codes().size(), 1u);
  EXPECT_EQ(unlocked.codes()[0],
            "Spieldaten-Warteschlange konnte nicht gesperrt werden: nichts wird gesendet oder "
            "gelöscht.");
}

}  // namespace
}  // namespace diagnostics::uploads::testing
