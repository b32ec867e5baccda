// The line-clear dispatcher against a view of play that the test sets: which looks start an
// effect, one instance per look, the options of each look, the clear's tier and lines, the combo
// captions' tint and lift, the time left, stopping, and the Retro look's own badge.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/combo_palette.hpp"
#include "engine/core/scene_tree.hpp"
#include "feedback/combo_caption_color.hpp"
#include "feedback/line_clears/line_clear_themes.hpp"
#include "feedback/line_clears/look_options.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "play/components.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace line_clears {
namespace {

// The tests drive a real dispatcher inside a scene tree: they set the view's fields, hand it a
// clear result, step frames and read back what the effects received. Some run the compiled-in
// effects to check real colours and times; others swap in recording effects, so that only the
// dispatcher's own decisions are measured. The dispatcher keeps one effect per look between
// clears, so a test that clears twice is looking at the same instance unless it changes the look.
constexpr double kFrame = 1.0 / 60.0;

// Every answer a field; only what the dispatcher reads matters.
class View final : public play::testing::StubPlayView {
 public:
  Rect2 board_rect() const override { return {board_origin, {590, 590}}; }
  Vector2 cell_center(int) const override { return {}; }
  Vector2 combo_popup_origin() const override { return {}; }
  Rect2 tray_bounds() const override { return {}; }
  Vector2 logical_size() const override { return {664, 1230}; }
  Vector2 layout_origin() const override { return {}; }
  Rect2 safe_view_rect() const override { return {}; }
  std::optional<Vector2> screen_point(Vector2) const override { return std::nullopt; }
  int look_id() const override { return look; }
  // Handed out by reference, so a test may edit `record` between clears and the next read sees the
  // edit.
  const themes::BoardLook& board_look() const override { return record; }
  int pencil_style() const override { return pencil; }
  int neon_variant() const override { return neon; }
  int combo_level() const override { return 1; }
  int max_combo() const override { return 1; }
  bool reduced_motion() const override { return reduced; }

  // The look's displayed record, as a look switch leaves it.
  void show(int id, bool alternate = false) {
    look = id;
    record = id < 0 || id >= int(themes::BOARD_LOOKS.size())
                 ? themes::DEFAULT_BOARD_LOOK
                 : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
    // Flips the look's own edition instead of setting one, so the result depends on the table: a
    // look that is dark there becomes light.
    if (alternate) record.light = !record.light;
  }

  Vector2 board_origin{37, 300};
  int look = 4;
  themes::BoardLook record = themes::BOARD_LOOKS[4];
  int pencil = 1;
  int neon = -1;
  bool reduced = false;
};

using NoShell = play::testing::NullShellCommands;
using NoLooks = play::testing::NullLookCommands;
using NoSettings = play::testing::NullSettingsCommands;

// Counts what the dispatcher asks of the stage.
class Stage final : public play::NullStageLayers {
 public:
  void empty_water_jets() override { ++jets_emptied; }
  void set_force_board_clear_reward(bool) override {}
  bool forces_board_clear_reward() const override { return false; }

