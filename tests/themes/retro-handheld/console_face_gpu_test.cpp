// The Retro home page's still console face over the home backdrop must paint the very pixels
// the five pictures paint there: on the phone's page, and on a page scaled into a taller
// screen with the backdrop round it. Where it cannot show through to a backdrop, the five
// pictures show.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/image.hpp"
#include "material_canvas.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "themes/retro-handheld/home/console_face_layers.hpp"
#include "themes/retro-handheld/home/retro_home.hpp"
#include "themes/retro-handheld/home/texel_parts_rect.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {
namespace {

struct Page {
  const char* name;
  int width, height;
  engine::Vector2 at;
  float scale;
};

// What the home backdrop's copy of the stage material may hold from a round played before:
// nothing, the clarity band above the tray, or the Chrome floor's mirror strength as well.
struct Left {
  const char* name;
  float band_start = 0.0f;  // 0: no band
  float mirror = 0.0f;
};

// The backdrop and the page's console face at `page`, the still face or the five pictures.
engine::Image draw_face(const Page& page, bool still, const Left& left = {"nothing"}) {
  engine::SceneTree tree;
  tree.set_headless(true);
  tree.set_viewport_size({page.width, page.height});
  auto* host = tree.get_root()->add_child(std::make_unique<engine::Control>());
  host->set_size({float(page.width), float(page.height)});
  auto* stage = host->add_child(std::make_unique<shell::HomeAtmosphere>());
  stage->configure(RetroTheme::LOOK, RetroTheme::ID, true, 1, true);
  if (left.band_start > 0.0f)
    stage->material()->set_shader_parameter(
        "clutter_fade", engine::Vector2{left.band_start, left.band_start + 0.1f});
  if (left.mirror > 0.0f)
    stage->material()->set_shader_parameter("reflection_strength", left.mirror);
  stage->fit_extent({float(page.width), float(page.height)});
  auto* holder = host->add_child(std::make_unique<engine::Control>());
  holder->set_position(page.at);
  holder->set_scale({page.scale, page.scale});
  auto* home = holder->add_child(std::make_unique<RetroHome>());
  std::optional<StillFaceNodes> nodes = add_console_face(*home, still);
  EXPECT_EQ(nodes.has_value(), still);
  if (nodes) {
    EXPECT_TRUE(show_still_face(*nodes, stage, {float(page.width), float(page.height)}));
  }
  tree.process_frame(1.0 / 60.0);
  // A ground no pixel of the page shows.
  return plinvor_test::render_offscreen(*host, page.width, page.height, {1, 0, 1, 1});
}

TEST(StillConsoleFaceOnGpu, PaintsThePixelsOfTheFivePicturesOverTheBackdrop) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const Page pages[] = {
      {"the phone's page", 720, 1280, {0, 0}, 1.0f},
      {"a page scaled into a taller screen", 540, 1200, {0, 170}, 0.75f},
  };
  const Left backdrops[] = {
      {"a backdrop no round touched"},
      {"a round's clarity band", 0.73f},
      {"a round's band and the Chrome mirror's strength", 0.73f, 0.6f},
  };
  for (const Page& page : pages) {
    for (const Left& left : backdrops) {
      SCOPED_TRACE(std::string(page.name) + ", " + left.name);
      const engine::Image layers = draw_face(page, false, left);
      const engine::Image still = draw_face(page, true, left);
      ASSERT_EQ(layers.pixels.size(), still.pixels.size());
      EXPECT_EQ(plinvor_test::largest_difference(layers, still), 0);
    }
  }
}

TEST(StillConsoleFaceOnGpu, LeavesItToTheFivePicturesWithoutABackdropToShowThrough) {
  engine::SceneTree tree;
  tree.set_headless(true);
  tree.set_viewport_size({720, 1280});
  auto* host = tree.get_root()->add_child(std::make_unique<engine::Control>());
  auto* stage = host->add_child(std::make_unique<shell::HomeAtmosphere>());
  stage->configure(RetroTheme::LOOK, RetroTheme::ID, true, 1, true);
  stage->fit_extent({720, 1280});
  auto* home = host->add_child(std::make_unique<RetroHome>());
  std::optional<StillFaceNodes> nodes = add_console_face(*home);
  ASSERT_TRUE(nodes);
  const auto plain_shows = [&] {
    for (const engine::TextureRect* picture : nodes->plain)
      if (!picture->is_visible()) return false;
    return !nodes->body->is_visible() && !nodes->corners->is_visible() && !nodes->lit->is_visible();
  };
  EXPECT_TRUE(show_still_face(*nodes, stage, {720, 1280}));
  EXPECT_FALSE(plain_shows());
  EXPECT_FALSE(show_still_face(*nodes, nullptr, {720, 1280})) << "no backdrop";
  EXPECT_TRUE(plain_shows());
  EXPECT_FALSE(show_still_face(*nodes, stage, {720, 1400})) << "the backdrop short of the screen";
  stage->hide();
  EXPECT_FALSE(show_still_face(*nodes, stage, {720, 1280})) << "a hidden backdrop";
  stage->show();
  home->set_rotation(0.1f);
  EXPECT_FALSE(show_still_face(*nodes, stage, {720, 1280})) << "a turned page";
  home->set_rotation(0.0f);
  home->set_modulate({1, 1, 1, 0.5f});
  EXPECT_FALSE(show_still_face(*nodes, stage, {720, 1280})) << "a faded page";
  home->set_modulate({1, 1, 1, 1});
  EXPECT_TRUE(show_still_face(*nodes, stage, {720, 1280}));
}

}  // namespace
}  // namespace themes::retro
