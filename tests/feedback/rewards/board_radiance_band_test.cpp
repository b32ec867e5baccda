// The board radiance under its fade material on Mesa's software rasteriser: from the clarity
// band's end down the material shows nothing, so the waves' pieces stop there, and the picture
// is the one of the whole pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "material_canvas.hpp"
#include "themes/art/shared/background_fade.hpp"

namespace feedback::rewards {
namespace {

constexpr int kScreen = 800;

// The fade's band, and a shader that ignores it: what the pieces cover shows whole.
constexpr const char* kBandIgnored = R"(
uniform vec2 clutter_fade = vec2(1.01, 1.02);
void fragment() {
  COLOR = vec4(1.0, 1.0, 1.0, step(0.002, COLOR.a));
}
)";

// The lowest row with a lit pixel (-1: none).
int last_lit_row(const engine::Image& image) {
  for (int y = kScreen - 1; y >= 0; --y) {
    for (int x = 0; x < kScreen; ++x) {
      if (plinvor_test::pixel_at(image, x, y).r > 0.5f) return y;
    }
  }
  return -1;
}

struct Scene {
  engine::SceneTree tree;
  BoardRadiance* radiance = tree.get_root()->make_child<BoardRadiance>();

  Scene(engine::Vector2 position, float scale, std::shared_ptr<engine::ShaderMaterial> paint) {
    tree.set_viewport_size({kScreen, kScreen});
    radiance->set_position(position);
    radiance->set_scale({scale, scale});
    radiance->set_material(std::move(paint));
    // A reward pulse half grown: its lower pieces reach well past the board.
    radiance->pulse(engine::Color(0.9f, 0.5f, 0.8f, 1.0f), false, true, 4, 0);
    for (int i = 0; i < 24; ++i) tree.process_frame(1.0 / 60.0);
  }
  engine::Image draw() {
    return plinvor_test::render_offscreen(*tree.get_root(), kScreen, kScreen,
                                          engine::Color(0, 0, 0, 1));
  }
  // Drawn as if the screen were far taller: the band's end lies below every piece.
  engine::Image draw_whole() {
    tree.set_viewport_size({kScreen, 100 * kScreen});
    radiance->queue_redraw();
    engine::Image whole = draw();
    tree.set_viewport_size({kScreen, kScreen});
    radiance->queue_redraw();
    return whole;
  }
};

TEST(BoardRadianceBand, ThePiecesStopWhereTheFadeShowsNothingAndThePictureStaysWhole) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  struct Case {
    engine::Vector2 band, position;
    float scale;
  };
  for (const Case& c : {Case{{0.80f, 0.86f}, {100, 80}, 1.0f}, Case{{0.70f, 0.71f}, {100, 80}, 1.0f},
                        Case{{0.62f, 0.75f}, {150, -40}, 0.8f}, Case{{1.01f, 1.02f}, {100, 80}, 1.0f}}) {
    SCOPED_TRACE(::testing::Message() << "band " << c.band.x << " scale " << c.scale);
    auto fade = std::make_shared<engine::ShaderMaterial>(
        themes::background_fade_material()->get_shader());
    fade->set_unshaded(true);
    fade->set_shader_parameter("clutter_fade", c.band);
    Scene faded(c.position, c.scale, fade);
    const engine::Image drawn = faded.draw();
    EXPECT_LE(plinvor_test::largest_difference(drawn, faded.draw_whole()), 1);

    auto ignored = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::from_source(kBandIgnored, "radiance_band_ignored"));
    ignored->set_unshaded(true);
    ignored->set_shader_parameter("clutter_fade", c.band);
    Scene shape(c.position, c.scale, ignored);
    const int last_row = last_lit_row(shape.draw());
    const int whole_last = last_lit_row(shape.draw_whole());
    // Down to the band's end (a pixel to spare), or to the waves' own reach above it.
    const float end = std::max(c.band.y, c.band.x + 0.018f) * kScreen + 1.0f;
    ASSERT_GT(whole_last, 0);
    EXPECT_LE(float(last_row), end);
    EXPECT_GE(float(last_row) + 2.0f, std::min(end, float(whole_last)));
  }
}

}  // namespace
}  // namespace feedback::rewards
