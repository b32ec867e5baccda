// The felt clear as a node on the shared effect stage: what the effect table makes for the plush
// look, a one-line "Sauber!" in pink felt with no combo captions and one bare puff 43 units
// below the origin, its lifetime and bonus on its own clock, the time the dispatcher counts
// down, the word's spring waiting for the word, the beads drawn along the cleared lines and the
// motifs popping from their puffs, and the glow they are drawn with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/felt/felt_clears.hpp"
#include "feedback/line_clears/felt/felt_glow.hpp"
#include "feedback/line_clears/felt/felt_tables.hpp"
#include "feedback/line_clears/felt/felt_timing.hpp"
#include "feedback/line_clears/lettering/lettering_glow.hpp"
#include "drawn_glow_spots.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace line_clears {
namespace {

using testing::Stage;

// The soft spots the effect drew at its last pose (the felt glow stretched over a rectangle).
std::vector<testing::DrawnSpot> soft_spots(const FeltClears& effect) {
  std::vector<testing::DrawnSpot> out;
  for (const testing::DrawnSpot& spot : testing::drawn_spots(effect))
    if (spot.texture == felt::felt_glow()) out.push_back(spot);
  return out;
}

TEST(FeltClears, TheTableMakesItForThePlushLookInTheFeltFamily) {
  const EffectEntry& plush = effect_table().at(3);
  EXPECT_EQ(plush.family, EffectFamily::Felt);
  EXPECT_NE(dynamic_cast<FeltClears*>(plush.make().get()), nullptr);
}

TEST(FeltClears, OneLineIsAPinkFeltSauberWithOneBarePuffBelowTheOrigin) {
  Stage<FeltClears> s;
  s.launch(1, {4}, {}, 0);
  auto& e = *s.effect;
  EXPECT_EQ(e.title().paint_kind(), PaintKind::Felt);
  EXPECT_EQ(e.title().paint().get_shader(), felt_lettering_shader());
  const engine::ShaderValue* cloth = e.title().paint().get_shader_parameter("cloth");
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(std::get<engine::ShaderTexture>(*cloth).texture,
            themes::plush::PlushArt::texture("tile-pink"));
  EXPECT_EQ(e.title().colors().peach.to_html(), Color::hex_rgb(0xE7589A).to_html());
  EXPECT_EQ(e.title().letter_count(), 7);  // "Sauber!"
  EXPECT_FALSE(e.combo().is_visible());
  EXPECT_FALSE(e.combo_number().is_visible());
  ASSERT_EQ(e.motifs().size(), 1u);
  EXPECT_EQ(e.motifs()[0], nullptr);
  EXPECT_DOUBLE_EQ(e.bonus_time(), 0.96);

  // The puff opens 0.11 s after the word time: its body is the spot centred 43 units down.
  e.at(e.word_time() + 0.11 + 0.2);
  bool body = false;
  for (const testing::DrawnSpot& spot : soft_spots(e)) {
    const Vector2 centre = spot.rect.position + spot.rect.size * 0.5f;
    body = body || (centre.distance_to({0.0f, 43.0f}) < 1e-3f && spot.rect.size.x > 100.0f);
  }
  EXPECT_TRUE(body);
  // Nothing but soft spots, tufts and letters: no motif picture is drawn for one line.
  for (const engine::DrawCommand& c : e.draw_commands()) {
    const auto* rect = std::get_if<engine::TextureRectCommand>(&c.body);
    if (rect != nullptr) {
      EXPECT_EQ(rect->texture, felt::felt_glow());
    }
  }

  s.launch(1, {4}, {}, 0);
  EXPECT_NEAR(s.run_to_end(), 1.93, testing::kFrame + 1e-9);
  EXPECT_FALSE(e.is_playing());
}

TEST(FeltClears, TheRemainingTimeIsTheTiersLifetimeLessTheAge) {
  Stage<FeltClears> s;
  for (int tier = 1; tier <= 8; ++tier) {
    SCOPED_TRACE(tier);
    s.launch_alternating(tier);
    EXPECT_DOUBLE_EQ(s.effect->remaining_time(), felt::FELT_DURATIONS[std::size_t(tier - 1)]);
    s.tree.process_frame(0.25);
    EXPECT_NEAR(s.effect->remaining_time(), felt::FELT_DURATIONS[std::size_t(tier - 1)] - 0.25,
                1e-9);
  }
  s.launch_alternating(7);
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 3.45);
  // Motifs from two lines on, one picture per puff.
  ASSERT_EQ(s.effect->motifs().size(), 4u);
  for (const auto& motif : s.effect->motifs()) EXPECT_NE(motif, nullptr);
}

