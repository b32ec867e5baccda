/*
 * Turns game events into vibration calls. Placements, short pulses and the landing tick all go
 * through one gate, which drops a request when its duration is not positive, the setting is off or
 * the platform cannot vibrate. A placement of two or more lines also starts a timer for a second
 * pulse, and its callback compares the game state with what was captured at the drop.
 */
#include "shell/haptics.hpp"

#include <algorithm>

#include "board/board_mask.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/os/os_info.hpp"
#include "engine/time/scene_tree_timer.hpp"

namespace shell {

HapticPulse haptic_profile(int lines, bool board_clear, bool haptics_on) {
  if (!haptics_on) return {0, HAPTIC_DEFAULT_STRENGTH};
  // A board clear without a line falls through to the plain 17 ms.
  if (board_clear && lines >= 1) return {67, HAPTIC_DEFAULT_STRENGTH};
  // One line gives 30 ms and three give 50; the cap of 3 holds four or more at 60.
  if (lines >= 1) return {30 + 10 * std::min(lines - 1, 3), HAPTIC_DEFAULT_STRENGTH};
  return {17, HAPTIC_DEFAULT_STRENGTH};
}

HapticPulse haptic_follow_up(int lines) {
  return {lines >= 3 ? 24 : 18, HAPTIC_DEFAULT_STRENGTH};
}

bool vibrating_platform(std::string_view os_name) {
  return os_name == "Android" || os_name == "iOS" || os_name == "Web";
}

ShellHaptics::ShellHaptics(const play::PlayView& view, engine::Node& host, std::string os_name,
                           Vibrate vibrate)
    : view_(view),
      host_(host),
      os_name_(std::move(os_name)),
      vibrate_(vibrate ? std::move(vibrate)
                       : Vibrate([](int ms, double strength) { engine::vibrate(ms, strength); })),
      self_(std::make_shared<ShellHaptics*>(this)) {}

// Timer callbacks share this token, so clearing it makes a late one return before touching the
// destroyed object.
ShellHaptics::~ShellHaptics() {
  *self_ = nullptr;
}

bool ShellHaptics::may_vibrate() const {
  return view_.records().setting_haptics && vibrating_platform(os_name_);
}

void ShellHaptics::send(int duration_ms, double strength) {
  if (duration_ms <= 0 || !may_vibrate()) return;
  vibrate_(duration_ms, strength);
}

void ShellHaptics::pulse(int milliseconds) {
  send(milliseconds, HAPTIC_DEFAULT_STRENGTH);
}

void ShellHaptics::cells_committed(const play::CellsCommitted& committed) {
  if (view_.look_id() != HAPTIC_RETRO_LOOK_ID) return;
  bool clears = false;
  for (const board::BoardMask line : board::simulation_line_masks) {
    // A line counts only when all its bits are in the placed mask; a partial overlap does not.
    clears = clears || (committed.placed_mask & line) == line;
  }
  pulse(clears ? HAPTIC_RETRO_CLEAR_MS : HAPTIC_RETRO_LAND_MS);
}

void ShellHaptics::placement(int lines, bool board_empty) {
  // A clear while no cell is occupied right now empties the board as well.
  const bool board_clear = board_empty || (lines > 0 && view_.board_mask() == 0);
  const HapticPulse first = haptic_profile(lines, board_clear, view_.records().setting_haptics);
  send(first.duration_ms, first.strength);
  if (lines < 2 || !may_vibrate() || host_.get_tree() == nullptr) return;
  // The second pulse waits on a timer that stands still while the game is paused, and drops
  // out when anything it depends on moved meanwhile.
  const int move = view_.debug_move_id();
  const int round = view_.result_serial();
  const HapticPulse second = haptic_follow_up(lines);
  // The callback lowers this count before its checks, so a dropped pulse stops being pending too.
  ++pending_;
  auto timer = engine::create_timer(*host_.get_tree(), HAPTIC_FOLLOW_UP_SECONDS, false);
  // Captures the token by value instead of this, which keeps the token readable after the
  // component is gone.
  timer->timeout.connect([self = self_, move, round, second] {
    ShellHaptics* haptics = *self;
    if (haptics == nullptr) return;
    --haptics->pending_;
    const play::PlayView& view = haptics->view_;
    if (view.shell_mode() != "play" || !view.app_in_foreground() || view.debug_move_id() != move ||
        view.result_serial() != round || view.held_piece().slot >= 0) {
      return;
    }
    // Sending checks the setting again, so switching vibration off during the wait silences this
    // pulse.
    haptics->send(second.duration_ms, second.strength);
  });
}

}  // namespace shell
