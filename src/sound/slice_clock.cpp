/*
 * Adapts the engine's microsecond ticks to SliceClock through one stateless object, built on first
 * use and shared.
 */
#include "sound/slice_clock.hpp"

#include "engine/time/clock.hpp"

namespace sound {
namespace {

class SystemSliceClock final : public SliceClock {
 public:
  std::uint64_t now_usec() override { return engine::ticks_usec(); }
};

}  // namespace

SliceClock& system_slice_clock() {
  static SystemSliceClock clock;
  return clock;
}

}  // namespace sound
