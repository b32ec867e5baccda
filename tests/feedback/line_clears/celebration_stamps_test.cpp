// The celebration lettering's stamps on Mesa's software rasteriser: a redraw draws only the
// inked part of each stamp, and the screen shows what the whole stamp would have shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/celebration_lettering.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

constexpr int kW = 420, kH = 260;

// Each of the lettering's texts drawn from its whole stamp, posed as the lettering poses it.
class WholeStamps final : public engine::Node2D {
 public:
  explicit WholeStamps(const Lettering& lettering) : lettering_(lettering) {}

 protected:
  void _draw() override {
    for (const Lettering::Item& item : lettering_.layout()) {
      draw_set_transform(item.position, 0.0f, item.scale);
      draw_texture_rect(lettering_.stamp_picture(item.role), lettering_.ink_rect(item), false,
                        {1, 1, 1, item.alpha});
    }
  }

 private:
  const Lettering& lettering_;
};

struct Pose {
  const char* name;
  bool pixel;
  float age;  // 0.09: the number and the praise still scale in; 0.5: all at rest
  float zoom;
  engine::Vector2 at;
};

TEST(CelebrationStamps, ARedrawDrawsOnlyTheInkedTexelsAndShowsWhatTheWholeStampShows) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  const std::vector<Pose> poses{{"outlined at rest", false, 0.5f, 1.0f, {0.0f, 0.0f}},
                                {"outlined springing in", false, 0.2f, 1.3f, {-31.4f, -20.6f}},
                                {"pixel at rest", true, 0.5f, 1.15f, {-12.3f, -4.7f}}};
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    engine::Node2D root;
    auto* group = root.make_child<engine::Node2D>();
    group->set_position(pose.at);
    group->set_scale({pose.zoom, pose.zoom});
    auto* lettering = group->make_child<Lettering>();
    lettering->face = pose.pixel ? engine::game_font() : ClearPulse::font(0.16f);
    lettering->pixel = pose.pixel;
    lettering->word = "COMBO";
    lettering->number = "10";
    lettering->subtitle = "Perfekt!";
    lettering->word_color = lettering->praise_color = {1.0f, 0.96f, 0.90f, 1.0f};
    lettering->number_color = {0.55f, 0.75f, 0.35f, 1.0f};
    lettering->contour = {0.45f, 0.12f, 0.35f, 1.0f};
    lettering->edge_color = {0.1f, 0.05f, 0.1f, 1.0f};
    lettering->age = pose.age;
    // A frame a stamp.
    const engine::Color ground(0.2f, 0.6f, 0.9f, 1.0f);
    for (int frame = 0; frame < 5; ++frame) {
      lettering->queue_redraw();
      plinvor_test::render_offscreen(root, kW, kH, ground);
    }
    ASSERT_FALSE(lettering->stamping());
    const engine::Image drawn = plinvor_test::render_offscreen(root, kW, kH, ground);

    const std::vector<Lettering::Item> items = lettering->layout();
    ASSERT_EQ(items.size(), 3u);
    for (const Lettering::Item& item : items) {
      const engine::Rect2 texels = lettering->drawn_texels(item.role);
      const auto picture = lettering->stamp_picture(item.role);
      ASSERT_NE(picture, nullptr);
      // The clear margin the stamp keeps round its ink is left out.
      EXPECT_TRUE(texels.has_area());
      EXPECT_LT(texels.size.x * texels.size.y, 0.9f * float(picture->width() * picture->height()));
    }
    lettering->hide();
    auto* whole = group->make_child<WholeStamps>(*lettering);
    whole->queue_redraw();
    const engine::Image reference = plinvor_test::render_offscreen(root, kW, kH, ground);
    ASSERT_FALSE(drawn.empty());
    // The same texels read; the smaller quads' interpolation moves a few pixels by a level or two.
    EXPECT_LE(plinvor_test::largest_difference(drawn, reference), 2);
    engine::Node2D empty;
    EXPECT_NE(drawn.pixels, plinvor_test::render_offscreen(empty, kW, kH, ground).pixels);
  }
}

}  // namespace
}  // namespace line_clears
