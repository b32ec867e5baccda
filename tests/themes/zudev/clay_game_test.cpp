// The clay game node under a running headless game node, with a loader whose loads the test
// finishes: the preparation asks for the 18 assets in order, hands one over per frame and none
// while a piece is held, then makes and warms the view and records its marks; without a display
// it does nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/text/interface_language.hpp"
#include "stub_play.hpp"
#include "clay_node_fixture.hpp"
#include "game_harness.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/view/clay_view.hpp"
#include "themes/zudev/view/clay_view_records.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes::testing {
namespace {

TEST(ClayGameNode, PreparesTheViewFromTheAssetsInOrderOneHandOverAFrame) {
  bool shut = false;
  ClayNode clay(true, [&](FakeAssets& assets) { assets.shut = &shut; });
  // The requests go out in the frame after start-up, all of them, in the assets' order.
  clay.frames(1);
  EXPECT_EQ(clay.assets->requested, clay_runtime_names());
  int last = clay.handed_over();
  int frames = 0;
  while (clay.node->pc_clay == nullptr && frames < 200) {
    clay.frames(1);
    ++frames;
    EXPECT_LE(clay.handed_over(), last + 1) << "more than one hand-over in frame " << frames;
    last = clay.handed_over();
  }
  ASSERT_NE(clay.node->pc_clay, nullptr);
  // The first asset is handed over with the requests, each further one a frame later.
  EXPECT_GE(frames, 17);
  EXPECT_EQ(clay.node->pc_clay->get_name(), "Clay3D");
  // The seven images went to the view as its cache, by file name; the meshes are let go.
  const std::vector<std::string> names = clay_runtime_names();
  for (auto name = names.begin(); name != names.begin() + 7; ++name) {
    EXPECT_TRUE(clay.node->pc_clay->texture_cache.contains(*name + ".png")) << *name;
  }
  EXPECT_TRUE(clay.node->clay_preloaded_textures.empty());
  EXPECT_TRUE(clay.node->clay_preloaded_meshes.empty());
  ASSERT_FALSE(clay.marks.stages.empty());
  EXPECT_EQ(clay.marks.stages.front(), "clay_assets");
  clay.frames(10);
  EXPECT_TRUE(clay.node->pc_clay->pipelines_ready);
  EXPECT_FALSE(clay.node->pc_clay->is_visible());
  EXPECT_EQ(clay.marks.stages, (std::vector<std::string>{"clay_assets", "clay_shaders"}));
  EXPECT_FALSE(shut);
  clay.harness->close();
  EXPECT_TRUE(shut);
}

TEST(ClayGameNode, ALoadedAssetWaitsWhileAPieceIsHeld) {
  ClayNode clay(true, [](FakeAssets& assets) { assets.finish = false; });
  ASSERT_TRUE(clay.harness->start_round());
  clay.frames(2);
  EXPECT_EQ(clay.handed_over(), 0);
  // Hold a piece, then let the loads finish: the first is taken but not made a texture.
  clay.harness->mouse_button(clay.harness->slot_point(0), true);
  clay.frames(2);
  ASSERT_GE(clay.harness->game().active_piece(), 0);
  clay.assets->finish = true;
  clay.frames(20);
  EXPECT_EQ(clay.handed_over(), 0);
  EXPECT_LE(clay.assets->taken.size(), 1u);
  // Let go over the tray: the piece flies back; nothing is made while it does.
  clay.harness->mouse_button(clay.harness->slot_point(0), false);
  clay.frames(1);
  for (int i = 0; i < 60 && (clay.harness->game().is_placement_animating() ||
                             clay.harness->game().active_piece() >= 0);
       ++i) {
    EXPECT_EQ(clay.handed_over(), 0);
    clay.frames(1);
  }
  EXPECT_EQ(clay.handed_over(), 0);
  // The first quiet frame makes it; from then on one a frame.
  clay.frames(1);
  EXPECT_EQ(clay.handed_over(), 1);
  clay.frames(1);
  EXPECT_LE(clay.handed_over(), 2);
  clay.harness->close();
}

TEST(ClayGameNode, MissingRefusedAndFailedAssetsAreLeftToTheView) {
  ClayNode clay(true, [](FakeAssets& assets) {
    assets.missing = {"clay-tray"};
    assets.refused = {"form-03"};
    assets.failing = {"receiver"};
  });
  clay.frames(60);
  ASSERT_NE(clay.node->pc_clay, nullptr);
  EXPECT_EQ(clay.assets->requested.size(), 16u);
  EXPECT_EQ(std::count(clay.assets->requested.begin(), clay.assets->requested.end(), "clay-tray"), 0);
  // The view loads the missing image by path itself.
  EXPECT_TRUE(clay.node->pc_clay->texture_cache.contains("clay-normal-atlas.png"));
  EXPECT_TRUE(clay.node->pc_clay->texture_cache.contains("clay-tray.png"));
  clay.harness->close();
}

TEST(ClayGameNode, WithoutADisplayNothingRuns) {
  ClayNode clay(false);
  ASSERT_TRUE(clay.harness->start_round());
  clay.frames(30);
  EXPECT_TRUE(clay.assets->requested.empty());
  EXPECT_EQ(clay.node->pc_clay, nullptr);
  EXPECT_EQ(clay.node->clay_preload_started, -1);
  EXPECT_TRUE(clay.marks.stages.empty());
  EXPECT_EQ(clay.harness->game().shell_mode(), "play");
  clay.harness->close();
}

TEST(ClayGameNode, EveryReleaseOfAHeldPieceLeavesItsReleaseRecord) {
  ClayNode clay(false);
  ASSERT_TRUE(clay.harness->start_round());
  game::Game& game = clay.harness->game();
  // No piece held: nothing is written.
  clay.node->before_finish_drag();
  for (int slot = 0; slot < 3; ++slot) {
    if (game.tray_piece(slot) != nullptr) {
      EXPECT_FALSE(game.tray_piece(slot)->has_meta("pc_release"));
    }
  }
  // A drop far off the board is refused: the piece flies back with its record.
  clay.harness->drag_piece(0, {20, 20});
  ASSERT_NE(game.tray_piece(0), nullptr);
  const auto* record = std::any_cast<ClayRelease>(game.tray_piece(0)->get_meta_ptr("pc_release"));
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->valid);
  EXPECT_GT(record->time, 0);
  EXPECT_GT(record->pickup, 0.0);
  clay.harness->close();
}