  int jets_emptied = 0;
};

// An effect that keeps what it was given. Its launch lays out real captions ("Combo" and the
// number beside a title in one known colour) and it hides itself after `end`; a badge of its own
// only when asked for.
class Recording final : public LineClearEffect {
 public:
  struct Launch {
    int tier, combo;
    Rect2 area;
    // Copies, because the spans given to the launch point into a clear result that is gone once
    // the test's `clear` returns.
    std::vector<std::int32_t> rows, columns;
    float pitch;
  };
  static constexpr Color FACE = Color::hex_rgb(0x3FA06B);
  static constexpr Color BADGE = Color::hex_rgb(0x223344);

  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override {
    tier_ = line_count;
    launches.push_back({line_count,
                        combo_value,
                        area,
                        {rows.begin(), rows.end()},
                        {columns.begin(), columns.end()},
                        pitch});
    // The colours are set after this call, so they are what the dispatcher finds when the launch
    // returns.
    launch_impact(0, combo_value, area, rows, pitch);
    // The first palette colour differs from the title's face on purpose: a tint taken from the
    // palette can then be told from one taken from the title.
    palette_ = {Color::hex_rgb(0xD04050), FACE, FACE, FACE, FACE, FACE};
    title().set_colors(FACE.lightened(0.3f), FACE, FACE.darkened(0.2f), FACE, FACE);
    // One flat colour in every slot, so a caption that still shows it has not been re-tinted.
    for (Caption* caption : {&combo(), &combo_number()})
      caption->set_colors(BADGE, BADGE, BADGE, BADGE, BADGE);
    if (hides_captions)
      for (Caption* caption : {&title(), &combo(), &combo_number()}) caption->hide();
  }
  // The same for every tier, so a clear that returns 1.25 has started this effect, and -1 means
  // nothing started.
  double bonus_time() const override { return 1.25; }
  double end_time() const override { return end; }
  // Appends rather than overwrites, so the tests can count how often options were given as well as
  // what they held.
  void set_options(const EffectOptions& given) override { options.push_back(given); }
  void set_badge_tint(Color tint) override { badge_tints.push_back(tint); }

  std::vector<Launch> launches;
  std::vector<EffectOptions> options;
  std::vector<Color> badge_tints;
  // Much shorter than the family lifetimes, which shows whether the time left comes from the
  // effect or from its family.
  double end = 1.0;
  bool hides_captions = false;

 protected:
  double _word_time() const override { return 0.2; }
  void _process(double delta) override {
    age_ += delta;
    if (age_ >= end) stop();
  }
  // Posing does nothing here, so a caption that moves after the launch was moved by the
  // dispatcher.
  void _update_pose() override {}
  void _draw() override {}
};

struct Dispatch {
  engine::SceneTree tree;
  View view;
  NoShell shell;
  NoLooks looks;
  NoSettings settings;
  play::Components components;
  Stage* stage = nullptr;
  LineClearThemes* themes = nullptr;
  std::map<int, int> made;  // instances each entry made

