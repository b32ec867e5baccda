/*
 * Checks through real files that an instance lock has one holder at a time, is free again once the
 * holder is gone, and refuses anything at the path that is not a lock file. Each test works in its
 * own temporary folder and reads the outcome from state(): Held, HeldElsewhere or Unavailable. A
 * lock lives as long as its InstanceLock object, so scopes and temporaries decide when it is
 * released.
 */
#include "engine/os/instance_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/os/files.hpp"
#include "hostile_paths.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

using State = InstanceLock::State;

TEST(InstanceLock, OneHolderAtATime) {
  plinvor::test::TempFolder folder;
  // The test never creates data, so Held also requires acquire to make the parent folder.
  const auto path = folder / "data/instance.lock";
  {
    const InstanceLock first = InstanceLock::acquire(path);
    EXPECT_EQ(first.state(), State::Held) << first.error();
    // Same process, second object: this must conflict too, which per-process fcntl record locks
    // would not give.
    const InstanceLock second = InstanceLock::acquire(path);
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_TRUE(second.error().empty());
  }
  // Both objects are gone here. The file stays behind, and its presence alone must not count as a
  // held lock.
  EXPECT_TRUE(file_exists(path));
  EXPECT_EQ(InstanceLock::acquire(path).state(), State::Held);
}

// The kernel drops the lock of a killed process; the file it leaves blocks nothing.
TEST(InstanceLock, LockOfAKilledProcessBlocksNothing) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "instance.lock";
  // The pipe sets the order: the child writes only after its acquire, so the parent cannot try the
  // path first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const InstanceLock held = InstanceLock::acquire(path);
    const char state = held.state() == State::Held ? 'y' : 'n';
    if (::write(ready[1], &state, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, 'y');
  EXPECT_EQ(InstanceLock::acquire(path).state(), State::HeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has returned, so the child's descriptors are closed and the lock is free by now.
  EXPECT_TRUE(file_exists(path));
  EXPECT_EQ(InstanceLock::acquire(path).state(), State::Held);
}

TEST(InstanceLock, WhatIsNoLockFileIsLeftAloneWithoutWaiting) {
  using plinvor::test::Hostile;
  plinvor::test::TempFolder folder;
  const auto path = folder / "instance.lock";
  const auto decoy = folder / "decoy";
  for (Hostile kind : {Hostile::Fifo, Hostile::LinkToDecoy, Hostile::DanglingLink, Hostile::Folder,
                       Hostile::Device}) {
    SCOPED_TRACE(plinvor::test::hostile_name(kind));
    plinvor::test::put_bytes(decoy, "decoy");
    if (!plinvor::test::plant(kind, path, decoy)) continue;
    ::alarm(10);
    // Opening a FIFO can block until a peer appears. The alarm then ends the process after 10
    // seconds instead of stalling the run.
    const InstanceLock lock = InstanceLock::acquire(path);
    ::alarm(0);
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_NE(lock.error().find(path.string()), std::string::npos) << lock.error();
    // Unchanged bytes show that the lock neither truncated nor wrote through the link.
    EXPECT_EQ(plinvor::test::file_bytes(decoy), "decoy");
  }
}

// A read-only folder keeps its lock file, and the lock works on it.
TEST(InstanceLock, ReadOnlyFolderStillLocks) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "instance.lock";
  // The temporary creates the file and releases the lock at the end of the statement.
  ASSERT_EQ(InstanceLock::acquire(path).state(), State::Held);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // Root ignores permission bits, so the read-only mode only counts in an unprivileged run.
  EXPECT_TRUE(plinvor::test::run_unprivileged(folder.path(), [&] {
    if (::chmod(folder.path().c_str(), 0555) != 0) return false;
    const InstanceLock first = InstanceLock::acquire(path);
    const InstanceLock second = InstanceLock::acquire(path);
    return first.state() == State::Held && second.state() == State::HeldElsewhere;
  }));
  // Removing entries needs write permission on the folder, so it is restored before cleanup.
  EXPECT_EQ(::chmod(folder.path().c_str(), 0755), 0);
}

}  // namespace
}  // namespace engine