TEST(ClayGameNode, TheClayLookRecordTakesTheVariantsColours) {
  const ClayVariant& variant = ClayTheme::VARIANTS[0];
  const BoardLook look = clay_look_record(ClayTheme::LOOK, variant);
  EXPECT_EQ(look.palette, variant.palette);
  const engine::Color surface = ClayTheme::SURFACE;
  EXPECT_NEAR(look.top.r, surface.r + (1.0f - surface.r) * 0.04f, 1e-6f);
  EXPECT_NEAR(look.bottom.g, surface.g * 0.95f, 1e-6f);
  EXPECT_EQ(look.empty, variant.board);
  EXPECT_EQ(look.frame, variant.board);
  EXPECT_EQ(look.ink, engine::Color::hex_rgb(0x25205E));
  EXPECT_EQ(look.accent, engine::Color::hex_rgb(0x25205E));
  // Every other key keeps the base's value.
  EXPECT_EQ(look.edge, ClayTheme::LOOK.edge);
  EXPECT_TRUE(look.clay);
}

// --- the loading curtain ---

engine::ColorRect* cover_of(engine::CanvasLayer& curtain) {
  return dynamic_cast<engine::ColorRect*>(curtain.get_node_or_null("Cover"));
}
engine::Label* caption_of(engine::CanvasLayer& curtain) {
  return dynamic_cast<engine::Label*>(cover_of(curtain)->get_node_or_null("Caption"));
}
int curtains(const engine::Node& game) {
  int count = 0;
  for (int i = 0; i < game.get_child_count(); ++i)
    count += game.get_child(i)->get_name() == "ThemeLoading" ? 1 : 0;
  return count;
}

