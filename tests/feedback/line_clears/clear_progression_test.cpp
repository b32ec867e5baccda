// The Apricot clear progression as the dispatcher launches it: its clock, lanes and seeds, the
// tier words with the Apricot image's V and ü, the combo number's scale, the turquoise edition,
// restarting, and what it draws.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "feedback/apricot_glyph_metrics.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"

namespace line_clears {
namespace {

// The tests step the tree by this fixed amount, so a moment is known only to the nearest frame.
// The timing checks therefore allow one and a half frames of slack.
constexpr double kFrame = 1.0 / 60.0;
// Spans x from -295 to 295 and y from -176 to 414. The expected lane positions below are worked
// out from its top left corner with a cell size of 74.
const Rect2 kBoard{-295.0f, -176.0f, 590.0f, 590.0f};

// The tree must stay declared before the effect pointer, because the pointer's initializer creates
// the effect inside that tree.
struct Stage {
  engine::SceneTree tree;
  ClearProgression* effect = tree.get_root()->make_child<ClearProgression>();

  void launch(int tier, int combo, std::vector<std::int32_t> rows,
              std::vector<std::int32_t> columns, const Rect2& area = kBoard) {
    effect->launch_tier(tier, combo, area, rows, columns, 74.0f);
  }
  void advance(double seconds) {
    // The small allowance keeps rounding in the running sum from adding a frame: 0.8 seconds is 48
    // steps. A duration that is not a whole number of frames is rounded up.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) tree.process_frame(kFrame);
  }
  // Real seconds until the first title letter shows, and until the effect stopped itself.
  std::pair<double, double> title_and_end() {
    // A title time of -1 means no letter has shown yet, so a title that stays hidden fails its
    // check. The ten second cap ends the loop for an effect that does not stop itself.
    double t = 0.0, title_at = -1.0;
    while (effect->is_playing() && t < 10.0) {
      tree.process_frame(kFrame);
      t += kFrame;
      // Read after the frame has been processed, so the recorded time can be up to one frame later
      // than the true moment.
      if (title_at < 0.0 && effect->title().glyph(0).opacity > 0.0f) title_at = t;
    }
    return {title_at, t};
  }
};

TEST(ClearProgression, ThreeLinesRunTwelvePercentFastWhileTheBonusKeepsRealTime) {
  Stage s;
  s.launch(3, 2, {2, 4, 6}, {});
  EXPECT_DOUBLE_EQ(s.effect->bonus_time(), 1.58);
  // Counted on the effect's own clock, not in real seconds: 3.16 here is used up after 3.16 / 1.12
  // real seconds, as the end check below shows.
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 3.16);
  const auto [title_at, end] = s.title_and_end();
  EXPECT_NEAR(title_at, 0.41 / 1.12, 1.5 * kFrame);  // about 0.37 s
  EXPECT_NEAR(end, 3.16 / 1.12, 1.5 * kFrame);       // about 2.82 s
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 0.0);
}

TEST(ClearProgression, EveryTierHasItsWordBonusAndEnd) {
  const struct {
    int tier;
    const char* word;
    double bonus, end;
  } cases[] = {{4, "Vierfach!", 1.66, 2.91},
               {5, "Fünffach!", 1.82, 3.10},
               {6, "Sechsfach!", 1.86, 3.26},
               {7, "Siebenfach!", 1.97, 3.48},
               {8, "Achtfach!", 2.12, 3.79}};
  for (const auto& c : cases) {
    Stage s;
    s.launch(c.tier, 1, {0}, {});
    // Words are stored from tier one, so tier 4 reads index 3.
    EXPECT_EQ(WORDS[std::size_t(c.tier - 1)], c.word);
    EXPECT_DOUBLE_EQ(s.effect->bonus_time(), c.bonus) << c.tier;
    // Counts code points, not bytes: "Fünffach!" has 9 letters although its ü takes two bytes in
    // UTF-8.
    EXPECT_EQ(s.effect->title().letter_count(), int(feedback::code_points(c.word).size()))
        << c.tier;
    // These tiers run at normal speed, so the listed end is compared with real seconds without a
    // division.
    EXPECT_NEAR(s.title_and_end().second, c.end, 1.5 * kFrame) << c.tier;
  }
}

