// The water tiles of every variant share one material: a tile's variant is the column of the
// variant texture its face shows. On the GPU (Mesa's software rasteriser): the board's faces
// draw together, each variant still draws its own caustics and gloss, a face looks the same
// beside others as alone, and a parent's colour modulation leaves its variant alone.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/wasser/water_art.hpp"

namespace themes {
namespace {

using engine::Color;

constexpr int kSide = 72;

// Faces as WaterArt::style_tile leaves them, side by side (none where the variant is -1);
// `modulate` on their parent.
engine::Image draw_faces(const std::vector<int>& variants, Color tint, Color modulate = {1, 1, 1, 1},
                         int* draws = nullptr) {
  const auto material = WaterArt::tile_material();
  material->set_shader_parameter("clock", 3.7f);
  material->set_shader_parameter("motion", 1.0f);
  engine::Control root;
  auto* row = root.add_child(std::make_unique<engine::Control>());
  row->set_modulate(modulate);
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i] < 0) continue;
    auto* face = row->add_child(std::make_unique<engine::TextureRect>());
    face->set_expand_mode(engine::ExpandMode::IgnoreSize);
    face->set_texture(WaterArt::variant_texture());
    face->set_region(WaterArt::variant_region(variants[i]));
    face->set_material(material);
    face->set_position({float(i) * kSide, 0});
    face->set_size({kSide, kSide});
    face->set_modulate_color(tint);
  }
  engine::Image image = plinvor_test::render_offscreen(root, kSide * 8, kSide, Color(0, 0, 0, 1));
  if (draws) *draws = plinvor_test::shared_canvas_renderer()->stats().draw_calls;
  return image;
}

// Differing pixels of face `a` of one picture and face `b` of another.
int differing(const engine::Image& one, int a, const engine::Image& other, int b) {
  int n = 0;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (plinvor_test::pixel_at(one, a * kSide + x, y) != plinvor_test::pixel_at(other, b * kSide + x, y)) ++n;
    }
  }
  return n;
}

TEST(WaterTileVariants, ShareADrawYetEachDrawsItsOwnWaterAsItDoesAlone) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  const Color tint(0.0f, 0.83f, 1.0f, 1.0f);
  int draws = 0;
  const engine::Image all = draw_faces({0, 1, 2, 3, 4, 5, 6, 7}, tint, {1, 1, 1, 1}, &draws);
  EXPECT_EQ(draws, 1);
  for (int v = 0; v < 8; ++v) {
    std::vector<int> alone(8, -1);
    alone[std::size_t(v)] = v;
    EXPECT_EQ(differing(all, v, draw_faces(alone, tint), v), 0) << v;
    for (int w = 0; w < v; ++w) EXPECT_GT(differing(all, v, all, w), kSide * kSide / 10) << v << w;
  }
  EXPECT_EQ(log.shader_errors(), 0);
}

TEST(WaterTileVariants, AParentsColourModulationKeepsTheVariant) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  // Halved by the parent or given half the tint itself: the face's colour is the same.
  const engine::Image by_parent =
      draw_faces({3, 6}, Color(0.2f, 0.6f, 1.0f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  const engine::Image by_tint = draw_faces({3, 6}, Color(0.1f, 0.3f, 0.5f, 1.0f));
  EXPECT_EQ(differing(by_parent, 0, by_tint, 0), 0);
  EXPECT_EQ(differing(by_parent, 1, by_tint, 1), 0);
}

}  // namespace
}  // namespace themes
