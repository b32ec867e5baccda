// A picture under opaque covers: the opaque middle of a rounded picture is found; holes follow
// the covers in the picture's own units, only while they show at full opacity; and on the GPU
// the cut picture under its cover draws what the whole one does (within the one step of
// rounding that another triangle's interpolation may move).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "material_canvas.hpp"
#include "themes/art/cut_out_picture.hpp"

namespace themes {
namespace {

// A picture of varied colours; with `corner` > 0, its corners clear in squares of that size.
std::shared_ptr<engine::Texture> picture(int width, int height, int corner = 0) {
  engine::Image image = plinvor_test::varied_colours(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool in_corner = (x < corner || x >= width - corner) && (y < corner || y >= height - corner);
      if (in_corner)
        image.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3] = 0;
    }
  }
  return engine::Texture::from_image(std::move(image));
}

engine::TextureRect* scaled(engine::Node& parent, std::unique_ptr<engine::TextureRect> rect,
                            std::shared_ptr<engine::Texture> texture, engine::Rect2 at) {
  rect->set_texture(std::move(texture));
  rect->set_expand_mode(engine::ExpandMode::IgnoreSize);
  rect->set_stretch_mode(engine::StretchMode::Scale);
  rect->set_texture_filter(engine::TextureFilter::Linear);
  rect->set_position(at.position);
  rect->set_size(at.size);
  return parent.add_child(std::move(rect));
}

TEST(CutOutPicture, FindsTheOpaqueMiddleOfAPicture) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> texture;
    engine::Rect2 middle;
  };
  engine::Image clear = engine::Image::filled(8, 8, 0xFFFFFF00u);
  const Case cases[] = {
      {"opaque throughout", picture(12, 10), {0, 0, 12, 10}},
      {"corners clear in squares of 3", picture(12, 10, 3), {3, 3, 6, 4}},
      {"clear throughout", engine::Texture::from_image(std::move(clear)), {}},
      {"the missing-file placeholder", engine::make_placeholder_texture(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(opaque_middle(*c.texture), c.middle) << c.what;
}

// Holes follow what is shown, so the pictures stand in a scene tree.
engine::Node& tree_root(engine::SceneTree& tree) {
  tree.set_headless(true);
  return *tree.get_root();
}

TEST(CutOutPicture, LeavesOutTheCoversOpaqueMiddleWhileItShowsWhole) {
  engine::SceneTree tree;
  engine::Node& root = tree_root(tree);
  auto* holder = root.add_child(std::make_unique<engine::Control>());
  holder->set_position({5, 7});
  auto* back = static_cast<CutOutPicture*>(
      scaled(*holder, std::make_unique<CutOutPicture>(), picture(40, 40), {{0, 0}, {200, 200}}));
  // 40 texels over 80 units, opaque from texel 4 to 36: units 8 to 72, less 2 units (a texel)
  // and 1 on every side, placed at 20, 30 within the picture.
  auto* cover = scaled(root, std::make_unique<engine::TextureRect>(), picture(40, 40, 4),
                       {{25, 37}, {80, 80}});
  back->add_cover(cover);
  back->update_holes();
  ASSERT_EQ(back->holes().size(), 1u);
  EXPECT_EQ(back->holes()[0], engine::Rect2(20 + 11, 30 + 11, 58, 58));
  // Faded, hidden, or nothing to show under: no hole.
  cover->set_modulate({1, 1, 1, 0.9f});
  back->update_holes();
  EXPECT_TRUE(back->holes().empty());
  cover->set_modulate({1, 1, 1, 1});
  cover->hide();
  back->update_holes();
  EXPECT_TRUE(back->holes().empty());
  cover->show();
  back->update_holes();
  EXPECT_EQ(back->holes().size(), 1u);
}

TEST(CutOutPicture, DrawsUnderItsCoverWhatTheWholePictureDraws) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const auto back_texture = picture(91, 133);
  const auto cover_texture = picture(40, 40, 5);
  auto draw = [&](bool cut) {
    engine::SceneTree tree;
    engine::Node& root = tree_root(tree);
    std::unique_ptr<engine::TextureRect> back =
        cut ? std::make_unique<CutOutPicture>() : std::make_unique<engine::TextureRect>();
    auto* drawn = scaled(root, std::move(back), back_texture, {{-1.5f, -2.25f}, {47.5f, 69.0f}});
    auto* cover = scaled(root, std::make_unique<engine::TextureRect>(), cover_texture,
                         {{9.3f, 17.6f}, {25.0f, 27.5f}});
    if (cut) {
      auto* picture = static_cast<CutOutPicture*>(drawn);
      picture->add_cover(cover);
      picture->update_holes();
      EXPECT_EQ(picture->holes().size(), 1u);
    }
    return plinvor_test::render_offscreen(root, 44, 64, engine::Color(0, 0, 0, 1));
  };
  const engine::Image whole = draw(false);
  const engine::Image cut = draw(true);
  ASSERT_EQ(whole.pixels.size(), cut.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(whole, cut), 1);
}

}  // namespace
}  // namespace themes
