// The pencil view on the GPU (Mesa's software rasteriser): a cleared row's drawings are still
// there as the eraser starts, rubbed out behind the stroke as it sweeps and gone after the
// ghost's life; the margin snake's squares and its heart put ink on the paper. Each layer is
// read against the same screen without it, so a layer that draws nothing (a quad without UV
// across it, a shader that does not compile) fails here. The resting paper is shown as a
// picture of itself, with its own pixels, and drawn while it moves with its frame's strokes
// only round the frame; the grains' discs shade as the canvas's circles do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/board_model.hpp"
#include "fake_play.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/bleistift/view/graphite_grains.hpp"
#include "themes/bleistift/view/pencil_view.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/stage/still_backdrop_picture.hpp"

namespace themes::testing {
namespace {

using engine::Color;

constexpr int kW = 664, kH = 1230;
constexpr double kFrame = 1.0 / 60.0;

// How far the picture departs from plain white in a rectangle: the mean of 1 - luma.
float ink_in(const engine::Image& image, int x0, int y0, int x1, int y1) {
  float sum = 0.0f;
  int n = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2, ++n) {
      const Color c = plinvor_test::pixel_at(image, x, y);
      sum += 1.0f - (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
    }
  }
  return n > 0 ? sum / float(n) : 0.0f;
}

// The picture shows what the paper draws: on the play screen exactly; on a target of the
// test's own the picture's canvas rounds a rare pixel the other way by a level.
void expect_same(const engine::Image& a, const engine::Image& b) {
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  int pixels = 0, levels = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
    int most = 0;
    for (std::size_t k = 0; k < 4; ++k)
      most = std::max(most, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
    pixels += most > 0;
    levels = std::max(levels, most);
  }
  EXPECT_LE(levels, 1);
  EXPECT_LE(pixels, kW * kH / 2000);
}

class PencilViewOnGpu : public ::testing::Test {
 protected:
  PencilViewOnGpu() {
    play.view.mode = "play";
    play.view.show_look(14);
    stage.sync(kFrame);
  }
  // The pencil view alone (the fake screen's other layers left out), where it stands.
  engine::Image picture() {
    return plinvor_test::render_offscreen(*stage.pencil_view(), kW, kH, Color(1, 1, 1, 1));
  }
  void advance(double seconds) {
    for (double t = 0.0; t < seconds; t += kFrame) {
      stage.sync(kFrame);
      play.frames(1);
    }
  }

  FakePlay play;
  LookStageLayers stage{play.context()};
};

TEST_F(PencilViewOnGpu, TheEraserRubsARowOutAlongItsStroke) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  ASSERT_NE(stage.pencil_view(), nullptr);
  const engine::Image before = picture();
  // Row 0 cleared, its cells in a dark ink; the first clear's stroke sweeps left to right.
  for (int c = 0; c < 8; ++c) play.view.board_model().placed_colors[std::size_t(c)] = Color(0.2f, 0.18f, 0.16f, 1);
  stage.pencil_clear(board::lines_cleared({0}, {}), false);
  ASSERT_EQ(stage.pencil_view()->erase_layer().get_visible_instance_count(), 8);
  const int top = int(play.view.board_origin.y), bottom = top + 72;
  const int left = int(play.view.board_origin.x);
  const int middle = left + 4 * 74;
  const auto left_half = [&](const engine::Image& i) { return ink_in(i, left, top, middle - 2, bottom); };
  const auto right_half = [&](const engine::Image& i) { return ink_in(i, middle + 2, top, left + 590, bottom); };

  advance(kFrame);
  const engine::Image start = picture();
  EXPECT_GT(left_half(start), left_half(before) + 0.05f);
  EXPECT_GT(right_half(start), right_half(before) + 0.05f);

  // Past half the stroke's length the left half is rubbed out, the right half still drawn.
  advance(0.45);
  const engine::Image sweep = picture();
  EXPECT_LT(left_half(sweep), 0.5f * left_half(start));
  EXPECT_GT(right_half(sweep), 0.5f * right_half(start));

