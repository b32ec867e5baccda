// The home backdrop draws the rows above its clarity band in its band-free program: the page
// must come out as the one full-screen draw paints it, and the split must stay where that
// program paints the same (never over a cover, a mirror or a turned page).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "material_canvas.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/home/home_band_free_rows.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr int kWide = 180, kHigh = 320;

const themes::BoardLook& look_of(int look_id) {
  return look_id < 0 ? themes::DARK_GRAPHITE_LOOK : themes::BOARD_LOOKS.at(std::size_t(look_id));
}

TEST(HomeBandFreeRows, EndsAPixelAboveTheBandWhereTheProgramPaintsTheSame) {
  const engine::Transform2D upright;
  const engine::Transform2D turned({0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f});
  const engine::Transform2D lowered({1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 20.0f});
  struct Case {
    const char* name;
    int look;
    std::optional<engine::Vector2> band;
    engine::ShaderVec4 covered;
    float reflection;
    engine::Transform2D to_screen;
    std::optional<float> end;
  };
  const Case cases[] = {
      {"neon", themes::NeonTheme::ID, engine::Vector2(0.5f, 0.6f), {}, 0.0f, upright, 159.0f},
      {"apricot in its own coordinates",
       themes::ApricotTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {},
       0.0f,
       lowered,
       139.0f},
      {"porzellan",
       themes::PorcelainTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {},
       0.0f,
       upright,
       159.0f},
      {"a band below the page",
       themes::NeonTheme::ID,
       std::nullopt,
       {},
       0.0f,
       upright,
       float(kHigh)},
      {"a covered board",
       themes::NeonTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {0.1f, 0.2f, 0.9f, 0.4f},
       0.0f,
       upright,
       std::nullopt},
      {"a mirror that shows",
       themes::ChromeTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {},
       0.4f,
       upright,
       std::nullopt},
      {"a Chrome round's mirror strength under another look",
       themes::OpalTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {},
       0.6f,
       upright,
       159.0f},
      {"a turned page",
       themes::NeonTheme::ID,
       engine::Vector2(0.5f, 0.6f),
       {},
       0.0f,
       turned,
       std::nullopt},
      {"a band at the top",
       themes::NeonTheme::ID,
       engine::Vector2(0.0f, 0.1f),
       {},
       0.0f,
       upright,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<engine::ShaderMaterial> m =
        themes::LivingStageArt::select(c.look)->duplicate();
    ASSERT_TRUE(m->get_shader());
    if (c.band) {
      m->set_shader_parameter("clutter_fade", *c.band);
    } else {
      m->set_shader_parameter("clutter_fade", engine::Vector2(1.01f, 1.02f));
    }
    m->set_shader_parameter_if_present("covered", c.covered);
    m->set_shader_parameter_if_present("theme", c.look);
    m->set_shader_parameter_if_present("reflection_strength", c.reflection);
    EXPECT_EQ(home_band_free_end(*m, c.to_screen, {kWide, kHigh}, float(kHigh)), c.end);
  }
  // The pencil paper has no such program.
  HomeAtmosphere paper;
  paper.configure(look_of(themes::PaperTheme::ID), themes::PaperTheme::ID, false, 1, true);
  ASSERT_TRUE(paper.material());
  EXPECT_EQ(home_band_free_end(*paper.material(), upright, {kWide, kHigh}, float(kHigh)),
            std::nullopt);
}

TEST(HomeBandFreeRows, ThePagePaintsWhatOneDrawOfItsBackdropPaints) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const engine::Color clear(1, 0, 1, 1);
  for (const int look_id : {themes::NeonTheme::ID, themes::ApricotTheme::ID, themes::HoloTheme::ID,
                            themes::WaterTheme::ID, themes::PorcelainTheme::ID,
                            themes::GlitchTheme::ID, themes::OpalTheme::ID, -1}) {
    SCOPED_TRACE(testing::Message() << "look " << look_id);
    engine::SceneTree tree;
    tree.set_headless(true);
    tree.set_viewport_size({kWide, kHigh});
    auto* host = tree.get_root()->add_child(std::make_unique<engine::Control>());
    auto* room = host->add_child(std::make_unique<HomeAtmosphere>());
    room->configure(look_of(look_id), look_id, false, 1, true);
    ASSERT_TRUE(room->material());
    // A band across the middle of the page, as a copy made during play carries, and the
    // mirror strength a Chrome round leaves on it.
    room->material()->set_shader_parameter("clutter_fade", engine::Vector2(0.55f, 0.7f));
    room->material()->set_shader_parameter_if_present("reflection_strength", 0.6f);
    room->fit_extent({float(kWide), float(kHigh)});
    tree.process_frame(1.0 / 60.0);
    const std::optional<float>& end = room->band_free_rows().end();
    ASSERT_TRUE(end.has_value());
    EXPECT_FLOAT_EQ(*end, 175.0f);
    const engine::Image split = plinvor_test::render_offscreen(*host, kWide, kHigh, clear);

    engine::Control alone;
    auto* whole = alone.add_child(std::make_unique<engine::ColorRect>());
    whole->set_size({float(kWide), float(kHigh)});
    whole->set_material(room->material());
    const engine::Image one = plinvor_test::render_offscreen(alone, kWide, kHigh, clear);
    ASSERT_EQ(split.pixels.size(), one.pixels.size());
    // The rows below are drawn from triangles of their own: where the band fades steeply a
    // pixel may round a last bit apart, but no further and no more than a few.
    EXPECT_LE(plinvor_test::largest_difference(split, one), 1);
    int moved = 0;
    for (std::size_t i = 0; i < split.pixels.size(); i += 4) {
      const bool same = std::equal(split.pixels.begin() + std::ptrdiff_t(i),
                                   split.pixels.begin() + std::ptrdiff_t(i + 4),
                                   one.pixels.begin() + std::ptrdiff_t(i));
      if (same) continue;
      ++moved;
      // Never in the rows the band-free program draws.
      EXPECT_GE(int(i / 4) / kWide, int(*end)) << "pixel " << i / 4;
    }
    EXPECT_LE(moved, kWide * kHigh / 1000);
  }
}

}  // namespace
}  // namespace shell
