// The toybox stage on a play screen of its own, with a juice layer that records every chip: the
// clear wipe's schedule and chips by line count, the placement chips, the rules that cut a wipe
// short (reduced motion, leaving play), the board bump, and a block tile's styling, settle and
// contact press.

#include "themes/graphit/toybox/toybox_stage.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/tween.hpp"
#include "fake_play.hpp"
#include "feedback/juice_fx.hpp"
#include "game/tiles/board_tile.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "themes/art/opaque_picture.hpp"
#include "themes/graphit/toybox/bump_picture.hpp"
#include "themes/graphit/toybox/clear_wipe.hpp"
#include "themes/graphit/toybox/covered_shadow.hpp"
#include "themes/graphit/toybox/still_picture.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox/toybox_backdrop.hpp"
#include "themes/graphit/toybox/toybox_cover.hpp"
#include "themes/graphit/toybox/toybox_hud.hpp"
#include "themes/graphit/toybox/toybox_tiles.hpp"

namespace themes::toybox {
namespace {

using themes::testing::FakePlay;

class RecordingJuice final : public feedback::JuiceSink {
 public:
  void burst(const feedback::BurstRequest& request) override { bursts.push_back(request); }
  void ring(const feedback::RingRequest&) override {}
  void line_edge(const feedback::LineEdgeRequest&) override {}
  void accent(const feedback::AccentRequest&) override {}
  void clear_chips() override { ++chip_clears; }
  std::vector<feedback::BurstRequest> bursts;
  int chip_clears = 0;
};

// The drop feedback's slot, for its juice layer and the settle table's reset.
class JuiceOnly final : public play::DropFeedback {
 public:
  explicit JuiceOnly(RecordingJuice& juice) : juice_(juice) {}
  void contact(const std::vector<int>&, board::ClearResult&, engine::Color) override {}
  void animate_line_clear(const board::ClearResult&) override {}
  void placement_impact(const std::vector<int>&, const std::vector<int>&, bool) override {}
  void placement_juice(const play::PlacementJuice&) override {}
  void set_particle_flags(bool, bool, bool) override {}
  void animate_tray_entry() override {}
  void stop_tray_entry(int) override {}
  void finish_tray_feedback() override {}
  engine::Task<> animate_gameover_fill() override { co_return; }
  void clear_gameover_fill() override {}
  void home_shown() override {}
  void reset_settles() override { ++settle_resets; }
  feedback::JuiceSink* juice() override { return &juice_; }
  engine::Vector2 last_clear_origin() const override { return {}; }
  int settle_resets = 0;

 private:
  RecordingJuice& juice_;
};

// The combo energy's slot, for the score heart the block heart hangs in.
class HeartOnly final : public play::ComboEnergy {
 public:
  explicit HeartOnly(engine::Control& heart) : heart_(heart) {}
  void sync_combo_lights() override {}
  engine::Control* score_heart_node() const override { return &heart_; }

 private:
  engine::Control& heart_;
};

class ToyboxStageTest : public ::testing::Test {
 protected:
  ToyboxStageTest() {
    play.components.drop_feedback.install(std::make_unique<JuiceOnly>(juice));
    play.view.show_look(-1);
    play.view.mode = "play";
    play.view.hud.gear = play.host->add_child(std::make_unique<engine::Control>("Gear"));
    play.view.hud.gear->set_size({78, 78});
    stage = play.host->add_child(std::make_unique<ToyboxStage>(play.context()));
    sync();
  }
  void sync() { stage->sync({{0, 0}, {664, 1230}}, !play.view.reduced); }