  // The compiled-in table, or recording effects for `recorded` looks with everything else
  // left out (and `retro_captions_hidden` for the Retro look's).
  explicit Dispatch(std::vector<int> recorded = {}, EffectFamily family = EffectFamily::Opal) {
    auto owned = std::make_unique<Stage>();
    // The plain pointer is taken before ownership moves to the components; the tests read the
    // counter through it.
    stage = owned.get();
    components.stage.install(std::move(owned));
    EffectTable table = effect_table();
    if (!recorded.empty()) {
      table.clear();
      for (const int look : recorded)
        table[look] = {family,
                       [this, look]() -> std::unique_ptr<LineClearEffect> {
                         ++made[look];
                         auto effect = std::make_unique<Recording>();
                         // Set before the effect is handed over, so the first launch already hides
                         // its captions.
                         effect->hides_captions = look == LineClearThemes::RETRO_LOOK;
                         return effect;
                       },
                       {}};
    }
    const play::PlayContext context{view, shell, looks, settings, components, *tree.get_root()};
    themes = tree.get_root()->make_child<LineClearThemes>(context, 33, std::move(table));
  }
  // Returns what the dispatcher's `play` returns: the bonus delay, or -1 when nothing started. The
  // line count is set separately from the rows and columns and need not match them, so a tier can
  // be tested without listing every line.
  double clear(int lines, std::vector<int> rows = {2}, std::vector<int> columns = {},
               int combo = 3) {
    board::ClearResult result;
    result.lines = lines;
    result.rows = std::move(rows);
    result.columns = std::move(columns);
    return themes->play(result, combo);
  }
  // Null when the look has no instance yet, and also when its effect is a compiled-in one.
  Recording* recording(int look) const {
    return dynamic_cast<Recording*>(themes->effect_for(look));
  }
  void frames(double seconds) {
    // The margin absorbs the rounding of the repeated sum: 0.5 s is 30 steps, and a sum that ended
    // a hair below 0.5 would otherwise run a 31st.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) tree.process_frame(kFrame);
  }
};

TEST(LineClearThemes, LooksWithoutAnEffectStartNothingAndMakeNoInstance) {
  for (const int look : {-1, 11, 16, 99, -7}) {
    Dispatch d;
    d.view.show(look);
    EXPECT_DOUBLE_EQ(d.clear(3), -1.0) << look;
    EXPECT_EQ(d.themes->instance_count(), 0) << look;
    EXPECT_FALSE(d.themes->is_playing()) << look;
    EXPECT_DOUBLE_EQ(d.themes->remaining_time(), 0.0) << look;
  }
  // A look whose effect has not landed counts as one that could not be loaded.
  for (const auto& [look, entry] : effect_table()) {
    // Calls the factory directly and discards the result, so only entries that give null go on to
    // the dispatcher. When every factory makes an effect, this loop checks nothing.
    if (entry.make()) continue;
    Dispatch d;
    d.view.show(look);
    EXPECT_DOUBLE_EQ(d.clear(3), -1.0) << look;
    EXPECT_EQ(d.themes->instance_count(), 0) << look;
  }
}

TEST(LineClearThemes, AnEffectThatCouldNotBeMadeIsTriedAgainAtTheNextClear) {
  Dispatch d({4});
  int attempts = 0;
  EffectTable table;
  table[4] = {EffectFamily::Opal,
              [&attempts]() -> std::unique_ptr<LineClearEffect> {
                // Fails on the first call only. A dispatcher that remembered the failure would
                // never reach the second attempt, and one that stored the null would count an
                // instance too early.
                return ++attempts == 1 ? nullptr : std::make_unique<Recording>();
              },
              {}};
  const play::PlayContext context{d.view,     d.shell,      d.looks,
                                  d.settings, d.components, *d.tree.get_root()};
  auto* themes = d.tree.get_root()->make_child<LineClearThemes>(context, 33, table);
  board::ClearResult result;
  result.lines = 2;
  EXPECT_DOUBLE_EQ(themes->play(result, 2), -1.0);
  EXPECT_EQ(themes->instance_count(), 0);
  EXPECT_DOUBLE_EQ(themes->play(result, 2), 1.25);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(themes->instance_count(), 1);
}

TEST(LineClearThemes, UnderReducedMotionEvenACachedLookStartsNothingAndGetsNoOptions) {
  Dispatch d({4});
  // Launches once with full motion, so that an instance exists before the setting changes. The
  // setting is then read at the next clear, and the option count staying at one shows that the
  // refusal comes before any options are given.
  ASSERT_GT(d.clear(3), 0.0);
  d.themes->stop();
  Recording* effect = d.recording(4);
  ASSERT_NE(effect, nullptr);
  d.view.reduced = true;
  EXPECT_DOUBLE_EQ(d.clear(5), -1.0);
  EXPECT_EQ(effect->launches.size(), 1u);
  EXPECT_EQ(effect->options.size(), 1u);
  EXPECT_FALSE(d.themes->is_playing());
  EXPECT_FALSE(effect->is_visible());
}

TEST(LineClearThemes, TheClearsLinesAreTheTierUpToEightAndTheComboIsPassedAsItIs) {
  const struct {
    int lines, tier, combo;
  } cases[] = {{1, 1, 1}, {3, 3, 2}, {8, 8, 7}, {9, 8, 40}, {14, 8, 123456}};
  // The tier is the smaller of the line count and eight: 9 and 14 lines both launch tier 8. The
  // combo has no such cap, so 123456 arrives whole.
  for (const auto& c : cases) {
    Dispatch d({4});
    EXPECT_DOUBLE_EQ(d.clear(c.lines, {0, 3}, {5}, c.combo), 1.25) << c.lines;
    const Recording::Launch& launch = d.recording(4)->launches.back();
    EXPECT_EQ(launch.tier, c.tier) << c.lines;
    EXPECT_EQ(launch.combo, c.combo) << c.lines;
    EXPECT_EQ(launch.rows, (std::vector<std::int32_t>{0, 3})) << c.lines;
    EXPECT_EQ(launch.columns, (std::vector<std::int32_t>{5})) << c.lines;
    EXPECT_FLOAT_EQ(launch.pitch, 74.0f);
  }
}

TEST(LineClearThemes, ItSitsOnTheBoardsMiddleLine176UnitsDownAndFollowsTheBoard) {
  Dispatch d({4});
  d.clear(2);
  EXPECT_EQ(d.themes->get_position(), Vector2(37 + 295, 300 + 176));
  // The area is relative to the dispatcher, which stands at (332, 476): adding (-295, -176) gives
  // back the board's corner at (37, 300).
  EXPECT_EQ(d.recording(4)->launches.back().area, Rect2(-295, -176, 590, 590));
  EXPECT_EQ(d.themes->get_z_index(), 33);
  EXPECT_EQ(d.themes->get_process_priority(), 5);
  d.view.board_origin = {50, 420};
  // The position is checked after the viewport notice, which is the dispatcher's cue to read the
  // board's rectangle again.
  d.themes->viewport_changed();
  EXPECT_EQ(d.themes->get_position(), Vector2(50 + 295, 420 + 176));
}

TEST(LineClearThemes, ASecondClearRestartsTheSameInstanceAndALookChangeKeepsItForLater) {
  Dispatch d;
  d.view.show(4);
  d.clear(3, {1, 2, 3});
  LineClearEffect* opal = d.themes->effect_for(4);
  ASSERT_NE(opal, nullptr);
  d.frames(1.0);
  ASSERT_GT(opal->age(), 0.9);
  d.themes->stop();  // as the popup's router does before every launch
  // The launch has to reset the age: the instance is about a second old by now, and a leftover age
  // would shorten the second run.
  EXPECT_DOUBLE_EQ(d.clear(6, {0, 1, 2}, {3, 4, 5}), 1.78);
  EXPECT_EQ(d.themes->effect_for(4), opal);
  EXPECT_DOUBLE_EQ(opal->age(), 0.0);
  EXPECT_EQ(opal->tier(), 6);
  EXPECT_EQ(d.themes->instance_count(), 1);
  // Another look, then Opal again in its light edition: the same instance, the new record's
  // options.
  d.themes->stop();
  d.view.show(2);
  d.clear(4);
  d.themes->stop();
  d.view.show(4, true);
  // Makes sure that the flip gave the light edition; were the table's record light already, the
  // checks below would test the dark one.
  ASSERT_TRUE(d.view.record.light);
  d.clear(3);
  EXPECT_EQ(d.themes->effect_for(4), opal);
  EXPECT_EQ(d.themes->instance_count(), 2);
  EXPECT_TRUE(static_cast<OpalClears*>(opal)->light_edition());
  // Three lines use the third tint, index 2, and the light edition darkens it by 0.31.
  EXPECT_TRUE(opal->title().colors().peach.is_equal_approx(opal::TINTS[2].darkened(0.31f)));
  EXPECT_FALSE(d.themes->effect_for(2)->is_visible());
}

// A combo energy whose border breath has one tint.
class Breath final : public play::ComboEnergy {
 public:
  explicit Breath(Color tint) : tint_(tint) {}
  void sync_combo_lights() override {}
  std::optional<Color> border_breath_tint() const override { return tint_; }

