#pragma once
// A line-clear lettering over the running game, for screenshots: the round starts (unless the
// input script starts it) and at a chosen frame the Apricot look's one- or two-line lettering,
// or the look's own line-clear effect for a tier, is launched over the board where the game
// places them (the effect by the game's dispatcher), or the milestone celebration of a combo
// level, or a word of the combo popup. The look is the round's own; --look pins it (2 Apricot, whose effect serves tiers 3 to
// 8; 4 Opal).

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/app/app_runner.hpp"

namespace tool {

struct ClearPreview {
  enum class Kind { OneLine, TwoLine, LookEffect, Milestone, Word, Clever, Badge } kind =
      Kind::OneLine;
  int tier = 3;   // of the look's effect, 1 to 8
  int combo = 3;  // the combo level shown
  std::uint64_t launch_frame = 90;
};

// "one-line", "two-line", "tier1" to "tier8" or "milestone5", "milestone10", ... (any milestone
// combo level); "word" (the combo popup's staged two-line word at combo 3, "Doppelt!"), "clever"
// (the solution reward's word at combo 3 with its subtitle) or "badge" (the multiplier badge
// as a combo of 3 shows it).
std::optional<ClearPreview> parse_clear_preview(std::string_view text);

engine::FrameObserver clear_preview_observer(const ClearPreview& preview);

}  // namespace tool