  FakePlay play;
  RecordingJuice juice;
  ToyboxStage* stage = nullptr;
};

TEST_F(ToyboxStageTest, PreparesItsSurfacesAndShowsThemOnlyWhilePlaying) {
  ASSERT_TRUE(stage->prepared());
  EXPECT_TRUE(stage->is_visible());
  EXPECT_EQ(stage->board_art()->get_position(), play.view.board_origin - engine::Vector2(34, 34));
  EXPECT_EQ(stage->board_art()->get_size(), engine::Vector2(660, 660));
  // Both pairs of vents reach 231 units out from the middle, 7 below the gear.
  const auto& vents = stage->vents();
  const float middle = play.view.hud.score_label->get_size().x * 0.5f;
  EXPECT_FLOAT_EQ(vents[0]->get_position().x, middle - 231);
  EXPECT_FLOAT_EQ(vents[3]->get_position().x + 63, middle + 231);
  EXPECT_FLOAT_EQ(vents[1]->get_position().y - vents[0]->get_position().y, 23);
  EXPECT_FLOAT_EQ(vents[0]->get_position().y, 78 + 7);
  play.view.mode = "home";
  sync();
  EXPECT_TRUE(stage->background()->is_visible());
  EXPECT_FALSE(stage->board_art()->is_visible());
  EXPECT_FALSE(stage->tray_art()->is_visible_in_tree());
  EXPECT_FALSE(vents[2]->is_visible());
  // Another look hides the whole stage.
  play.view.show_look(1);
  sync();
  EXPECT_FALSE(stage->is_visible());
}

// The home page shows the playroom alone: the look's pictures wait, undecoded, until play first
// shows the stage, which decodes the whole set before its frame.
TEST(ToyboxArtLoading, NothingIsDecodedBeforePlayFirstShowsTheStage) {
  ToyboxArt::forget();  // another test of this binary may have decoded the set
  std::vector<std::string_view> keys{"background", "board", "tray", "crown", "gear"};
  keys.insert(keys.end(), COLORS.begin(), COLORS.end());
  FakePlay play;
  RecordingJuice juice;
  play.components.drop_feedback.install(std::make_unique<JuiceOnly>(juice));
  play.view.show_look(-1);
  play.view.mode = "home";
  play.view.hud.gear = play.host->add_child(std::make_unique<engine::Control>("Gear"));
  auto* stage = play.host->add_child(std::make_unique<ToyboxStage>(play.context()));
  // A block styled at start-up (the clear ghosts' pool) decodes nothing either.
  const game::TileLook look = game::TileLook::from(play.view.board_look(), -1);
  game::BoardTile* tile = play.host->add_child(game::make_square({1, 1, 1, 1}, true, look));
  ToyboxTiles::style_tile(*tile, {1, 1, 1, 1});
  stage->sync({{0, 0}, {664, 1230}}, false, true);
  ASSERT_TRUE(stage->prepared());
  for (const std::string_view key : keys) {
    EXPECT_FALSE(ToyboxArt::texture(key)->pixels_made()) << key;
  }
  play.view.mode = "play";
  stage->sync({{0, 0}, {664, 1230}}, true);
  // Drawn at half its size, the backdrop's half picture stands for the whole one.
  const auto* backdrop = static_cast<const ToyboxBackdrop*>(stage->background());
  ASSERT_NE(backdrop->picture_to_draw(), ToyboxArt::texture("background"));
  EXPECT_TRUE(backdrop->picture_to_draw()->pixels_made());
  EXPECT_FALSE(ToyboxArt::texture("background")->pixels_made());
  for (const std::string_view key : keys) {
    if (key != "background") {
      EXPECT_TRUE(ToyboxArt::texture(key)->pixels_made()) << key;
    }
  }
}

TEST_F(ToyboxStageTest, OneRowSweepsLeftToRightWithEightChipsAlternatingUpAndDown) {
  stage->line_clear(board::lines_cleared({2}, {}));
  ClearWipe* wipe = stage->clear_wipe();
  ASSERT_NE(wipe, nullptr);
  EXPECT_TRUE(wipe->is_visible());
  EXPECT_EQ(wipe->get_position(), play.view.board_origin);
  ASSERT_EQ(juice.bursts.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const feedback::BurstRequest& chip = juice.bursts[i];
    const WipeEntry& entry = wipe->plan().entries[i];
    const engine::Vector2 up_or_down{0, i % 2 == 0 ? -1.0f : 1.0f};
    EXPECT_EQ(chip.direction, up_or_down) << i;
    EXPECT_EQ(chip.origin, play.view.cell_center(16 + int(i)) + up_or_down * 17) << i;
    EXPECT_NEAR(chip.delay, entry.onset + 0.038, 1e-6) << i;
    EXPECT_NEAR(chip.chip_life, std::min(0.28, 0.60 - (entry.onset + 0.038)), 1e-6) << i;
    EXPECT_NEAR(chip.power, 1.512f, 1e-5f);
    EXPECT_EQ(chip.count, 1);
    EXPECT_FALSE(chip.celebration);
  }
  // Every chip is gone by the wipe's end.
  EXPECT_LE(juice.bursts.back().delay + juice.bursts.back().chip_life, 0.60f + 1e-6f);
}

TEST_F(ToyboxStageTest, ACrossingCellsChipFliesAcrossTheColumnThatTookIt) {
  stage->line_clear(board::lines_cleared({3}, {5}));
  ASSERT_EQ(juice.bursts.size(), 14u);
  const std::vector<WipeEntry>& entries = stage->clear_wipe()->plan().entries;
  const int n = int(entries.size());
  for (int i = 0; i < 14; ++i) {
    const WipeEntry& entry = entries[std::size_t(std::min(n - 1, i * n / 14))];
    const bool even = i % 2 == 0;
    const engine::Vector2 across = entry.vertical ? engine::Vector2{even ? 1.0f : -1.0f, 0}
                                                  : engine::Vector2{0, even ? -1.0f : 1.0f};
    EXPECT_EQ(juice.bursts[std::size_t(i)].direction, across) << i;
    if (entry.cell == 29) {
      EXPECT_TRUE(entry.vertical);
    }
  }
}

TEST_F(ToyboxStageTest, ChipsGrowWithTheLinesUpToTwentyFour) {
  struct Case {
    std::vector<int> rows;
    std::vector<int> columns;
    std::size_t chips;
  };
  for (const Case& c :
       {Case{{4}, {}, 8}, Case{{1}, {6}, 14}, Case{{1, 2}, {}, 15}, Case{{1, 2}, {0}, 21},
        Case{{0, 3, 7}, {}, 23}, Case{{0, 2}, {1, 5}, 24}, Case{{0, 1, 2, 3}, {0, 1}, 24}}) {
    juice.bursts.clear();
    stage->line_clear(board::lines_cleared(c.rows, c.columns));
    EXPECT_EQ(juice.bursts.size(), c.chips) << c.rows.size() << " rows, " << c.columns.size();
  }
  // From the fourth lane on every lane sets off together.
  const auto& lanes = stage->clear_wipe()->plan().lanes;
  ASSERT_EQ(lanes.size(), 6u);
  EXPECT_NEAR(lanes[3].onset, 0.134, 1e-9);
  EXPECT_NEAR(lanes[5].onset, 0.134, 1e-9);
  // Half the amount throws half the chips, none at all at 0.
  stage->tuning.particle_amount = 0.0f;
  juice.bursts.clear();
  stage->line_clear(board::lines_cleared({4}, {}));
  EXPECT_TRUE(juice.bursts.empty());
  EXPECT_TRUE(stage->clear_wipe()->is_visible());
}

TEST_F(ToyboxStageTest, PlacementChipsLeaveTheOpenEdgesOfThePlacedBlocks) {
  board::BoardModel& model = play.view.board_model();
  const engine::Color tint = engine::Color::hex_rgb(0x83C900);
  model.occupied[27] = true;
  stage->placement_chips({27}, tint);
  ASSERT_EQ(juice.bursts.size(), 4u);
  const engine::Vector2 sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(juice.bursts[i].origin, play.view.cell_center(27) + sides[i] * 35);
    EXPECT_EQ(juice.bursts[i].direction, sides[i]);
    EXPECT_EQ(juice.bursts[i].tint, tint);
    EXPECT_FLOAT_EQ(juice.bursts[i].power, 1.15f);
    EXPECT_FLOAT_EQ(juice.bursts[i].delay, 0.0f);
  }
  // A bar of five has twelve open edges: the first eight in cell order fly.
  juice.bursts.clear();
  const std::vector<int> bar{40, 41, 42, 43, 44};
  for (int cell : bar) model.occupied[std::size_t(cell)] = true;
  stage->placement_chips(bar, tint);
  ASSERT_EQ(juice.bursts.size(), 8u);
  EXPECT_EQ(juice.bursts[7].origin, play.view.cell_center(43) + engine::Vector2(0, -35));
  // Nothing under reduced motion.
  juice.bursts.clear();
  play.view.reduced = true;
  stage->placement_chips({27}, tint);
  EXPECT_TRUE(juice.bursts.empty());
}

TEST_F(ToyboxStageTest, ReducedMotionDrawsNoWipeAndCancelsARunningOne) {
  play.view.reduced = true;
  stage->line_clear(board::lines_cleared({2}, {}));
  EXPECT_TRUE(juice.bursts.empty());
  EXPECT_TRUE(stage->clear_wipe() == nullptr || !stage->clear_wipe()->is_visible());
  EXPECT_EQ(stage->board_art()->get_scale(), engine::Vector2(1, 1));

  play.view.reduced = false;
  sync();
  stage->line_clear(board::lines_cleared({2}, {}));
  play.frames(3);
  ASSERT_TRUE(stage->clear_wipe()->is_visible());
  const int clears_before = juice.chip_clears;
  // Switching it on (as the settings page does) cancels the wipe, rests the board and the
  // settling blocks and takes the chips away; the wipe never comes back.
  play.view.reduced = true;
  sync();
  EXPECT_FALSE(stage->clear_wipe()->is_visible());
  EXPECT_EQ(juice.chip_clears, clears_before + 1);
  EXPECT_EQ(stage->board_art()->get_scale(), engine::Vector2(1, 1));
  play.frames(60);
  EXPECT_FALSE(stage->clear_wipe()->is_visible());
}

TEST_F(ToyboxStageTest, AClearThatEndsTheRoundIsCutOffAndAWipeEndsByItself) {
  stage->line_clear(board::lines_cleared({0, 1}, {}));
  play.frames(2);
  // The round ends with this drop: the result mode cuts the wipe at the next sync.
  play.view.mode = "result";
  sync();
  EXPECT_FALSE(stage->clear_wipe()->is_visible());
  // In play, a wipe is over after 0.60 s.
  play.view.mode = "play";
  stage->line_clear(board::lines_cleared({5}, {}));
  play.frames(30, 0.01);
  EXPECT_TRUE(stage->clear_wipe()->is_visible());
  EXPECT_NEAR(stage->clear_wipe()->age(), 0.30, 0.02);
  play.frames(40, 0.01);
  EXPECT_FALSE(stage->clear_wipe()->is_visible());
}

TEST_F(ToyboxStageTest, AWipeOutlivesALookSwitchAndFollowsTheBoard) {
  stage->line_clear(board::lines_cleared({3}, {}));
  // A rewarded board clear switches the look at once: the stage hides, its wipe plays on.
  play.view.show_look(1);
  play.view.board_origin += engine::Vector2(0, 6);
  sync();
  play.frames(20, 0.01);
  EXPECT_FALSE(stage->is_visible());
  ASSERT_TRUE(stage->clear_wipe()->is_visible());
  EXPECT_EQ(stage->clear_wipe()->get_position(), play.view.board_origin);
  play.frames(45, 0.01);
  EXPECT_FALSE(stage->clear_wipe()->is_visible());
}

TEST_F(ToyboxStageTest, AClearBumpsTheBoardArtAndTheBumpSettles) {
  engine::CanvasItem* shadow = nullptr;
  for (engine::Node* child : stage->board_art()->get_children()) {
    if (auto* panel = dynamic_cast<CoveredShadow*>(child)) shadow = panel;
  }
  ASSERT_NE(shadow, nullptr);
  shadow->update_draw_commands();
  stage->line_clear(board::lines_cleared({0, 1, 2}, {}));
  play.frames(5, 0.01);  // inside the 0.052 s press
  const engine::Vector2 pressed = stage->board_art()->get_scale();
  EXPECT_GT(pressed.x, 1.0f);
  EXPECT_LT(pressed.y, 1.0f);
  EXPECT_LT(stage->board_shadow()->shadow_offset.y, 15.0f);
  EXPECT_TRUE(shadow->is_redraw_queued()) << "the shadow is drawn where the bump moved it";
  play.frames(40, 0.01);
  EXPECT_EQ(stage->board_art()->get_scale(), engine::Vector2(1, 1));
  EXPECT_EQ(stage->board_shadow()->shadow_offset, engine::Vector2(5, 15));
}

// The board's lit picture is made in the first frame the board rests in play, with the still
// pictures. A bump draws the art from it, and so does a shake on whole pixels, texel by texel
// and unlit over the texels of the art's own rectangle; the art takes its own texture and light
// back when it is at its place again. Moved by part of a pixel the art is drawn itself; at a
// new size on screen too, until it has rested there a while and a new picture is made.
TEST_F(ToyboxStageTest, AMovingBoardIsDrawnFromItsLitPictureAndRestsOnTheArtItself) {
  const BumpPicture& picture = *stage->bump_picture();
  engine::TextureRect& art = *stage->board_art();
  const std::shared_ptr<engine::Texture> texture = art.get_texture();
  const std::shared_ptr<engine::Material> light = art.get_material();
  ASSERT_NE(light, nullptr);
  const auto run = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      play.frames(1, 0.01);
      sync();
    }
  };
  const auto expect_own_art = [&](const char* when) {
    EXPECT_EQ(art.get_texture(), texture) << when;
    EXPECT_EQ(art.get_material(), light) << when;
    EXPECT_EQ(art.get_texture_filter(), engine::TextureFilter::Linear) << when;
    EXPECT_FALSE(art.get_region().has_value()) << when;
  };
  const auto expect_picture = [&](const char* when) {
    EXPECT_EQ(art.get_texture(), picture.texture()) << when;
    EXPECT_EQ(art.get_material(), nullptr) << when;
    EXPECT_EQ(art.get_texture_filter(), engine::TextureFilter::Nearest) << when;
    ASSERT_TRUE(art.get_region().has_value()) << when;
    EXPECT_EQ(art.get_region()->size, engine::Vector2(660, 660)) << when;
  };
  ASSERT_TRUE(picture.ready()) << "made with the still pictures";
  EXPECT_TRUE(picture.texture()->premultiplied());
  // The pixels whose middles the art's rectangle covers.
  const engine::Rect2 at{art.get_global_transform_with_canvas().origin, art.get_size()};
  EXPECT_EQ(picture.texture()->width(), int(std::round(at.end().x) - std::round(at.position.x)));
  EXPECT_EQ(picture.texture()->height(), int(std::round(at.end().y) - std::round(at.position.y)));
  expect_own_art("at rest");

  stage->line_clear(board::lines_cleared({0, 1}, {}));
  run(3);
  ASSERT_NE(art.get_scale(), engine::Vector2(1, 1));
  expect_picture("squashed");
  // The bump settles after the frame's sync: the still picture stands for the board at once.
  for (int frame = 0; frame < 40 && art.get_scale() != engine::Vector2(1, 1); ++frame) {
    sync();
    play.frames(1, 0.01);
  }
  ASSERT_EQ(art.get_scale(), engine::Vector2(1, 1));
  EXPECT_TRUE(stage->still_picture()->showing());
  expect_own_art("after the bump");
  run(5);

  const auto shaken = [&](engine::Vector2 offset) {
    play.host->set_position(offset);
    stage->sync({-offset, {664, 1230}}, true);
  };
  shaken({3, -2});
  expect_picture("shaken on whole pixels");
  shaken({0.5f, 0.25f});
  expect_own_art("shaken between pixels");
  shaken({-4, 1});
  expect_picture("shaken on whole pixels again");
  shaken({});
  expect_own_art("back at its place");
  EXPECT_EQ(picture.pictures_made(), 1);

  stage->set_scale({2, 2});
  run(BumpPicture::kQuietFrames - 1);
  stage->line_clear(board::lines_cleared({0}, {}));
  run(3);
  ASSERT_NE(art.get_scale(), engine::Vector2(1, 1));
  expect_own_art("a bump at a size no picture fits");
  EXPECT_EQ(picture.pictures_made(), 1);
  run(40);
  EXPECT_EQ(picture.pictures_made(), 2);
  EXPECT_GE(picture.texture()->width(), 1320);
}