 private:
  Color tint_;
};

// Fields not named in an expected value keep their defaults, so the comparison also fails when a
// look receives an option meant for another. The flags are set for looks that ignore them too:
// look 0 has both light and aqua on and must still get plain defaults.
TEST(LineClearThemes, EachLookGetsOnlyItsOwnOptionsBeforeEveryLaunch) {
  const Color accent = Color::hex_rgb(0x12AB34);
  const Color breath = Color::hex_rgb(0x40FF80);  // any tint the ring may have
  const struct {
    int look;
    int neon, pencil;
    bool light, aqua;
    EffectOptions expected;
  } cases[] = {
      {1, 2, 1, true, false, {.edition = 2, .fixture_accent = accent, .light_edition = true}},
      {1, -1, 1, false, false, {.edition = 0, .fixture_accent = accent, .light_edition = false}},
      {1, 7, 1, false, false, {.edition = 3, .fixture_accent = accent, .light_edition = false}},
      {2, 0, 1, false, true, {.aqua = true}},
      {2, 0, 1, true, false, {.aqua = false}},
      {4, 0, 1, true, false, {.light_edition = true}},
      {7, 0, 1, false, false, {.board_light = breath}},
      {14, 0, 2, false, false, {.pen = true, .option = 3}},
      {14, 0, 1, false, false, {.pen = false, .option = 3}},
      {15, 0, 1, false, false, {.skip_for_milestone = false}},
      {0, 0, 1, true, true, {}},
      {6, 0, 1, true, false, {}},
      {8, 0, 1, false, false, {}},
  };
  for (const auto& c : cases) {
    Dispatch d({c.look});
    // Installed for every look, though only look 7 may pass the tint on as its board light.
    d.components.combo_energy.install(std::make_unique<Breath>(breath));
    d.view.show(c.look);
    d.view.record.accent = accent;
    d.view.record.light = c.light;
    d.view.record.aqua = c.aqua;
    d.view.neon = c.neon;
    d.view.pencil = c.pencil;
    // Two launches of one instance: the second must be given its options again, not rely on those
    // of the first.
    d.clear(3);
    d.themes->stop();
    d.clear(2);
    const Recording* effect = d.recording(c.look);
    ASSERT_NE(effect, nullptr) << c.look;
    ASSERT_EQ(effect->options.size(), 2u) << c.look;
    EXPECT_EQ(effect->options[0], c.expected) << c.look;
    EXPECT_EQ(effect->options[1], c.expected) << c.look;
  }
  // Without a combo energy the Glitch effect is given no board light and keeps its own.
  Dispatch bare({7});
  bare.view.show(7);
  bare.clear(2);
  ASSERT_NE(bare.recording(7), nullptr);
  EXPECT_EQ(bare.recording(7)->options.at(0), EffectOptions{});
}

TEST(LineClearThemes, TheWaterStageIsEmptiedBeforeEachWaterLaunchAndAttachRunsOnceAtCreation) {
  // Both entries are recording effects of the same family, so only the look's number can make the
  // dispatcher empty the jets. The count reaches 2 with look 8 and stays there with look 9.
  Dispatch d({8, 9});
  d.view.show(8);
  d.clear(2);
  d.themes->stop();
  d.clear(3);
  EXPECT_EQ(d.stage->jets_emptied, 2);
  d.view.show(9);
  d.clear(3);
  EXPECT_EQ(d.stage->jets_emptied, 2);

  EffectTable table;
  int attached = 0;
  play::StageLayers* attached_to = nullptr;
  table[9] = {EffectFamily::Opal, [] { return std::make_unique<Recording>(); },
              [&](LineClearEffect& effect, play::StageLayers& stage) {
                // The attach step runs once the effect is in the tree, so it may rely on the tree
                // being there.
                EXPECT_TRUE(effect.is_inside_tree());
                ++attached;
                attached_to = &stage;
              }};
  const play::PlayContext context{d.view,     d.shell,      d.looks,
                                  d.settings, d.components, *d.tree.get_root()};
  auto* lumen = d.tree.get_root()->make_child<LineClearThemes>(context, 33, table);
  board::ClearResult result;
  result.lines = 3;
  // Three launches with a stop before each, the first while idle; the attach count must still be
  // one, since the instance is made once.
  for (int i = 0; i < 3; ++i) {
    lumen->stop();
    lumen->play(result, 2);
  }
  EXPECT_EQ(attached, 1);
  EXPECT_EQ(attached_to, d.stage);
}

TEST(LineClearThemes, TheComboCaptionsTakeTheContrastingTintOfTheFaceAndStayAboveTheWord) {
  Dispatch d;
  d.view.show(4);
  d.clear(3, {0, 1, 2}, {}, 12);
  LineClearEffect& opal = *d.themes->effect_for(4);
  // The expected tint is worked out from the title's face as launched. The next check reaches the
  // same colour from the tier's own tint, which ties the helper to the palette's contrast rule.
  const Color tint = feedback::combo_caption_color(opal.title().colors().peach, d.view.record);
  EXPECT_EQ(tint, board::ComboPalette::contrasting_color(opal::TINTS[2], d.view.record.accent,
                                                         false, board::ComboPalette::TRIAD));
  for (const Caption* caption : {&opal.combo(), &opal.combo_number()}) {
    EXPECT_EQ(caption->colors().peach, tint);
    EXPECT_EQ(caption->colors().cream, tint.lightened(0.37f));
    EXPECT_EQ(caption->colors().coral, tint.darkened(0.18f));
    EXPECT_EQ(caption->colors().side_tint, tint.darkened(0.37f));
    EXPECT_EQ(caption->colors().depth, tint.darkened(0.63f));
  }
  // Every frame the badge is lifted clear of the word after the effect posed it; once it has
  // ended the dispatcher's own step goes off.
  bool lifted = false;
  for (int frame = 0; frame < 200 && d.themes->is_playing(); ++frame) {
    // Read before the frame, so it is the place the previous frame left the badge in; the
    // comparison below is between two successive frames.
    const float posed = opal.combo().get_position().y;
    d.tree.process_frame(kFrame);
    const Rect2 title = opal.title().ink_bounds(), combo = opal.combo().ink_bounds();
    // Either word can have empty bounds, and an empty rectangle says nothing about overlap.
    if (title.has_area() && combo.has_area()) {
      // Y grows downwards, so the badge's lower edge plus a gap of 8 units must not pass the
      // title's upper edge; the small allowance is for float rounding.
      EXPECT_LE(combo.end().y + 8.0f, title.position.y + 1e-3f) << frame;
    }
    // Without a frame in which the badge rises by more than one unit, the gap check could pass
    // with no lift at all.
    lifted = lifted || opal.combo().get_position().y < posed - 1.0f;
  }
  EXPECT_TRUE(lifted);
  d.frames(3.0);
  EXPECT_FALSE(d.themes->is_playing());
  EXPECT_FALSE(d.themes->is_processing());
}

TEST(LineClearThemes, TheRetroLookTintsItsOwnBadgeAndLeavesItsCaptionsAsTheyAre) {
  Dispatch d({15});
  d.view.show(15);
  EXPECT_DOUBLE_EQ(d.clear(4, {1, 2}, {3, 4}, 6), 1.25);
  const Recording& retro = *d.recording(15);
  ASSERT_EQ(retro.badge_tints.size(), 1u);
  // The tint comes from the effect's first palette colour here, not from the title's face as with
  // other looks.
  EXPECT_EQ(retro.badge_tints[0],
            feedback::combo_caption_color(Color::hex_rgb(0xD04050), d.view.record));
  const Vector2 posed = retro.combo().get_position();
  d.frames(0.5);
  for (const Caption* caption : {&retro.combo(), &retro.combo_number()}) {
    EXPECT_EQ(caption->colors().peach, Recording::BADGE);
    EXPECT_EQ(caption->colors().cream, Recording::BADGE);
  }
  EXPECT_EQ(retro.combo().get_position(), posed);  // its hidden captions are never lifted
  // Any other look's captions are re-tinted and no badge is set.
  Dispatch other({4});
  other.clear(4);
  EXPECT_TRUE(other.recording(4)->badge_tints.empty());
  EXPECT_NE(other.recording(4)->combo().colors().peach, Recording::BADGE);
}

TEST(LineClearThemes, TheTimeLeftIsTheFamilysLifetimeLessTheAgeAndZeroOnceHidden) {
  const struct {
    // The nine-line row gets the lifetime of tier 8, since the tier is capped before the time is
    // looked up.
    int look, lines;
    double left;
  } cases[] = {{4, 3, 2.67}, {4, 1, 1.94}, {4, 9, 3.73}, {2, 7, 3.48}, {2, 3, 3.16}};
  for (const auto& c : cases) {
    Dispatch d;
    d.view.show(c.look);
    ASSERT_GT(d.clear(c.lines), 0.0) << c.look;
    EXPECT_DOUBLE_EQ(d.themes->remaining_time(), c.left) << c.look << " " << c.lines;
    d.frames(0.5);
    EXPECT_NEAR(d.themes->remaining_time(),
                c.left - 0.5 * (c.look == 2 && c.lines == 3 ? 1.12 : 1.0), 1e-6)
        << c.look << " " << c.lines;
    // 4.5 s in all, longer than the longest row's 3.73 s, so each effect has ended by itself.
    d.frames(4.0);
    EXPECT_FALSE(d.themes->is_playing());
    EXPECT_DOUBLE_EQ(d.themes->remaining_time(), 0.0);
  }
  // The other families, from the table the dispatcher reads.
  EXPECT_DOUBLE_EQ(family_lifetime(EffectFamily::Felt, 7), 3.45);
  EXPECT_DOUBLE_EQ(family_lifetime(EffectFamily::Chrome, 1), 1.91);
  EXPECT_DOUBLE_EQ(family_lifetime(EffectFamily::Chrome, 8), 3.72);
  // A recording effect of the felt family: the family's figure, not the effect's own end.
  Dispatch felt({3}, EffectFamily::Felt);
  felt.view.show(3);
  felt.clear(7);
  EXPECT_DOUBLE_EQ(felt.themes->remaining_time(), 3.45);
}

TEST(LineClearThemes, StopWhenIdleOnlyForgetsTheActiveEffect) {
  Dispatch d({4, 2});
  d.themes->stop();  // before the first clear
  EXPECT_FALSE(d.themes->is_playing());
  EXPECT_EQ(d.themes->instance_count(), 0);
  d.clear(3);
  Recording* effect = d.recording(4);
  d.frames(1.5);  // it ends itself after 1 s
  ASSERT_FALSE(effect->is_visible());
  // An effect that ends by itself is hidden but stays the active one; only the stop call clears
  // that, and the look keeps its instance either way.
  EXPECT_EQ(d.themes->active_effect(), effect);
  const double age = effect->age();
  d.themes->stop();
  EXPECT_EQ(d.themes->active_effect(), nullptr);
  EXPECT_EQ(d.themes->effect_for(4), effect);
  // The idle stop must leave the finished effect as it was, with its age unchanged and no new
  // launch.
  EXPECT_DOUBLE_EQ(effect->age(), age);
  EXPECT_EQ(effect->launches.size(), 1u);
  EXPECT_FALSE(effect->is_visible());
  // Stopping a playing effect hides it at once.
  d.clear(2);
  ASSERT_TRUE(d.themes->is_playing());
  d.themes->stop();
  EXPECT_FALSE(effect->is_visible());
  EXPECT_DOUBLE_EQ(d.themes->remaining_time(), 0.0);
}

}  // namespace
}  // namespace line_clears
