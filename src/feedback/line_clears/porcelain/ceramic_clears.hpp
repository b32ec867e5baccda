#pragma once
// The Glasierte Keramik look's line-clear effect, a member of the opal family: the word in
// cobalt-glazed lettering, the family's light along the cleared lines in cobalt, a cobalt and an
// ivory glow behind the word, and ivory blossoms (every fourth one blue) that grow out of chosen
// letters, follow their bounce and drift up or down. The blossoms lie on a child node under
// everything else of the effect.

#include <memory>
#include <vector>

#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

namespace line_clears {

inline constexpr const char* GLAZE_SHADER = "feedback/line-clears/keramik-clears/glaze";
inline constexpr const char* BLOSSOM_SHADER = "feedback/line-clears/keramik-clears/flower";
std::shared_ptr<engine::Shader> glaze_lettering_shader();
std::shared_ptr<engine::Shader> blossom_shader();

// A blossom as drawn this frame, in the effect's frame.
struct BlossomRecord {
  Vector2 position;
  float angle = 0;
  float diameter = 0;
  Color color;
  Vector2 scale{1, 1};
};

// The blossoms' layer: each record is a plain white square that the flower shader turns into
// one blossom.
class CeramicFlowers : public engine::Node2D {
 public:
  std::vector<BlossomRecord> blooms;

 protected:
  void _enter_tree() override;
  void _draw() override;

 private:
  std::shared_ptr<engine::Texture> texture_;
};

class CeramicClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  // Null before the effect first enters the tree.
  CeramicFlowers* flowers() const { return flowers_; }

 protected:
  void _enter_tree() override;
  void _update_pose() override;
  void _draw() override;

 private:
  void _place_blossoms();

  CeramicFlowers* flowers_ = nullptr;
};

}  // namespace line_clears