class LookView final : public play::testing::StubPlayView {
 public:
  int look = -1;
  BoardLook record = DEFAULT_BOARD_LOOK;
  int look_id() const override { return look; }
  const BoardLook& board_look() const override { return record; }
};

TEST(LoadingCurtain, OneCurtainAtATimeOverTheWholeWindowInTheLooksColours) {
  engine::SceneTree tree;
  tree.set_headless(true);
  tree.set_viewport_size({720, 1280});
  auto* game = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
  LookView view;
  view.record.top = engine::Color(0.1f, 0.2f, 0.3f);
  view.record.ink = engine::Color(0.9f, 0.8f, 0.7f);
  const CurtainHost host{*game, view};
  shell::init_device_language("", "en");
  engine::CanvasLayer* first = LoadingScreen::show_for(host);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_layer(), 100);
  EXPECT_EQ(game->get_child(game->get_child_count() - 1), first);
  EXPECT_EQ(caption_of(*first)->get_text(), "Getting ready …");
  EXPECT_EQ(caption_of(*first)->get_font_size(), 36.0f);
  EXPECT_EQ(cover_of(*first)->get_color(), view.record.top);
  EXPECT_EQ(caption_of(*first)->get_font_color(), view.record.ink);
  // A second call neither recolours nor looks the caption up again.
  view.record.top = engine::Color(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(LoadingScreen::show_for(host), first);
  EXPECT_EQ(curtains(*game), 1);
  EXPECT_EQ(cover_of(*first)->get_color(), engine::Color(0.1f, 0.2f, 0.3f));
  // The clay look shows the plain clay surface, whatever its record says.
  view.look = ClayTheme::ID;
  LoadingScreen::style(host, *first);
  EXPECT_EQ(cover_of(*first)->get_color(), engine::Color::hex_rgb(0xFAF6ED));
  // It follows the window.
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(cover_of(*first)->get_size(), engine::Vector2(720, 1280));
  tree.set_viewport_size({1080, 1920});
  tree.process_frame(1.0 / 60.0);
  EXPECT_EQ(cover_of(*first)->get_size(), engine::Vector2(1080, 1920));
  EXPECT_EQ(caption_of(*first)->get_size(), engine::Vector2(1080, 1920));
  // Lifted, a new one can stand in the same frame; the German caption is the key itself.
  LoadingScreen::finish(host, first);
  EXPECT_FALSE(first->is_visible());
  EXPECT_EQ(LoadingScreen::standing(*game), nullptr);
  shell::init_device_language("", "de");
  engine::CanvasLayer* second = LoadingScreen::show_for(host);
  EXPECT_NE(second, first);
  EXPECT_EQ(caption_of(*second)->get_text(), "Gleich geht’s los …");
  // Lifting the old one again leaves the new one standing.
  tree.process_frame(1.0 / 60.0);
  LoadingScreen::finish(host, nullptr);
  EXPECT_EQ(LoadingScreen::standing(*game), second);
  EXPECT_EQ(curtains(*game), 1);
  shell::init_device_language("", "en");
}

