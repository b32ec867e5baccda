// The celebration against a view of play that the test sets: the wave's and the board-clear
// count's clocks, the count tile's turn from the old count to the new, the milestone caption, the
// streak and its end, reduced motion, the looks that never show a streak, the reset when
// play is left, and the next wave's lettering stamped ahead between celebrations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader.hpp"
#include "feedback/line_clears/major_clear_feedback.hpp"
#include "game/tiles/board_tile.hpp"
#include "play/components.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/chrom/theme.hpp"

namespace line_clears {
namespace {

using engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

class View final : public play::testing::StubPlayView {
 public:
  engine::Rect2 board_rect() const override { return {{37, 300}, {590, 590}}; }
  Vector2 logical_size() const override { return {664, 1230}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int pencil_style() const override { return 1; }
  int qualified_board_clears() const override { return board_clears; }
  const std::string& shell_mode() const override { return mode; }
  bool is_game_over() const override { return over; }
  bool reduced_motion() const override { return reduced; }
  int combo_level() const override { return combo; }
  play::HeldPiece held_piece() const override {
    play::HeldPiece held;
    held.slot = holding ? 0 : -1;
    return held;
  }

  void show(int id) {
    look = id;
    record = id < 0 ? themes::DEFAULT_BOARD_LOOK
                    : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
  }

  int look = 1;
  themes::BoardLook record = themes::ThemeCatalog::resolve(1, themes::BOARD_LOOKS[1]);
  int board_clears = 1;
  std::string mode = "play";
  bool over = false;
  bool reduced = false;
  int combo = 0;
  bool holding = true;  // not idle
};

struct Celebration {
  engine::SceneTree tree;
  View view;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  MajorClearFeedback* feedback = nullptr;

