// A thousand kill -9 of a process that stores records in a loop: every file under a record name
// is complete and carries its own id, so nothing partial can ever be sent.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "diagnostics/uploads/outbox.hpp"
#include "diagnostics/uploads/outbox_names.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/os/json.hpp"
#include "temp_folder.hpp"

extern char** environ;

namespace diagnostics::uploads {
namespace {

// Starts the storing child and returns once it has stored its first record.
pid_t start_storing(const std::filesystem::path& user) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Its "outbox full" warnings are expected and would only flood the test log.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = OUTBOX_STORE_LOOP;
  const std::string folder = user.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char started = 0;
  const bool ok = spawned == 0 && ::read(out[0], &started, 1) == 1;
  ::close(out[0]);
  return ok ? child : -1;
}

TEST(OutboxKilledWhileStoring, LeavesOnlyCompleteRecords) {
  plinvor::test::TempFolder user;
  const std::filesystem::path folder = user / std::string(RoundUpload::QUEUE_PATH);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  constexpr int KILLS = 1000;
  for (int i = 0; i < KILLS; ++i) {
    const pid_t child = start_storing(user.path());
    ASSERT_GT(child, 0) << "kill " << i;
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << i;
  }

  const Outbox box(folder);
  int records = 0;
  int leftovers = 0;
  for (const std::string& name : box.list()) {
    SCOPED_TRACE(name);
    if (!is_record_file_name(name)) {
      EXPECT_TRUE(name.ends_with(".json.tmp"));  // a write cut short, never sent
      ++leftovers;
      continue;
    }
    // What the sender would post: the whole file, which must be one complete record.
    const auto body = box.read_record(name);
    ASSERT_TRUE(body.has_value());
    const auto parsed = engine::json_parse(*body);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ((*parsed.value)["id"], std::string(record_id_of(name)));
    EXPECT_EQ((*parsed.value)["app_version"], PLINVOR_VERSION_TEXT);
    ++records;
  }
  EXPECT_GE(records, static_cast<int>(OUTBOX_RECORD_LIMIT));  // every child stored at least one
  // Storing renames before it trims, so a kill in between may leave one over the bound.
  EXPECT_LE(records, static_cast<int>(OUTBOX_RECORD_LIMIT) + 1);
  std::printf("records %d, temporary files left %d\n", records, leftovers);
}

}  // namespace
}  // namespace diagnostics::uploads