// At rest in play the backdrop, board, tray and vents show as one picture, made once; a bump
// draws them directly and the same picture comes back when it has settled; a new layout makes
// a new picture after a few quiet frames, and off play nothing stands for them. Through the
// bump the board alone is drawn directly, over a picture of the rest made the frame after.
TEST_F(ToyboxStageTest, AtRestThePartsShowAsOnePictureThatABumpSetsAsideUntilItSettles) {
  const StillPicture& still = *stage->still_picture();
  const StillPicture& ground = *stage->ground_picture();
  const engine::Node* ground_parts = stage->background()->get_parent()->get_parent();
  const auto* parts = dynamic_cast<const engine::CanvasItem*>(ground_parts->get_parent());
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(stage->board_art()->get_parent(), parts);
  // The first frame in play (the fixture's sync) makes every picture at once.
  ASSERT_TRUE(still.showing());
  EXPECT_FALSE(parts->is_visible());
  EXPECT_EQ(still.pictures_made(), 1);
  EXPECT_EQ(ground.pictures_made(), 1);
  EXPECT_EQ(stage->room_picture()->pictures_made(), 1);
  EXPECT_EQ(still.picture().get_material(), themes::opaque_picture_material())
      << "over the opaque playroom the picture overwrites the screen";
  sync();
  EXPECT_TRUE(still.picture().hidden().empty());
  EXPECT_TRUE(ground.picture().hidden().empty())
      << "whole under the board too: over the whole screen it spares the frame its clear";
  EXPECT_EQ(ground.picture().get_material(), themes::opaque_picture_material());
  EXPECT_EQ(ground.picture().get_size(), engine::Vector2(664, 1230));
  EXPECT_FALSE(static_cast<ToyboxBackdrop*>(stage->background())->hidden().empty())
      << "behind the picture the backdrop still leaves out what the board hides";
  EXPECT_EQ(still.picture().get_position(), engine::Vector2(0, 0));
  EXPECT_EQ(still.picture().get_size(), engine::Vector2(664, 1230));
  EXPECT_EQ(still.picture().get_texture()->width(), 664);

  stage->line_clear(board::lines_cleared({0}, {}));
  play.frames(3, 0.01);
  EXPECT_FALSE(still.showing()) << "the bump's first frame is drawn directly";
  EXPECT_TRUE(parts->is_visible());
  EXPECT_TRUE(ground.showing()) << "only the board is drawn directly";
  EXPECT_TRUE(stage->board_art()->is_visible_in_tree());
  sync();
  EXPECT_FALSE(still.showing());
  EXPECT_TRUE(ground.showing());
  play.frames(40, 0.01);
  sync();
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 1);
  EXPECT_EQ(ground.pictures_made(), 1);

  play.view.tray = {{33, 960}, {598, 185}};
  for (int frame = 1; frame < StillPicture::kQuietFrames; ++frame) {
    sync();
    EXPECT_FALSE(still.showing()) << "drawn directly until it has rested";
  }
  sync();
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 2);
  EXPECT_EQ(ground.pictures_made(), 1) << "a new one not in the frame of the whole picture";
  sync();
  EXPECT_EQ(ground.pictures_made(), 2);
  // Another layout for a moment (a place of a shake): drawn directly, no picture made.
  play.view.tray = {{33, 960}, {598, 180}};
  sync();
  sync();
  EXPECT_FALSE(still.showing());
  play.view.tray = {{33, 960}, {598, 185}};
  sync();
  EXPECT_TRUE(still.showing()) << "the picture of the rest comes back at once";
  EXPECT_EQ(still.pictures_made(), 2);

  play.view.mode = "home";
  sync();
  EXPECT_FALSE(still.showing());
  EXPECT_FALSE(ground.showing());
}

