#pragma once
// The loading-timing hook, in every build: how long a loading stage took goes to the diagnostics
// log as a "loading_timing" entry and, in a developer build, to the playtest recorder. The
// game's own node reports no stage; a node that loads in stages of its own (the clay node) does.

#include <cstdint>
#include <string_view>

namespace play {

class LoadingTimings {
 public:
  virtual ~LoadingTimings() = default;

  // `started_ms` is the engine's millisecond tick (engine::ticks_msec) at the stage's start;
  // `look_id` -1 when the stage names no look.
  virtual void record_loading_timing(std::string_view stage, std::uint64_t started_ms,
                                     int look_id = -1) = 0;
};

}  // namespace play
