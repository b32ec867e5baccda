#pragma once
// The sound routing as the game's sound component: it reads play through the view, asks the
// voice builder (a child of the game node that works while paused) for banks, and plays on the
// game's mixer. The game hands it its run clock (milliseconds, running while paused).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/mixer.hpp"
#include "play/play_context.hpp"
#include "sound/routing/sound_routing.hpp"

namespace sound {

using RunClock = std::function<std::int64_t()>;

std::unique_ptr<SoundRouting> make_game_sound(const play::PlayContext& context,
                                              engine::Mixer& mixer, RunClock clock);

}  // namespace sound
