#pragma once
// The look's options the dispatcher sets on an effect before each launch. Only the options of
// the effect's own look are given; every other field stays empty and the effect keeps its own
// value for it.

#include <optional>

#include "engine/core/math.hpp"

namespace line_clears {

struct EffectOptions {
  std::optional<int> edition{};                   // Neon: the session's variant, 0 to 3
  std::optional<engine::Color> fixture_accent{};  // Neon: the look's accent
  std::optional<bool> light_edition{};            // Neon and Opal: the look's light flag
  std::optional<bool> aqua{};                     // Apricot: the turquoise edition
  std::optional<engine::Color> board_light{};     // Glitch: the border breath's tint
  std::optional<bool> pen{};                      // Bleistift: the ballpoint style
  std::optional<int> option{};                    // Bleistift: the motif set
  std::optional<bool> skip_for_milestone{};       // Retro

  bool operator==(const EffectOptions&) const = default;
};

}  // namespace line_clears
