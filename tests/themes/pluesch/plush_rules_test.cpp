// The plush look's rules: the fabric's shade floor and cap against the look's palette, the
// tint's alpha, the rounded corners, the 900-unit scenery layout, the scenery holding still on
// screen through a shake while the board picture moves, the still pose under reduced motion,
// the combo cushion's width and where a picture reads its half-size copy.

#include <gtest/gtest.h>

#include "themes/pluesch/plush_rules.hpp"
#include "themes/pluesch/theme.hpp"

namespace themes::plush {
namespace {

// A palette colour with its value moved by `dv` (all channels scaled, hue kept).
engine::Color with_value_offset(engine::Color c, float dv) {
  const float v = std::max({c.r, c.g, c.b});
  const float k = (v + dv) / v;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

TEST(PlushFabric, ShadeFollowsTheValueDifferenceWithinFloorAndCap) {
  const auto& palette = PlushTheme::LOOK.palette;
  for (int slot = 0; slot < palette.size(); ++slot) {
    const FabricFace exact = fabric_face(palette[slot]);
    EXPECT_EQ(exact.slot, slot);
    EXPECT_FLOAT_EQ(exact.shade, 1.0f);
  }
  const engine::Color pink = palette[0];
  const struct {
    float dv;
    float shade;
  } cases[] = {{-0.60f, 0.70f}, {-0.546f, 0.70f}, {-0.2f, 0.89f}, {0.05f, 1.0275f}};
  for (const auto& c : cases) {
    const FabricFace face = fabric_face(with_value_offset(pink, c.dv));
    EXPECT_EQ(face.slot, 0) << c.dv;
    EXPECT_NEAR(face.shade, c.shade, 1e-4) << c.dv;
  }
  // 0.273 or more above the colour's value: the cap, even past 1 (the look's lighter normalised
  // palette).
  const engine::Color mint = palette[3];
  const engine::Color brighter{mint.r + 0.28f, mint.g + 0.28f, mint.b + 0.28f, 1.0f};
  EXPECT_FLOAT_EQ(fabric_face(brighter).shade, SHADE_CAP);
}

TEST(PlushFabric, KeepsTheTintsAlphaAndItsFabric) {
  const engine::Color pink = PlushTheme::LOOK.palette[0];
  const FabricFace face = fabric_face({pink.r, pink.g, pink.b, 0.4f});
  EXPECT_EQ(face.modulate, (engine::Color{1.0f, 1.0f, 1.0f, 0.4f}));

  const engine::Color orange = PlushTheme::LOOK.palette[2];
  EXPECT_EQ(FABRIC_NAMES[std::size_t(fabric_face(orange).slot)], "tile-orange");
}

TEST(PlushFabric, CornersAndPaintedBoard) {
  EXPECT_EQ(SOLID_CORNER, 16.0f);
  EXPECT_EQ(EMPTY_CORNER, 8.0f);
  EXPECT_EQ(board_picture_rect({37, 210}), (engine::Rect2{-13, 160, 692, 692}));
}

TEST(PlushScenery, WideViewsKeepA900UnitLayoutCentred) {
  const engine::Rect2 wide{-300, -3, 1264, 1236};  // centre x 332
  const SceneryLayout layout = layout_scenery(wide, 200.0f);
  EXPECT_EQ(layout.backdrop, wide);
  const float left = 332.0f - 450.0f;
  EXPECT_FLOAT_EQ(layout.sprites[0].rest.x, left + 0.85f * 900.0f);
  EXPECT_FLOAT_EQ(layout.sprites[0].rest.y, 135.0f);  // 65 above the edge
  EXPECT_FLOAT_EQ(layout.sprites[1].width, 0.36f * 900.0f);
  EXPECT_FLOAT_EQ(layout.sprites[8].rest.y, 1233.0f - 112.0f);  // on the floor
  EXPECT_EQ(layout.sprites[5].width, 35.0f);  // stars keep their width
  EXPECT_EQ(layout.sprites[7].level, 12);
  EXPECT_EQ(layout.sprites[6].level, 0);

  const SceneryLayout narrow = layout_scenery({-3, -3, 670, 1236}, 200.0f);
  EXPECT_FLOAT_EQ(narrow.sprites[1].width, 0.36f * 670.0f);
  EXPECT_FLOAT_EQ(narrow.sprites[1].rest.x, -3.0f + 0.105f * 670.0f);
}

TEST(PlushScenery, EdgeIsTheBoardTopInPlayElseAThirdDown) {
  const engine::Rect2 area{0, 100, 600, 1000};
  EXPECT_FLOAT_EQ(scenery_edge(true, 240.0f, area), 240.0f);
  EXPECT_FLOAT_EQ(scenery_edge(false, 240.0f, area), 410.0f);
}

TEST(PlushScenery, StaysStillOnScreenDuringAShakeWhileTheBoardMoves) {
  const engine::Rect2 base_view{-3, -3, 670, 1236};
  const engine::Vector2 board_origin{37, 210};
  SceneryMotion motion;
  SceneryMotion::Frame frame{base_view, {}, true, 210.0f, true, false, 1.0 / 60.0};
  EXPECT_TRUE(motion.sync(frame));  // the first frame lays out
  const engine::Rect2 laid = motion.area();

  for (const engine::Vector2 shake : {engine::Vector2{6, -4}, engine::Vector2{-9, 3}}) {
    // The node moves by the shake; the view in its units moves against it.
    frame.view = {base_view.position - shake, base_view.size};
    frame.shake = shake;
    EXPECT_FALSE(motion.sync(frame)) << "a shake lays nothing out again";
    EXPECT_EQ(motion.area(), laid);
    // On screen: node offset + holder offset + layout position.
    const engine::Vector2 scenery_on_screen = shake + motion.holder_offset() + laid.position;
    EXPECT_EQ(scenery_on_screen, laid.position);
    const engine::Vector2 board_on_screen = shake + board_picture_rect(board_origin).position;
    EXPECT_NE(board_on_screen, board_picture_rect(board_origin).position);
  }
  frame.view = {{-3, -3}, {800, 1236}};
  frame.shake = {};
  EXPECT_TRUE(motion.sync(frame));  // a new view does
}

TEST(PlushScenery, DriftsOnlyWhileTheGameMovesAndStandsStillUnderReducedMotion) {
  SceneryMotion motion;
  SceneryMotion::Frame frame{{-3, -3, 670, 1236}, {}, true, 210.0f, true, false, 0.5};
  motion.sync(frame);
  EXPECT_NEAR(motion.time(), 0.5 * 2.0 * engine::kPi / 9.0, 1e-6);
  frame.moving = false;
  motion.sync(frame);
  EXPECT_NEAR(motion.time(), 0.5 * 2.0 * engine::kPi / 9.0, 1e-6);  // the home page: no clock

  frame.moving = true;
  frame.reduced_motion = true;
  motion.sync(frame);
  EXPECT_EQ(motion.time(), 0.0);
  const SceneryLayout layout = layout_scenery(motion.area(), motion.edge());
  const SpritePose still_a = sprite_pose(layout.sprites[2], 2, motion.time());
  motion.sync(frame);
  const SpritePose still_b = sprite_pose(layout.sprites[2], 2, motion.time());
  EXPECT_EQ(still_a.offset, still_b.offset);
  EXPECT_EQ(still_a.rotation, still_b.rotation);

  // A moving pose swings within its amplitude and tilts by its factor.
  const SpritePose pose = sprite_pose(layout.sprites[1], 1, 1.0);
  EXPECT_FLOAT_EQ(pose.offset.x, std::sin(1.91f) * 12.0f);
  EXPECT_FLOAT_EQ(pose.rotation, std::sin(1.91f) * 0.012f);
}

TEST(PlushCushion, FitsTheBadgeTextBetween250And450) {
  EXPECT_EQ(cushion_width(0.0f), 250.0f);
  EXPECT_EQ(cushion_width(120.0f), 250.0f);
  EXPECT_EQ(cushion_width(200.0f), 296.0f);
  EXPECT_EQ(cushion_width(5000.0f), 450.0f);
}

TEST(PlushPictures, ReadTheirHalfCopyWhereDrawnAtAboutHalfTheirSizeOrLess) {
  const struct {
    const char* what;
    engine::Vector2 texels, on_screen;
    bool half;
  } cases[] = {
      {"hills past a 720-wide screen", {1440, 2560}, {726, 1286}, true},
      {"hills on a 1080-wide screen", {1440, 2560}, {1089, 1929}, false},
      {"exactly half", {200, 100}, {100, 50}, true},
      {"the board at a layout scale of 1.04", {1384, 1384}, {720, 720}, false},
      {"a cloud", {648, 380}, {261, 153}, true},
      {"half across, magnified down", {200, 100}, {100, 60}, false},
      {"magnified", {96, 96}, {120, 120}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reads_half_picture(c.texels, c.on_screen), c.half);
  }
}

}  // namespace
}  // namespace themes::plush
