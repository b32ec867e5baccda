#pragma once
// Vibration pulses: every legal drop of a piece (stronger for line clears and board clears), a
// second pulse 0.104 s after a clear of two or more lines, the Retro look's tick when the cells
// land, and the short pulses others ask for (the home start impact, the confirmation when
// vibration is switched on). Pulses go out only on Android, iOS and the web platform and only while
// the setting is on, at the device's default strength; the desktop game never vibrates.

#include <functional>
#include <memory>
#include <string>

#include "play/haptics.hpp"
#include "play/play_view.hpp"

namespace engine {
class Node;
}

namespace shell {

// A pulse: milliseconds (0: none) and strength (-1: the device's default).
struct HapticPulse {
  int duration_ms = 0;
  double strength = -1.0;
  bool operator==(const HapticPulse&) const = default;
};

inline constexpr double HAPTIC_DEFAULT_STRENGTH = -1.0;
inline constexpr int HAPTIC_RETRO_LOOK_ID = 15;
// The Retro look's extra tick when a piece's cells land: stronger when it clears lines.
inline constexpr int HAPTIC_RETRO_CLEAR_MS = 17;
inline constexpr int HAPTIC_RETRO_LAND_MS = 8;
inline constexpr double HAPTIC_FOLLOW_UP_SECONDS = 0.104;
inline constexpr int HAPTIC_CONFIRM_MS = 24;

// The pulse of a placement: 17 ms without a line, 30 to 60 ms for one to four or more lines,
// 67 ms for a board clear; nothing with the setting off.
HapticPulse haptic_profile(int lines, bool board_clear, bool haptics_on);
// 24 ms after a clear of three or more lines, 18 ms after two.
HapticPulse haptic_follow_up(int lines);
bool vibrating_platform(std::string_view os_name);

class ShellHaptics final : public play::Haptics {
 public:
  // Sends a pulse to the device (the OS layer's vibration call by default).
  using Vibrate = std::function<void(int duration_ms, double strength)>;

  ShellHaptics(const play::PlayView& view, engine::Node& host, std::string os_name,
               Vibrate vibrate = {});
  ~ShellHaptics() override;

  // At a legal release: the pulse for the predicted lines, with the follow-up for two or more.
  void placement(int lines, bool board_empty) override;
  void pulse(int milliseconds) override;
  // In the Retro look the landing cells tick once more, after the release pulse.
  void cells_committed(const play::CellsCommitted& committed) override;
  // `_send_haptic`: goes out only with the setting on, a duration above 0 and a phone or web
  // platform.
  void send(int duration_ms, double strength);

  bool follow_up_pending() const { return pending_ > 0; }

 private:
  bool may_vibrate() const;

  const play::PlayView& view_;
  engine::Node& host_;
  std::string os_name_;
  Vibrate vibrate_;
  int pending_ = 0;
  // Timers outlive the component when the game node goes first; they check this token.
  std::shared_ptr<ShellHaptics*> self_;
};

}  // namespace shell