// A shake moves the play screen on whole pixels but keeps the playroom where it is on screen:
// the board, tray and vents are drawn directly over a picture of the whole playroom, which stays
// put; the tray's opaque middle is a picture that moves with them, copied before the tray's rim
// is drawn round it.
TEST_F(ToyboxStageTest, AShakeDrawsTheRestOverThePlayroomsPictureInItsPlace) {
  const StillPicture& still = *stage->still_picture();
  const StillPicture& ground = *stage->ground_picture();
  const StillPicture& room = *stage->room_picture();
  const auto on_screen = [](const engine::CanvasItem& item) {
    return item.get_global_transform_with_canvas().origin;
  };
  const auto shaken = [&](engine::Vector2 offset, engine::Vector2 backdrop_moves) {
    play.host->set_position(offset);
    stage->sync({backdrop_moves - offset, {664, 1230}}, true);
  };
  play.view.tray = {{33, 960}, {598, 185}};
  for (int frame = 0; frame < StillPicture::kQuietFrames + 1; ++frame) sync();
  ASSERT_TRUE(still.showing());
  ASSERT_EQ(room.pictures_made(), 1);
  EXPECT_EQ(room.picture().get_material(), themes::opaque_picture_material());
  const engine::Vector2 room_at = on_screen(room.picture());

  for (const engine::Vector2 offset : {engine::Vector2{3, -2}, {-4, 1}, {0.5f, 0.25f}}) {
    SCOPED_TRACE(offset.x);
    shaken(offset, {});
    EXPECT_FALSE(still.showing());
    EXPECT_FALSE(ground.showing());
    ASSERT_TRUE(room.showing());
    EXPECT_FALSE(stage->background()->is_visible_in_tree());
    EXPECT_TRUE(stage->board_art()->is_visible_in_tree());
    EXPECT_TRUE(stage->tray_art()->is_visible_in_tree());
    EXPECT_EQ(on_screen(room.picture()), room_at) << "texel for pixel where it was made";
    EXPECT_TRUE(room.picture().hidden().empty()) << "whole, so that the frame needs no clear";
    // The tray draws its rim around a picture of its middle, on the same whole pixels; moved by
    // part of a pixel, the tray is drawn whole.
    const StillPicture& core = *stage->tray_core_picture();
    const auto* tray = static_cast<const ToyboxBackdrop*>(stage->tray_art());
    if (offset.x != std::round(offset.x)) {
      EXPECT_FALSE(core.showing());
      EXPECT_TRUE(tray->hidden().empty());
      continue;
    }
    ASSERT_TRUE(core.showing());
    EXPECT_EQ(core.picture().get_material(), themes::opaque_picture_material());
    EXPECT_LT(core.picture().get_index(), stage->tray_art()->get_parent()->get_index())
        << "a copy after the rim's draw would wait for the rasteriser to finish it";
    EXPECT_EQ(core.picture().get_parent(), stage->tray_art()->get_parent()->get_parent());
    ASSERT_EQ(tray->hidden().size(), 1u);
    const engine::Vector2 hole = on_screen(*tray) + tray->hidden()[0].position;
    EXPECT_EQ(hole, on_screen(core.picture()));
    EXPECT_EQ(tray->hidden()[0].size, core.picture().get_size());
    EXPECT_EQ(hole, engine::Vector2(std::round(hole.x), std::round(hole.y)));
    EXPECT_GT(tray->hidden()[0].size.x, 0.9f * tray->get_size().x);
  }
  EXPECT_EQ(room.pictures_made(), 1);

  // The playroom itself moved on screen: drawn directly, and pictured again once it rests.
  shaken({}, {0, 7});
  EXPECT_FALSE(room.showing());
  EXPECT_TRUE(stage->background()->is_visible_in_tree());
  for (int frame = 1; frame < StillPicture::kQuietFrames + 2; ++frame) shaken({}, {0, 7});
  EXPECT_TRUE(room.showing());
  EXPECT_EQ(room.pictures_made(), 2);

  // Under the home page the playroom is neither drawn nor pictured, and the tray is gone.
  play.view.mode = "home";
  stage->sync({{0, 7}, {664, 1230}}, true, true);
  EXPECT_FALSE(room.showing());
  EXPECT_FALSE(stage->background()->is_visible());
  EXPECT_FALSE(stage->tray_core_picture()->showing());
  EXPECT_TRUE(static_cast<const ToyboxBackdrop*>(stage->tray_art())->hidden().empty());
}

