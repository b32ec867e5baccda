#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/startup_timing.hpp"

namespace engine {
namespace {

double part_ms(std::string_view name) {
  for (const StartupPart& p : startup_parts())
    if (p.name == name) return p.ms;
  return -1;
}

// Parts timed inside others count once, in the innermost; repeated parts add up.
TEST(StartupTiming, NestedPartsCountOnceAndRepeatsAddUp) {
  using namespace std::chrono_literals;
  clear_startup_parts();
  {
    const StartupPartTimer outer("tree build");
    std::this_thread::sleep_for(20ms);
    {
      const StartupPartTimer inner("records");
      std::this_thread::sleep_for(30ms);
    }
  }
  { const StartupPartTimer again("records"); }
  add_startup_time("records", 5);
  ASSERT_EQ(startup_parts().size(), 2u);
  EXPECT_EQ(startup_parts()[0].name, "records");  // in the order they first ended
  EXPECT_GE(part_ms("records"), 35.0);
  EXPECT_GE(part_ms("tree build"), 19.0);
  EXPECT_LT(part_ms("tree build"), 30.0 + 20.0);  // the inner 30 ms are not in it
  EXPECT_GT(ms_since_process_start(), 50.0);
  clear_startup_parts();
}

}  // namespace
}  // namespace engine
