// The rewards component against a view of play that the test sets, headless: the spectacle's
// steps on the new look, the finale's clock from the count tile's pop, the rain's restarts,
// reduced motion, the water and clay looks' own waves, the rain's tiles made with the first
// round, and the reset that leaves nothing on screen.
#include "feedback/rewards/reward_spectacle.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/nodes/board_accent.hpp"
#include "feedback/rewards/board_clear_fx.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "feedback/rewards/reward_finale.hpp"
#include "feedback/rewards/victory_rain.hpp"
#include "game/tiles/board_tile.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::rewards {
namespace {

using engine::Vector2;

// The fixed step that every wait is counted in, so a test's real time is a whole number of
// sixtieths of a second.
constexpr double kFrame = 1.0 / 60.0;
const Vector2 kBoard{37, 300};

// The state of play the component reads. Tests change the public fields directly, and the next
// call through the interface returns the new value, with no event sent. A test that needs a
// reaction has to notify as well.
class View final : public play::testing::StubPlayView {
 public:
  engine::Rect2 board_rect() const override { return {board, {590, 590}}; }
  // The frame and accent are null until the Spectacle constructor has put real nodes in the tree.
  play::BoardNodes board_nodes() const override { return {nullptr, frame, {}, accent}; }
  Vector2 logical_size() const override { return {664, 1230}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int pencil_style() const override { return 1; }
  int qualified_board_clears() const override { return 1; }
  const std::string& shell_mode() const override { return mode; }
  bool reduced_motion() const override { return reduced; }

  // Sets the id and its resolved record together so that they agree. A negative id takes the
  // default record, because as an unsigned index it would run far past the table.
  void show(int id) {
    look = id;
    record = id < 0 ? themes::DEFAULT_BOARD_LOOK
                    : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
  }

  Vector2 board = kBoard;
  engine::Control* frame = nullptr;
  feedback::BoardAccent* accent = nullptr;
  int look = 1;
  // Has to match the initial look id, as show() would have left it.
  themes::BoardLook record = themes::ThemeCatalog::resolve(1, themes::BOARD_LOOKS[1]);
  std::string mode = "play";
  bool reduced = false;
};

// Counts the calls for the looks that make their own wave, so a test can tell that the wave
// replaced the radiance.
class Stage final : public play::NullStageLayers {
 public:
  void clay_board_clear_stamp() override { ++clay_stamps; }
  void water_board_clear_wave(Vector2 center, engine::Color) override {
    ++water_waves;
    wave_center = center;
  }
  int clay_stamps = 0, water_waves = 0;
  Vector2 wave_center;
};

// Members are destroyed in reverse order, so the components, which own the stage and the rewards,
// go before the view and tree they work on. Keep tree and view declared above components. The two
// raw pointers only borrow.
struct Spectacle {
  engine::SceneTree tree;
  View view;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  Stage* stage = nullptr;
  RewardSpectacle* rewards = nullptr;