  explicit Celebration(int look = 1) {
    view.show(look);
    MajorClearFeedback::Services services;
    services.count_font = engine::game_font();
    services.pixel_font = [] { return engine::game_font(); };
    services.seed = 7;
    const play::PlayContext context{view, shell, looks, settings, components, *tree.get_root()};
    feedback = tree.get_root()->make_child<MajorClearFeedback>(context, 34, std::move(services));
  }
  void frames(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) tree.process_frame(kFrame);
  }
  // Frames until the celebration's own age reaches `age`.
  void until_age(float age) {
    for (int i = 0; i < 1000 && feedback->age() < age; ++i) tree.process_frame(kFrame);
  }
  std::string count() const { return feedback->tile_value().get_text(); }
  // A frame with the renderer's part in the lettering: its redraw, then the stamps it asked
  // for made, then what runs while the frame draws, as the app hands it over. Returns how many
  // were made.
  int drawn_frame() {
    tree.process_frame(kFrame);
    auto& lettering = const_cast<Lettering&>(feedback->lettering());
    if (lettering.is_visible_in_tree() && lettering.is_redraw_queued())
      lettering.update_draw_commands();
    int made = 0;
    for (int i = 0; i < lettering.get_child_count(); ++i) {
      auto* stamp = dynamic_cast<engine::OffscreenCanvas*>(lettering.get_child(i));
      if (stamp != nullptr && stamp->needs_update()) {
        stamp->mark_updated();
        ++made;
      }
    }
    tree.process_while_drawing();
    return made;
  }
  int drawn_frames(double seconds) {
    int made = 0;
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) made += drawn_frame();
    return made;
  }
};

TEST(MajorClearFeedback, AWaveHoldsForItsWholeLifeThenKeepsTheStreakUntilTheComboEnds) {
  Celebration c;
  EXPECT_FALSE(c.feedback->is_visible());
  c.feedback->celebrate(4, 5, false);
  EXPECT_EQ(c.feedback->get_name(), "MajorClearFeedback");
  EXPECT_TRUE(c.feedback->is_celebrating());
  EXPECT_FLOAT_EQ(c.feedback->age(), -0.06f);
  EXPECT_FLOAT_EQ(c.feedback->life(), WAVE_DURATION);
  EXPECT_EQ(c.feedback->lettering().number, "5");
  EXPECT_EQ(c.feedback->lettering().word, "COMBO");
  EXPECT_EQ(c.feedback->lettering().subtitle, "Perfekt!");
  EXPECT_FALSE(c.feedback->tile_pivot().is_visible());
  // Its texts are drawn straight onto the screen until they fade together.
  c.frames(1.20);
  EXPECT_FALSE(c.feedback->group().composites());
  c.frames(0.30);  // age 1.44: still on, so the router shows nothing for further clears
  EXPECT_TRUE(c.feedback->is_celebrating());
  EXPECT_TRUE(c.feedback->group().is_visible());
  EXPECT_TRUE(c.feedback->group().composites());
  EXPECT_TRUE(c.feedback->particles().is_visible());
  c.frames(0.10);
  EXPECT_FALSE(c.feedback->is_celebrating());
  EXPECT_FALSE(c.feedback->group().is_visible());
  // The streak: veil and edge motifs at the lower strength, a narrower veil.
  c.frames(0.5);
  EXPECT_TRUE(c.feedback->streak());
  EXPECT_NEAR(c.feedback->strength(), 0.63f, 1e-4f);
  EXPECT_TRUE(c.feedback->ambient().is_visible());
  EXPECT_LT(c.feedback->veil_width(), 0.19f);
  // The combo ends: the veil fades out by itself, then the node rests.
  c.feedback->break_streak();
  EXPECT_FALSE(c.feedback->ambient().is_visible());
  c.frames(0.05);
  EXPECT_TRUE(c.feedback->is_visible());
  c.frames(0.2);
  EXPECT_FALSE(c.feedback->is_visible());
  EXPECT_FLOAT_EQ(c.feedback->strength(), 0.0f);
}

TEST(MajorClearFeedback, TheNextWavesLetteringIsStampedAheadSoTheWaveStampsNothing) {
  Celebration c;
  // A look's first frames stamp the word, the number and the praise, one a frame, in play
  // that is not idle too: each asked for while the frame before draws.
  EXPECT_EQ(c.drawn_frame(), 0);
  EXPECT_EQ(c.drawn_frame(), 1);
  EXPECT_EQ(c.drawn_frame(), 1);
  EXPECT_EQ(c.drawn_frame(), 1);
  EXPECT_EQ(c.drawn_frames(0.5), 0);
  c.view.combo = 5;
  c.feedback->celebrate(4, 5, false);
  EXPECT_EQ(c.drawn_frames(WAVE_DURATION + 0.2), 0);
  ASSERT_TRUE(c.feedback->streak());
  // The next milestone's number waits for idle play.
  EXPECT_EQ(c.drawn_frames(0.2), 0);
  c.view.holding = false;
  EXPECT_EQ(c.drawn_frames(0.2), 1);
  c.view.combo = 10;
  c.feedback->celebrate(9, 10, false);
  EXPECT_EQ(c.drawn_frames(WAVE_DURATION), 0);
  // Without a stamp made ahead the wave makes its own: a new look's first frames are spent
  // on its first clear.
  c.view.holding = true;
  c.view.show(3);
  c.feedback->celebrate(9, 10, false);
  EXPECT_EQ(c.drawn_frames(WAVE_DURATION), 3);
}

TEST(MajorClearFeedback, TheFirstBoardClearTurnsTheTileFromNoneToOneOverAboutFourSeconds) {
  Celebration c;
  c.view.board_clears = 1;
  c.feedback->celebrate(0, 1, true);
  EXPECT_FLOAT_EQ(c.feedback->life(), 4.04f);
  EXPECT_NEAR(c.feedback->pop(), 0.776f, 1e-6f);
  EXPECT_TRUE(c.feedback->tile_pivot().is_visible());
  ASSERT_NE(c.feedback->tile(), nullptr);
  EXPECT_EQ(c.feedback->tile()->get_parent(), &c.feedback->tile_pivot());
  EXPECT_EQ(c.feedback->tile_pivot().get_child(0), c.feedback->tile());
  EXPECT_FALSE(c.feedback->lettering().is_visible());
  EXPECT_EQ(c.count(), "0\u00D7");
  EXPECT_EQ(c.feedback->tile()->get_modulate().r, 0.73f);
  // Neon's tile only blends over: drawn straight onto the screen until the fade.
  EXPECT_FALSE(c.feedback->group().composites());
  // The turn burst at 0.42, the pop with the board pulse at 0.776 (about 0.79 s).
  c.until_age(TURN_START);
  EXPECT_TRUE(c.feedback->particles().is_bursting());
  EXPECT_FALSE(c.feedback->board_pulse().is_playing());
  c.until_age(FLIP_POP);
  EXPECT_TRUE(c.feedback->board_pulse().is_playing());
  EXPECT_EQ(c.count(), "1\u00D7");
  EXPECT_EQ(c.feedback->tile()->get_modulate().r, 1.0f);
  // Still on at 4.1 s, over by 4.15 s.
  c.frames(4.10 - 0.80);
  EXPECT_TRUE(c.feedback->is_celebrating());
  EXPECT_TRUE(c.feedback->group().composites());  // it fades as one picture
  c.frames(0.05);
  EXPECT_FALSE(c.feedback->is_celebrating());
  EXPECT_FALSE(c.feedback->streak());  // a board clear at combo 1 starts no streak
}

// A look whose tiles add light (or read the screen) keeps the count's picture: drawn straight,
// the tile's parts would add onto the screen instead of onto each other.
TEST(MajorClearFeedback, ACountTileThatAddsKeepsItsPicture) {
  auto added =
      std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source("void fragment() {}"));
  added->set_blend_mode(engine::BlendMode::Add);
  game::set_tile_stylers(
      {{},
       [&](game::BoardTile& tile, engine::Color, bool, game::TileVisualStyler,
           const game::TileLook&) { tile.gradient_face()->set_material(added); }});
  Celebration c(themes::ChromeTheme::ID);
  c.feedback->celebrate(0, 1, true);
  game::set_tile_stylers({});
  ASSERT_EQ(c.feedback->tile()->gradient_face()->get_material(), added);
  EXPECT_TRUE(c.feedback->group().composites());
  // A wave's texts blend over in the same look.
  c.feedback->celebrate(4, 5, false);
  EXPECT_FALSE(c.feedback->group().composites());
}

