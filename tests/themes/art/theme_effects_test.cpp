// The small theme effects as nodes: the Glitch streaks and Porzellan blooms keep their caps and
// drop the oldest, age with capped steps and update only while they hold something; the home
// drift rests under reduced motion; the board backdrop loads its mist when a look is configured
// and carries the graphite surface, shown for the Graphit look only.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/art/glitch/neon_streaks.hpp"
#include "themes/art/graphit/graphite_surface.hpp"
#include "themes/art/porzellan/floral_blooms.hpp"
#include "themes/art/shared/home_drift.hpp"
#include "themes/art/shared/velvet_backdrop.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ThemeEffects : public ::testing::Test {
 protected:
  ThemeEffects() {
    tree_.set_headless(true);
    tree_.set_viewport_size({720, 1280});
  }
  template <class T>
  T& add(std::unique_ptr<T> node) {
    return *tree_.get_root()->add_child(std::move(node));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree_.process_frame(kFrame);
  }
  engine::SceneTree tree_;
};

TEST_F(ThemeEffects, StreaksKeepThirtyTwoAndFadeOutAfterTheirLife) {
  NeonStreaks& streaks = add(std::make_unique<NeonStreaks>());
  for (int i = 0; i < 33; ++i) {
    streaks.streak({float(i), 0}, engine::Color(1, 0, 1), 606, i % 2 == 1, 3);
  }
  // The 33rd pushed out the first.
  ASSERT_EQ(int(streaks.flashes().size()), NeonStreaks::LIMIT);
  EXPECT_FLOAT_EQ(streaks.flashes().front().p.x, 1.0f);
  EXPECT_TRUE(streaks.flashes().front().vertical);
  streaks.impact({5, 5}, engine::Color(0, 1, 1));
  EXPECT_FLOAT_EQ(streaks.flashes().back().length, NeonStreaks::IMPACT_LENGTH);
  EXPECT_EQ(streaks.flashes().back().slices, 0);
  // The flash peaks early and dies away.
  EXPECT_NEAR(NeonStreaks::flash_alpha(0.07f), 0.83f, 0.01f);
  EXPECT_FLOAT_EQ(NeonStreaks::flash_alpha(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(NeonStreaks::flash_alpha(1.0f), 0.0f);
  // A hitch of a whole second counts as 0.1 s: the streaks live on for two more tenths.
  tree_.process_frame(1.0);
  EXPECT_FALSE(streaks.flashes().empty());
  frames(18);
  EXPECT_TRUE(streaks.flashes().empty());
  EXPECT_FALSE(streaks.is_processing());
}

TEST_F(ThemeEffects, BloomsOpenOneFlowerPerPlacementAndThreeStaggeredForAClear) {
  FloralBloomFX& blooms = add(std::make_unique<FloralBloomFX>());
  const engine::Vector2 centre{300, 500};
  const engine::Color tint = rgb(0xD72D80);
  blooms.bloom(centre, tint, 0);
  ASSERT_EQ(blooms.flowers().size(), 1u);
  EXPECT_EQ(blooms.flowers()[0].point, centre);
  EXPECT_FLOAT_EQ(blooms.flowers()[0].radius, 15.0f);
  EXPECT_EQ(blooms.flowers()[0].tint, tint.lightened(0.22f));

  blooms.bloom(centre, tint, 2);
  ASSERT_EQ(blooms.flowers().size(), 4u);
  for (int n = 0; n < 3; ++n) {
    const FloralBloomFX::Flower& f = blooms.flowers()[std::size_t(1 + n)];
    const float angle = float(n) * 2.0f * engine::kPi / 3.0f;
    EXPECT_NEAR(f.point.x, centre.x + 34.0f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(f.point.y, centre.y + 34.0f * std::sin(angle), 1e-3f);
    EXPECT_DOUBLE_EQ(f.age, -0.055 * n);
    EXPECT_FLOAT_EQ(f.radius, 22.0f);
  }
  // Two more clears: eight at most, the oldest go first.
  blooms.bloom(centre, tint, 1);
  blooms.bloom(centre, tint, 1);
  ASSERT_EQ(int(blooms.flowers().size()), FloralBloomFX::LIMIT);
  EXPECT_FLOAT_EQ(blooms.flowers().front().radius, 22.0f);
  // Each flower lives 0.78 s from its start.
  frames(47);
  EXPECT_FALSE(blooms.flowers().empty());
  frames(12);
  EXPECT_TRUE(blooms.flowers().empty());
  EXPECT_FALSE(blooms.is_processing());
}

TEST_F(ThemeEffects, HomeDriftFloatsItsNineItemsAndRestsUnderReducedMotion) {
  const BoardLook& look = BOARD_LOOKS[0];
  int tiles_made = 0;
  const ButterHomeDrift::TileMaker maker = [&tiles_made](engine::Color tint) {
    ++tiles_made;
    auto tile = std::make_unique<engine::ColorRect>();
    tile->set_color(tint);
    return std::unique_ptr<engine::Control>(std::move(tile));
  };
  for (bool reduced : {false, true}) {
    tiles_made = 0;
    ButterHomeDrift& drift = add(std::make_unique<ButterHomeDrift>());
    drift.configure(look, 0, reduced, maker);
    ASSERT_EQ(int(drift.tiles().size()), ButterHomeDrift::ITEM_COUNT);
    EXPECT_EQ(tiles_made, 4);  // items 0, 1, 2 and 5 are real tiles
    frames(90);
    for (int i = 0; i < ButterHomeDrift::ITEM_COUNT; ++i) {
      const engine::Control& item = *drift.tiles()[std::size_t(i)];
      const engine::Vector2 rest = ButterHomeDrift::REST_POINTS[std::size_t(i)];
      if (reduced) {
        EXPECT_EQ(item.get_position(), rest) << "item " << i;
        EXPECT_FLOAT_EQ(item.get_rotation(), 0.20f + 0.14f * float(i % 3));
      } else {
        EXPECT_NE(item.get_position(), rest) << "item " << i;
      }
    }
    EXPECT_DOUBLE_EQ(drift.clock(), reduced ? 0.0 : 90 * kFrame);
  }
  // Chrome floats its three greys; the Vezodarer look its butter yellow.
  EXPECT_EQ(ButterHomeDrift::item_tint(BOARD_LOOKS[5], 5, 4), rgb(0x9DA9B5));
  EXPECT_EQ(ButterHomeDrift::item_tint(BOARD_LOOKS[12], 12, 2), rgb(0xFFE879));
}

TEST_F(ThemeEffects, TheBoardBackdropLoadsItsMistWhenTheLookChanges) {
  VelvetBackdrop& backdrop = add(std::make_unique<VelvetBackdrop>());
  backdrop.configure(BOARD_LOOKS[0], 0, 0, false);
  EXPECT_EQ(backdrop.colors.size(), 5u);
  EXPECT_FALSE(backdrop.is_processing());
  // Glitch: its palette; the backdrop counts it as its dim "neon" look.
  backdrop.configure(BOARD_LOOKS[7], 7, 14, false);
  EXPECT_TRUE(backdrop.is_neon);
  EXPECT_EQ(backdrop.colors.size(), std::size_t(BOARD_LOOKS[7].palette.size()));
  EXPECT_NEAR(backdrop.mist.target_energy, 1.0f - std::exp(-1.0f), 1e-6f);
  // A one-colour palette is extended by two blends of its colour.
  BoardLook single = BOARD_LOOKS[14];
  single.name = "single";
  single.palette = {rgb(0x204060)};
  backdrop.configure(single, 14, 0, false);
  ASSERT_EQ(backdrop.colors.size(), 3u);
  EXPECT_EQ(backdrop.colors[1], rgb(0x204060).lerp(rgb(0x48DBB0), 0.60f));
  EXPECT_EQ(backdrop.colors[2], rgb(0x204060).lerp(rgb(0xE8E878), 0.45f));
}

TEST_F(ThemeEffects, TheBoardBackdropCarriesTheGraphiteSurfaceForTheGraphitLookOnly) {
  // Before it enters the scene a surface only takes its size.
  GraphiteSurface loose;
  loose.update_surface({300, 500}, 1.0f, 0.5f);
  EXPECT_EQ(loose.get_size(), engine::Vector2(300, 500));
  EXPECT_EQ(loose.surface_material(), nullptr);

  auto made = std::make_unique<VelvetBackdrop>();
  made->extent = {664, 1300};
  VelvetBackdrop& backdrop = add(std::move(made));
  GraphiteSurface* surface = backdrop.graphite();
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->is_visible());
  ASSERT_NE(surface->surface_material(), nullptr);
  EXPECT_EQ(surface->get_mouse_filter(), engine::MouseFilter::Ignore);
  backdrop.mist.phase = 0.25f;
  backdrop.mist.energy = 0.6f;
  backdrop.configure(DEFAULT_BOARD_LOOK, -1, 0, false);
  EXPECT_TRUE(surface->is_visible());
  EXPECT_EQ(surface->get_size(), engine::Vector2(664, 1300));
  const engine::ShaderMaterial& m = *surface->surface_material();
  const auto param = [&m](const char* name) {
    const engine::ShaderValue* value = m.get_shader_parameter(name);
    return value != nullptr ? *value : engine::ShaderValue{};
  };
  EXPECT_EQ(param("extent"), engine::ShaderValue(engine::Vector2(664, 1300)));
  EXPECT_EQ(param("phase"), engine::ShaderValue(float(engine::kTau) * 0.25f));
  EXPECT_EQ(param("energy"), engine::ShaderValue(0.6f));
  backdrop.configure(BOARD_LOOKS[0], 0, 0, false);
  EXPECT_FALSE(surface->is_visible());
}

}  // namespace
}  // namespace themes