// The home page's playroom stands still: it is copied from its picture, made in its first frame
// shown, and drawn directly again only while its size changes.
TEST(ToyboxCoverPicture, StandsForThePlayroomWhileItRestsAndStepsAsideWhenItChanges) {
  FakePlay play;
  auto* cover = play.host->add_child(std::make_unique<ToyboxCover>());
  cover->set_texture(ToyboxArt::texture("background"));
  cover->set_half_picture(ToyboxArt::half_texture("background"));
  cover->set_size({720, 1280});
  const StillPicture& still = cover->still_picture();
  play.frames(1);
  ASSERT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 1);
  EXPECT_EQ(still.picture().get_material(), themes::opaque_picture_material());
  EXPECT_EQ(still.picture().get_size(), engine::Vector2(720, 1280));
  play.frames(3);
  EXPECT_EQ(still.pictures_made(), 1);

  cover->set_size({720, 1200});
  play.frames(1);
  EXPECT_FALSE(still.showing()) << "drawn directly while it changes";
  play.frames(StillPicture::kQuietFrames);
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 2);
  EXPECT_EQ(still.picture().get_size(), engine::Vector2(720, 1200));

  cover->hide();
  play.frames(1);
  EXPECT_FALSE(still.showing());
}

// The backdrop leaves out only what the board and tray art hide whole: inside their rounded
// corners, inside the board at the deepest of its bump, and nothing once they are gone.
TEST_F(ToyboxStageTest, TheBackdropLeavesOutOnlyWhatTheBoardAndTrayArtHide) {
  play.view.tray = {{33, 960}, {598, 185}};
  sync();
  const auto* backdrop = dynamic_cast<const ToyboxBackdrop*>(stage->background());
  ASSERT_NE(backdrop, nullptr);
  ASSERT_EQ(backdrop->hidden().size(), 2u);
  const engine::Vector2 origin = backdrop->get_position();
  const auto within = [](const engine::Rect2& inner, const engine::Rect2& outer, float corner) {
    // Inside `outer` and clear of its corners of radius `corner`.
    const engine::Vector2 a = inner.position - outer.position, b = outer.end() - inner.end();
    const float reach = corner * (1.0f - 0.70710678f);
    return a.x >= reach && a.y >= reach && b.x >= reach && b.y >= reach;
  };
  // At the deepest of the strongest bump (0.95) the art is 1.52 % shorter about its middle.
  const engine::Vector2 squeeze{660 * 0.0016f, 660 * 0.0152f};
  const engine::Rect2 board{stage->board_art()->get_position() - origin + squeeze * 0.5f,
                            engine::Vector2(660, 660) - squeeze};
  EXPECT_TRUE(within(backdrop->hidden()[0], board, 48.0f + 1.0f));
  const engine::Rect2 tray{play.view.tray.position - origin, play.view.tray.size};
  const float tray_corner = 70.0f * std::max(tray.size.x / 1268, tray.size.y / 393) + 1.0f;
  EXPECT_TRUE(within(backdrop->hidden()[1], tray, tray_corner));
  // A faded board hides nothing; nor does the home page, which shows neither.
  stage->board_art()->set_self_modulate({1, 1, 1, 0.5f});
  sync();
  EXPECT_EQ(backdrop->hidden().size(), 1u);
  stage->board_art()->set_self_modulate({1, 1, 1, 1});
  play.view.mode = "home";
  sync();
  EXPECT_TRUE(backdrop->hidden().empty());
}

