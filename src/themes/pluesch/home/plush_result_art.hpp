#pragma once
// The plush look's picture behind its result screen: the scenery's hills, slightly rosy.

#include <optional>

#include "shell/home/home_atmosphere.hpp"

namespace themes::plush {

inline constexpr engine::Color RESULT_ART_TINT{1.0f, 0.94f, 0.97f, 1.0f};

// The result-art seam for this look: the hills under a look with the plush flag, nothing under
// any other.
std::optional<shell::ResultArt> plush_result_art(const themes::BoardLook& look, int look_id);

}  // namespace themes::plush
