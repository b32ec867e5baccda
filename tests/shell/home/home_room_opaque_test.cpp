// The Lumen home room is drawn without blending: that holds only while every pixel it paints is
// opaque, so over a coloured ground it must paint the very pixels it paints blended.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "material_canvas.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/lumen/materials/lumen_art.hpp"

namespace shell {
namespace {

constexpr int kLumen = themes::LumenTheme::ID;

TEST(HomeRoomOpaque, PaintsThePixelsItPaintsBlended) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWidth = 90, kHeight = 160;
  auto draw = [&](bool blended) {
    engine::Control root;
    // A ground that blending would show through any translucent pixel.
    auto* ground = root.add_child(std::make_unique<engine::ColorRect>());
    ground->set_color({0.2f, 0.9f, 0.4f, 1.0f});
    ground->set_size({float(kWidth), float(kHeight)});
    auto* room = root.add_child(std::make_unique<HomeAtmosphere>());
    room->configure(themes::BOARD_LOOKS[kLumen], kLumen, true, 1, true);
    room->fit_extent({float(kWidth), float(kHeight)});
    EXPECT_EQ(room->material()->get_blend_mode(), engine::BlendMode::Opaque);
    if (blended) {
      auto mixed = room->material()->duplicate();
      mixed->set_blend_mode(engine::BlendMode::Mix);
      room->set_material(mixed);
    }
    return plinvor_test::render_offscreen(root, kWidth, kHeight, engine::Color(0, 0, 0, 1));
  };
  const engine::Image blended = draw(true);
  const engine::Image opaque = draw(false);
  ASSERT_EQ(blended.pixels.size(), opaque.pixels.size());
  EXPECT_EQ(blended.pixels, opaque.pixels);
}

// Every themed background a page wears without blending, in every look, home and result page
// alike: each must paint over a coloured ground the pixels it paints blended.
TEST(HomeRoomOpaque, EveryUnblendedBackgroundPaintsThePixelsItPaintsBlended) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWidth = 90, kHeight = 160;
  struct Page {
    bool home_page;
    bool results;
  };
  constexpr Page kPages[] = {{true, false}, {false, true}};
  // The backgrounds that must stay unblended (the rest are checked once they are).
  const std::set<std::pair<int, bool>> must_be_opaque = {
      {kLumen, true}, {kLumen, false}, {themes::PaperTheme::ID, true}};
  int checked = 0;
  for (const int look_id : themes::LOOK_IDS) {
    const themes::BoardLook& look =
        look_id < 0 ? themes::DARK_GRAPHITE_LOOK : themes::BOARD_LOOKS.at(std::size_t(look_id));
    for (const Page page : kPages) {
      SCOPED_TRACE(testing::Message()
                   << "look " << look_id << (page.home_page ? " home" : " result"));
      auto draw = [&](bool blended, bool& opaque) {
        engine::Control root;
        auto* ground = root.add_child(std::make_unique<engine::ColorRect>());
        ground->set_color({0.2f, 0.9f, 0.4f, 1.0f});
        ground->set_size({float(kWidth), float(kHeight)});
        auto* room = root.add_child(std::make_unique<HomeAtmosphere>());
        room->configure(look, look_id, true, 1, page.home_page, page.results);
        room->fit_extent({float(kWidth), float(kHeight)});
        opaque =
            room->material() && room->material()->get_blend_mode() == engine::BlendMode::Opaque;
        if (blended && opaque) {
          auto mixed = room->material()->duplicate();
          mixed->set_blend_mode(engine::BlendMode::Mix);
          room->set_material(mixed);
        }
        return plinvor_test::render_offscreen(root, kWidth, kHeight, engine::Color(0, 0, 0, 1));
      };
      bool opaque = false;
      const engine::Image unblended = draw(false, opaque);
      if (must_be_opaque.contains({look_id, page.home_page})) {
        EXPECT_TRUE(opaque);
      }
      if (!opaque) continue;
      const engine::Image blended = draw(true, opaque);
      ASSERT_EQ(blended.pixels.size(), unblended.pixels.size());
      EXPECT_EQ(blended.pixels, unblended.pixels);
      ++checked;
    }
  }
  EXPECT_GE(checked, int(must_be_opaque.size()));
}

// The Lumen room as the play screen wears it, on a full rect over a ground: unblended, it must
// paint the pixels it paints blended.
TEST(HomeRoomOpaque, ThePlayRoomPaintsThePixelsItPaintsBlended) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWidth = 90, kHeight = 160;
  const std::shared_ptr<engine::ShaderMaterial>& room = themes::LumenArt::background_material();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->get_blend_mode(), engine::BlendMode::Opaque);
  auto draw = [&](engine::BlendMode mode) {
    engine::Control root;
    auto* ground = root.add_child(std::make_unique<engine::ColorRect>());
    ground->set_color({0.2f, 0.9f, 0.4f, 1.0f});
    ground->set_size({float(kWidth), float(kHeight)});
    auto* layer = root.add_child(std::make_unique<engine::ColorRect>());
    layer->set_color({1, 1, 1, 1});
    layer->set_size({float(kWidth), float(kHeight)});
    auto worn = room->duplicate();
    worn->set_blend_mode(mode);
    layer->set_material(worn);
    return plinvor_test::render_offscreen(root, kWidth, kHeight, engine::Color(0, 0, 0, 1));
  };
  const engine::Image blended = draw(engine::BlendMode::Mix);
  const engine::Image opaque = draw(engine::BlendMode::Opaque);
  ASSERT_EQ(blended.pixels.size(), opaque.pixels.size());
  EXPECT_EQ(blended.pixels, opaque.pixels);
}

}  // namespace
}  // namespace shell
