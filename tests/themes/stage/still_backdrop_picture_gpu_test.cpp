// The still picture of the ceramic wall on the GPU (Mesa's software rasteriser): once the wall
// has rested it stands for the backdrop with the very pixels the backdrop draws, everywhere
// outside the hole under the board frame; any change of what the wall shows (its parameters,
// its place) draws it directly again at once, and a new picture follows only after it rests.
// In a tree, the frame that brings the wall makes its first picture from its several syncs; after
// that a frame that syncs the wall several times counts once, and a picture asked for by one of
// its syncs is taken back when a later one changes the wall. A shake of the host keeps the
// picture for its return rather than making one on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_wall_changes.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/stage/still_backdrop_picture.hpp"

namespace themes::testing {
namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr int kW = 240, kH = 400;
const Color kClear(1, 0, 1, 1);
// In the backdrop's coordinates, between pixel edges, as the board frame's is.
const Rect2 kHole{40.4f, 90.7f, 150.2f, 160.9f};

// Pixels that lie wholly outside the hole on screen (the backdrop at `offset`).
bool outside_hole(int x, int y, Vector2 offset, const Rect2& hole) {
  const Rect2 pixel{float(x) - offset.x - 1.0f, float(y) - offset.y - 1.0f, 3.0f, 3.0f};
  return !pixel.intersects(hole);
}

// How the two differ outside the hole: in how many pixels, and by how many levels at most.
struct Difference {
  int pixels = 0;
  int levels = 0;
};

Difference difference(const engine::Image& a, const engine::Image& b, Vector2 offset,
                      const Rect2& hole = kHole) {
  Difference d;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (!outside_hole(x, y, offset, hole)) continue;
      const Color p = plinvor_test::pixel_at(a, x, y), q = plinvor_test::pixel_at(b, x, y);
      const float most = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g),
                                   std::fabs(p.b - q.b), std::fabs(p.a - q.a)});
      const int levels = int(std::lround(255.0f * most));
      d.pixels += levels > 0;
      d.levels = std::max(d.levels, levels);
    }
  }
  return d;
}

// The picture is the wall's pixels: on the play screen exactly; here, on a target of the test's
// own, the copy's canvas may round a rare pixel the other way by a level.
void expect_same(const engine::Image& picture, const engine::Image& wall, Vector2 offset,
                 const Rect2& hole = kHole) {
  const Difference d = difference(picture, wall, offset, hole);
  EXPECT_LE(d.levels, 1);
  EXPECT_LE(d.pixels, kW * kH / 5000);
}

