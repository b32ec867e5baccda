#pragma once
// The board's well sculpted once, read back a pixel at a time. The wall program works out the
// well's height and slope with five sculpts a pixel; in the board's shake the well follows the
// board over a wall that stays, so it cannot be a picture, and those sculpts were most of a
// shaking frame. They depend only on where a pixel lies relative to the board, so they are
// worked out into a texture once (a texel a screen pixel, for the board where it stands) and
// the well reads them back: wherever the board has moved since by whole screen pixels (the
// shake moves it so), every pixel finds the texel worked out for its place. Any other move, a
// new scale or another well shape works them out again for the board where it is then.

#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

class ClayWellRect;

class ClayWellSculpt {
 public:
  // The canvas the sculpture is drawn into becomes a child of `host`.
  explicit ClayWellSculpt(engine::Node& host);

  // Each frame the well shows, once its material has been fed: `area` the well in the
  // backdrop's units, `to_screen` the backdrop's transform to screen pixels. Sets the well's
  // material to read the sculpture, worked out again first where it no longer fits.
  void sync(engine::ShaderMaterial& well, engine::Rect2 area, const engine::Transform2D& to_screen);
  // Sets another well of the same shape (the well where the shaken board is) to read this
  // sculpture, if it holds that well's heights too (its board moved by whole pixels since);
  // false, changing nothing, otherwise.
  bool lend(engine::ShaderMaterial& well, const engine::Transform2D& to_screen) const;
  // The well sculpts itself again, and the sculpture's texels are let go.
  void release(engine::ShaderMaterial& well);
  // The well sculpts itself again (one that read a sculpture lent to it).
  static void stop_reading(engine::ShaderMaterial& well);

  int sculptures_made() const { return made_; }

 private:
  // What a sculpture is worked out for: the well's values its heights depend on, the scale
  // and where the board's corner stands on screen.
  struct Made {
    engine::Vector2 board_size;
    float board_visible = 1.0f, floor_layer = 0.0f;
    engine::Vector2 extent, wall_offset;
    float scale = 1.0f;  // screen pixels a unit
    engine::Vector2 board_on_screen;
    bool same_shape(const Made& o) const {
      return board_size == o.board_size && board_visible == o.board_visible &&
             floor_layer == o.floor_layer && extent == o.extent && wall_offset == o.wall_offset &&
             scale == o.scale;
    }
  };
  // What the well needs now; nullopt where the backdrop turns or stretches on screen, where
  // texels cannot lie a pixel each.
  std::optional<Made> fitting(const engine::ShaderMaterial& well,
                              const engine::Transform2D& to_screen) const;
  void make(const engine::ShaderMaterial& well, engine::Rect2 area,
            const engine::Transform2D& to_screen, const Made& made);
  // Whether the sculpture made last holds the heights of a well that needs `now`.
  bool holds(const std::optional<Made>& now) const;
  void read_by(engine::ShaderMaterial& well) const;

  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  ClayWellRect* copy_ = nullptr;
  std::optional<Made> made_for_;
  engine::ShaderVec4 place_{0, 0, 1, 0};  // `sculpt_place` for the sculpture made
  int made_ = 0;
};

}  // namespace themes
