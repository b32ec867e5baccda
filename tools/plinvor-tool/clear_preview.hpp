#pragma once
// A line-clear lettering over the running game, for screenshots: the round starts (unless the
// input script starts it) and at a chosen frame the Apricot look's one- or two-line lettering or
// a tier's clear progression is launched over the board where the game places them. The look is
// the round's own; --look 2 pins it to Apricot.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/app/app_runner.hpp"

namespace tool {

struct ClearPreview {
  enum class Kind { OneLine, TwoLine, Progression } kind = Kind::OneLine;
  int tier = 3;   // of a progression, 3 to 8
  int combo = 3;  // the combo level shown
  std::uint64_t launch_frame = 90;
};

// "one-line", "two-line" or "tier3" to "tier8".
std::optional<ClearPreview> parse_clear_preview(std::string_view text);

engine::FrameObserver clear_preview_observer(const ClearPreview& preview);

}  // namespace tool
