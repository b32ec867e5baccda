/*
 * Supplies the director's clock from the engine's tick counter.
 */
#include "game/game_director.hpp"

#include "engine/time/clock.hpp"

namespace game {

// Keeps fractions of a millisecond: 1500 ticks give 1.5.
double GameDirector::now_ms() {
  return double(engine::ticks_usec()) / 1000.0;
}

}  // namespace game
