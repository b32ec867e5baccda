// The glitch clear as the dispatcher launches it: the cue plan and its drive, the pixel exit
// that takes the word away while its letters stay opaque, the patches on their grid, the dust,
// traces and detached pixels of a tier, and a relaunch that starts them all over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/glitch/signal_clears.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

using testing::kFrame;
using Stage = testing::Stage<SignalClears>;

float shader_float(const Caption& caption, const char* name) {
  const engine::ShaderValue* value = caption.paint().get_shader_parameter(name);
  return value ? std::get<float>(*value) : -1.0f;
}

int shader_int(const Caption& caption, const char* name) {
  const engine::ShaderValue* value = caption.paint().get_shader_parameter(name);
  return value ? std::get<int>(*value) : -1;
}

// Measures how far v / grid lies from the nearest whole number, so negative coordinates work too:
// -9 on a grid of 3 gives -3 and passes, 10 gives 3.33 and fails.
bool on_grid(float v, float grid) {
  return std::abs(v / grid - std::round(v / grid)) < 1e-3f;
}

// The three times fall inside the first cue, in the pause and inside the second. A quiet moment
// reports kind 0, which is also the kind of the one-line cue, so only `amount` tells the two
// apart.
TEST(SignalTables, OneLinePlaysOneCueOfKindZeroAndEightPlaysFiveThenSeven) {
  ASSERT_EQ(signal_cues::CUES(1).size(), 1u);
  EXPECT_EQ(signal_cues::CUES(1)[0].kind, 0);
  const signal::CueDrive first = signal::cue_drive(8, 0.35f);
  const signal::CueDrive gap = signal::cue_drive(8, 0.58f);
  const signal::CueDrive second = signal::cue_drive(8, 0.75f);
  EXPECT_EQ(first.kind, 5);
  EXPECT_GT(first.amount, 0.5f);
  EXPECT_EQ(gap.amount, 0.0f);
  EXPECT_EQ(gap.kind, 0);
  EXPECT_EQ(second.kind, 7);
  EXPECT_GT(second.amount, 0.5f);
  // Before, between and after the cues nothing drives the shader.
  EXPECT_EQ(signal::cue_drive(1, 0.0f).amount, 0.0f);
  EXPECT_EQ(signal::cue_drive(1, 0.2f).amount, 0.0f);
}

// Each start is bracketed by 0.01 s: the exit is exactly 0 just before and already positive just
// after. It must reach 1 at the lifetime itself, so tier 1 has 1.91 - 1.48 = 0.43 s to dissolve
// and tier 8 has 0.72 s.
TEST(SignalTables, TheExitBeginsOnTimeForEveryTier) {
  const float begins[] = {1.48f, 1.8386f, 2.0771f, 2.2257f, 2.3843f, 2.5329f, 2.7314f, 3.0f};
  const float lifetimes[] = {1.91f, 2.31f, 2.59f, 2.78f, 2.98f, 3.17f, 3.41f, 3.72f};
  for (int tier = 1; tier <= 8; ++tier) {
    const float begin = begins[tier - 1], life = lifetimes[tier - 1];
    EXPECT_EQ(signal::pixel_exit(tier, begin - 0.01f, life), 0.0f) << tier;
    EXPECT_GT(signal::pixel_exit(tier, begin + 0.01f, life), 0.0f) << tier;
    EXPECT_NEAR(signal::pixel_exit(tier, life, life), 1.0f, 1e-6f) << tier;
  }
}

