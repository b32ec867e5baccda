#pragma once
// `ClayGround`, the layer "ClayGroundCrumbs": up to 20 small clay pebbles around the board, in
// a thin strip left of it, one right of it and a band below, all one instanced draw of the clay
// quad. The combo drives it: more pebbles show, they drift and sway further and faster and grow
// more opaque; all 20 show from combo 49, full strength at combo 50. The stage makes it at every
// start and configures it every frame; it shows only in play on a look with the `clay` flag, and
// makes its material (and so the clay art) the first time it shows.
//
// A layout is rebuilt only when the extent, the board rectangle or the palette (by content)
// changes; otherwise `configure` only sets what shows and renders the pose.

#include <array>
#include <memory>
#include <vector>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

class ClayGround final : public engine::InstancedQuads {
 public:
  static constexpr int LIMIT = 20;
  static constexpr std::uint64_t SEED = 58017;  // reseeded at every rebuild
  static constexpr double STEP_CAP = 0.05;
  static constexpr int DRAW_ORDER = -12;

  struct Stone {
    engine::Vector2 p;  // anchor, layout units
    float scale = 0.0f;  // of the 88-unit quad, 0.055 to 0.12
    float phase = 0.0f;  // resting angle and drift phase, 0 to 2 pi
    engine::Color tint;
  };

  ClayGround();

  void configure(bool active, bool animated, int combo, engine::Vector2 extent,
                 engine::Rect2 board_rect, const Palette& palette);

  const std::vector<Stone>& stones() const { return stones_; }
  const std::vector<Color>& pigments() const { return pigments_; }
  engine::Vector2 bounds() const { return bounds_; }
  engine::Rect2 field() const { return field_; }
  double age() const { return age_; }
  float energy() const { return energy_; }
  bool moving() const { return moving_; }
  // How many rebuilds ran (tests: a configure with unchanged inputs builds nothing).
  int rebuilds() const { return rebuilds_; }
  // Empty until the layer first shows.
  const std::shared_ptr<engine::ShaderMaterial>& clay_material() const { return material_; }

  // The visible count for a combo level: 6 plus the whole number nearest 14 x energy.
  static int visible_for(int combo);

 protected:
  void _process(double delta) override;

 private:
  void rebuild(engine::Vector2 extent, engine::Rect2 board_rect, const Palette& palette);
  void _render_stones();

  std::vector<Stone> stones_;
  std::vector<Color> pigments_;
  engine::Vector2 bounds_;
  engine::Rect2 field_;
  double age_ = 0.0;
  float energy_ = 0.0f;
  bool moving_ = false;
  bool bare_palette_ = false;  // the last palette was empty: every pebble is SURFACE
  int rebuilds_ = 0;
  std::vector<float> upload_;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace themes
