#pragma once
// `ReliefClearFX`, the pool "ReliefPressedTiles": every cleared relief tile keeps its cross and
// pin and presses into the floor where it stood, then fades. One 96-unit quad drawn up to 128
// times under the pressed-tile material (built from the shared `FORM`), each shrunk to what its
// tile still shows in (relief::pressed_reach); the visible count follows the live tiles. Idle, with no per-frame work, while no tile lives.

#include <memory>
#include <vector>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/relief/pressed_tiles.hpp"

namespace themes {

class ReliefClearFX final : public engine::InstancedQuads {
 public:
  static constexpr int LIMIT = relief::PressedTilePool::LIMIT;
  static constexpr float QUAD = 96.0f;
  static constexpr int DRAW_ORDER = 10;  // with the clear ghosts

  static const std::string_view PRESSED_CODE;
  // A new pressed-tile material (its program is shared by every one).
  static std::shared_ptr<engine::ShaderMaterial> make_pressed_material();

  ReliefClearFX();

  // One pressed tile at a cell centre (the host's units), in the tile's render colour; it
  // waits `delay` seconds unpressed on the emptied cell.
  void emit_tile(engine::Vector2 point, engine::Color tint, double delay, bool reduced);
  // Every tile goes; nothing shows; the per-frame update stops.
  void clear();
  // The frame values of the pressed-tile material.
  void feed(float clock, float motion, float energy);

  const relief::PressedTilePool& pool() const { return pool_; }
  const std::shared_ptr<engine::ShaderMaterial>& pressed_material() const { return material_; }

 protected:
  void _process(double delta) override;

 private:
  void upload();

  relief::PressedTilePool pool_;
  std::vector<float> upload_;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace themes