TEST(MajorClearFeedback, ABoardClearAtComboTenShowsTheCaptionAboveTheTileAndStartsTheStreak) {
  Celebration c;
  c.view.board_clears = 3;
  c.feedback->celebrate(9, 10, true);
  EXPECT_TRUE(c.feedback->lettering().is_visible());
  EXPECT_TRUE(c.feedback->lettering().caption_only);
  EXPECT_EQ(c.feedback->lettering().word, "COMBO 10");
  EXPECT_TRUE(c.feedback->streak());
  EXPECT_EQ(c.feedback->previous_count(), 2);
  EXPECT_EQ(c.feedback->current_count(), 3);
}

TEST(MajorClearFeedback, UnderReducedMotionAWaveIsStillAndABoardClearShowsTheNewCountAtOnce) {
  Celebration c;
  c.view.reduced = true;
  c.feedback->celebrate(9, 10, false);
  EXPECT_FLOAT_EQ(c.feedback->age(), 0.0f);
  EXPECT_FALSE(c.feedback->veil().is_visible());
  EXPECT_FALSE(c.feedback->ambient().is_visible());
  EXPECT_FALSE(c.feedback->particles().is_visible());
  EXPECT_FALSE(c.feedback->streak());
  auto has_praise = [&] {
    for (const Lettering::Item& item : c.feedback->lettering().layout())
      if (item.text == "Perfekt!") return true;
    return false;
  };
  c.frames(0.5);
  EXPECT_TRUE(has_praise());
  EXPECT_FALSE(c.feedback->particles().is_bursting());
  c.frames(0.8);  // age 1.3: the subtitle has gone again
  EXPECT_FALSE(has_praise());
  EXPECT_FALSE(c.feedback->board_pulse().is_playing());

  c.feedback->celebrate(0, 1, true);
  const engine::Transform2D pose = c.feedback->tile_pivot().get_transform();
  EXPECT_EQ(pose.x, Vector2(1, 0));
  EXPECT_EQ(pose.y, Vector2(0, 1));
  EXPECT_EQ(c.count(), "1\u00D7");
  c.frames(1.0);
  EXPECT_FALSE(c.feedback->board_pulse().is_playing());
  EXPECT_FALSE(c.feedback->particles().is_bursting());
}

