// The home page's still parts shown from a picture of themselves: at rest the picture paints
// what the items paint, over a ground that shows through their soft edges; a press, a hover,
// focus or a tint from above draws the items directly, and the picture comes back afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "material_canvas.hpp"
#include "shell/home/brand_menu_art.hpp"
#include "shell/home/home_still_pictures.hpp"

namespace shell {
namespace {

// The button spans 37 to 187 across and 41 to 131 down; its skin adds 28 on each side, 9 to 215 by
// 13 to 159, so at scale 1 the whole part stays on the canvas.
constexpr int kWide = 240, kHigh = 200;

// A key-cap skin with a glyph on it, in a button-like control, over a patterned ground.
struct Page {
  // Owns every node through its root. The raw pointers below only borrow, so they hold as long as
  // this Page does.
  engine::SceneTree tree;
  engine::Control* root = nullptr;
  engine::Control* button = nullptr;
  engine::ColorRect* surface = nullptr;
  engine::TextureRect* glyph = nullptr;
  std::shared_ptr<engine::ShaderMaterial> skin;
  HomeStillPictures* stills = nullptr;

  Page() {
    tree.set_headless(true);
    tree.set_viewport_size({kWide, kHigh});
    root = tree.get_root()->add_child(std::make_unique<engine::Control>());
    auto* ground = root->add_child(std::make_unique<engine::TextureRect>());
    // A ground of many colours makes a wrong blend at the skin's soft edges show up as differing
    // pixels.
    ground->set_texture(engine::Texture::from_image(plinvor_test::varied_colours(kWide, kHigh)));
    ground->set_size({float(kWide), float(kHigh)});
    button = root->add_child(std::make_unique<engine::Control>("Button"));
    button->set_position({37, 41});
    button->set_size({150, 90});
    surface = button->add_child(std::make_unique<engine::ColorRect>());
    surface->set_draw_behind_parent(true);
    surface->set_position({-28, -28});
    // 150 + 2 x 28 by 90 + 2 x 28. The shader's shape_size below is the control's size without
    // this margin, so the three change together.
    surface->set_size({206, 146});
    skin = std::make_shared<engine::ShaderMaterial>(BrandMenuArt::surface_shader());
    skin->set_shader_parameter("shape_size", engine::Vector2(150, 90));
    // Half the height of 90, which rounds both ends into half circles.
    skin->set_shader_parameter("radius", 45.0f);
    skin->set_shader_parameter("base_tint", engine::Color::hex_rgb(0x7B5CF0));
    surface->set_material(skin);
    glyph = button->add_child(std::make_unique<engine::TextureRect>());
    glyph->set_texture(engine::Texture::from_image(plinvor_test::varied_colours(64, 64)));
    glyph->set_expand_mode(engine::ExpandMode::IgnoreSize);
    glyph->set_texture_filter(engine::TextureFilter::Linear);
    // The half unit, with linear filtering and 64 texels shrunk to 48 units, makes the glyph
    // sensitive to being redrawn at a shifted position.
    glyph->set_position({50.5f, 20});
    glyph->set_size({48, 48});
    stills = root->add_child(std::make_unique<HomeStillPictures>());
    // The items are pictured together as one part; the button is the control whose focus matters
    // to them.
    stills->keep({surface, glyph}, button);
  }

