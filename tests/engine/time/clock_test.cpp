/*
 * Checks the engine clock first against the system source, using loose bounds, then against a
 * ManualClock that makes the ticks and the local date exact.
 */
#include "engine/time/clock.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Clock, SystemTicksNeverGoBackwards) {
  std::uint64_t previous = ticks_usec();
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t now = ticks_usec();
    ASSERT_GE(now, previous);
    previous = now;
  }
  // The two readings happen at slightly different moments and in an unspecified order, so the
  // extra millisecond absorbs a boundary crossed in between.
  EXPECT_LE(ticks_msec(), ticks_usec() / 1000 + 1);
}

TEST(Clock, SystemLocalTimeIsAPlausibleCalendarDate) {
  const LocalDateTime now = local_date_time();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_GE(now.weekday, 0);
  EXPECT_LE(now.weekday, 6);
}

TEST(Clock, InjectedClockDrivesTicksAndIsRestoredAfterTheScope) {
  ManualClock clock;
  LocalDateTime fixed;
  fixed.year = 2031;
  fixed.month = 2;
  fixed.day = 28;
  fixed.hour = 23;
  clock.set_local(fixed);
  {
    ScopedClockSource scope(clock);
    EXPECT_EQ(ticks_usec(), 0u);
    clock.advance_usec(2'500'999);
    EXPECT_EQ(ticks_usec(), 2'500'999u);
    // Milliseconds truncate: 2'500'999 / 1000 gives 2500, not 2501.
    EXPECT_EQ(ticks_msec(), 2'500u);
    EXPECT_EQ(local_date_time().year, 2031);
    EXPECT_EQ(local_date_time().hour, 23);
  }
  EXPECT_NE(local_date_time().year, 2031);
}

}  // namespace
}  // namespace engine