TEST(LoadingCurtain, CoversEveryRoundStartAndBlocksPressesDragsAndBack) {
  ClayNode clay(true);
  game::Game& game = clay.harness->game();
  // Over the home page: the start button beneath it takes no press.
  engine::CanvasLayer* curtain = LoadingScreen::show_for({game, game.play_view()});
  EXPECT_TRUE(game.components().extension.get().covers_play());
  auto* play = dynamic_cast<engine::Control*>(game.shell()->frontend_page()->find_child("StartGame", false));
  ASSERT_NE(play, nullptr);
  const engine::Vector2 at = play->get_global_transform_with_canvas().xform(play->get_size() * 0.5f);
  for (const bool pressed : {true, false}) {
    auto event = std::make_unique<engine::InputEventMouseButton>();
    event->position = at;
    event->button_index = engine::MouseButton::Left;
    event->pressed = pressed;
    clay.harness->tree().push_input(std::move(event));
  }
  clay.frames(2);
  EXPECT_FALSE(game.is_shell_busy());
  LoadingScreen::finish({game, game.play_view()}, curtain);
  clay.frames(1);
  // A round start stands under it until its first frame is drawn, then it goes; "round_ready".
  game._request_start();
  clay.frames(1);
  EXPECT_NE(LoadingScreen::standing(game), nullptr);
  ASSERT_TRUE(clay.harness->start_round());
  clay.frames(2);
  EXPECT_EQ(LoadingScreen::standing(game), nullptr);
  EXPECT_EQ(std::count(clay.marks.stages.begin(), clay.marks.stages.end(), "round_ready"), 1);
  // Under a curtain a drag does not start and back does not go home.
  curtain = LoadingScreen::show_for({game, game.play_view()});
  clay.harness->mouse_button(clay.harness->slot_point(0), true);
  clay.frames(2);
  EXPECT_LT(game.active_piece(), 0);
  clay.harness->mouse_button(clay.harness->slot_point(0), false);
  game._navigate_back();
  clay.frames(2);
  EXPECT_EQ(game.shell_mode(), "play");
  LoadingScreen::finish({game, game.play_view()}, curtain);
  clay.harness->close();
}

TEST(LoadingCurtain, NeverStaysUpOnceNoRoundStartRuns) {
  // No start trio can be dealt: the round start falls back to the home page.
  TempFolder folder;
  Marks marks;
  GameHarness harness(folder.path(), {720, 1280}, game::testing::scripted_trios({}),
                      [&](game::Game& game) {
                        ClayNodeOptions options;
                        options.assets = std::make_unique<FakeAssets>();
                        options.display = true;
                        options.timings = &marks;
                        game.components().extension.install(
                            std::make_unique<ClayGameExtension>(std::move(options)));
                      });
  harness.game()._request_start();
  ASSERT_TRUE(harness.frames_until([&] { return harness.game().shell_mode() == "home" &&
                                                !harness.game().is_shell_busy(); }, 600));
  harness.frames(2);
  EXPECT_EQ(LoadingScreen::standing(harness.game()), nullptr);
  EXPECT_EQ(std::count(marks.stages.begin(), marks.stages.end(), "round_ready"), 0);
  harness.close();
}

}  // namespace
}  // namespace themes::testing

namespace themes::testing {
namespace {

// The clay look forced for one test.
struct ForcedClay {
  ForcedClay() { force_look(ClayTheme::ID); }
  ~ForcedClay() { clear_forced_look(); }
};

TEST(ClayGameNode, SwitchesTo3DOnceInAQuietMomentOfClayPlay) {
  ForcedClay forced;
  ClayNode clay(true);
  game::Game& game = clay.harness->game();
  ASSERT_TRUE(clay.harness->start_round());
  game._set_board_look(ClayTheme::ID, false, false);
  ASSERT_EQ(game.play_view().look_id(), ClayTheme::ID);
  ASSERT_TRUE(clay.harness->frames_until([&] {
    clay.harness->tree().notify_frame_drawn();
    return clay.node->pc_clay != nullptr && clay.node->pc_clay->presentation_ready;
  }, 300));
  clay.frames(2);
  ClayView& view = *clay.node->pc_clay;
  EXPECT_TRUE(view.is_visible());
  // Every tray tile has its form, and its 2D face is hidden.
  int tiles = 0;
  for (int slot = 0; slot < 3; ++slot) {
    engine::Control* piece = game.play_view().tray_piece_node(slot);
    if (piece == nullptr) continue;
    for (int i = 0; i < piece->get_child_count(); ++i) {
      auto* square = dynamic_cast<engine::Control*>(piece->get_child(i));
      if (dynamic_cast<game::BoardTile*>(square) == nullptr) continue;
      ++tiles;
      EXPECT_TRUE(square->get_meta("pc_clay_mesh", false));
    }
  }
  EXPECT_GT(tiles, 0);
  EXPECT_EQ(static_cast<int>(view.models.size()), tiles);
  EXPECT_EQ(std::count(clay.marks.stages.begin(), clay.marks.stages.end(), "clay_first_frame"), 1);
  clay.harness->close();
}

}  // namespace
}  // namespace themes::testing