  // Resting is counted in processed frames, so the tests step an exact number of them and never
  // wait on a clock.
  void frames(int count) {
    for (int i = 0; i < count; ++i) tree.process_frame(1.0 / 60.0);
  }
  engine::Image draw() {
    return plinvor_test::render_offscreen(*root, kWide, kHigh, engine::Color(0, 0, 0, 1));
  }
};

TEST(HomeStillPictures, AtRestThePicturePaintsWhatTheItemsPaint) {
  // Only this test compares pixels; the others read counters and visibility and need no such
  // check.
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  Page page;
  page.frames(1);
  ASSERT_EQ(page.stills->showing(), 0) << "shown before it rested";
  // Drawn before the part has rested, while the items still paint themselves; later they are
  // hidden and there would be nothing to compare with.
  const engine::Image live = page.draw();
  page.frames(HomeStillPictures::QUIET_FRAMES);
  ASSERT_EQ(page.stills->showing(), 1);
  // Were the items still visible under their picture, the soft edges would be blended twice.
  EXPECT_FALSE(page.surface->is_visible());
  EXPECT_FALSE(page.glyph->is_visible());
  const engine::Image shown = page.draw();
  ASSERT_EQ(live.pixels.size(), shown.pixels.size());
  // Drawn elsewhere on the rasteriser's grid, a shaded pixel may round its last bit apart.
  EXPECT_LE(plinvor_test::largest_difference(live, shown), 1);
  // Counts pixels, not channels: four bytes are compared at a time, and one differing byte counts
  // the pixel once.
  int moved = 0;
  for (std::size_t i = 0; i < live.pixels.size(); i += 4)
    moved += !std::equal(live.pixels.begin() + std::ptrdiff_t(i),
                         live.pixels.begin() + std::ptrdiff_t(i + 4),
                         shown.pixels.begin() + std::ptrdiff_t(i));
  // At most 48 of the 48000 pixels may be off, so a difference of 1 spread over the whole part
  // still fails.
  EXPECT_LE(moved, kWide * kHigh / 1000);
  // Resting on, it is not drawn again.
  page.frames(10);
  // Counts every picture made so far, so a needless redraw during the ten frames would raise it to
  // 2.
  EXPECT_EQ(page.stills->pictures_made(), 1);
  EXPECT_EQ(page.stills->showing(), 1);
}

TEST(HomeStillPictures, WhatChangesThePartDrawsItDirectlyUntilItRestsAgain) {
  struct Case {
    const char* name;
    std::function<void(Page&)> change;
    std::function<void(Page&)> undo;
    // 1 where the undo brings the old look back and the first picture serves again, 2 where the
    // change stays and needs a new one.
    int pictures_after;  // made in all once it rests again
  };
  const Case cases[] = {
      {"a press squash that springs back",
       [](Page& p) {
         // The scale is set on the parent, so a change above the items has to be noticed as well
         // as one on them.
         p.button->set_scale({0.97f, 0.97f});
       },
       [](Page& p) {
         p.button->set_scale({1, 1});
       },
       1},
      {"a page fading in",
       [](Page& p) {
         p.root->set_modulate({1, 1, 1, 0.5f});
       },
       [](Page& p) {
         p.root->set_modulate({1, 1, 1, 1});
       },
       1},
      {"the skin hovered", [](Page& p) { p.skin->set_shader_parameter("hovered", 1.0f); },
       [](Page&) {}, 2},
      {"the glyph held lower",
       [](Page& p) {
         p.glyph->set_position({50.5f, 24});
       },
       [](Page& p) {
         p.glyph->set_position({50.5f, 20});
       },
       1},
      {"a new glyph",
       [](Page& p) {
         p.glyph->set_texture(engine::Texture::from_image(plinvor_test::varied_colours(32, 32)));
       },
       [](Page&) {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh page for each case starts the count of pictures at zero.
    Page page;
    // The first frame meets the items, and QUIET_FRAMES unchanged ones must follow.
    page.frames(1 + HomeStillPictures::QUIET_FRAMES);
    ASSERT_EQ(page.stills->showing(), 1);
    c.change(page);
    // Going back to the items may not wait: one frame after the change they must be visible.
    page.frames(1);
    EXPECT_EQ(page.stills->showing(), 0);
    EXPECT_TRUE(page.surface->is_visible());
    EXPECT_TRUE(page.glyph->is_visible());
    c.undo(page);
    page.frames(1 + HomeStillPictures::QUIET_FRAMES);
    EXPECT_EQ(page.stills->showing(), 1);
    EXPECT_EQ(page.stills->pictures_made(), c.pictures_after);
  }
}

TEST(HomeStillPictures, AFocusedButtonDrawsItsItemsDirectly) {
  Page page;
  page.button->set_focus_mode(engine::FocusMode::All);
  page.frames(1 + HomeStillPictures::QUIET_FRAMES);
  ASSERT_EQ(page.stills->showing(), 1);
  page.button->grab_focus();
  page.frames(1);
  EXPECT_EQ(page.stills->showing(), 0);
  page.button->release_focus();
  // One frame is enough here, unlike after a change of look: focus does not start the quiet count
  // again.
  page.frames(1);
  EXPECT_EQ(page.stills->showing(), 1);
}

TEST(HomeStillPictures, AWordmarkIsPicturedOnlyAtItsOwnSizeAndOnePictureComesAFrame) {
  for (const float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    Page page;
    auto* wordmark = page.root->add_child(std::make_unique<engine::TextureRect>());
    wordmark->set_texture(engine::Texture::from_image(plinvor_test::varied_colours(80, 40)));
    wordmark->set_size({80, 40});
    // No control to watch, and the last argument limits the picture to the wordmark's own size.
    page.stills->keep({wordmark}, nullptr, true);
    // Set before the first frame, so both parts come to rest at this scale and the scaling itself
    // is no later change.
    page.root->set_scale({scale, scale});
    page.frames(1 + HomeStillPictures::QUIET_FRAMES);
    // One picture a frame, the button's first.
    EXPECT_EQ(page.stills->showing(), 1);
    // At scale 1 the wordmark's turn comes now, giving 2; at 1.5 it stays directly drawn, leaving
    // the button's 1.
    page.frames(1);
    // The button is pictured at any size.
    EXPECT_EQ(page.stills->showing(), scale == 1.0f ? 2 : 1);
    EXPECT_EQ(wordmark->is_visible(), scale != 1.0f);
  }
}

}  // namespace
}  // namespace shell
