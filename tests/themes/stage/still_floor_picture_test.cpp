// The screen pixels a still floor's picture may stand for: those wholly inside the opaque core
// its material declares, on the screen, for an upright floor only. On a play screen, the
// Vezodarer floor shows from its picture once it rests, is drawn whole through a shake of the
// board, and no other look's floor is pictured.

#include "themes/stage/still_floor_picture.hpp"

#include <gtest/gtest.h>

#include "fake_play.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes::testing {
namespace {

using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

struct CoreCase {
  const char* what;
  Transform2D to_screen;
  engine::Vector2i viewport;
  Rect2 pixels;
};

TEST(StillFloorCore, HoldsTheWholePixelsInsideTheOpaqueCore) {
  // A 100-unit floor whose core lies 10 units inside each edge, drawn at twice its size.
  const Vector2 size(100, 100), margin(0.1f, 0.1f);
  const Transform2D twice({2, 0}, {0, 2}, {10.5f, 20.25f});
  const CoreCase cases[] = {
      {"off the pixel grid: the pixels cut by the core's edge are left out",
       twice,
       {400, 400},
       Rect2(31, 41, 159, 159)},
      {"on the pixel grid",
       Transform2D({2, 0}, {0, 2}, {10, 20}),
       {400, 400},
       Rect2(30, 40, 160, 160)},
      {"past the screen's edge", twice, {100, 150}, Rect2(31, 41, 69, 109)},
      {"turned", Transform2D::from_rotation(0.1f) * twice, {400, 400}, Rect2()},
      {"mirrored", Transform2D({-2, 0}, {0, 2}, {300, 20}), {400, 400}, Rect2()},
      {"off the screen", Transform2D({2, 0}, {0, 2}, {500, 20}), {400, 400}, Rect2()},
  };
  for (const CoreCase& c : cases) {
    EXPECT_EQ(opaque_core_pixels(c.to_screen, size, margin, c.viewport), c.pixels) << c.what;
  }
  EXPECT_EQ(opaque_core_pixels(twice, size, {0.5f, 0.5f}, {400, 400}), Rect2())
      << "a core of no size";
}

TEST(StillFloorOnAPlayScreen, OnlyTheRestingVezodarerFloorShowsFromItsPicture) {
  FakePlay play;
  play.view.mode = "play";
  LookStageLayers stage(play.context());
  const auto frame = [&] {
    play.frames(1);
    stage.sync(1.0 / 60.0);
  };
  const auto copy_shown = [&] {
    const engine::Node* copy = play.view.board->find_child("StillFloorCopy");
    const auto* item = dynamic_cast<const engine::CanvasItem*>(copy);
    return item != nullptr && item->is_visible();
  };
  constexpr int kVezodarer = 12, kCeramic = 13;
  for (const int look : {0, kCeramic, kVezodarer}) {
    play.view.show_look(look);
    for (int i = 0; i < StillFloorPicture::kQuietFrames; ++i) frame();
    EXPECT_EQ(copy_shown(), look == kVezodarer) << look;
  }
  // A shake by whole pixels: the floor is drawn whole until the board is back.
  const engine::Vector2 rest = play.view.board->get_position();
  play.view.board->set_position(rest + engine::Vector2(2, -1));
  frame();
  EXPECT_FALSE(copy_shown());
  play.view.board->set_position(rest);
  frame();
  EXPECT_TRUE(copy_shown());
  play.view.show_look(0);
  frame();
  EXPECT_FALSE(copy_shown());
}

}  // namespace
}  // namespace themes::testing
