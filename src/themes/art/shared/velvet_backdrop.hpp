#pragma once
// `VelvetBackdrop`, the board backdrop: it holds the look's backdrop colours, top and bottom, as
// the look blend moves them, with the blended accent; the stage backdrop takes its tints from
// here. It can also paint a gradient with three drifting mist blobs, or in the Graphit look its
// graphite surface, but the stage keeps it hidden and its update off, so that drawing never
// reaches the screen in this build.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"
#include "themes/shared/board_look.hpp"
#include "themes/shared/velvet_mist.hpp"

namespace themes {

class GraphiteSurface;

class VelvetBackdrop : public engine::Node2D {
 public:
  VelvetBackdrop();

  // From the combo-light sync: loads the mist colours when the look's name changes, takes the
  // look's flags and the combo's target energy; animates only when `enabled`.
  void configure(const BoardLook& look, int look_id, int combo_level, bool enabled);

  engine::Vector2 extent{720.0f, 1280.0f};
  engine::Color top_color = rgb(0x282828);
  engine::Color bottom_color = rgb(0x111111);
  engine::Color accent = rgb(0x6DE7EA);
  bool plush = false;
  bool light = false;
  bool is_graphite = false;  // the default Graphit look
  bool is_neon = false;      // the Glitch look, whose mist is dimmer
  bool motion_enabled = false;
  std::string_view theme_key;
  std::vector<engine::Color> colors;
  VelvetMotion mist;

  static const std::shared_ptr<engine::Texture>& mist_texture();
  // The Graphit look's surface, made hidden when the backdrop enters the scene; null before.
  GraphiteSurface* graphite() const { return graphite_; }

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void refresh_graphite();

  GraphiteSurface* graphite_ = nullptr;
  double redraw_clock_ = 0.0;
};

}  // namespace themes
