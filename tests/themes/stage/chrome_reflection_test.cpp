// The Chrome look's mirror: its size for a screen, the heights and projection of floating
// pieces, the corner cells' own paints, the hand light, and the mirror on a play screen of its
// own: tracks from the tray's tiles, at most 52 quads, stopped off the play screens, and a
// minimised window (a viewport without area) that leaves the last good values in place.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fake_play.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/chrom/chrome_rules.hpp"
#include "themes/chrom/reflection/chrome_reflection.hpp"

namespace themes::testing {
namespace {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

constexpr double kFrame = 1.0 / 60.0;

TEST(ChromeRules, MirrorSizeFollowsTheScreensAspectWithinItsLimits) {
  struct Case {
    Vector2i viewport, mirror;
  };
  for (const Case& c : {Case{{720, 1280}, {360, 640}}, Case{{1280, 720}, {360, 203}},
                        Case{{4000, 300}, {360, 180}}, Case{{300, 4000}, {360, 800}},
                        Case{{1, 1}, {360, 360}}}) {
    const std::optional<Vector2i> size = chrome_mirror_size(c.viewport);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, c.mirror) << c.viewport.x << " x " << c.viewport.y;
  }
  EXPECT_FALSE(chrome_mirror_size({0, 0}).has_value());
  EXPECT_FALSE(chrome_mirror_size({720, 0}).has_value());
}

TEST(ChromeRules, HeightsRiseAwayFromTheBoardAndWithThePickup) {
  const Rect2 board{{100, 200}, {590, 590}};
  constexpr float kScale = 2.0f;  // pixels per layout unit
  struct Case {
    float units_below, height;
  };
  for (const Case& c : {Case{0, 9}, Case{50, 29}, Case{100, 49}, Case{150, 69}, Case{202.5f, 90},
                        Case{400, 90}}) {
    const Vector2 point{395, 790 + c.units_below * kScale};
    EXPECT_NEAR(chrome_height_at(point, board, kScale), c.height, 1e-3f) << c.units_below;
  }
  const Vector2 over_board{300, 400};
  // A piece at rest over the board, held and fully picked up, a quarter and half way up.
  EXPECT_FLOAT_EQ(chrome_piece_height({}, over_board, board, kScale, false, 0.0), 9.0f);
  EXPECT_FLOAT_EQ(chrome_piece_height({}, over_board, board, kScale, true, 1.0), 72.0f);
  EXPECT_NEAR(chrome_piece_height({}, over_board, board, kScale, true, 0.25), 45.4f, 0.05f);
  EXPECT_NEAR(chrome_piece_height({}, over_board, board, kScale, true, 0.5), 64.1f, 0.05f);
  // A resting tray piece 150 units below the board; a pinned height wins over everything.
  const Vector2 tray{395, 790 + 150 * kScale};
  EXPECT_FLOAT_EQ(chrome_piece_height({}, tray, board, kScale, false, 0.0), 69.0f);
  EXPECT_FLOAT_EQ(chrome_piece_height(33.0f, tray, board, kScale, true, 1.0), 33.0f);
}

TEST(ChromeRules, ProjectionFlattensAndDropsByHeight) {
  const Vector2 center{0.5f, 0.5f};
  const Vector2 point{0.6f, 0.7f};
  constexpr float kScale = 1.0f, kViewport = 1000.0f;
  struct Case {
    float height, across, down, drop_units;
  };
  for (const Case& c : {Case{9, 0.9975f, 0.984f, 14.85f}, Case{72, 0.980f, 0.872f, 118.8f},
                        Case{90, 0.975f, 0.840f, 148.5f}, Case{200, 0.975f, 0.840f, 330.0f}}) {
    const Vector2 p = chrome_projection(point, center, c.height, kScale, kViewport);
    EXPECT_NEAR(p.x, 0.5f + 0.1f * c.across, 1e-5f) << c.height;
    EXPECT_NEAR(p.y, 0.5f + 0.2f * c.down + c.drop_units / kViewport, 1e-5f) << c.height;
  }
}

TEST(ChromeRules, OnlyTheFourBoardCornersAreCorners) {
  EXPECT_EQ(chrome_corner(0), 0);
  EXPECT_EQ(chrome_corner(7), 1);
  EXPECT_EQ(chrome_corner(56), 2);
  EXPECT_EQ(chrome_corner(63), 3);
  for (const std::optional<int> other : {std::optional<int>(1), std::optional<int>(8),
                                         std::optional<int>(62), std::optional<int>()}) {
    EXPECT_FALSE(chrome_corner(other).has_value());
  }
}

// The floor reads the mirror only round the mirrored tiles near the board, each grown by the
// 1.5 texels a filtered read may reach; overlapping tiles make one box, a tile joining two
// boxes makes them one, and tiles away from the board (the tray's) none.
TEST(ChromeRules, TheFloorReadsTheMirrorOnlyRoundTheTilesNearTheBoard) {
  const Rect2 board(0.1f, 0.25f, 0.8f, 0.45f);
  const Vector2 texel(0.01f, 0.005f);
  const Vector2 tile(0.1f, -0.05f);  // mirrored: its height is negative
  const auto grown = [&](Vector2 center) {
    return Rect2(center - Vector2(0.065f, 0.0325f), Vector2(0.13f, 0.065f));
  };
  struct Case {
    const char* name;
    std::vector<Vector2> centers;
    std::vector<Rect2> boxes;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"below the board", {{0.3f, 0.8f}}, {}},
      {"one", {{0.3f, 0.4f}}, {grown({0.3f, 0.4f})}},
      {"its reach touching the board", {{0.3f, 0.22f}}, {grown({0.3f, 0.22f})}},
      {"two apart, one off the board",
       {{0.3f, 0.4f}, {0.7f, 0.5f}, {0.5f, 0.9f}},
       {grown({0.3f, 0.4f}), grown({0.7f, 0.5f})}},
      {"side by side", {{0.3f, 0.4f}, {0.4f, 0.4f}},
       {grown({0.3f, 0.4f}).merge(grown({0.4f, 0.4f}))}},
      {"a third joins two", {{0.3f, 0.4f}, {0.5f, 0.4f}, {0.4f, 0.4f}},
       {grown({0.3f, 0.4f}).merge(grown({0.5f, 0.4f}))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ChromeMirrorTile> tiles;
    for (Vector2 center : c.centers) tiles.push_back({center, tile});
    const std::vector<Rect2> boxes = chrome_reflection_bounds(tiles, board, texel);
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_NEAR(boxes[i].position.x, c.boxes[i].position.x, 1e-6f);
      EXPECT_NEAR(boxes[i].position.y, c.boxes[i].position.y, 1e-6f);
      EXPECT_NEAR(boxes[i].size.x, c.boxes[i].size.x, 1e-6f);
      EXPECT_NEAR(boxes[i].size.y, c.boxes[i].size.y, 1e-6f);
    }
  }
}

TEST(ChromeRules, TheHandFollowsTheHeldPieceAndFadesWhereItWasLeft) {
  ChromeHand hand;
  // About 15 % of the way per frame at 60 frames per second.
  hand = advance_chrome_hand(hand, kFrame, Vector2{0.9f, 0.1f});
  const float k = 1.0f - std::exp(-10.0f / 60.0f);
  EXPECT_NEAR(hand.x, 0.5f + 0.4f * k, 1e-6f);
  EXPECT_NEAR(hand.z, k, 1e-6f);
  // At rest the strength falls from 1 to 0 in about 0.29 s; the light stays where it was.
  ChromeHand rest{0.8f, 0.3f, 1.0f};
  for (int i = 0; i < 17; ++i) rest = advance_chrome_hand(rest, kFrame, std::nullopt);
  EXPECT_GT(rest.z, 0.0f);
  rest = advance_chrome_hand(rest, kFrame, std::nullopt);
  EXPECT_EQ(rest.z, 0.0f);
  EXPECT_EQ(rest.x, 0.8f);
  EXPECT_EQ(rest.y, 0.3f);
}

// A chrome play screen with a two-tile piece in the tray.
struct ChromeScreen {
  ChromeScreen() {
    play.view.mode = "play";
    play.view.show_look(ChromeTheme::ID);
    play.tree.set_viewport_size({720, 1280});
    play.view.viewport = {720, 1280};
    const game::TileLook look = game::TileLook::from(play.view.record, ChromeTheme::ID);
    engine::Control* piece = play.view.pieces[0];
    piece->set_position({200, 1050});
    piece->set_size({146, 72});
    for (int i = 0; i < 2; ++i) {
      auto tile = game::make_square(play.view.record.palette[0], true, look);
      tile->set_position({74.0f * float(i), 0.0f});
      piece->add_child(std::move(tile));
    }
  }
  FakePlay play;
  ChromeReflection chrome{play.view, *play.host,
                          {.tile_material = {}, .underlay_material = {}, .kind_one_materials = {},
                           .stage_material = {}, .lux_clock = {}}};
};

TEST(ChromeReflectionOnPlay, MirrorsTheTrayTilesAndStopsOffThePlayScreens) {
  ChromeScreen s;
  s.chrome.sync(kFrame, true);
  ASSERT_NE(s.chrome.mirror(), nullptr);
  EXPECT_EQ(s.chrome.mirror()->get_name(), "ChromeMirror");
  EXPECT_EQ(s.chrome.mirror_size(), Vector2i(360, 640));
  EXPECT_EQ(s.chrome.mirror_depths().size(), 3u);
  EXPECT_EQ(s.chrome.track_count(), 2u);
  EXPECT_EQ(s.chrome.mirror()->get_update_mode(), engine::OffscreenUpdate::Always);

  // Gone from the tray: the tracks fade out within 0.22 s.
  s.play.view.pieces[0]->hide();
  for (int i = 0; i < 13; ++i) s.chrome.sync(kFrame, true);
  EXPECT_EQ(s.chrome.track_count(), 2u);
  for (int i = 0; i < 2; ++i) s.chrome.sync(kFrame, true);
  EXPECT_EQ(s.chrome.track_count(), 0u);

  // The home page stops the mirror at once and forgets the tracks; play rebuilds them.
  s.play.view.pieces[0]->show();
  s.chrome.sync(kFrame, true);
  s.play.view.mode = "home";
  s.chrome.sync(kFrame, true);
  EXPECT_EQ(s.chrome.track_count(), 0u);
  EXPECT_EQ(s.chrome.mirror()->get_update_mode(), engine::OffscreenUpdate::OnDemand);
  s.play.view.mode = "play";
  s.chrome.sync(kFrame, true);
  EXPECT_EQ(s.chrome.track_count(), 2u);
}

// The mirror copies the combo atmosphere's three depths in their layers' materials and its
// paint runs on the lux clock. The floor reads the mirror round the mirrored motifs over the
// board as round the tiles: a motif at layout height y shows at 0.84 - 0.82 y / height of the
// screen, upside down.
TEST(ChromeReflectionOnPlay, MirrorsTheAtmosphereAndReadsItOnlyRoundItsMotifs) {
  ChromeScreen s;
  const auto paint = std::make_shared<engine::ShaderMaterial>();
  ChromeReflection chrome{s.play.view, *s.play.host,
                          {.tile_material = [&] { return paint; },
                           .underlay_material = {},
                           .kind_one_materials = {},
                           .stage_material = {},
                           .lux_clock = [] { return 4.5; }}};
  std::vector<int> drawn;
  double asked_ahead = -1.0;
  std::vector<std::shared_ptr<engine::Material>> materials;
  for (int i = 0; i < 3; ++i) materials.push_back(std::make_shared<engine::ShaderMaterial>());
  const Rect2 over_board({20, 400}, {100, 100});  // layout units, the board's left edge
  const Rect2 above_board({300, 100}, {40, 50});
  chrome.set_atmosphere(
      {.draw = [&](engine::CanvasItem&, int depth) { drawn.push_back(depth); },
       .material = [&](int depth) { return materials[std::size_t(depth)]; },
       .motifs = [&](double ahead) {
         asked_ahead = ahead;
         return std::vector<Rect2>{over_board, above_board};
       }});
  chrome.sync(kFrame, true);
  ASSERT_NE(chrome.reflection_paint(), nullptr);
  EXPECT_FLOAT_EQ(chrome.reflection_paint()->number("clock"), 4.5f);
  ASSERT_EQ(chrome.mirror_depths().size(), 3u);
  for (ChromeMirrorDepth* depth : chrome.mirror_depths()) {
    EXPECT_EQ(depth->get_material(), materials[std::size_t(depth->depth())]);
    depth->update_draw_commands();
  }
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(asked_ahead, kFrame);

  const Vector2 layout = s.play.view.logical_size();
  const auto mirrored = [&](const Rect2& box) {
    const float top = 0.84f - 0.82f * box.end().y / layout.y;
    const float bottom = 0.84f - 0.82f * box.position.y / layout.y;
    return Rect2(box.position.x / layout.x, top, box.size.x / layout.x, bottom - top);
  };
  ASSERT_EQ(chrome.mirrored_motifs().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Rect2 expected = mirrored(i == 0 ? over_board : above_board);
    const Rect2 got = chrome.mirrored_motifs()[i];
    EXPECT_NEAR(got.position.x, expected.position.x, 1e-6f);
    EXPECT_NEAR(got.position.y, expected.position.y, 1e-6f);
    EXPECT_NEAR(got.size.x, expected.size.x, 1e-6f);
    EXPECT_NEAR(got.size.y, expected.size.y, 1e-6f);
  }
  // Mirrored, the motif above the board falls below it, as the tray's tiles do: the floor reads
  // the mirror round the other one alone.
  ASSERT_EQ(chrome.floor_mirror().size(), 1u);
  EXPECT_TRUE(chrome.floor_mirror()[0].encloses(mirrored(over_board)));
  EXPECT_LT(chrome.floor_mirror()[0].size.x, mirrored(over_board).size.x + 0.01f);
}

TEST(ChromeReflectionOnPlay, AViewportWithoutAreaKeepsTheLastGoodValues) {
  ChromeScreen s;
  s.play.view.held = {0, {{0, 0}, {1, 0}}, s.play.view.record.palette[0], 1.0, {273, 1086}};
  s.chrome.sync(kFrame, true);
  const Vector2i before = s.chrome.mirror_size();
  s.play.tree.set_viewport_size({0, 0});
  s.play.view.viewport = {0, 0};
  for (int i = 0; i < 100; ++i) {
    s.chrome.sync(kFrame, true);
    ASSERT_EQ(s.chrome.mirror_size(), before);
    const ChromeHand& hand = s.chrome.hand();
    ASSERT_TRUE(std::isfinite(hand.x) && std::isfinite(hand.y) && std::isfinite(hand.z));
  }
  s.play.tree.set_viewport_size({1280, 720});
  s.play.view.viewport = {1280, 720};
  s.chrome.sync(kFrame, true);
  EXPECT_EQ(s.chrome.mirror_size(), Vector2i(360, 203));
}

}  // namespace
}  // namespace themes::testing
