// The board's well read back from its sculpture on the GPU (Mesa's software rasteriser): the
// pixels of the well that sculpts itself at every pixel, give or take a level, at rest and
// wherever the board has moved by whole pixels since; a move by a fraction of a pixel, or a
// well of another scale, is sculpted anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <variant>

#include "engine/render/canvas_item.hpp"
#include "material_canvas.hpp"
#include "themes/stage/clay_well_rect.hpp"
#include "themes/stage/clay_well_sculpt.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes::testing {
namespace {

using engine::Rect2;
using engine::Vector2;

constexpr int kSide = 700;
constexpr float kReach = ClayArt::WELL_REACH;

// The read-back heights and slopes are rounded to 1/12 and 1/512 of a unit: a pixel in twenty
// comes out a level apart, a rare one two.
int pixels_apart_by_more_than_a_level(const engine::Image& a, const engine::Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size() && a.pixels.size() == b.pixels.size(); i += 4) {
    int most = 0;
    for (std::size_t c = 0; c < 4; ++c)
      most = std::max(most, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    count += most > 1;
  }
  return count;
}

// The well over a board at `corner` of the backdrop, which stands at `offset` on screen drawn
// at `scale`; one well sculpts itself, the other reads its sculpture.
struct WellScene {
  WellScene() {
    ClayArt::prepare();
    backdrop = root.make_child<engine::Node2D>();
    well = backdrop->make_child<ClayWellRect>();
    sculpting = ClayArt::backdrop()->duplicate();
    reading = ClayArt::backdrop()->duplicate();
    sculpture = std::make_unique<ClayWellSculpt>(root);
  }
  void place(Vector2 corner, Vector2 offset, float scale) {
    backdrop->set_position(offset);
    backdrop->set_scale({scale, scale});
    for (const auto& m : {sculpting, reading}) {
      m->set_shader_parameter("extent", Vector2(720, 1280));
      m->set_shader_parameter("board_rect", engine::ShaderVec4{corner.x, corner.y, 590, 590});
    }
    area = Rect2(corner - Vector2(kReach, kReach), Vector2(590 + 2 * kReach, 590 + 2 * kReach));
    well->set_area(area);
    sculpture->sync(*reading, area, backdrop->get_global_transform_with_canvas());
  }
  engine::Image drawn(const std::shared_ptr<engine::ShaderMaterial>& material) {
    well->set_material(material);
    return plinvor_test::render_offscreen(root, kSide, kSide, engine::Color(0, 0, 0, 1));
  }
  engine::Node2D root;
  engine::Node2D* backdrop = nullptr;
  ClayWellRect* well = nullptr;
  std::shared_ptr<engine::ShaderMaterial> sculpting, reading;
  std::unique_ptr<ClayWellSculpt> sculpture;
  Rect2 area;
};

TEST(ClayWellSculptOnGpu, TheWellReadBackDrawsTheSculptedWellsPixels) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  WellScene scene;
  struct Step {
    const char* name;
    Vector2 corner;  // the board in the backdrop's units
    float scale;
    int sculptures;  // made so far
  };
  // At scale 1.04 (a 720-unit layout on a 750-pixel screen, the board's shake moving it by whole
  // pixels: 5 and -3 of them), then half a pixel further, then drawn larger.
  const float s = 1.04f;
  const Vector2 rest(30.2f, 28.7f);
  const Step steps[] = {
      {"at rest", rest, s, 1},
      {"shaken by whole pixels", rest + Vector2(5, -3) / s, s, 1},
      {"shaken far to the left", rest + Vector2(-14, 2) / s, s, 1},
      {"back at rest", rest, s, 1},
      {"moved by half a pixel", rest + Vector2(0.5f, 0) / s, s, 2},
      {"drawn larger", rest, 1.1f, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    scene.place(step.corner, {-3, -3}, step.scale);
    EXPECT_EQ(scene.sculpture->sculptures_made(), step.sculptures);
    const engine::Image sculpted = scene.drawn(scene.sculpting);
    const engine::Image read_back = scene.drawn(scene.reading);
    EXPECT_LE(plinvor_test::largest_difference(sculpted, read_back), 2);
    EXPECT_LE(pixels_apart_by_more_than_a_level(sculpted, read_back), kSide * kSide / 10000);
  }
  // Another well of the same shape whose board stands whole pixels away (the shaken well)
  // may read the same sculpture; half a pixel away, it may not.
  scene.place(rest, {-3, -3}, s);
  const int made = scene.sculpture->sculptures_made();
  const std::shared_ptr<engine::ShaderMaterial> other = scene.sculpting->duplicate();
  const engine::Transform2D to_screen = scene.backdrop->get_global_transform_with_canvas();
  const auto board_at = [&other](Vector2 corner) {
    other->set_shader_parameter("board_rect", engine::ShaderVec4{corner.x, corner.y, 590, 590});
  };
  board_at(rest + Vector2(-9, 4) / s);
  EXPECT_TRUE(scene.sculpture->lend(*other, to_screen));
  EXPECT_EQ(other->number("baked_sculpt"), 1.0f);
  board_at(rest + Vector2(0.5f, 0) / s);
  EXPECT_FALSE(scene.sculpture->lend(*other, to_screen));
  EXPECT_EQ(scene.sculpture->sculptures_made(), made);
  // Gone with the look: the well sculpts itself again.
  scene.sculpture->release(*scene.reading);
  EXPECT_EQ(scene.reading->number("baked_sculpt"), 0.0f);
}

// In the board's shake the shaken well is drawn over the resting one, less the hollows' floors
// the two boards share: the picture comes out as with the whole shaken well, whole pixels and
// a pixel's fraction away, the sculpture read back or worked out at every pixel.
TEST(ClayWellSculptOnGpu, TheShakenWellLeavesTheSharedFloorsToTheRestingWell) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  WellScene scene;
  const float s = 1.04f;
  const Vector2 rest(30.2f, 28.7f);
  scene.place(rest, {-3, -3}, s);
  const engine::Transform2D to_screen = scene.backdrop->get_global_transform_with_canvas();
  ClayWellRect* shaken = scene.backdrop->make_child<ClayWellRect>();
  const std::shared_ptr<engine::ShaderMaterial> over = scene.sculpting->duplicate();
  shaken->set_material(over);
  struct Shake {
    const char* name;
    Vector2 pixels;
    bool read_back;
  };
  const Shake shakes[] = {{"a pixel", {1, 0}, true},
                          {"a placement's shake", {-3, -1}, true},
                          {"a clear's shake", {14, 3}, true},
                          {"a fraction of a pixel", {2.5f, 0.25f}, false}};
  for (const Shake& shake : shakes) {
    SCOPED_TRACE(shake.name);
    const Vector2 corner = rest + shake.pixels / s;
    over->set_shader_parameter("board_rect", engine::ShaderVec4{corner.x, corner.y, 590, 590});
    ClayWellSculpt::stop_reading(*over);
    if (shake.read_back) {
      ASSERT_TRUE(scene.sculpture->lend(*over, to_screen));
    }
    shaken->set_area(Rect2(corner - Vector2(kReach, kReach), scene.area.size).merge(scene.area));
    shaken->set_holes({});
    const engine::Image whole = scene.drawn(scene.reading);
    const std::vector<Rect2> floors = floors_shared_by(rest, corner, to_screen);
    EXPECT_EQ(floors.size(), 64u);
    shaken->set_holes(floors);
    const engine::Image holed = scene.drawn(scene.reading);
    EXPECT_LE(plinvor_test::largest_difference(whole, holed), 1);
  }
}

}  // namespace
}  // namespace themes::testing
