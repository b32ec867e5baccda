// The toybox look in the headless game node: a round without one of the block images, the
// pickup's own time, and a clear's points plate: its dress through refreshes and look changes
// while it flies, and its sound when it lands.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/os/resource_paths.hpp"
#include "game/game.hpp"
#include "game_harness.hpp"
#include "log_counter.hpp"
#include "play/sound.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "themes/graphit/theme.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {
namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

const board::Shape kSquare3 = board::shape_from_picture("###/###/###");
const board::Shape kBar4 = board::shape_from_picture("####");
const board::Shape kSingle = board::shape_from_picture("#");

// Counts the toybox score sounds; silent otherwise.
class ScoreSounds final : public play::NullSound {
 public:
  bool voice_ready() const override { return true; }
  void score_points() override { ++points; }
  int points = 0;
};

// The resource folders with the drawn art mirrored by links, all but one file.
class ArtWithout {
 public:
  explicit ArtWithout(const std::string& missing) : roots_(engine::resource_roots()) {
    const std::filesystem::path art = roots_.front();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
      const std::filesystem::path relative = std::filesystem::relative(entry.path(), art);
      if (relative.generic_string() == missing) continue;
      const std::filesystem::path to = mirror_.path() / relative;
      if (entry.is_directory()) {
        std::filesystem::create_directories(to);
      } else {
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::create_symlink(entry.path(), to);
      }
    }
    std::vector<std::string> roots = roots_;
    roots.front() = mirror_.path().string();
    engine::set_resource_roots(roots);
  }
  ~ArtWithout() { engine::set_resource_roots(roots_); }

 private:
  std::vector<std::string> roots_;
  TempFolder mirror_;
};

TEST(ToyboxGame, WithoutTheBlueArtARoundShowsPlaceholderBlocksReportsOnceAndPlaysToGameOver) {
  ArtWithout art("themes/graphit/toybox/blue.webp");
  plinvor::test::LogCounter count;
  TempFolder user;
  GameHarness h(user.path(), {720, 1280},
                game::testing::scripted_trios({{kSquare3, kSquare3, kSquare3}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(-1, false, false);
  h.frames(30);
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {3, 0});
  h.drag_piece(2, {0, 3});
  h.drag_piece(0, {3, 3});
  EXPECT_TRUE(g.is_game_over());
  h.frames(10);
  // The blue blocks wear the flat placeholder in their own colour; every other block its art.
  const std::shared_ptr<engine::Texture> blue = ToyboxArt::texture("blue");
  ASSERT_TRUE(blue);
  EXPECT_TRUE(blue->is_placeholder());
  EXPECT_FALSE(ToyboxArt::texture("red")->is_placeholder());
  const engine::Color palette_blue = GraphiteTheme::LOOK.palette[0];
  EXPECT_EQ(ToyboxArt::block_modulate(palette_blue), palette_blue);
  EXPECT_EQ(ToyboxArt::block_modulate(GraphiteTheme::LOOK.palette[4]), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(count.errors(), 1);
}

TEST(ToyboxGame, APickupTakesTheLooksOwnTimeWithItsSquashAndFloatingArt) {
  TempFolder user;
  GameHarness h(user.path());
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(-1, false, false);
  h.frames(30);
  const engine::Vector2 press = h.slot_point(0);
  h.mouse_button(press, true);
  h.frames(4);
  // Four frames of 1/60 s: under half of the toybox's 0.135 s pickup (the plain one is over).
  const play::HeldPiece held = g.play_view().held_piece();
  ASSERT_EQ(held.slot, 0);
  EXPECT_GT(held.pickup_progress, 0.2);
  EXPECT_LT(held.pickup_progress, 0.6);
  const engine::Vector2 scale = g.tray_piece(0)->get_scale();
  EXPECT_NE(scale.x, scale.y);
  h.frames(10);
  EXPECT_DOUBLE_EQ(g.play_view().held_piece().pickup_progress, 1.0);
  EXPECT_EQ(g.tray_piece(0)->get_scale(), engine::Vector2(1, 1));
  h.mouse_button(press, false);
  h.frames(20);
}

TEST(ToyboxGame, AClearsPointsPlateSoundsOnceWhenItReachesTheScore) {
  TempFolder user;
  ScoreSounds* sounds = nullptr;
  GameHarness h(user.path(), {720, 1280},
                game::testing::scripted_trios({{kBar4, kBar4, kSingle}, {}}), [&](game::Game& g) {
                  auto recorder = std::make_unique<ScoreSounds>();
                  sounds = recorder.get();
                  g.components().sound.install(std::move(recorder));
                });
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(-1, false, false);
  h.frames(30);
  h.drag_piece(0, {0, 0});
  h.frames(60);
  // The placement's own points fly without it.
  EXPECT_EQ(sounds->points, 0);
  h.drag_piece(1, {4, 0});
  h.frames(30);  // the plate waits for the caption, then rises and flies
  EXPECT_EQ(sounds->points, 0);
  h.frames(60);
  EXPECT_EQ(sounds->points, 1);
  // Its points count in from there, beyond the eight placed cells'.
  EXPECT_GT(g.displayed_score(), 8);
}

// The points label flying as a plate, if any.
engine::Label* plate_in_flight(game::Game& g) {
  engine::Control* display = g.play_view().hud_nodes().score_display;
  for (int i = 0; display != nullptr && i < display->get_child_count(); ++i) {
    auto* label = dynamic_cast<engine::Label*>(display->get_child(i));
    if (label != nullptr && label->is_visible() && label->has_meta("toybox_reward")) return label;
  }
  return nullptr;
}

bool plate_shown(const engine::Label& label) {
  const auto* plate = dynamic_cast<const engine::CanvasItem*>(label.get_node_or_null("ToyboxPlate"));
  return plate != nullptr && plate->is_visible();
}

TEST(ToyboxGame, APlateInTheAirKeepsItsDressThroughARefreshAndFollowsALookChange) {
  TempFolder user;
  GameHarness h(user.path(), {720, 1280},
                game::testing::scripted_trios({{kBar4, kBar4, kSingle}, {}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(-1, false, false);
  h.frames(30);
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {4, 0});
  engine::Label* label = plate_in_flight(g);
  ASSERT_NE(label, nullptr);
  const engine::Color brown = engine::Color::hex_rgb(0x663513);
  ASSERT_TRUE(plate_shown(*label));
  // The next drop refreshes the display while the plate waits for its beat.
  h.drag_piece(2, {0, 7});
  ASSERT_EQ(plate_in_flight(g), label);
  EXPECT_TRUE(plate_shown(*label));
  EXPECT_EQ(label->get_font_color(), brown);
  EXPECT_EQ(label->get_outline_size(), 0.0f);
  // In another look it flies on as plain points; back in the toybox it is a plate again.
  g._set_board_look(1, false, false);
  EXPECT_FALSE(plate_shown(*label));
  EXPECT_NE(label->get_font_color(), brown);
  EXPECT_GT(label->get_outline_size(), 0.0f);
  g._set_board_look(-1, false, false);
  EXPECT_TRUE(plate_shown(*label));
  EXPECT_EQ(label->get_font_color(), brown);
  h.frames(90);
  EXPECT_EQ(plate_in_flight(g), nullptr);
  EXPECT_FALSE(plate_shown(*label));
}

}  // namespace
}  // namespace themes::toybox
