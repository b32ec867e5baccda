#pragma once
// The Retro look's picture behind its result screen: the middle of the console case, dimmed so
// the result reads on it.

#include <optional>

#include "shell/home/home_atmosphere.hpp"

namespace themes::retro {

inline constexpr engine::Color RESULT_ART_TINT{0.73f, 0.67f, 0.63f, 1.0f};

// The result-art seam for this look: the case under the Retro look, nothing under any other.
std::optional<shell::ResultArt> retro_result_art(const themes::BoardLook& look, int look_id);

}  // namespace themes::retro
