// The Lumen clear beside a real Lumen light stage: the tier table's timings, powers and counts,
// a one-line clear's light on its way, the lamps and the borrowed reflection slot handed back
// after every clear however it ended, the cooler seven-line light, the fireflies' fixed layout,
// a stage without the held light among its reflections, and look 9's entry in the table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/lumen/lumen_clears.hpp"
#include "log_counter.hpp"
#include "play/stage_layers.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

using themes::lumen::LumenLighting;

struct Lit : testing::Stage<LumenClears> {
  LumenLighting* lighting = nullptr;
  std::vector<engine::PointLight2D*> reflections;

  explicit Lit(bool attach = true) {
    lighting = tree.get_root()->make_child<LumenLighting>();
    lighting->set_position({12, -40});  // the effect's space and the stage's differ
    effect->set_position({332, 476});
    reflections = lighting->_reflection_lights();
    if (attach) effect->attach_lighting(*lighting);
  }
  int lamps_on() const {
    int n = 0;
    for (const engine::PointLight2D* lamp : effect->lamps()) n += lamp->is_enabled();
    return n;
  }
  // Whether the stage looks as the effect found it.
  bool stage_as_found() const {
    return lamps_on() == 0 && lighting->_reflection_lights() == reflections;
  }
};

TEST(LumenClears, TheTierTableKeepsOpalsTimingAndSharesOutThePower) {
  const struct {
    int tier;
    double word, life, bonus;
    float power, radius, first, other;
  } cases[] = {
      {1, 0.22, 1.94, 0.97, 1.9000f, 145.00f, 1.9000f, 0},
      {2, 0.27, 2.39, 1.14, 2.4822f, 138.57f, 1.4030f, 1.0792f},
      {3, 0.30, 2.67, 1.36, 2.8228f, 132.14f, 1.1120f, 0.8554f},
      {5, 0.32, 3.02, 1.69, 3.2519f, 119.29f, 0.7976f, 0.6136f},
      {7, 0.37, 3.44, 1.87, 3.5346f, 106.43f, 0.6294f, 0.4842f},
      {8, 0.40, 3.73, 2.04, 3.6467f, 100.00f, 0.5712f, 0.4394f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tier);
    Lit s;
    s.launch_alternating(c.tier);
    EXPECT_NEAR(s.effect->word_time(), c.word, 1e-9);
    EXPECT_DOUBLE_EQ(s.effect->end_time(), c.life);
    EXPECT_DOUBLE_EQ(s.effect->bonus_time(), c.bonus);
    EXPECT_NEAR(lumen::total_power(c.tier), c.power, 1e-4f);
    EXPECT_EQ(s.effect->fireflies().size(), std::size_t(6 + 2 * c.tier));
    ASSERT_EQ(s.effect->light_points().size(), std::size_t(c.tier));
    // 0.2 s after its letter every light is at its peak and has not moved on yet.
    s.effect->at(s.effect->word_time() + 0.035 + 0.021 * 7 + 0.09);
    EXPECT_EQ(s.lamps_on(), c.tier);
    float sum = 0.0f;
    for (int i = 0; i < c.tier; ++i) {
      const engine::ShaderVec4& light = s.effect->light_points()[std::size_t(i)];
      EXPECT_NEAR(light[3], i == 0 ? c.first : c.other, 1e-4f) << i;
      sum += light[3];
    }
    EXPECT_NEAR(sum, c.power, 1e-4f);
    const lumen::LightPose start = lumen::light_pose(c.tier, 0, 0.0f, {});
    EXPECT_NEAR(start.radius / lumen::FLIGHTS[0].size, c.radius, 0.01f);
  }
}