  // After the ghost's life nothing of the row is left.
  advance(0.5);
  EXPECT_EQ(stage.pencil_view()->erase_layer().get_visible_instance_count(), 0);
  const engine::Image after = picture();
  EXPECT_NEAR(right_half(after), right_half(before), 0.01f);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The contacts are drawn first by the first clear's rub; their upload, megatexels on the
// game's thread, comes with the look's first frame instead of with that clear's.
TEST_F(PencilViewOnGpu, TheFirstFrameUploadsTheContactsTheRubDrawsLater) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::Texture>& contacts = PencilArt::eraser_contacts();
  ASSERT_NE(contacts, nullptr);
  // The contacts are the whole process's: another test may have shown the look first. Forget
  // that upload, so this fixture's first frame is the look's first, as a player's is.
  contacts->uploaded_version = 0;
  EXPECT_NE(contacts->uploaded_version, contacts->version());
  picture();
  EXPECT_NE(contacts->gl_name, 0u);
  EXPECT_EQ(contacts->uploaded_version, contacts->version());
  // Uploaded once: later frames leave it alone.
  const std::uint64_t uploaded = contacts->uploaded_version;
  advance(kFrame);
  picture();
  EXPECT_EQ(contacts->uploaded_version, uploaded);
}

TEST_F(PencilViewOnGpu, TheSnakeAndItsHeartPutInkOnThePaper) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const engine::Image before = picture();
  play.view.combo = 3;
  advance(0.7);  // seeded, then two steps
  MarginSnake& snake = stage.pencil_view()->snake();
  ASSERT_EQ(snake.walk().body().size(), 3u);
  const engine::Image drawn = picture();
  const engine::Transform2D to_screen = snake.get_global_transform_with_canvas();
  for (const pencil::SnakeSquare& s : snake.walk().instances()) {
    if (s.state == 2) continue;
    const engine::Vector2 c = to_screen.xform(s.center);
    const int x = int(c.x), y = int(c.y);
    if (x < 14 || y < 14 || x > kW - 14 || y > kH - 14) continue;
    EXPECT_GT(ink_in(drawn, x - 12, y - 12, x + 12, y + 12), ink_in(before, x - 12, y - 12, x + 12, y + 12) + 0.03f)
        << s.square.x << ", " << s.square.y;
  }
  ASSERT_TRUE(snake.heart()->is_visible());
  const engine::Vector2 corner = snake.heart()->get_global_transform_with_canvas().origin;
  const engine::Vector2 size = snake.heart()->get_size();
  // What of it lies on the screen (a heart may sit on a square at the edge).
  const int hx = std::max(0, int(corner.x)), hy = std::max(0, int(corner.y));
  const int hx1 = std::min(kW, int(corner.x + size.x)), hy1 = std::min(kH, int(corner.y + size.y));
  ASSERT_TRUE(hx1 - hx > 20 && hy1 - hy > 20) << hx << ", " << hy;
  EXPECT_GT(ink_in(drawn, hx, hy, hx1, hy1), ink_in(before, hx, hy, hx1, hy1) + 0.02f);
  EXPECT_EQ(errors.shader_errors(), 0);
}

TEST_F(PencilViewOnGpu, TheRestingPaperIsShownAsAPictureOfItsOwnPixels) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  auto* paper = dynamic_cast<StageBackdropRect*>(stage.stage_backdrop());
  ASSERT_NE(paper, nullptr);
  const auto screen = [&] {
    return plinvor_test::render_offscreen(*play.host, kW, kH, Color(1, 0, 1, 1));
  };
  ASSERT_FALSE(paper->stood_in());
  const engine::Image drawn = screen();
  advance(StillBackdropPicture::kQuietFrames * kFrame);
  ASSERT_TRUE(paper->stood_in());
  expect_same(screen(), drawn);

  // The board moves: the paper's squares follow it at once, drawn directly until it rests.
  play.view.board_origin.y += 37.0f;
  play.view.board->set_position(play.view.board_origin);
  stage.sync(kFrame);
  EXPECT_FALSE(paper->stood_in());
  const engine::Image moved = screen();
  EXPECT_NE(moved.pixels, drawn.pixels);
  advance(StillBackdropPicture::kQuietFrames * kFrame);
  ASSERT_TRUE(paper->stood_in());
  expect_same(screen(), moved);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// While the board moves the paper is drawn directly: the sheet round the pencilled frame's band