TEST(MajorClearFeedback, LeavingPlayOrAGameOverResetsItAtTheNextFrame) {
  for (const bool game_over : {false, true}) {
    Celebration c;
    c.feedback->celebrate(4, 5, false);
    c.frames(0.3);
    ASSERT_TRUE(c.feedback->is_visible());
    if (game_over) c.view.over = true;
    else c.view.mode = "home";
    c.frames(kFrame);
    EXPECT_FALSE(c.feedback->is_visible()) << game_over;
    EXPECT_FALSE(c.feedback->is_celebrating()) << game_over;
    EXPECT_FALSE(c.feedback->streak()) << game_over;
  }
}

TEST(MajorClearFeedback, RetroLumenPorzellanAndPencilNeverShowAStreakVeilOrEdgeMotifs) {
  for (const int look : {15, 9, 0, 14}) {
    Celebration c(look);
    c.feedback->celebrate(4, 5, false);
    c.frames(0.2);
    c.feedback->celebrate(9, 10, true);
    c.frames(0.5);
    EXPECT_FALSE(c.feedback->streak()) << look;
    EXPECT_FALSE(c.feedback->veil().is_visible()) << look;
    EXPECT_FALSE(c.feedback->ambient().is_visible()) << look;
  }
  // Retro counts in pixel lettering and has no pulse; confetti neither there nor in Lumen.
  Celebration retro(15);
  retro.feedback->celebrate(0, 1, true);
  EXPECT_TRUE(retro.feedback->lettering().pixel);
  EXPECT_FALSE(retro.feedback->particles().is_visible());
  retro.frames(1.0);
  EXPECT_FALSE(retro.feedback->board_pulse().is_playing());
  // The pencil look's board clear has no confetti, its wave does.
  Celebration pencil(14);
  pencil.feedback->celebrate(0, 1, true);
  EXPECT_FALSE(pencil.feedback->particles().is_visible());
  pencil.feedback->celebrate(4, 5, false);
  EXPECT_TRUE(pencil.feedback->particles().is_visible());
}

TEST(MajorClearFeedback, TheGlitchLookNeverShadesTheCount) {
  Celebration glitch(7);
  glitch.feedback->celebrate(0, 1, true);
  EXPECT_FALSE(glitch.feedback->tile_shade().is_visible());
}

TEST(MajorClearFeedback, ARoundResetStopsEverythingAtOnce) {
  Celebration c;
  c.feedback->celebrate(4, 5, false);
  c.frames(0.4);
  c.feedback->round_reset();
  EXPECT_FALSE(c.feedback->is_visible());
  EXPECT_FALSE(c.feedback->is_celebrating());
  EXPECT_FALSE(c.feedback->board_pulse().is_playing());
  EXPECT_FALSE(c.feedback->particles().is_bursting());
  EXPECT_FLOAT_EQ(c.feedback->veil_width(), 0.19f);
}

}  // namespace
}  // namespace line_clears