TEST(LumenClears, OneLineLightsOneShadowedLampThatLeavesTheWordTowardTheLowerRight) {
  Lit s;
  ASSERT_EQ(s.effect->lamps().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const engine::PointLight2D& lamp = *s.effect->lamps()[std::size_t(i)];
    EXPECT_EQ(lamp.get_name(), "ClearLight" + std::to_string(i));
    EXPECT_EQ(lamp.get_parent(), s.lighting);
    EXPECT_EQ(lamp.is_shadow_enabled(), i == 0);
    EXPECT_EQ(lamp.get_height(), 133.0f);
    EXPECT_EQ(lamp.get_shadow_item_cull_mask(),
              themes::lumen::ART_RECEIVER_MASK | themes::lumen::BOARD_SHADOW_MASK);
    EXPECT_EQ(lamp.get_item_cull_mask(), themes::lumen::ART_RECEIVER_MASK);
  }
  EXPECT_EQ(s.effect->reflection_slot(), 3);
  s.launch(1);
  EXPECT_EQ(s.lighting->_reflection_lights()[3], s.effect->lamps()[0]);
  const double word = s.effect->word_time();
  const Vector2 origin = s.effect->light_origin(0);
  EXPECT_EQ(origin, s.effect->_letter_center(0.5f) + Vector2(0, 4));

  s.effect->at(word + 0.2);
  const engine::PointLight2D& lamp = *s.effect->lamps()[0];
  EXPECT_TRUE(lamp.is_enabled());
  EXPECT_NEAR(lamp.get_energy(), 1.90f, 1e-4f);
  EXPECT_EQ(lamp.get_color(), lumen::WARM);
  // Lamp, glow and lettering see the same light, each in its own space.
  const engine::ShaderVec4 p = s.effect->light_points()[0];
  const Vector2 point{p[0], p[1]};
  EXPECT_NEAR(lamp.get_position().x, point.x + 332 - 12, 1e-3f);
  EXPECT_NEAR(lamp.get_position().y, point.y + 476 + 40, 1e-3f);
  EXPECT_NEAR(lamp.get_texture_scale() * 64.0f, p[2], 1e-2f);
  EXPECT_NEAR(s.effect->ink_lights()[0][0], point.x + 332, 1e-3f);
  EXPECT_NEAR(s.effect->ink_lights()[0][2], p[2] * 0.54f, 1e-3f);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(s.effect->ink_lights()[std::size_t(i)][3], 0.0f);

  // Halfway it has moved out toward (148, 104) from its letter, and at the end of its 1.11 s it
  // stands there, dark.
  s.effect->at(word + 0.035 + 0.6);
  const Vector2 mid{s.effect->light_points()[0][0], s.effect->light_points()[0][1]};
  EXPECT_GT(mid.x, s.effect->light_origin(0).x + 40);
  EXPECT_GT(mid.y, s.effect->light_origin(0).y + 30);
  s.effect->at(word + 0.035 + 1.11);
  EXPECT_FALSE(lamp.is_enabled());
  EXPECT_NEAR(s.effect->light_points()[0][0], s.effect->light_origin(0).x + 148, 1e-2f);
  EXPECT_NEAR(s.effect->light_points()[0][1], s.effect->light_origin(0).y + 104, 1e-2f);
  EXPECT_EQ(s.lamps_on(), 0);
  EXPECT_EQ(s.effect->word_glow(), 0.0f);
}

TEST(LumenClears, AfterEveryClearEndedOrStoppedTheStageIsAsTheEffectFoundIt) {
  Lit s;
  // To its own end, stopped in full light, restarted while running, and stopped by a look change
  // (the dispatcher's stop).
  s.launch_alternating(4);
  s.run_to_end();
  EXPECT_FALSE(s.effect->is_playing());
  EXPECT_TRUE(s.stage_as_found());
  s.launch(2, {1, 5});
  s.effect->at(s.effect->word_time() + 0.3);
  ASSERT_EQ(s.lamps_on(), 2);
  ASSERT_NE(s.lighting->_reflection_lights(), s.reflections);
  s.launch(1);
  EXPECT_EQ(s.lighting->_reflection_lights()[3], s.effect->lamps()[0]);
  s.effect->at(s.effect->word_time() + 0.3);
  EXPECT_EQ(s.lamps_on(), 1);  // the second lamp of the last clear went off with the launch
  s.effect->stop();
  EXPECT_TRUE(s.stage_as_found());
  // Lamps past the tier never come on, and a spent light goes off on the next pose.
  s.launch(3, {0, 4, 7});
  for (double t = 0.0; t < 2.67; t += testing::kFrame) {
    s.effect->at(t);
    for (int i = 3; i < 8; ++i) ASSERT_FALSE(s.effect->lamps()[std::size_t(i)]->is_enabled()) << t;
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(s.effect->lamps()[std::size_t(i)]->is_enabled(),
                s.effect->light_points()[std::size_t(i)][3] > lumen::LIGHT_THRESHOLD)
          << t << " " << i;
  }
}