TEST(ClearProgression, EightLinesGiveThreeSeedsPerLaneEndAndTheOthersFour) {
  for (const int tier : {3, 5, 8}) {
    Stage s;
    s.launch(tier, 1, {0, 1}, {3});
    ASSERT_EQ(s.effect->axes().size(), 3u);
    // Three lanes with two ends give 3 * 2 * 3 = 18 seeds for tier 8 and 3 * 2 * 4 = 24 for the
    // others.
    EXPECT_EQ(s.effect->seeds().size(), 3u * 2u * (tier == 8 ? 3u : 4u)) << tier;
    // The same clear looks the same every time; another tier does not.
    Stage again;
    // The combo differs on purpose, 7 against 1: the seeds must not depend on it.
    again.launch(tier, 7, {0, 1}, {3});
    EXPECT_EQ(again.effect->seeds()[5].drift, s.effect->seeds()[5].drift) << tier;
  }
  // Both calls use the same single lane, so the tier is the one thing that can make the first
  // drift differ.
  EXPECT_NE(progression_seeds(3, lane_axes(kBoard, std::vector<std::int32_t>{0}, {}, 74))[0].drift,
            progression_seeds(4, lane_axes(kBoard, std::vector<std::int32_t>{0}, {}, 74))[0].drift);
  for (const Seed& seed : progression_seeds(6, lane_axes(kBoard, std::vector<std::int32_t>{0, 7},
                                                         std::vector<std::int32_t>{2}, 74))) {
    // The ranges are half open: the lower bound may occur, the upper one may not. The vertical
    // drift is not symmetric, running from -66 up to 65.
    EXPECT_GE(seed.drift.x, -126.0f);
    EXPECT_LT(seed.drift.x, 126.0f);
    EXPECT_GE(seed.drift.y, -66.0f);
    EXPECT_LT(seed.drift.y, 65.0f);
    EXPECT_GE(seed.size, 4.0f);
    EXPECT_LT(seed.size, 10.5f);
    EXPECT_GE(seed.life, 0.64f);
    EXPECT_LT(seed.life, 1.10f);
  }
}

TEST(ClearProgression, AColumnsOnlyClearRunsVerticalLanesWhoseSeedsStartAtTheCaptionsTopAndBottom) {
  Stage s;
  s.launch(3, 1, {}, {1, 6});
  ASSERT_EQ(s.effect->axes().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const LaneAxis& lane = s.effect->axes()[i];
    EXPECT_TRUE(lane.vertical);
    // A lane runs through the middle of its column: column 1 lies at -295 + 1.5 * 74 = -184 and
    // column 6 at -295 + 6.5 * 74 = 186.
    EXPECT_FLOAT_EQ(lane.from.x, -295.0f + (i == 0 ? 1.5f : 6.5f) * 74.0f);
    EXPECT_FLOAT_EQ(lane.from.y, -176.0f);
    EXPECT_FLOAT_EQ(lane.to.y, 414.0f);
  }
  // The set folds the 16 seeds of two lanes into their distinct start heights. Exactly two may
  // remain, so seeds of both columns must share the same top and bottom.
  std::set<float> starts;
  for (const Seed& seed : s.effect->seeds())
    starts.insert(seed_start(seed, s.effect->_caption_edge()).y);
  EXPECT_EQ(starts, (std::set<float>{-38.0f, 79.0f}));
  // A row lane runs across at its row's middle, pulled in to the caption's edge.
  Stage rows;
  rows.launch(3, 1, {2}, {});
  EXPECT_FALSE(rows.effect->axes()[0].vertical);
  // Row 2 has its middle at -176 + 2.5 * 74 = 9.
  EXPECT_FLOAT_EQ(rows.effect->axes()[0].from.y, -176.0f + 2.5f * 74.0f);
  EXPECT_FLOAT_EQ(seed_start(rows.effect->seeds()[0], rows.effect->_caption_edge()).x,
                  -rows.effect->_caption_edge());
}