// The board's cast shadow leaves out its solid core only while the opaque art covers it: the
// core stays inside the art's rounded corners (48) at the shadow's offset at rest and pressed.
TEST_F(ToyboxStageTest, TheBoardShadowLeavesOutOnlyTheCoreTheArtCovers) {
  CoveredShadow* shadow = nullptr;
  for (engine::Node* child : stage->board_art()->get_children()) {
    if (auto* found = dynamic_cast<CoveredShadow*>(child)) shadow = found;
  }
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->core_hidden());
  for (const engine::Vector2 offset : {engine::Vector2{5, 15}, engine::Vector2{3, 7}}) {
    const_cast<engine::StyleBoxFlat*>(stage->board_shadow())->shadow_offset = offset;
    shadow->queue_redraw();
    shadow->update_draw_commands();
    int cores = 0;
    for (const engine::DrawCommand& command : shadow->draw_commands()) {
      const auto* rounded = std::get_if<engine::RoundedRectCommand>(&command.body);
      if (rounded == nullptr || rounded->feather <= 0) continue;
      ++cores;
      EXPECT_TRUE(rounded->core_covered);
      // In the art's coordinates: inside by more than a corner's reach and its soft edge.
      const engine::Rect2 core{rounded->rect.position + shadow->get_position(), rounded->rect.size};
      const float reach = 48.0f * (1.0f - 0.70710678f) - rounded->radii[0] * (1.0f - 0.70710678f);
      EXPECT_GE(core.position.x, reach + 1);
      EXPECT_GE(core.position.y, reach + 1);
      EXPECT_LE(core.end().x, 660 - reach - 1);
      EXPECT_LE(core.end().y, 660 - reach - 1);
    }
    EXPECT_EQ(cores, 1);
  }
  stage->board_art()->set_self_modulate({1, 1, 1, 0.5f});
  sync();
  EXPECT_FALSE(shadow->core_hidden());
}

class ToyboxTileTest : public ToyboxStageTest {
 protected:
  game::BoardTile* solid_tile(engine::Color tint, int look_id = -1) {
    play.view.show_look(look_id);
    const game::TileLook look = game::TileLook::from(play.view.board_look(), look_id);
    auto made = game::make_square(tint, true, look);
    game::BoardTile* tile = play.host->add_child(std::move(made));
    ToyboxTiles::style_geometry(*tile);
    ToyboxTiles::style_tile(*tile, tint);
    return tile;
  }
};

TEST_F(ToyboxTileTest, ABlockShowsOnlyItsArtOverItsContactShadow) {
  game::BoardTile* tile =
      solid_tile(engine::Color::hex_rgb(0x8E34D9).lightened(0.3f).with_alpha(0.5f));
  EXPECT_FALSE(tile->top_bevel()->is_visible());
  EXPECT_FALSE(tile->gleam()->is_visible());
  EXPECT_FALSE(tile->outline()->is_visible());
  EXPECT_EQ(tile->plate_style().bg_color.a, 0.0f);
  EXPECT_EQ(tile->plate_style().shadow_color, CONTACT_SHADOW);
  EXPECT_EQ(tile->plate_style().shadow_offset, engine::Vector2(2, 4));
  engine::TextureRect* art = tile->gradient_face();
  EXPECT_EQ(art->get_position(), engine::Vector2(-3, -3));
  EXPECT_EQ(art->get_size(), engine::Vector2(78, 78));
  // The art brings the colour; the tint only carries its opacity.
  if (!art->get_texture()->is_placeholder()) {
    EXPECT_EQ(art->get_self_modulate(), engine::Color(1, 1, 1, 0.5f));
  }
  EXPECT_EQ(art->get_texture(), ToyboxArt::texture("purple"));
  EXPECT_EQ(art->get_material(), ToyboxArt::tile_material());
}