TEST(LumenClears, AnEightLineClearAtItsPeakAndEveryStageLightFitThePlatformsLimit) {
  Lit s;
  s.launch_alternating(8);
  s.effect->at(s.effect->word_time() + 0.035 + 0.021 * 7 + 0.09);
  ASSERT_EQ(s.lamps_on(), 8);
  for (int i = 0; i < s.lighting->get_child_count(); ++i)
    if (auto* light = dynamic_cast<engine::PointLight2D*>(s.lighting->get_child(i)))
      light->set_enabled(true);
  const LumenLighting::LightCount count = s.lighting->count_lights();
  EXPECT_LE(count.lit, engine::kMaxLightsPerItem);
  EXPECT_LE(count.shadowed, engine::kMaxShadowLights);
}

TEST(LumenClears, SevenLinesAreLitSlightlyCoolerInLampsLetteringAndFireflies) {
  const Color cool = lumen::WARM.lerp(lumen::COOL, 0.26f);
  for (int tier : {6, 7, 8}) {
    SCOPED_TRACE(tier);
    Lit s;
    s.launch_alternating(tier);
    const Color tint = tier == 7 ? cool : lumen::WARM;
    EXPECT_EQ(s.effect->light_tint(), tint);
    for (const engine::PointLight2D* lamp : s.effect->lamps()) EXPECT_EQ(lamp->get_color(), tint);
    for (const Caption* caption :
         {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()}) {
      EXPECT_EQ(caption->paint_kind(), PaintKind::Lamp);
      EXPECT_EQ(std::get<Color>(caption->paint().parameters().at("light_tint")), tint);
      EXPECT_EQ(std::get<int>(caption->paint().parameters().at("light_count")), tier);
      EXPECT_EQ(caption->colors().peach, Color::hex_rgb(0xBEAB90).lerp(tint, 0.14f));
    }
    for (const lumen::Firefly& fly : s.effect->fireflies()) {
      EXPECT_GE(fly.tint.b, tint.b - 1e-6f);  // between the light and #FFF9D5
      EXPECT_LE(fly.tint.b, std::max(tint.b, lumen::FIREFLY_PALE.b) + 1e-6f);
    }
  }
}

TEST(LumenClears, TheFirefliesAreTheSameAtEveryClearOfATierAndGoneBeforeItEnds) {
  Lit s;
  s.launch(3, {1, 2, 3});
  const std::vector<lumen::Firefly> first = s.effect->fireflies();
  s.launch(2, {1, 2});
  EXPECT_NE(s.effect->fireflies().front().anchor, first.front().anchor);
  s.launch(3, {}, {0, 4, 6});
  ASSERT_EQ(s.effect->fireflies().size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const lumen::Firefly& a = first[i];
    const lumen::Firefly& b = s.effect->fireflies()[i];
    EXPECT_EQ(a.anchor, b.anchor);
    EXPECT_EQ(a.home, b.home);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.life, b.life);
    EXPECT_EQ(a.tint, b.tint);
    // Two to each section of the word, even ones below it, odd ones above; every third turns
    // the other way.
    EXPECT_GE(a.anchor * 6.0f, float(i / 2)) << i;
    EXPECT_LT(a.anchor * 6.0f, float(i / 2 + 1)) << i;
    EXPECT_EQ(a.home.y > 0.0f, i % 2 == 0) << i;
    EXPECT_EQ(a.speed > 0.0f, i % 3 == 0) << i;
  }
  // Whatever their own life, none shows in the last 0.04 s.
  const float end = float(s.effect->end_time());
  for (const lumen::Firefly& fly : first) {
    lumen::Firefly lasting = fly;
    lasting.life = 99.0f;
    EXPECT_EQ(lumen::firefly_visibility(lasting, end - 0.3f, end - 0.04f, end), 0.0f);
    EXPECT_GT(lumen::firefly_visibility(lasting, 0.5f, 0.9f, end), 0.0f);
  }
}

