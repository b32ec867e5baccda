// The candy lettering and the candy puffs on Mesa's software rasteriser: the letters compile
// and ink only where the word is, and a puff draws as a tile in its own colour under the look's
// tile material.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/vezodarer/vezodarer_clears.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

TEST(VezodarerShaders, CandyLettersInkOnlyWhereTheWordIs) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ASSERT_TRUE(vezodarer_lettering_shader()->is_valid());
  engine::Node2D root;
  auto* caption = root.make_child<Caption>();
  caption->set_caption("Bob", 1.0f, 472.0f);
  caption->set_paint(PaintKind::Vezodarer, vezodarer_lettering_shader());
  caption->set_colors(vezodarer::FACE[0], vezodarer::BASE[0].lightened(0.11f), vezodarer::BASE[0],
                      vezodarer::BASE[0].darkened(0.42f), vezodarer::LETTER_DEPTH);
  caption->set_position({200.0f, 100.0f});
  caption->pose(1.0f, 0.0f, 100.0f, false, true);
  const engine::Image image = plinvor_test::render_offscreen(root, 800, 200, Color(1, 1, 1, 1));
  int left = 0, right = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = plinvor_test::pixel_at(image, x, y);
      if (std::abs(c.r - 1.0f) + std::abs(c.g - 1.0f) + std::abs(c.b - 1.0f) > 0.1f)
        (x < 400 ? left : right)++;
    }
  EXPECT_GT(left, 2000);
  EXPECT_EQ(right, 0);
}

TEST(VezodarerShaders, APuffIsACandyTileInItsOwnColour) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::SceneTree tree;
  auto* puffs = tree.get_root()->make_child<Puffs>();
  puffs->puffs.push_back({{50.0f, 50.0f}, 0.0f, 60.0f, vezodarer::TILES[1], {1.0f, 1.0f}});
  puffs->queue_redraw();
  const engine::Image image = plinvor_test::render_offscreen(*tree.get_root(), 100, 100, Color(0, 0, 0, 1));
  const Color middle = plinvor_test::pixel_at(image, 50, 50);
  EXPECT_GT(middle.r, 0.6f);  // #FF5C45: red leads
  EXPECT_GT(middle.r, middle.b + 0.3f);
  EXPECT_LT(plinvor_test::pixel_at(image, 5, 5).r, 0.05f);  // outside the tile
}

}  // namespace
}  // namespace line_clears
