#pragma once
// The clay score heart: in the clay look the score heart stands as three pink clay forms in the
// clay view's scene where the flat heart's diamonds are, swelling with the beat, the hit and the
// combo and throwing a ring of crumbs whenever the combo rises. While it shows, the flat heart's
// rectangle wears the heart glow instead of its own material. The rules live in heart_rules.

#include <memory>
#include <vector>

#include "themes/zudev/heart/heart_rules.hpp"
#include "themes/zudev/view/clay_view_parts.hpp"

namespace engine {
class Material;
class Material3D;
class MeshNode3D;
class ShaderMaterial;
}  // namespace engine

namespace themes {

class ClayViewGame;

class ClayHeart final : public ClayScoreHeart {
 public:
  void setup(ClayView& owner_view) override;
  void sync(bool active) override;

  ClayView* view = nullptr;
  ClayViewGame* game = nullptr;
  std::vector<engine::MeshNode3D*> bodies;
  std::vector<std::shared_ptr<engine::Material3D>> paints;
  std::shared_ptr<engine::Material> original;
  // Null when the glow shader failed to load: the flat heart keeps its own material.
  std::shared_ptr<engine::ShaderMaterial> halo;
  ClayHeartBurstWatch watch;
};

}  // namespace themes