TEST(LumenClears, AStageWithoutTheHeldLightsSlotKeepsItsReflectionsAndIsToldOnce) {
  Lit s(false);
  s.lighting->_reflection_lights().pop_back();
  s.lighting->_reflection_lights().erase(s.lighting->_reflection_lights().begin() + 3);
  const std::vector<engine::PointLight2D*> without = s.lighting->_reflection_lights();
  s.effect->attach_lighting(*s.lighting);
  EXPECT_EQ(s.effect->reflection_slot(), -1);
  plinvor::test::LogCounter log;
  for (int tier : {2, 5}) {
    s.launch_alternating(tier);
    s.effect->at(s.effect->word_time() + 0.3);
    EXPECT_EQ(s.lamps_on(), tier);  // the lamps still light the board
    EXPECT_EQ(s.lighting->_reflection_lights(), without);
    s.effect->stop();
    EXPECT_EQ(s.lighting->_reflection_lights(), without);
  }
  EXPECT_EQ(log.errors(), 1);
}

TEST(LumenClears, WithoutAStageItPosesAndDrawsItsGlowsAndFirefliesUnlit) {
  Lit s(false);
  s.launch(2, {3, 4});
  EXPECT_TRUE(s.effect->lamps().empty());
  s.effect->at(s.effect->word_time() + 0.4);
  EXPECT_GT(s.effect->light_points()[0][3], 1.0f);
  EXPECT_GT(s.effect->ink_lights()[1][3], 1.0f);
  EXPECT_EQ(s.lighting->_reflection_lights(), s.reflections);
  const int glows = int(testing::drawn_spots(*s.effect).size());
  EXPECT_GE(glows, 2 * 2 + 1 + 2);  // two per light, the word's, two for a firefly or more
  s.run_to_end();
  EXPECT_FALSE(s.effect->is_playing());
}

// A stage seam that hands out a light stage, as the look layers do once the look has shown.
struct LitLayers : play::NullStageLayers {
  LumenLighting* lighting = nullptr;
  LumenLighting* lumen_lighting() override { return lighting; }
};

TEST(LumenClears, LookNineMakesTheLumenClearAndAttachesItToTheStageWhenThereIsOne) {
  const EffectEntry& entry = effect_table().at(9);
  EXPECT_EQ(entry.family, EffectFamily::Opal);
  ASSERT_TRUE(entry.make && entry.attach);
  engine::SceneTree tree;
  LitLayers layers;
  std::unique_ptr<LineClearEffect> unlit = entry.make();
  ASSERT_NE(dynamic_cast<LumenClears*>(unlit.get()), nullptr);
  entry.attach(*unlit, layers);
  EXPECT_TRUE(static_cast<LumenClears&>(*unlit).lamps().empty());
  layers.lighting = tree.get_root()->make_child<LumenLighting>();
  std::unique_ptr<LineClearEffect> lit = entry.make();
  entry.attach(*lit, layers);
  EXPECT_EQ(static_cast<LumenClears&>(*lit).stage(), layers.lighting);
  EXPECT_EQ(static_cast<LumenClears&>(*lit).lamps().size(), 8u);
}

}  // namespace
}  // namespace line_clears