// Sweeps each tier in steps of 0.05 s and checks whatever is visible at that moment. Patches snap
// to a grid of 3 units, dust to a grid of 2.
TEST(SignalTables, PatchesStayOnTheirGridAndTracesHaveAtMostSixSquares) {
  const Vector2 title(0.0f, -60.0f);
  const float edge = 250.0f;
  int traces = 0;
  for (int tier = 1; tier <= 8; ++tier) {
    for (float t = 0.0f; t < 3.5f; t += 0.05f) {
      for (int i = 0; i < signal::TRACE_COUNTS[std::size_t(tier - 1)]; ++i) {
        const signal::Trace trace = signal::signal_trace(tier, i, t, 1.0f, title, edge,
                                                         signal::DEFAULT_BOARD_LIGHT);
        if (!trace.shown) continue;
        ++traces;
        EXPECT_LE(trace.squares, 6);
        const signal::Patch patch = signal::pixel_patch(trace.point, trace.cell, trace.squares, i,
                                                        trace.tint, trace.opacity);
        EXPECT_TRUE(on_grid(patch.origin.x, 3.0f) && on_grid(patch.origin.y, 3.0f));
        EXPECT_EQ(patch.squares, trace.squares + 1);  // the halo first
      }
      for (int i = 0; i < signal::dust_count(tier); ++i) {
        const signal::Mote mote = signal::dust_mote(tier, i, t, 1.0f, title, edge);
        if (mote.shown) {
          EXPECT_TRUE(on_grid(mote.point.x, 2.0f) && on_grid(mote.point.y, 2.0f));
        }
      }
    }
  }
  // Hidden traces are skipped above, so without this count the sweep would also pass if no trace
  // ever showed.
  EXPECT_GT(traces, 1000);
  // Squares mirror with the seed and grow from the first one by a whole cell.
  const signal::Patch patch = signal::pixel_patch({10.0f, 10.0f}, 4.0f, 3, 1, Color(1, 1, 1), 1.0f);
  // 10 snaps to 9, the nearest multiple of 3. Entry 0 of `drawn` is the halo, so the squares start
  // at entry 1. With seed 1 both axes flip: offset (-1, 1) becomes (1, -1), and a cell of 4 puts
  // that square at (9 + 4, 9 - 4) = (13, 5).
  EXPECT_EQ(patch.origin, Vector2(9.0f, 9.0f));
  EXPECT_EQ(patch.drawn[2].center, Vector2(13.0f, 9.0f));   // (-1, 0) mirrored by (-1, -1)
  EXPECT_EQ(patch.drawn[3].center, Vector2(13.0f, 5.0f));   // (-1, 1)
  EXPECT_FLOAT_EQ(patch.drawn[1].side, 4.42f);
  EXPECT_FLOAT_EQ(patch.drawn[0].side, 8.42f);
}

TEST(SignalClears, OneLineShowsSauberAloneWithItsTracesDustAndTenPixels) {
  Stage s;
  // The combo of 9 shows that the captions stay hidden because of the tier, however high the combo
  // is.
  s.launch_alternating(1, 9);
  EXPECT_EQ(s.effect->title().letter_count(), 7);
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_FALSE(s.effect->combo_number().is_visible());
  EXPECT_EQ(s.effect->title().paint_kind(), PaintKind::Signal);
  EXPECT_EQ(s.effect->title().colors().peach, signal::TINTS[0]);
  EXPECT_DOUBLE_EQ(s.effect->bonus_time(), 0.95);
  EXPECT_EQ(signal::TRACE_COUNTS[0], 8);
  EXPECT_EQ(signal::dust_count(1), 3);
  EXPECT_EQ(signal::detached_count(1), 10);
  EXPECT_TRUE(signal::signal_light(1, 0.5f, 1.0f, {}, 200.0f, signal::DEFAULT_BOARD_LIGHT).empty());
  // The detached pixels show only in the last 0.43 s.
  int shown_early = 0, shown_late = 0;
  // `shown` is added up as 0 or 1. The exit of tier 1 begins at 1.48 s, so at 1.47 s it is still 0
  // and no pixel may have come loose; 1.85 s is well inside it.
  for (int i = 0; i < 10; ++i) {
    shown_early += signal::detached_pixel(1, i, signal::pixel_exit(1, 1.47f, 1.91f), {}, 200.0f,
                                          signal::DEFAULT_BOARD_LIGHT).shown;
    shown_late += signal::detached_pixel(1, i, signal::pixel_exit(1, 1.85f, 1.91f), {}, 200.0f,
                                         signal::DEFAULT_BOARD_LIGHT).shown;
  }
  EXPECT_EQ(shown_early, 0);
  EXPECT_GT(shown_late, 0);
}

TEST(SignalClears, TheCuesDriveTheShaderAndTheGapBetweenTheTopTiersCuesIsQuiet) {
  Stage s;
  s.launch_alternating(8);
  // Cue times count from the arrival of the word, while at() takes the age of the whole effect, so
  // the word time is added to each.
  const double t0 = s.effect->word_time();
  s.effect->at(t0 + 0.35);
  EXPECT_GT(shader_float(s.effect->title(), "force"), 0.5f);
  // The combo shakes along at 0.28 of the title's force: a title at 1.0 would give it 0.28.
  EXPECT_NEAR(shader_float(s.effect->combo(), "force"), 0.28f * shader_float(s.effect->title(), "force"),
              1e-5f);
  EXPECT_EQ(shader_int(s.effect->title(), "signal_live"), 1);
  EXPECT_EQ(shader_int(s.effect->combo(), "signal_live"), 1);
  s.effect->at(t0 + 0.58);
  // Compared exactly: the force has to be zero in the gap, not merely small.
  EXPECT_EQ(shader_float(s.effect->title(), "force"), 0.0f);
  // Between the cues the quiet program draws the word.
  for (const Caption* caption : {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()})
    EXPECT_EQ(shader_int(*caption, "signal_live"), 0);
  s.effect->at(t0 + 0.75);
  const engine::ShaderValue* kind = s.effect->title().paint().get_shader_parameter("cue_kind");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(std::get<int>(*kind), 7);
}