TEST(ClearProgression, VierfachAndFuenffachTakeTheirVAndUmlautFromTheApricotImage) {
  const struct {
    int tier;
    int index;
    float cell_width;
  } cases[] = {{4, 0, 203.0f}, {5, 1, 175.0f}};
  for (const auto& c : cases) {
    Stage s;
    s.launch(c.tier, 1, {0}, {});
    const Caption& title = s.effect->title();
    const Glyph& glyph = title.glyph(c.index);
    EXPECT_FLOAT_EQ(glyph.region.size.x, c.cell_width) << c.tier;
    EXPECT_EQ(glyph.atlas, engine::load_texture(feedback::apricot_glyph_metrics::ATLAS)) << c.tier;
    // The neighbouring letter must come from another image, which shows that the replacement is
    // made per letter and not for the whole word.
    EXPECT_NE(title.glyph(c.index + 1).atlas, glyph.atlas) << c.tier;
    float width = 0.0f;
    for (int i = 0; i < title.letter_count(); ++i) {
      EXPECT_FLOAT_EQ(title.rest(i), width) << c.tier << " " << i;
      // A cell's advance is its width less 76, plus 6.3, then halved. The V gives (203 - 76 + 6.3)
      // / 2 = 66.65, so the second letter of "Vierfach!" rests there. A replaced letter must
      // therefore move its followers by its own cell width.
      width += (title.glyph(i).region.size.x - 76.0f + 6.3f) / 2.0f;
    }
    EXPECT_FLOAT_EQ(title.width(), width) << c.tier;
    // The tier's base scale holds until the word would exceed 476 units; from there the scale is
    // 476 divided by the unscaled width.
    EXPECT_FLOAT_EQ(title.type_scale(), std::min(progression_base_scale(c.tier), 476.0f / width))
        << c.tier;
  }
}

TEST(ClearProgression, TheComboNumberKeepsItsScaleUpTo160UnitsAndShrinksToThemBeyond) {
  Stage s;
  s.launch(4, 9999, {0}, {});
  EXPECT_FLOAT_EQ(s.effect->combo_number().type_scale(), 0.68f);
  EXPECT_LE(s.effect->combo_number().scaled_width(), 160.0f);
  s.launch(4, 123456, {0}, {});
  EXPECT_LT(s.effect->combo_number().type_scale(), 0.68f);
  // A number that is too wide is fitted to exactly 160 units, while the word beside it keeps its
  // five letters.
  EXPECT_FLOAT_EQ(s.effect->combo_number().scaled_width(), 160.0f);
  EXPECT_EQ(s.effect->combo().letter_count(), 5);
}

TEST(ClearProgression, TheTurquoiseEditionMixesAllSixColoursTowardTurquoise) {
  Stage plain, turquoise;
  turquoise.effect->set_aqua(true);
  plain.launch(6, 2, {3}, {});
  turquoise.launch(6, 2, {3}, {});
  const std::vector<Color>& a = plain.effect->current_palette();
  const std::vector<Color>& b = turquoise.effect->current_palette();
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NE(a[i], b[i]) << i;
    // Each channel moves 38 % of the way to the target: a blue of 166 would become 166 + 0.38 *
    // (214 - 166), about 184. The comparison is approximate because of float rounding.
    EXPECT_TRUE(b[i].is_equal_approx(a[i].lerp(Color::hex_rgb(0x44C9D6), 0.38f))) << i;
  }
  // The face the dispatcher derives the badge tint from follows.
  EXPECT_EQ(turquoise.effect->title().colors().peach, b[MIDDLE]);
  EXPECT_EQ(plain.effect->title().colors().peach, Color::hex_rgb(0x46CBA6));
}