TEST(FeltClears, TheWordSpringsOnlyOnceItComes) {
  Stage<FeltClears> s;
  s.launch(6, {0, 1, 2}, {3, 4, 5});
  const double word = s.effect->word_time();
  for (double age : {0.0, word * 0.5, word}) {
    s.effect->at(age);
    EXPECT_EQ(s.effect->title_spring(), 0.0) << age;
  }
  s.effect->at(word + 0.05);
  const float squashed = s.effect->title().get_scale().y / s.effect->title().get_scale().x;
  EXPECT_LT(squashed, 0.99f) << "the felt lands wide and flat";
  s.effect->at(word + 0.7);
  EXPECT_LT(std::abs(s.effect->title_spring()), 0.01);
}

TEST(FeltClears, BeadsOpenAlongEachClearedLineTheColumnsLater) {
  Stage<FeltClears> s;
  // Before the puffs: only the beads (and the halo's two spots once the word nears).
  s.launch(2, {2}, {5});
  const auto beads_on = [&](double age, bool vertical) {
    s.effect->at(age);
    int n = 0;
    for (const testing::DrawnSpot& spot : soft_spots(*s.effect)) {
      const Vector2 c = spot.rect.position + spot.rect.size * 0.5f;
      const bool on_row = std::abs(c.y - (-176.0f + 2.5f * 74.0f)) < 0.5f;
      const bool on_column = std::abs(c.x - (-295.0f + 5.5f * 74.0f)) < 0.5f;
      n += (vertical ? on_column && !on_row : on_row && !on_column) ? 1 : 0;
    }
    return n;
  };
  // 0.05 s: the row's beads are out (opened a little from the middle), the column's wait.
  EXPECT_GE(beads_on(0.05, false), 6);
  EXPECT_EQ(beads_on(0.05, true), 0);
  EXPECT_EQ(beads_on(0.024 + 0.037 + 0.002, true), 0);
  EXPECT_GE(beads_on(0.024 + 0.037 + 0.05, true), 6);
  // The row's beads are gone after their 0.59 s.
  EXPECT_EQ(beads_on(0.024 + 0.60, false), 0);
}

TEST(FeltClears, MotifsDriftAwayFromTheWordInTheirOwnProportions) {
  Stage<FeltClears> s;
  s.launch(3, {1, 2, 3});
  // Tier 3's first puff (left, above) pops a pink star, its second (below) a heart.
  s.effect->at(s.effect->word_time() + 0.10 + 0.5);
  const float edge = s.effect->edge();
  int motifs = 0;
  for (const engine::DrawCommand& c : s.effect->draw_commands()) {
    const auto* rect = std::get_if<engine::TextureRectCommand>(&c.body);
    if (rect == nullptr || rect->texture == felt::felt_glow()) continue;
    if (rect->texture != s.effect->motifs()[0]) continue;
    ++motifs;
    const Vector2 at = c.transform.origin;
    EXPECT_LT(at.x, -0.78f * edge) << "left of its puff";
    EXPECT_LT(at.y, -25.0f) << "above its puff";
    const auto& image = *rect->texture;
    const float aspect = float(image.width()) / float(image.height());
    EXPECT_NEAR(rect->rect.size.x / rect->rect.size.y / aspect, 1.0f, 0.05f);
  }
  EXPECT_EQ(motifs, 1);
}

// A linear read of `image`'s alpha at `uv`, its edges clamped.
float alpha_at(const engine::Image& image, Vector2 uv) {
  const float s = uv.x * float(image.width) - 0.5f, t = uv.y * float(image.height) - 0.5f;
  const int x = int(std::floor(s)), y = int(std::floor(t));
  const float fx = s - float(x), fy = t - float(y);
  const auto at = [&](int i, int j) {
    i = std::clamp(i, 0, image.width - 1);
    j = std::clamp(j, 0, image.height - 1);
    return float(image.pixels[(std::size_t(j) * std::size_t(image.width) + std::size_t(i)) * 4 + 3]);
  };
  const float top = at(x, y) + (at(x + 1, y) - at(x, y)) * fx;
  const float bottom = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * fx;
  return top + (bottom - top) * fy;
}

TEST(FeltClears, ItsGlowFitsTheGlyphAtlasAndStretchesLikeTheLetteringGlow) {
  // In the atlas, the spots are read from the texture the flat tufts are: one draw for both.
  const std::shared_ptr<engine::Texture> felt = felt::felt_glow();
  EXPECT_LE(felt->width(), engine::GlyphAtlas::kMaxTextureSide);
  EXPECT_LE(felt->height(), engine::GlyphAtlas::kMaxTextureSide);
  EXPECT_FALSE(felt->mipmaps());
  // Stretched over a spot, both read alike: a few levels of alpha at the peak.
  const engine::Image& small = felt->image();
  const engine::Image& large = lettering_glow()->image();
  float worst = 0.0f, sum = 0.0f;
  int reads = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      const Vector2 uv{(float(i) + 0.5f) / 200.0f, (float(j) + 0.5f) / 200.0f};
      const float d = std::abs(alpha_at(small, uv) - alpha_at(large, uv));
      worst = std::max(worst, d);
      sum += d;
      ++reads;
    }
  }
  EXPECT_LE(worst, 6.5f);
  EXPECT_LT(sum / float(reads), 0.3f);
}

}  // namespace
}  // namespace line_clears