TEST_F(ToyboxTileTest, SettleSquashesBouncesAndReleasesTheContactPress) {
  game::BoardTile* tile = solid_tile(engine::Color::hex_rgb(0xFFBE00));
  auto settle = stage->settle(*tile);
  ASSERT_TRUE(settle);
  EXPECT_EQ(tile->get_pivot_offset(), engine::Vector2(36, 50));
  EXPECT_NEAR(tile->get_scale().x, 1.06325f, 1e-5f);
  EXPECT_NEAR(tile->get_scale().y, 0.862f, 1e-5f);
  EXPECT_EQ(tile->plate_style().shadow_size, std::round(7.0f + (3.0f - 7.0f) * 0.897f));
  play.frames(20, 0.01);
  EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
  EXPECT_EQ(tile->plate_style().shadow_color, CONTACT_SHADOW);
  EXPECT_FALSE(settle->is_valid());

  // Without strength nothing moves, yet the settle still runs its 0.182 s.
  stage->tuning.impact_strength = 0.0f;
  settle = stage->settle(*tile);
  EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
  play.frames(17, 0.01);
  EXPECT_TRUE(settle->is_valid());
  play.frames(3, 0.01);
  EXPECT_FALSE(settle->is_valid());
}

TEST_F(ToyboxTileTest, ContactPressLeavesEveryOtherTileAlone) {
  game::BoardTile* neon = solid_tile(engine::Color::hex_rgb(0xFF467D), 1);
  const game::TileLook look = game::TileLook::from(play.view.board_look(), 1);
  game::set_square_visual(*neon, engine::Color::hex_rgb(0xFF467D), true, look);
  const engine::StyleBoxFlat before = neon->plate_style();
  ToyboxTiles::contact_press(1.0f, *neon);
  EXPECT_EQ(neon->plate_style().shadow_size, before.shadow_size);
  EXPECT_EQ(neon->plate_style().shadow_color, before.shadow_color);
}

// --- the heads-up dress ---

class ToyboxHudTest : public ::testing::Test {
 protected:
  ToyboxHudTest() {
    play.components.drop_feedback.install(std::make_unique<JuiceOnly>(juice));
    score_heart = play.host->add_child(std::make_unique<engine::Control>("ScoreHeart"));
    score_heart->set_size({220, 200});
    play.components.combo_energy.install(std::make_unique<HeartOnly>(*score_heart));
    play.view.show_look(-1);
    play.view.mode = "play";
    auto button = std::make_unique<shell::MenuPressButton>();
    button->motion_allowed = [this] { return !play.view.reduced; };
    button->set_size({78, 78});
    gear = play.host->add_child(std::move(button));
    glyph = gear->add_child(std::make_unique<engine::Control>("SculptedGlyph"));
    crown = play.host->add_child(std::make_unique<shell::MinimalIcon>());
    play.view.hud.gear = gear;
    play.view.hud.crown = crown;
    stage = play.host->add_child(std::make_unique<ToyboxStage>(play.context()));
    sync();
  }
  void sync() { stage->sync({{0, 0}, {664, 1230}}, !play.view.reduced); }

  FakePlay play;
  RecordingJuice juice;
  shell::MenuPressButton* gear = nullptr;
  engine::Control* glyph = nullptr;
  shell::MinimalIcon* crown = nullptr;
  engine::Control* score_heart = nullptr;
  ToyboxStage* stage = nullptr;
};

TEST_F(ToyboxHudTest, TheGearPressesItsArtAndAnswersFalseOnceTheDressIsDown) {
  ToyboxHud& hud = stage->hud();
  ASSERT_TRUE(hud.showing());
  EXPECT_TRUE(hud.gear_art()->is_visible());
  EXPECT_FALSE(glyph->is_visible());
  EXPECT_EQ(crown->get_self_modulate().a, 0.0f);
  ASSERT_TRUE(gear->press_art);
  EXPECT_TRUE(gear->press_art(true));
  play.frames(10);
  EXPECT_FLOAT_EQ(hud.gear_depth(), 1.0f);
  EXPECT_EQ(hud.gear_shadow()->shadow_offset, engine::Vector2(1, 2));
  EXPECT_EQ(hud.gear_shadow()->shadow_size, 7.0f);
  // The settings page pauses the game: the release still comes up.
  play.tree.set_paused(true);
  EXPECT_TRUE(gear->press_art(false));
  play.frames(10);
  EXPECT_FLOAT_EQ(hud.gear_depth(), 0.0f);
  play.tree.set_paused(false);
  // Under reduced motion the hook takes the press and nothing moves, the button neither.
  play.view.reduced = true;
  sync();
  gear->animate_press(true);
  play.frames(10);
  EXPECT_FLOAT_EQ(hud.gear_depth(), 0.0f);
  EXPECT_EQ(gear->get_scale(), engine::Vector2(1, 1));
  // On the home page the dress is down and the button runs its own press.
  play.view.reduced = false;
  play.view.mode = "home";
  sync();
  EXPECT_FALSE(hud.showing());
  EXPECT_FALSE(gear->press_art(true));
  EXPECT_TRUE(glyph->is_visible());
  EXPECT_EQ(crown->get_self_modulate().a, 1.0f);
}

TEST_F(ToyboxHudTest, LeavingForThePlushLookLeavesTheCrownAndGlyphToItsStage) {
  play.view.show_look(3);
  sync();
  EXPECT_FALSE(stage->hud().showing());
  EXPECT_FALSE(stage->hud().gear_art()->is_visible());
  EXPECT_EQ(crown->get_self_modulate().a, 0.0f);
  EXPECT_FALSE(glyph->is_visible());
  // Any other look gets them back.
  play.view.show_look(-1);
  sync();
  play.view.show_look(1);
  sync();
  EXPECT_EQ(crown->get_self_modulate().a, 1.0f);
  EXPECT_TRUE(glyph->is_visible());
}

