// The clay tile styling of `ClayArt`: the oversized face of a solid block, and the clay material
// on it.

#include "game/tiles/board_tile.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

namespace {

// The face reaches 8 units beyond the 72-unit cell on every side, whatever the cell size: the
// lump sits in the middle, its soft shadow in the margin.
constexpr engine::Vector2 kFaceOffset{-8.0f, -8.0f};
constexpr engine::Vector2 kFaceSize{ClayArt::QUAD, ClayArt::QUAD};

}  // namespace

void ClayArt::style_geometry(game::BoardTile& square, bool solid, float cell_size) {
  if (!solid) return;
  square.set_clip_children(engine::ClipChildren::Off);
  // The tile's minimum is the game's cell; another cell size must not be held up by it.
  square.set_custom_minimum_size({cell_size, cell_size});
  square.set_size({cell_size, cell_size});
  engine::Panel* face = square.face();
  face->set_position(kFaceOffset);
  face->set_size(kFaceSize);
  square.gradient_face()->set_position({0.0f, 0.0f});
  square.gradient_face()->set_size(kFaceSize);
  if (square.clay_paint) square.clay_paint->set_shader_parameter("connections", 0);
}

void ClayArt::style_tile(game::BoardTile& square, engine::Color tint, bool plastic,
                         engine::Color receiver_shadow) {
  // 1 to 3. Only the face draws: the block's bevels, gleam, outline and plate give way.
  square.show_face_only();
  // 4 and 5. One material per tile, made once; a seed carried onto the cell after it was made
  // takes effect from this styling on.
  if (!square.clay_paint) square.clay_paint = paint(float(square.clay_seed));
  engine::ShaderMaterial& material = *square.clay_paint;
  set_identity(material, float(square.clay_seed));
  material.set_shader_parameter("plastic", plastic ? 1.0f : 0.0f);
  material.set_shader_parameter("connections", 0);
  material.set_shader_parameter("receiver_shadow", receiver_shadow);
  // 6. The drawing colour is the clay's pigment.
  square.gradient_face()->set_material(square.clay_paint);
  square.gradient_face()->set_modulate_color(tint);
  square.queue_redraw();
  square.face()->queue_redraw();
}

}  // namespace themes
