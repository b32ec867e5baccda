#pragma once
// The microsecond clock a synthesis slice measures its budget against; tests drive their own.

#include <cstdint>

namespace sound {

class SliceClock {
 public:
  virtual ~SliceClock() = default;
  virtual std::uint64_t now_usec() = 0;
};

// The engine's monotonic clock.
SliceClock& system_slice_clock();

}  // namespace sound