// in a program without the frame's strokes, the band in the whole one. The strokes all land
// in the band, and the sheet comes out as drawn whole in one program but for the rounding of
// its split triangles (a level in a rare pixel).
TEST_F(PencilViewOnGpu, TheMovingPaperDrawsItsFrameInTheFramesBandAlone) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  auto* paper = dynamic_cast<StageBackdropRect*>(stage.stage_backdrop());
  ASSERT_NE(paper, nullptr);
  // A shake's step: off the grid by a fraction of a pixel, both ways.
  play.view.board_origin += engine::Vector2{13.37f, -2.61f};
  play.view.board->set_position(play.view.board_origin);
  stage.sync(kFrame);
  ASSERT_FALSE(paper->stood_in());
  ASSERT_TRUE(paper->frame_band().has_value());
  const engine::Image split = plinvor_test::render_offscreen(*paper, kW, kH, Color(1, 0, 1, 1));

  auto* sheet = dynamic_cast<engine::ShaderMaterial*>(paper->get_material().get());
  ASSERT_NE(sheet, nullptr);
  sheet->set_shader_parameter("frame_reach", engine::ShaderVec4{0.0f, 0.0f, 0.0f, 0.0f});
  paper->sync_plain_rows(sheet, std::nullopt);
  ASSERT_FALSE(paper->frame_band().has_value());
  const engine::Image whole = plinvor_test::render_offscreen(*paper, kW, kH, Color(1, 0, 1, 1));
  expect_same(split, whole);
  // The strokes are there: the sheet without its frame differs from it in the band.
  sheet->set_shader_parameter("draw_frame", false);
  const engine::Image unframed = plinvor_test::render_offscreen(*paper, kW, kH, Color(1, 0, 1, 1));
  EXPECT_GT(plinvor_test::largest_difference(unframed, whole), 40);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The canvas's smooth-edged circles of the grains' discs, drawn from the layer's instances.
class CanvasCircles final : public engine::Node2D {
 public:
  explicit CanvasCircles(const GraphiteGrains& grains) : grains_(grains) {}

 protected:
  void _draw() override {
    const std::vector<float>& b = grains_.instance_buffer();
    for (int i = 0; i < grains_.get_visible_instance_count(); ++i) {
      const float* f = b.data() + i * engine::InstancedQuads::kFloatsPerInstance;
      draw_circle({f[3], f[7]}, f[13], Color(f[8], f[9], f[10], f[11]), true, -1, true);
    }
  }

 private:
  const GraphiteGrains& grains_;
};

TEST(GraphiteGrainsOnGpu, DiscsShadeAsTheCanvasCirclesTheyStandFor) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  // Landed and at full opacity: the smallest and largest grains, between pixel centres or on
  // them.
  struct Case {
    engine::Vector2 at;
    float radius;
  };
  const Case cases[] = {{{10.3f, 10.6f}, 0.48f}, {{30.2f, 10.7f}, 0.8f}, {{50.0f, 10.0f}, 1.23f},
                        {{70.35f, 11.1f}, 1.65f}, {{90.8f, 10.25f}, 2.4f}, {{110.5f, 10.5f}, 3.05f}};
  std::vector<pencil::Grain> grains;
  for (const Case& c : cases) {
    pencil::Grain g;
    g.at = c.at;
    g.radius = c.radius;
    g.age = g.fall = 0.1;
    g.life = 1.0;
    grains.push_back(g);
  }
  engine::Node2D root;
  auto* layer = root.add_child(std::make_unique<GraphiteGrains>());
  layer->show(grains);
  ASSERT_EQ(layer->get_visible_instance_count(), int(grains.size()));
  const engine::Image discs = plinvor_test::render_offscreen(root, 128, 24, Color(1, 1, 1, 1));
  engine::Node2D other;
  other.add_child(std::make_unique<CanvasCircles>(*layer));
  const engine::Image circles = plinvor_test::render_offscreen(other, 128, 24, Color(1, 1, 1, 1));
  int inked = 0, levels = 0;
  for (std::size_t i = 0; i < discs.pixels.size(); ++i) {
    inked += (i % 4 == 0) && circles.pixels[i] < 250;
    levels = std::max(levels, std::abs(int(discs.pixels[i]) - int(circles.pixels[i])));
  }
  EXPECT_GT(inked, 40) << "the circles put ink down";
  EXPECT_LE(levels, 1);
  EXPECT_EQ(errors.shader_errors(), 0);
}

}  // namespace
}  // namespace themes::testing
