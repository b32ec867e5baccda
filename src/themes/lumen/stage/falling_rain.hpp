#pragma once
// Rain over the whole visible view of the Lumen look: one instanced quad per 24-unit rain cell
// (the landing grid the surfaces' rain rings use too), with eight cells of margin on every side
// for drops the wind carries in. Each cell's drop falls for the last moments before its ring
// opens; the node puts the falling drops' streaks in place each frame (our canvas shaders have
// no vertex stage) and the shader `themes/lumen/falling_rain` draws and lights them from the
// five lamp samples. The grid is laid again only when the view changes size or moves by more
// than one cell; the lamps are written only when they change. Not lit by the stage's lights.
// Main thread only.

#include <memory>
#include <vector>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/lumen/stage/weather.hpp"
#include "themes/lumen/weather_rules.hpp"

namespace themes::lumen {

class FallingRain : public engine::InstancedQuads {
 public:
  static constexpr float GRID = RAIN_GRID;
  static constexpr int Z_INDEX = 22;
  // A drop's streak, in layout units.
  static constexpr float DROP_LENGTH = 30.0f;
  static constexpr float DROP_WIDTH = 2.6f;

  FallingRain();

  // The weather's clock, shown rain and lamp samples; lays out again when the view changed.
  void sync(double clock, float rain_amount, const std::vector<LampSample>& reflected_lamps);
  static engine::Vector2 wind_at(double clock, float rain_amount) {
    return rain_wind_at(clock, rain_amount);
  }
  // Places the grid over a visible area in the node's units.
  void _layout(const engine::Rect2& bounds);

  const engine::Rect2& bounds() const { return bounds_; }
  const RainGrid& grid() const { return grid_; }
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  int layouts() const { return layouts_; }
  // The drops drawn by the last sync.
  int falling_drops() const { return falling_; }

 private:
  // The viewport mapped into this node's units; nullopt while it has no finite area.
  std::optional<engine::Rect2> visible_area() const;
  void place_drops(double clock, float rain_amount);

  bool laid_out_ = false;
  engine::Rect2 bounds_;
  RainGrid grid_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
  std::vector<LampSample> lighting_;
  int layouts_ = 0;
  int falling_ = 0;
  std::vector<float> drops_;
};

}  // namespace themes::lumen
