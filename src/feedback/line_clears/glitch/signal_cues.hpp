#pragma once
// The glitch clear's cue plan: for each tier the disturbances the signal lettering plays over
// the word, each a start (seconds after the word time), a duration, an intensity and the kind
// of disturbance (0 to 7) the shader draws. Kept apart from the effect so that the plan can be
// read and retimed on its own.

#include <span>

namespace line_clears::signal_cues {

struct Cue {
  float start;
  float duration;
  float intensity;
  int kind;
};

// The cues of `tier` (clamped to 1..8) in the order they are tried; they never overlap.
std::span<const Cue> CUES(int tier);

}  // namespace line_clears::signal_cues
