#pragma once
// The Vezodarer look's line-clear effect, on the opal family's level: the tier's word in candy
// lettering whose beat letters pop in a fixed rhythm per tier (taller and narrower, then a
// squat dip, the neighbours following weaker), small candy tiles puffing out of them to one
// side, two glows behind the word and a bloom on each beat letter, over the family's light
// along the cleared lines. The candy tiles lie on a layer of their own under the glows.

#include <memory>
#include <vector>

#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/vezodarer/vezodarer_tables.hpp"

namespace line_clears {

inline constexpr const char* VEZODARER_SHADER = "feedback/line-clears/vezodarer-clears/lettering";
std::shared_ptr<engine::Shader> vezodarer_lettering_shader();

// A candy tile as drawn this frame, in the effect's frame.
struct PuffTile {
  Vector2 p;
  float angle = 0;
  float size = 0;
  Color color;
  Vector2 stretch{1, 1};
};

// The candy layer: each record a plain white square that the look's candy tile material turns
// into a lit tile of its colour and opacity.
class Puffs : public engine::Node2D {
 public:
  std::vector<PuffTile> puffs;

 protected:
  void _enter_tree() override;
  void _draw() override;

 private:
  std::shared_ptr<engine::Texture> tile_image_;
};

class VezodarerClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  // Null before the effect first enters the tree.
  Puffs* candy() const { return candy_; }
  const std::vector<vezodarer::PuffSeed>& puff_paths() const { return puff_paths_; }

 protected:
  void _enter_tree() override;
  void _update_pose() override;
  void _draw() override;
  // The centre of title letter `index`'s drawn cell in the effect's frame, after its pop.
  Vector2 _glyph_center(int index) const;

 private:
  void _apply_local_pops(float time, float fade);
  void _pose_puffs(float time, float fade);

  Puffs* candy_ = nullptr;
  std::vector<vezodarer::PuffSeed> puff_paths_;
};

}  // namespace line_clears
