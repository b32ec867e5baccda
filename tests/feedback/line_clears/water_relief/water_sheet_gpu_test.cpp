// The water clear's sheet on Mesa's software rasteriser: drawn only over the box its pools wet,
// it shows what the whole sheet showed.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "clear_stage.hpp"
#include "feedback/line_clears/water/water_clears.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

using testing::Stage;

engine::Vector2 vec2_param(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* v = m.get_shader_parameter(name);
  return v != nullptr && std::holds_alternative<engine::Vector2>(*v) ? std::get<engine::Vector2>(*v)
                                                                     : engine::Vector2{-1, -1};
}

TEST(WaterSheetOnGpu, TheWetBoxShowsWhatTheWholeSheetShows) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  constexpr int kW = 680, kH = 640;
  const engine::Color ground(0.05f, 0.30f, 0.42f, 1.0f);
  struct Pose {
    int tier;
    double age;
  };
  // Early in the flow (a small pool), at its height, and late, for one, two and three pools.
  for (const Pose pose : {Pose{1, 0.45}, Pose{1, 0.9}, Pose{2, 0.8}, Pose{4, 1.1}, Pose{5, 0.7},
                          Pose{8, 0.6}, Pose{8, 1.4}, Pose{8, 2.2}}) {
    SCOPED_TRACE("tier " + std::to_string(pose.tier) + " at " + std::to_string(pose.age));
    Stage<WaterClears> s;
    s.effect->set_position({340.0f, 190.0f});
    s.launch(pose.tier, {2, 3});
    s.effect->at(pose.age);
    engine::ColorRect& sheet = *s.effect->sheet();
    ASSERT_TRUE(sheet.is_visible());
    auto& paint = dynamic_cast<engine::ShaderMaterial&>(*sheet.get_material());
    const engine::Vector2 whole = vec2_param(paint, "sheet_size");
    const engine::Vector2 offset = vec2_param(paint, "sheet_offset");
    EXPECT_LT(sheet.get_size().x * sheet.get_size().y, whole.x * whole.y + 1e-3f);
    engine::Node& root = *s.tree.get_root();
    plinvor_test::render_offscreen(root, kW, kH, ground);
    const engine::Image wet = plinvor_test::render_offscreen(root, kW, kH, ground);
    sheet.set_position(sheet.get_position() - offset);
    sheet.set_size(whole);
    paint.set_shader_parameter("sheet_offset", engine::Vector2{0, 0});
    const engine::Image all = plinvor_test::render_offscreen(root, kW, kH, ground);
    // The shader's sheet point is the drawn pixel plus the box's offset: its float sum may set
    // a pixel a level apart.
    EXPECT_LE(plinvor_test::largest_difference(wet, all), 1);
    // And the sheet shows: its water differs from the bare ground.
    sheet.hide();
    const engine::Image bare = plinvor_test::render_offscreen(root, kW, kH, ground);
    EXPECT_GT(plinvor_test::largest_difference(all, bare), 20);
  }
}

}  // namespace
}  // namespace line_clears