TEST(StillBackdropPictureOnGpu, StandsForTheRestingWallWithItsOwnPixels) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const std::shared_ptr<engine::ShaderMaterial> wall = ceramic_background_material();
  wall->set_shader_parameter("render_extent", Vector2(kW + 6.5f, kH + 5.0f));
  wall->set_shader_parameter("board_rect", engine::ShaderVec4{30.0f, 80.0f, 170.0f, 180.0f});
  wall->set_shader_parameter("clutter_fade", Vector2(0.70f, 0.80f));

  engine::Node2D host;
  auto* live = host.add_child(std::make_unique<StageBackdropRect>());
  const Vector2 at{-3.0f, -3.0f};
  live->set_position(at);
  live->set_size({kW + 6.5f, kH + 5.0f});
  live->set_material(wall);
  live->set_hole(kHole);
  StillBackdropPicture still(host, *live);
  const auto frame = [&](bool resting = true) {
    still.sync(resting, {kW, kH});
    return plinvor_test::render_offscreen(host, kW, kH, kClear);
  };
  // The same backdrop drawn on its own.
  const auto direct = [&] {
    engine::Node2D alone;
    auto* rect = alone.add_child(std::make_unique<StageBackdropRect>());
    rect->set_position(live->get_position());
    rect->set_size(live->get_size());
    rect->set_material(wall);
    rect->set_hole(kHole);
    return plinvor_test::render_offscreen(alone, kW, kH, kClear);
  };

  // Drawn directly until it has rested; then the picture, pixel for pixel.
  const engine::Image first = direct();
  for (int i = 1; i < StillBackdropPicture::kQuietFrames; ++i) {
    EXPECT_EQ(frame().pixels, first.pixels);
    EXPECT_FALSE(still.showing());
  }
  const engine::Image made = frame();
  ASSERT_TRUE(still.showing());
  EXPECT_TRUE(live->stood_in());
  // Shown texel for pixel, opaque and untinted: copied into the frame, not drawn.
  EXPECT_EQ(plinvor_test::shared_canvas_renderer()->stats().texel_copies, 1);
  expect_same(made, first, at);
  expect_same(frame(), first, at);
  EXPECT_EQ(still.pictures_made(), 1);

  // The board's shadow moves: drawn directly at once, the same picture back when it returns.
  wall->set_shader_parameter("board_rect", engine::ShaderVec4{30.0f, 86.0f, 170.0f, 180.0f});
  const engine::Image bumped = frame();
  EXPECT_FALSE(still.showing());
  EXPECT_EQ(bumped.pixels, direct().pixels);
  EXPECT_GT(difference(bumped, first, at).pixels, 1000) << "the shadow moved";
  wall->set_shader_parameter("board_rect", engine::ShaderVec4{30.0f, 80.0f, 170.0f, 180.0f});
  expect_same(frame(), first, at);
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 1);

  // Moved (a shake), then resting somewhere else: a new picture of it there.
  const Vector2 moved{-1.0f, -5.0f};
  live->set_position(moved);
  const engine::Image there = direct();
  for (int i = 1; i < StillBackdropPicture::kQuietFrames; ++i) {
    EXPECT_EQ(frame().pixels, there.pixels);
    EXPECT_FALSE(still.showing());
  }
  expect_same(frame(), there, moved);
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 2);

  // A look that is not still is always drawn directly, and lets its picture go: back at
  // rest, the wall rests again before a new picture stands in.
  EXPECT_EQ(frame(false).pixels, there.pixels);
  EXPECT_FALSE(still.showing());
  EXPECT_FALSE(live->stood_in());
  for (int i = 1; i < StillBackdropPicture::kQuietFrames; ++i) {
    EXPECT_EQ(frame().pixels, there.pixels);
    EXPECT_FALSE(still.showing());
  }
  expect_same(frame(), there, moved);
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 3);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// A wall whose rows above its band are drawn by a program of their own leaves them undrawn too
// while its picture stands in (the opaque picture lies over them, so they are left out): the
// frame is the picture's copy alone, and the rows come back with the live wall.
TEST(StillBackdropPictureOnGpu, TheBandFreeRowsAreNotDrawnUnderThePicture) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const std::shared_ptr<engine::ShaderMaterial> wall = ceramic_background_material();
  wall->set_shader_parameter("render_extent", Vector2(float(kW), float(kH)));
  wall->set_shader_parameter("board_rect", engine::ShaderVec4{30.0f, 80.0f, 170.0f, 180.0f});
  wall->set_shader_parameter("clutter_fade", Vector2(0.70f, 0.80f));
  wall->set_shader_parameter("covered", engine::ShaderVec4{0, 0, 0, 0});

  engine::Node2D host;
  auto* live = host.add_child(std::make_unique<StageBackdropRect>());
  live->set_size({float(kW), float(kH)});
  live->set_material(wall);
  live->sync_quiet_rows(wall.get(), {kW, kH});
  live->sync_plain_rows(wall.get(), std::nullopt);
  ASSERT_TRUE(live->band_free().has_value());
  StillBackdropPicture still(host, *live);
  const auto frame = [&](bool resting = true) {
    still.sync(resting, {kW, kH});
    return plinvor_test::render_offscreen(host, kW, kH, kClear);
  };
  const engine::Image first = frame();
  const int live_draws = renderer->stats().draw_calls;
  for (int i = 1; i < StillBackdropPicture::kQuietFrames; ++i) frame();
  ASSERT_TRUE(still.showing());
  const engine::Image made = frame();
  EXPECT_EQ(renderer->stats().draw_calls, 0);
  EXPECT_EQ(renderer->stats().texel_copies, 1);
  expect_same(made, first, {0.0f, 0.0f});
  EXPECT_EQ(frame(false).pixels, first.pixels);
  EXPECT_EQ(renderer->stats().draw_calls, live_draws);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// A lift or a drop moves the wall's clarity band: the picture keeps standing everywhere else and