TEST_F(ToyboxHudTest, AScoreGainSquashesTheDigitsOnlyInPlay) {
  engine::Label* score = play.view.hud.score_label;
  score->set_size({664, 120});
  struct Case {
    const char* what;
    std::string mode;
    bool reduced;
    bool over;
    bool moves;
  };
  for (const Case& c : {Case{"reduced motion", "play", true, false, false},
                        Case{"after game over", "play", false, true, false},
                        Case{"on the result screen", "result", false, false, false},
                        Case{"in play", "play", false, false, true}}) {
    play.view.mode = c.mode;
    play.view.reduced = c.reduced;
    play.view.game_over = c.over;
    sync();
    juice.bursts.clear();
    stage->hud().score_gain(12, true);
    play.frames(2);
    EXPECT_EQ(score->get_scale() != engine::Vector2(1, 1), c.moves) << c.what;
    EXPECT_EQ(juice.bursts.size(), c.moves ? 2u : 0u) << c.what;
    play.frames(40);
    EXPECT_EQ(score->get_scale(), engine::Vector2(1, 1)) << c.what;
  }
  // The clear's accent throws three chips a side, two at half the amount.
  EXPECT_EQ(juice.bursts[0].count, 3);
  stage->tuning.particle_amount = 0.5f;
  juice.bursts.clear();
  stage->hud().score_gain(0, true);
  ASSERT_EQ(juice.bursts.size(), 2u);
  EXPECT_EQ(juice.bursts[1].count, 2);
  EXPECT_EQ(juice.bursts[1].direction, engine::Vector2(1, -0.42f).normalized());
}

TEST_F(ToyboxHudTest, TheBlockHeartStandsInTheScoreHeartAndPopsWithEveryGain) {
  engine::Node2D* heart = stage->hud().heart();
  ASSERT_NE(heart, nullptr);
  // The score heart carries it to the score and beats it: it only stands 7 units above its centre.
  EXPECT_EQ(heart->get_parent(), score_heart);
  EXPECT_TRUE(heart->is_visible());
  EXPECT_EQ(heart->get_position(), engine::Vector2(110, 100 - 7));
  // Two blocks side by side above, one below between them, each turned into a diamond.
  ASSERT_EQ(heart->get_child_count(), 3);
  const engine::Vector2 centres[] = {{0, 26}, {-54, -26}, {54, -26}};
  for (int i = 0; i < 3; ++i) {
    const auto* block = dynamic_cast<const engine::TextureRect*>(heart->get_child(i));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->get_size(), engine::Vector2(80, 80));
    EXPECT_EQ(block->get_position() + block->get_pivot_offset(), centres[i]);
    EXPECT_NEAR(block->get_rotation(), float(engine::kPi) / 4, 1e-6f);
  }
  // The heart's widest and flattest shape while a gain plays out, and that it rests after.
  const auto pop = [&](int combo, bool from_clear) {
    stage->hud().score_gain(combo, from_clear);
    engine::Vector2 widest{1, 1}, flattest{1, 1};
    for (int i = 0; i < 100; ++i) {
      play.frames(1, 0.002);
      widest.x = std::max(widest.x, heart->get_scale().x);
      flattest.y = std::min(flattest.y, heart->get_scale().y);
    }
    play.frames(40);
    EXPECT_EQ(heart->get_scale(), engine::Vector2(1, 1)) << combo << " " << from_clear;
    return std::pair{widest.x, flattest.y};
  };
  EXPECT_NEAR(pop(0, false).first, 1.038f, 2e-3f);
  EXPECT_NEAR(pop(12, false).first, 1.072f, 2e-3f);
  const auto [clear_widest, clear_flattest] = pop(20, true);
  EXPECT_NEAR(clear_widest, 1.23f, 2e-3f);
  EXPECT_NEAR(clear_flattest, 0.88f, 2e-3f);
  // It comes and goes with the dress; the score heart itself hides outside a round.
  play.view.show_look(1);
  sync();
  EXPECT_FALSE(heart->is_visible());
  play.view.show_look(-1);
  sync();
  EXPECT_TRUE(heart->is_visible());
}

TEST_F(ToyboxHudTest, APointsPlateRisesFromTheBoardAndBowsIntoTheScore) {
  engine::Label* label = play.host->add_child(std::make_unique<engine::Label>("+120"));
  label->set_size({220, 86});
  label->set_modulate({1, 1, 1, 0});  // as the score display hands it over
  auto flight = engine::create_tween(*label);
  const engine::Vector2 start{222, 229};
  const engine::Vector2 arrival{222, 60};
  ASSERT_TRUE(stage->hud().animate_points(*flight, *label, start, arrival, true));
  EXPECT_EQ(label->get_position(), start + engine::Vector2(0, 12));
  EXPECT_NEAR(label->get_rotation(), -6.0f * float(engine::kPi) / 180.0f, 1e-6f);
  const engine::Node* plate = label->get_node_or_null("ToyboxPlate");
  ASSERT_NE(plate, nullptr);
  // Hidden until the caption's beat, then up; halfway through the flight it bows right.
  play.frames(40, 0.01);
  EXPECT_EQ(label->get_modulate().a, 0.0f);
  play.frames(26, 0.01);  // 0.66 s: the reveal and the settle are over
  EXPECT_EQ(label->get_position(), start);
  EXPECT_EQ(label->get_modulate().a, 1.0f);
  play.frames(16, 0.01);  // 0.82 s: about halfway along the 0.32 s flight
  EXPECT_GT(label->get_position().x, start.x + 30.0f);
  play.frames(22, 0.01);  // 1.04 s: arrived
  EXPECT_FALSE(flight->is_valid());
  EXPECT_NEAR(label->get_position().x, arrival.x, 1e-3f);
  EXPECT_NEAR(label->get_position().y, arrival.y, 1e-3f);
  EXPECT_EQ(label->get_modulate().a, 0.0f);
  stage->hud().release_points(*label);
  EXPECT_FALSE(label->has_meta("toybox_reward"));
  EXPECT_FALSE(static_cast<const engine::CanvasItem*>(plate)->is_visible());
  EXPECT_EQ(label->get_rotation(), 0.0f);
}

}  // namespace
}  // namespace themes::toybox