TEST(ClearProgression, LaunchGivesEveryCaptionTheFacetedLettersAndItsColours) {
  Stage s;
  s.launch(7, 3, {1}, {});
  const std::vector<Color>& p = s.effect->current_palette();
  for (const Caption* caption :
       {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()}) {
    EXPECT_EQ(caption->paint_kind(), PaintKind::Faceted);
    EXPECT_TRUE(caption->colors().side_tint.has_value());
  }
  EXPECT_EQ(s.effect->title().colors().cream, p[LIGHT]);
  EXPECT_EQ(s.effect->combo().colors().peach, p[MIDDLE].lightened(0.20f));
  EXPECT_EQ(s.effect->combo_number().colors().cream, Color::hex_rgb(0xFFFDEC));
  EXPECT_EQ(s.effect->combo_number().colors().peach, p[ACCENT]);
  // Laying a word out again gives the caption back the plain lettering.
  s.effect->combo().set_caption("Combo", 0.58f, 220.0f);
  // Hence a launch has to give a caption its faceted paint after setting the word, or the word
  // would undo it.
  EXPECT_EQ(s.effect->combo().paint_kind(), PaintKind::Lettering);
}

TEST(ClearProgression, ALaunchWhileRunningStartsOverWithTheNewTierLanesAndSeeds) {
  Stage s;
  s.launch(3, 2, {0, 1, 2}, {});
  s.advance(1.2);
  // Makes sure the second launch interrupts a running effect: 1.2 real seconds at the 1.12 rate
  // are about 1.34 on its clock, well short of 3.16.
  ASSERT_GT(s.effect->age(), 1.0);
  s.launch(6, 5, {0, 1, 2}, {4, 5, 6});
  EXPECT_DOUBLE_EQ(s.effect->age(), 0.0);
  EXPECT_EQ(s.effect->tier(), 6);
  EXPECT_EQ(s.effect->axes().size(), 6u);
  // Six lanes, two ends and four seeds give 48, with none left over from the first launch's 24.
  EXPECT_EQ(s.effect->seeds().size(), 6u * 2u * 4u);
  EXPECT_TRUE(s.effect->is_playing());
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 3.26);
  s.effect->stop();
  EXPECT_FALSE(s.effect->is_playing());
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 0.0);
  s.effect->stop();  // stopping a stopped effect changes nothing
  EXPECT_FALSE(s.effect->is_processing());
}

TEST(ClearProgression, WithoutABoardRectangleItDrawsNothingWhileItsCaptionsStillPose) {
  Stage s;
  // An empty area leaves nothing to place the lanes against, but the launch still starts the clock
  // that poses the captions.
  s.launch(8, 2, {0, 2}, {1}, Rect2(0, 0, 0, 0));
  s.advance(0.8);
  s.effect->update_draw_commands();
  EXPECT_TRUE(s.effect->draw_commands().empty());
  EXPECT_GT(s.effect->title().glyph(0).opacity, 0.9f);
  // A second launch on the board draws against it at once.
  s.launch(8, 2, {0, 2}, {1});
  s.advance(0.8);
  s.effect->update_draw_commands();
  EXPECT_FALSE(s.effect->draw_commands().empty());
}

TEST(ClearProgression, FewerThanThreeLinesPlayTheThreeLineRowsWithTheirOwnWord) {
  Stage s;
  s.launch(1, 1, {0}, {});
  // The same bonus time as tier 3, so the timing falls back to that row while the word is still
  // looked up by the real line count.
  EXPECT_DOUBLE_EQ(s.effect->bonus_time(), 1.58);
  EXPECT_EQ(s.effect->title().letter_count(), 7);  // "Sauber!"
  EXPECT_TRUE(s.effect->is_playing());
}

}  // namespace
}  // namespace line_clears