  explicit Spectacle(int look = 1) {
    auto owned_stage = std::make_unique<Stage>();
    // Taken before the move, which leaves owned_stage null.
    stage = owned_stage.get();
    components.stage.install(std::move(owned_stage));
    // The look, the frame and the accent are all in place before the component is built, so it
    // never meets a half-filled view.
    view.show(look);
    view.frame = tree.get_root()->make_child<engine::ColorRect>();
    view.frame->set_size({610, 610});
    view.accent = tree.get_root()->make_child<feedback::BoardAccent>();
    line_clears::MajorClearFeedback::Services services;
    services.count_font = engine::game_font();
    services.pixel_font = [] { return engine::game_font(); };
    // A fixed seed keeps runs repeatable.
    services.seed = 7;
    const play::PlayContext context{view, shell, looks, settings, components, *tree.get_root()};
    auto owned = std::make_unique<RewardSpectacle>(context, std::move(services), 11);
    rewards = owned.get();
    components.rewards.install(std::move(owned));
  }
  void frames(double seconds) {
    // A part step rounds up: 0.10 s runs 6 steps, 0.17 s runs 11. The 1e-9 keeps the rounding
    // error of the summed t from adding one step more.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) tree.process_frame(kFrame);
  }
  // The reward flow's order: the pattern in the cleared look, the switch, the count, the
  // spectacle.
  void board_clear(play::BoardClearPattern pattern, int new_look) {
    // The only call here that is told the cleared look's pattern. It comes before show() because
    // the later steps read the new look from the view.
    rewards->board_clear_pattern(pattern, engine::Color(0.9f, 0.3f, 0.5f));
    view.show(new_look);
    components.notify([&](play::GameEvents& f) { f.look_changed({-1, new_look}); });
    rewards->celebrate(0, 1, true);
    rewards->all_clear_spectacle(-1);
  }
  // Reward nodes a player could see now.
  int visible_reward_nodes() const {
    // Finds nodes by name at any depth, so a renamed node would drop out of the count unnoticed
    // and the checks for zero would still pass.
    int visible = 0;
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
      for (const engine::Node* child : node.get_children()) {
        const std::string& name = child->get_name();
        const bool reward = name == "BoardClearFX" || name == "BoardRadiance" ||
                            name == "VictoryRain" || name == "BoardClearFinale" ||
                            name == "MajorClearFeedback";
        // A node under a hidden parent does not count, even if its own flag says visible.
        if (reward && child->is_visible_in_tree()) ++visible;
        walk(*child);
      }
    };
    walk(*tree.get_root());
    return visible;
  }
};

TEST(RewardSpectacle, ATilesClearLandingOnHoloRainsWithoutTheFinaleAndBouncesTheFrame) {
  Spectacle s;
  s.board_clear(play::BoardClearPattern::Tiles, themes::HoloTheme::ID);
  EXPECT_TRUE(s.rewards->pattern().playing());
  EXPECT_TRUE(s.rewards->rain().playing());
  EXPECT_FALSE(s.rewards->finale().playing());
  EXPECT_FALSE(s.rewards->finale().is_visible());
  // Rim flash, a reward pulse of three waves, the bounce on the frame alone.
  EXPECT_TRUE(s.view.accent->model().animating());
  // The record is already the new look's, so the flash takes its accent and not the cleared
  // look's.
  EXPECT_EQ(s.view.accent->model().state().tint, s.view.record.accent);
  EXPECT_EQ(s.rewards->radiance().waves().waves().size(), 3u);
  EXPECT_TRUE(s.rewards->radiance().is_visible());
  // Half of the 610 frame, so it scales about its middle.
  EXPECT_EQ(s.view.frame->get_pivot_offset(), (Vector2{305, 305}));
  s.frames(0.10);
  // The bounce overshoots, dips below full size and then rests: 6 steps reach 0.1 s, 17 reach
  // 0.283 s and 32 reach 0.533 s.
  EXPECT_NEAR(s.view.frame->get_scale().x, 1.035f, 0.004f);
  s.frames(0.17);
  EXPECT_NEAR(s.view.frame->get_scale().x, 0.995f, 0.004f);
  s.frames(0.25);
  EXPECT_FLOAT_EQ(s.view.frame->get_scale().x, 1.0f);
  EXPECT_FALSE(s.rewards->frame_bouncing());
  // The pattern ends at 0.82 s; the rain at 1.6 s; the waves after their life.
  s.frames(0.35);
  // 53 steps in all, 0.883 s, just past the pattern's 0.82 s.
  EXPECT_FALSE(s.rewards->pattern().playing());
  EXPECT_FALSE(s.rewards->pattern().is_visible());
  s.frames(0.80);
  // 101 steps, 1.683 s: past the rain's 1.6 s and the last wave's 0.27 + 1.02 = 1.29 s.
  EXPECT_FALSE(s.rewards->rain().playing());
  EXPECT_FALSE(s.rewards->radiance().is_visible());
}

TEST(RewardSpectacle, AHoloClearLandingElsewhereFiresTheFinaleFromTheCountTilesPop) {
  Spectacle s(themes::HoloTheme::ID);
  s.board_clear(play::BoardClearPattern::Prism, 8);  // onto the water look
  EXPECT_FALSE(s.rewards->rain().playing());
  const RewardFinale& finale = s.rewards->finale();
  ASSERT_TRUE(finale.playing());
  // The age starts below zero and counts up, so the tokens wait 0.794 s for the tile's pop.
  EXPECT_NEAR(finale.age(), -0.794f, 0.001f);
  EXPECT_EQ(finale.tokens().size(), 88u);
  EXPECT_EQ(finale.motif(), WATER_MOTIF);
  EXPECT_FLOAT_EQ(finale.board_bottom(), kBoard.y + 590.0f);
  EXPECT_EQ(finale.visible_tokens(), 0);
  // The water look makes its own wave instead of the radiance.
  EXPECT_EQ(s.stage->water_waves, 1);
  EXPECT_EQ(s.stage->wave_center, (kBoard + Vector2{295, 295}));
  EXPECT_TRUE(s.rewards->radiance().waves().empty());
  // 66 steps bring the age to 1.1 − 0.794 = 0.306 s.
  s.frames(1.1);  // every delay group out
  EXPECT_EQ(finale.visible_tokens(), 88);
  // A second fire throws the old tokens away and starts over.
  const Vector2 first = finale.tokens()[5].p;
  s.rewards->start_reward_finale();
  EXPECT_NEAR(finale.age(), -0.794f, 0.001f);
  EXPECT_EQ(finale.tokens().size(), 88u);
  EXPECT_NE(finale.tokens()[5].p, first);
  // Gone 2.54 s after age 0, idle at its life.
  s.frames(0.794 + 2.50);
  EXPECT_GT(finale.visible_tokens(), 0);
  s.frames(0.1);
  EXPECT_EQ(finale.visible_tokens(), 0);
  s.frames(0.2);
  EXPECT_FALSE(finale.playing());
  EXPECT_FALSE(finale.is_visible());
}

TEST(RewardSpectacle, TheClayLookStampsCrumbsAndHidesTheRadiance) {
  Spectacle s;
  s.board_clear(play::BoardClearPattern::Tiles, themes::ClayTheme::ID);
  EXPECT_EQ(s.stage->clay_stamps, 1);
  EXPECT_TRUE(s.rewards->radiance().waves().empty());
  // An ordinary pulse there runs unseen.
  s.rewards->board_radiance_pulse({1, 1, 1, 1}, false, false, 2, 0);
  // The pulse still adds its two waves; only the node stays hidden, so the wave count alone does
  // not tell what is on screen.
  EXPECT_EQ(s.rewards->radiance().waves().waves().size(), 2u);
  EXPECT_FALSE(s.rewards->radiance().is_visible());
  EXPECT_TRUE(s.rewards->rain().matte());
}

TEST(RewardSpectacle, TheRainRestartsAllDropsOnAPlayAndOnlyStopsUnderReducedMotion) {
  Spectacle s;
  VictoryRain& rain = s.rewards->rain();
  rain.play(s.view);
  // The rain's area reaches 8 units past the board on each side: 590 + 16 = 606.
  EXPECT_EQ(rain.get_position(), (kBoard - Vector2{8, 8}));
  EXPECT_EQ(rain.get_size(), (Vector2{606, 606}));
  EXPECT_TRUE(rain.is_clipping_contents());
  s.frames(0.5);
  int shown = 0;
  for (const game::BoardTile* tile : rain.panels()) shown += tile->is_visible();
  EXPECT_GT(shown, 8);
  s.frames(0.60);  // about 1.1 s: every drop has left the board, the rain still runs
  for (const game::BoardTile* tile : rain.panels()) EXPECT_FALSE(tile->is_visible());
  EXPECT_TRUE(rain.playing());
  rain.play(s.view);
  EXPECT_FLOAT_EQ(rain.age(), 0.0f);
  EXPECT_EQ(rain.drops().size(), 20u);
  // 98 steps, 1.633 s, counted from the restart and not from the first play.
  s.frames(1.62);
  EXPECT_FALSE(rain.playing());
  EXPECT_FALSE(rain.is_visible());

  rain.play(s.view);
  s.frames(0.2);
  s.view.reduced = true;
  // A play under reduced motion must also end the rain already falling, not merely decline to
  // start another.
  rain.play(s.view);
  EXPECT_FALSE(rain.playing());
  EXPECT_FALSE(rain.is_visible());
  for (const game::BoardTile* tile : rain.panels()) EXPECT_FALSE(tile->is_visible());
}

TEST(RewardSpectacle, UnderReducedMotionOnlyTheRimFlashAndTheCountRemain) {
  Spectacle s;
  s.view.reduced = true;
  // The reward flow starts no pattern under reduced motion.
  s.view.show(1);
  // Calls the steps directly, because the board_clear helper would start a pattern.
  s.rewards->celebrate(0, 1, true);
  s.rewards->all_clear_spectacle(2);
  EXPECT_TRUE(s.view.accent->model().animating());
  EXPECT_TRUE(s.rewards->celebration().is_celebrating());
  EXPECT_FALSE(s.rewards->rain().playing());
  EXPECT_FALSE(s.rewards->finale().playing());
  EXPECT_TRUE(s.rewards->radiance().waves().empty());
  EXPECT_FALSE(s.rewards->frame_bouncing());
  EXPECT_EQ(s.visible_reward_nodes(), 1);  // the count
}

TEST(RewardSpectacle, AResetRightAfterABoardClearLeavesNothingOnScreen) {
  Spectacle s;
  // Tiles landing on look 1 brings both the rain and the finale, so all five reward nodes are in
  // use.
  s.board_clear(play::BoardClearPattern::Tiles, 1);
  s.rewards->board_radiance_pulse({1, 1, 1, 1}, false, true, 8, 1);  // the placement juice's
  // Three waves from the spectacle and three from this pulse.
  EXPECT_EQ(s.rewards->radiance().waves().waves().size(), 6u);
  s.frames(0.3);
  EXPECT_GE(s.visible_reward_nodes(), 5);
  s.components.notify([](play::GameEvents& f) { f.round_reset(); });
  // Checked before another frame runs, so the reset itself has to hide everything and restore the
  // frame's scale.
  EXPECT_EQ(s.visible_reward_nodes(), 0);
  for (const game::BoardTile* tile : s.rewards->rain().panels()) EXPECT_FALSE(tile->is_visible());
  EXPECT_FLOAT_EQ(s.view.frame->get_scale().x, 1.0f);
  // Brings the total to 48 steps, 0.8 s. A finale left running would pass age 0 here, so this
  // catches delayed effects that outlive the reset.
  s.frames(0.5);
  EXPECT_EQ(s.visible_reward_nodes(), 0);
}

TEST(RewardSpectacle, TheRainsTilesComeWithTheFirstRoundOrTheFirstRain) {
  Spectacle s;
  for (const game::BoardTile* tile : s.rewards->rain().panels()) EXPECT_EQ(tile, nullptr);
  s.components.notify([](play::GameEvents& f) { f.round_reset(); });
  for (const game::BoardTile* tile : s.rewards->rain().panels()) {
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->is_visible());
  }
  const auto made = s.rewards->rain().panels();
  s.components.notify([](play::GameEvents& f) { f.round_reset(); });
  // Compares the tile pointers: a later round reuses the same tiles instead of making new ones.
  EXPECT_EQ(s.rewards->rain().panels(), made);

  // A rain before any round start makes them itself.
  Spectacle first;
  first.board_clear(play::BoardClearPattern::Tiles, themes::HoloTheme::ID);
  EXPECT_TRUE(first.rewards->rain().playing());
  for (const game::BoardTile* tile : first.rewards->rain().panels()) EXPECT_NE(tile, nullptr);
}

TEST(RewardSpectacle, TheBoardLayersFollowTheBoardAfterALayoutChange) {
  Spectacle s;
  s.view.board = {60, 420};
  s.components.notify([](play::GameEvents& f) { f.viewport_changed(); });
  // The pattern sits at the board's centre, 60 + 295 and 420 + 295, while the radiance sits at its
  // corner. No frame runs first, so the event alone has to move them.
  EXPECT_EQ(s.rewards->pattern().get_position(), (Vector2{355, 715}));
  EXPECT_EQ(s.rewards->radiance().get_position(), (Vector2{60, 420}));
}

}  // namespace
}  // namespace feedback::rewards