// Steps real frames to the end. `opaque` starts true and would stay so if the exit never began;
// the check that the last exit exceeds 0.9 rules that out.
TEST(SignalClears, TheWordLeavesThroughTheDissolveWithItsLettersOpaque) {
  Stage s;
  s.launch_alternating(3);
  EXPECT_EQ(s.effect->pixel_exit(), 0.0f);
  float last_exit = 0.0f;
  bool opaque = true, combo_faded = false;
  while (s.effect->is_playing()) {
    s.tree.process_frame(kFrame);
    // The frame that ends the effect is left out, so `last_exit` comes from the last frame still
    // playing. That is why it ends close to 1 but below it.
    if (!s.effect->is_playing()) break;
    last_exit = s.effect->pixel_exit();
    if (last_exit > 0.0f) {
      for (int k = 0; k < s.effect->title().letter_count(); ++k)
        opaque = opaque && s.effect->title().glyph(k).opacity == 1.0f;
      EXPECT_FLOAT_EQ(shader_float(s.effect->title(), "dissolve"), last_exit);
      // `signal_live` has three values in these tests: 0 while quiet, 1 during a cue and 2 during
      // the dissolve.
      EXPECT_EQ(shader_int(s.effect->title(), "signal_live"), 2);
    }
    combo_faded = combo_faded || s.effect->combo().glyph(0).opacity < 0.5f;
  }
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(combo_faded);  // the combo parts fade as chrome's pose fades them
  EXPECT_GT(last_exit, 0.9f);
  EXPECT_LT(last_exit, 1.0f);
}

// `again` runs 70 frames, about 1.17 s, and is relaunched in mid-play, since tier 5 lasts 2.98 s.
// Posed at the same age as a first launch, it has to draw the same number of commands with the
// same force; anything left over from the first run could show as a difference.
TEST(SignalClears, ARelaunchStartsTheCuesTracesAndDustOver) {
  Stage fresh, again;
  fresh.launch_alternating(5);
  fresh.effect->at(0.9);
  again.launch_alternating(5);
  for (int i = 0; i < 70; ++i) again.tree.process_frame(kFrame);
  again.launch_alternating(5);
  EXPECT_DOUBLE_EQ(again.effect->age(), 0.0);
  again.effect->at(0.9);
  EXPECT_EQ(again.effect->draw_commands().size(), fresh.effect->draw_commands().size());
  // Keeps the comparison above from passing on two empty or nearly empty drawings.
  EXPECT_GT(fresh.effect->draw_commands().size(), 20u);
  EXPECT_EQ(shader_float(again.effect->title(), "force"), shader_float(fresh.effect->title(), "force"));
}

TEST(SignalClears, TheBoardLightComesFromTheOptionsAndTheDispatcherMakesIt) {
  Stage s;
  EffectOptions options;
  options.board_light = Color::hex_rgb(0x40FF80);
  s.effect->set_options(options);
  s.effect->set_options({});  // options without it keep the last one
  EXPECT_EQ(s.effect->board_light(), Color::hex_rgb(0x40FF80));
  // Two lines are launched because signal_light returns nothing for one.
  s.launch_alternating(2);
  s.effect->at(s.effect->word_time() + 0.5);
  // The glow behind the word is the first thing drawn, in the board light.
  const auto glow = testing::as_drawn_spot(s.effect->draw_commands().front().body);
  ASSERT_TRUE(glow.has_value());
  // The glow carries its own opacity in the alpha, so alpha is set to 1 on it and only the colour
  // is compared.
  EXPECT_EQ(glow->modulate.with_alpha(1.0f), Color::hex_rgb(0x40FF80));

  const EffectEntry& entry = effect_table().at(7);
  EXPECT_EQ(entry.family, EffectFamily::Chrome);
  // The family is Chrome, which doesn't name this effect, so the cast checks the concrete type.
  // The made object lives only to the end of this statement, and its pointer is merely tested for
  // null.
  EXPECT_NE(dynamic_cast<SignalClears*>(entry.make().get()), nullptr);
}

}  // namespace
}  // namespace line_clears