// only the band's rows are drawn live, with the very pixels the whole wall drawn directly shows.
// Other changes (the frame's burst moving the board's shadow, cover and hole; the wall's extent)
// draw all of it.
TEST(StillBackdropPictureOnGpu, DrawsOnlyTheRowsAChangeReachesRoundThePicture) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const Vector2 at{-3.0f, -6.0f};
  const Vector2 size{kW + 6.5f, kH + 9.0f};
  const engine::ShaderVec4 board{30.0f, 80.0f, 170.0f, 180.0f};
  // Round the hole, as the frame's cover always is.
  const engine::ShaderVec4 cover{0.14f, 0.19f, 0.80f, 0.64f};
  struct Change {
    std::string what;
    engine::ShaderVec4 board;
    Vector2 band;
    engine::ShaderVec4 covered;
    Rect2 hole;
    bool placed;
  };
  const std::vector<Change> changes = {
      {"band lifted", board, {0.66f, 0.75f}, cover, kHole, true},
      {"band dropped", board, {0.74f, 0.86f}, cover, kHole, true},
      {"frame burst",
       {26.0f, 75.0f, 178.0f, 189.0f},
       {0.70f, 0.80f},
       {0.12f, 0.17f, 0.82f, 0.66f},
       {37.4f, 86.7f, 157.2f, 169.9f},
       false},
      {"cover only", board, {0.70f, 0.80f}, {0.14f, 0.20f, 0.80f, 0.66f}, kHole, false},
      {"extent", board, {0.70f, 0.80f}, cover, kHole, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Either hole's pixels are the frame's.
    const Rect2 holes = Rect2(kHole).expand(change.hole.position).expand(change.hole.end());
    const std::shared_ptr<engine::ShaderMaterial> wall = ceramic_background_material();
    wall->set_shader_parameter("render_extent", size);
    wall->set_shader_parameter("board_rect", board);
    wall->set_shader_parameter("clutter_fade", Vector2(0.70f, 0.80f));
    wall->set_shader_parameter("covered", cover);
    engine::Node2D host;
    auto* live = host.add_child(std::make_unique<StageBackdropRect>());
    live->set_position(at);
    live->set_size(size);
    live->set_material(wall);
    live->set_hole(kHole);
    const auto rows = [&] {
      live->sync_quiet_rows(wall.get(), {kW, kH});
      live->sync_plain_rows(wall.get(), std::nullopt);
    };
    rows();
    StillBackdropPicture still(host, *live);
    const auto frame = [&] {
      rows();
      still.sync(true, {kW, kH}, &ceramic_wall_changed_rows);
      return plinvor_test::render_offscreen(host, kW, kH, kClear);
    };
    // The same wall, its rows split as the live one's are.
    const auto direct = [&] {
      engine::Node2D alone;
      auto* rect = alone.add_child(std::make_unique<StageBackdropRect>());
      rect->set_position(at);
      rect->set_size(size);
      rect->set_material(wall);
      rect->set_hole(live->hole());
      rect->sync_quiet_rows(wall.get(), {kW, kH});
      rect->sync_plain_rows(wall.get(), std::nullopt);
      return plinvor_test::render_offscreen(alone, kW, kH, kClear);
    };
    for (int i = 0; i < StillBackdropPicture::kQuietFrames; ++i) frame();
    ASSERT_TRUE(still.showing());
    ASSERT_FALSE(still.live_rows().has_value());
    const engine::Image before = direct();

    wall->set_shader_parameter("board_rect", change.board);
    wall->set_shader_parameter("clutter_fade", change.band);
    wall->set_shader_parameter("covered", change.covered);
    live->set_hole(change.hole);
    if (!change.placed) wall->set_shader_parameter("render_extent", size + Vector2(0.0f, 40.0f));
    const engine::Image changed = frame();
    const int copies = renderer->stats().texel_copies;
    const engine::Image wanted = direct();
    EXPECT_GT(difference(wanted, before, at, holes).pixels, 100) << "the change shows";
    expect_same(changed, wanted, at, holes);
    EXPECT_EQ(still.showing(), change.placed);
    EXPECT_EQ(still.live_rows().has_value(), change.placed);
    if (change.placed) {
      const Vector2 drawn = *still.live_rows();
      EXPECT_LT(drawn.y - drawn.x, float(kH) * 0.3f);
      EXPECT_EQ(copies, 1);
    }
    // Rested again: a new picture of all of it, on the band's move only the band's rows drawn
    // again over the last one.
    for (int i = 2; i < StillBackdropPicture::kQuietFrames; ++i) frame();
    engine::set_render_coverage_measured(true);
    const engine::Image remade = frame();
    const double covered = renderer->stats().covered_pixels;
    engine::set_render_coverage_measured(false);
    if (change.placed) {
      EXPECT_LT(covered, 1.3 * kW * kH);
    }
    expect_same(remade, wanted, at, holes);
    expect_same(frame(), wanted, at, holes);
    EXPECT_TRUE(still.showing());
    EXPECT_FALSE(still.live_rows().has_value());
    EXPECT_EQ(still.pictures_made(), 2);
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

TEST(StillBackdropPictureOnGpu, CountsFramesOnceShownAndTakesBackAPictureTheFrameChanged) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::ShaderMaterial> wall = ceramic_background_material();
  wall->set_shader_parameter("render_extent", Vector2(kW, kH));
  const engine::ShaderVec4 board{30.0f, 80.0f, 170.0f, 180.0f};
  const engine::ShaderVec4 lifted{30.0f, 70.0f, 170.0f, 180.0f};
  wall->set_shader_parameter("board_rect", board);

  engine::SceneTree tree;
  tree.set_headless(true);
  auto* host = tree.get_root()->add_child(std::make_unique<engine::Node2D>());
  auto* live = host->add_child(std::make_unique<StageBackdropRect>());
  live->set_size({kW, kH});
  live->set_material(wall);
  StillBackdropPicture still(*host, *live);
  const auto draw = [&] { return plinvor_test::render_offscreen(*host, kW, kH, kClear); };
  const auto direct = [&] {
    engine::Node2D alone;
    auto* rect = alone.add_child(std::make_unique<StageBackdropRect>());
    rect->set_size(live->get_size());
    rect->set_material(wall);
    return plinvor_test::render_offscreen(alone, kW, kH, kClear);
  };

  const auto next_frame = [&](int syncs = 1) {
    tree.process_frame(0.0);
    for (int i = 0; i < syncs; ++i) still.sync(true, {kW, kH});
  };
  // The frame that brings the wall makes the first picture from its several syncs.
  next_frame(StillBackdropPicture::kQuietFrames);
  ASSERT_TRUE(still.showing());
  expect_same(draw(), direct(), {0.0f, 0.0f});
  EXPECT_EQ(still.pictures_made(), 1);

  // Once a picture has shown, however often a frame syncs, it is one quiet frame.
  wall->set_shader_parameter("board_rect", lifted);
  next_frame(StillBackdropPicture::kQuietFrames + 1);
  EXPECT_FALSE(still.showing());
  for (int i = 2; i < StillBackdropPicture::kQuietFrames; ++i) {
    next_frame();
    EXPECT_FALSE(still.showing());
  }
  // The frame that asks for the picture changes the wall after: drawn directly, no picture.
  next_frame();
  ASSERT_TRUE(still.showing());
  wall->set_shader_parameter("board_rect", board);
  still.sync(true, {kW, kH});
  EXPECT_FALSE(still.showing());
  EXPECT_FALSE(live->stood_in());
  EXPECT_EQ(still.pictures_made(), 1);
  EXPECT_EQ(draw().pixels, direct().pixels);
  // Back as the asked picture was: no picture of another wall stands for it.
  wall->set_shader_parameter("board_rect", lifted);
  next_frame();
  EXPECT_FALSE(still.showing());
  EXPECT_EQ(draw().pixels, direct().pixels);
  // Rested again, its own picture.
  for (int i = 1; i < StillBackdropPicture::kQuietFrames; ++i) next_frame();
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 2);
  expect_same(draw(), direct(), {0.0f, 0.0f});
}

