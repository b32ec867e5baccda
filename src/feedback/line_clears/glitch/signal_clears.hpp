#pragma once
// The Glitch look's line-clear effect: the chrome word, laid out, timed and posed as the Chrome
// look's, but painted by the signal lettering in cold glitch tints and disturbed by the tier's
// cue plan; at the end it dissolves into pixels rather than fading. Instead of chrome's flashes,
// glows and flakes it draws a magenta board light behind the word, pixel dust, signal traces
// of small pixel patches on a choreographed path per tier, sweeps of light from four lines on,
// and the pixels that break away from the dissolving word.

#include <memory>

#include "engine/render/shader.hpp"
#include "feedback/line_clears/chrome/chrome_clears.hpp"
#include "feedback/line_clears/glitch/signal_cues.hpp"
#include "feedback/line_clears/glitch/signal_tables.hpp"

namespace line_clears {

inline constexpr const char* SIGNAL_SHADER = "feedback/line-clears/glitch-clears/signal_lettering";

std::shared_ptr<engine::Shader> signal_lettering_shader();

class SignalClears : public ChromeClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  void set_options(const EffectOptions& options) override;

  // The light of the board glow, dust, traces and pixels: the border breath's tint.
  void set_board_light(Color light) { board_light_ = light; }
  Color board_light() const { return board_light_; }
  // The dissolve's progress, 0 until it begins, toward 1 at the lifetime.
  float pixel_exit() const;

 protected:
  void _update_pose() override;
  void _draw() override;

 private:
  void draw_patch(Vector2 point, float cell, int count, int seed, Color tint, float alpha);

  Color board_light_ = signal::DEFAULT_BOARD_LIGHT;
};

}  // namespace line_clears
