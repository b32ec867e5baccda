#pragma once
// The portrait layout: the logical size, its uniform scale into the safe area and its origin,
// and the node's rest position that board shakes return to (game_layout.cpp).

#include "engine/core/math.hpp"

namespace game {

struct LayoutState {
  engine::Vector2 logical_size{720.0f, 1280.0f};
  float layout_scale = 1.0f;
  engine::Vector2 layout_origin;
  engine::Vector2 screen_base_position;
};

}  // namespace game
