#pragma once
// Children drawn offscreen first and composited as one picture, so fading the group fades the
// picture instead of each child (overlaps do not show through).

#include "engine/core/node_kind.hpp"
#include "engine/render/canvas_item.hpp"

namespace engine {

class CanvasGroup : public Node2D {
 public:
  using Node2D::Node2D;

 private:
  [[no_unique_address]] NodeKind<CanvasGroup> node_kind_{this};
};

}  // namespace engine
