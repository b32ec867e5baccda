#pragma once
// The soft animated glow around a row or column that a drop would complete, and the set of 16
// of them (8 rows, 8 columns). Each glow is one rect drawn additively by the glow shader with
// its own parameters (line size, padding, strength, sweep and pulse speeds, orientation, colour
// and the running time).

#include <array>
#include <memory>

#include "engine/render/shader_material.hpp"

#include "engine/render/control.hpp"
#include "game/tiles/completion_preview.hpp"

namespace game {

inline constexpr const char* LINE_GLOW_SHADER = "game/tiles/line_glow";

// The glow shader's output at `p` in the line's own frame (the line spans 0..`line_size`):
// the glow colour with the pixel's opacity. The CPU twin of the shader, for tests.
engine::Color line_glow_pixel(engine::Vector2 p, engine::Vector2 line_size, bool horizontal,
                              engine::Color color, float strength, float time);

class LineGlow : public engine::Control {
 public:
  // `line` is the board-space rectangle of the row or column.
  LineGlow(engine::Rect2 line, bool horizontal);

  void set_line(engine::Rect2 line);  // covers the line plus GLOW_PADDING on every side
  engine::Rect2 line() const { return line_; }
  bool horizontal() const { return horizontal_; }
  void set_glow_color(engine::Color color);
  engine::Color glow_color() const { return color_; }
  void set_strength(float strength);
  float strength() const { return strength_; }
  // Running time of the glint and pulse, in seconds (advanced while visible).
  void set_time(double seconds);
  const std::shared_ptr<engine::ShaderMaterial>& shader_material() const { return material_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  engine::Rect2 line_;
  bool horizontal_ = true;
  engine::Color color_{0.83f, 0.91f, 1.0f, 1.0f};
  float strength_ = GLOW_INTENSITY;
  double time_ = 0.0;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

class CompletionGlows {
 public:
  // Creates the 16 hidden glows as children of `parent` at drawing order Z_PREVIEW_GLOW.
  explicit CompletionGlows(engine::Node& parent);

  // Re-positions every glow with the board (board origin in the parent's space).
  void set_board_origin(engine::Vector2 origin);
  // Shows the glows of `preview` in the held piece's colour lightened by 0.22; hides the rest.
  void apply(const CompletionPreview& preview, engine::Color held_color, const TileLook& look);
  void hide_all();

  LineGlow* row_glow(int i) const { return row_glows_[static_cast<std::size_t>(i)]; }
  LineGlow* column_glow(int i) const { return column_glows_[static_cast<std::size_t>(i)]; }

 private:
  std::array<LineGlow*, 8> row_glows_{};
  std::array<LineGlow*, 8> column_glows_{};
};

}  // namespace game