// The board's shake carries the host while the backdrop stays put on screen, its frame moving
// with the board; a pause of the shake on the way is no rest worth a picture: the picture made
// before stands in again the moment the host is back, and only a host that stays away gets a
// new one.
TEST(StillBackdropPictureOnGpu, KeepsItsPictureThroughAShakeOfTheHost) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::ShaderMaterial> wall = ceramic_background_material();
  wall->set_shader_parameter("render_extent", Vector2(kW, kH));
  const engine::ShaderVec4 board{30.0f, 80.0f, 170.0f, 180.0f};
  wall->set_shader_parameter("board_rect", board);

  engine::Node2D host;
  auto* live = host.add_child(std::make_unique<StageBackdropRect>());
  live->set_size({kW, kH});
  live->set_material(wall);
  StillBackdropPicture still(host, *live);
  // The host `by` from its rest, the backdrop where it stood on screen, the board with the host.
  const auto shaken = [&](Vector2 by) {
    host.set_position(by);
    live->set_position(-by);
    wall->set_shader_parameter("board_rect", engine::ShaderVec4{board[0] + by.x, board[1] + by.y,
                                                                board[2] + by.x, board[3] + by.y});
    still.sync(true, {kW, kH});
    return plinvor_test::render_offscreen(host, kW, kH, kClear);
  };
  const auto direct = [&] {
    engine::Node2D alone;
    alone.set_position(host.get_position());
    auto* rect = alone.add_child(std::make_unique<StageBackdropRect>());
    rect->set_position(live->get_position());
    rect->set_size(live->get_size());
    rect->set_material(wall);
    return plinvor_test::render_offscreen(alone, kW, kH, kClear);
  };

  for (int i = 0; i < StillBackdropPicture::kQuietFrames; ++i) shaken({});
  ASSERT_TRUE(still.showing());
  ASSERT_EQ(still.pictures_made(), 1);
  const engine::Image at_rest = direct();

  // Out, a pause of a few frames, further, back: drawn directly all the way, no picture made.
  const Vector2 path[] = {{9, 2}, {-7, -1}, {-7, -1}, {-7, -1}, {4, 1}, {4, 1}, {-2, 0}};
  for (const Vector2 by : path) {
    const engine::Image frame = shaken(by);
    EXPECT_EQ(difference(frame, direct(), {}, Rect2{}).pixels, 0) << by.x;
    EXPECT_FALSE(still.showing()) << by.x;
  }
  expect_same(shaken({}), at_rest, {0.0f, 0.0f});
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(still.pictures_made(), 1);

  // Moved for good (another layout): pictured once it has rested there.
  const Vector2 away{5.0f, -4.0f};
  int frames = 0;
  do {
    const engine::Image frame = shaken(away);
    ++frames;
    if (!still.showing()) {
      EXPECT_EQ(difference(frame, direct(), {}, Rect2{}).pixels, 0);
    }
  } while (!still.showing() && frames < 3 * StillBackdropPicture::kHostQuietFrames);
  EXPECT_TRUE(still.showing());
  EXPECT_EQ(frames, StillBackdropPicture::kHostQuietFrames);
  EXPECT_EQ(still.pictures_made(), 2);
  expect_same(shaken(away), direct(), {0.0f, 0.0f});
}

}  // namespace
}  // namespace themes::testing
