#pragma once
// The board's material floor under its empty tiles (`MaterialBoardUnderlay`): the Vezodarer
// board of rounded wells over the 590-unit square, and the glazed ceramic tray reaching 12
// units beyond the board on the left, top and right and 18 below it. It is the board's first
// child, under its tiles, so it moves with the board; hidden in every other look. The lux kinds'
// floors join it with the lux layers.

#include <functional>
#include <memory>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

// A textured rectangle (one white texel stretched over it), so its shaders see UV run 0 to 1.
class BoardFloorUnderlay : public engine::TextureRect {
 public:
  // The ceramic tray's material, prepared on request; empty while the ceramic look has none.
  using MaterialSource = std::function<std::shared_ptr<engine::ShaderMaterial>()>;

  explicit BoardFloorUnderlay(MaterialSource ceramic_well = {});

  // Shows, places and feeds the floor of `look_id`.
  void sync(int look_id, const BoardLook& look);

 private:
  void wear(const std::shared_ptr<engine::ShaderMaterial>& material);
  MaterialSource ceramic_well_;
};

}  // namespace themes
