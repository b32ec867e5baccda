// Two triangles that share an edge, cut by the same geometric clip, must still meet without an
// overlap or a gap: drawn half transparent over black, every pixel of the clipped pair shows
// exactly one layer. Meshes are cut wherever a clip or a band crosses them, so a pixel counted
// twice shows as a bright dot on a ring's seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

constexpr int kSide = 1024;
constexpr int kCell = 128;
constexpr int kCells = kSide / kCell;

// A small fixed generator: the same cases on every standard library.
struct Dice {
  std::uint64_t state;
  float next(float lo, float hi) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const float unit = float(state >> 40) / float(1u << 24);
    return lo + (hi - lo) * unit;
  }
};

struct Pair {
  std::array<Vector2, 4> quad;  // convex, the triangles share quad[0]-quad[2]
  Rect2 clip;                   // in the clip transform's local space
  Transform2D clip_transform;
};

// Corners on a circle (one per quarter, so the quad is convex) whose diagonal a smaller clip
// crosses on two sides, everything off the pixel grid.
Pair random_pair(Dice& dice, Vector2 cell, float rotation) {
  Pair p;
  const Vector2 centre = cell + Vector2(kCell / 2 + dice.next(-1, 1), kCell / 2 + dice.next(-1, 1));
  constexpr float kQuarter = 1.5707964f;
  for (int k = 0; k < 4; ++k) {
    const float angle = k * kQuarter + dice.next(0.15f, kQuarter - 0.15f);
    p.quad[k] = centre + Vector2(std::cos(angle), std::sin(angle)) * dice.next(58, 62);
  }
  const float left = dice.next(20, 40), right = dice.next(20, 40);
  const float top = dice.next(20, 40), bottom = dice.next(20, 40);
  p.clip = Rect2(-left, -top, left + right, top + bottom);
  p.clip_transform = Transform2D::from_components(rotation, {1, 1}, centre);
  return p;
}

std::array<Vector2, 4> clip_shape(const Pair& p) {
  const Rect2& r = p.clip;
  return {p.clip_transform.xform(r.position),
          p.clip_transform.xform({r.end().x, r.position.y}), p.clip_transform.xform(r.end()),
          p.clip_transform.xform({r.position.x, r.end().y})};
}

// 1 inside the convex `shape`, 0 outside, -1 too close to a side to say.
int inside(Vector2 q, const std::array<Vector2, 4>& shape) {
  constexpr float kNear = 0.02f;  // well above the rasteriser's snapping
  float area = 0;
  for (std::size_t k = 0; k < 4; ++k) area += shape[k].cross(shape[(k + 1) % 4]);
  int result = 1;
  for (std::size_t k = 0; k < 4; ++k) {
    const Vector2 a = shape[k], d = shape[(k + 1) % 4] - a;
    const float s = (q - a).cross(d) / std::sqrt(d.x * d.x + d.y * d.y) * (area > 0 ? -1.0f : 1.0f);
    if (std::fabs(s) < kNear)
      result = result == 0 ? 0 : -1;
    else if (s < 0)
      result = 0;
  }
  return result;
}

class ClippedSharedEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    Window* window = testing::shared_gl_window();
    if (!window) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kSide, kSide);
    ASSERT_TRUE(renderer && target);
    renderer->set_clear_color({0, 0, 0, 1});
  }

  // Draws each pair, white at half alpha, through its own clip and returns where a pixel shows
  // another number of layers than the pixels inside both the quad and its clip (those on the
  // quad's or the clip's outline may go either way); empty when none does.
  std::string faults(const std::vector<Pair>& pairs) {
    CanvasBatcher batcher;
    ItemDrawState item;
    std::vector<int> expected(std::size_t(kSide) * kSide, 0);  // -1: either way
    for (const Pair& p : pairs) {
      MeshCommand mesh;
      mesh.points.assign(p.quad.begin(), p.quad.end());
      mesh.colors = {Color(1, 1, 1, 0.5f)};
      mesh.indices = {0, 1, 2, 0, 2, 3};
      batcher.push_clip(p.clip, {0, 0, 0, 0}, p.clip_transform, true);
      batcher.add_command({Transform2D(), mesh}, item);
      batcher.pop_clip();
      const std::array<Vector2, 4> shape = clip_shape(p);
      Rect2 box(p.quad[0], Vector2());
      for (const Vector2& c : p.quad) box = box.expand(c);
      const int x0 = std::max(0, int(box.position.x) - 1), x1 = std::min(kSide, int(box.end().x) + 2);
      const int y0 = std::max(0, int(box.position.y) - 1), y1 = std::min(kSide, int(box.end().y) + 2);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const Vector2 q(x + 0.5f, y + 0.5f);
          const int in_quad = inside(q, p.quad), in_clip = inside(q, shape);
          int& e = expected[std::size_t(y * kSide + x)];
          if (in_quad < 0 || in_clip < 0) e = -1;
          else if (e >= 0) e += in_quad * in_clip;
        }
    }
    target->bind();
    renderer->clear(kSide, kSide);
    renderer->draw(batcher, kSide, kSide);
    const Image image = target->read_pixels();
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int e = expected[std::size_t(y * kSide + x)];
        const int red = image.pixels[std::size_t(y * kSide + x) * 4];
        const int layers = red < 64 ? 0 : red < 160 ? 1 : 2;
        if (e < 0 || layers == e) continue;
        if (count++ < 4) out << " (" << x << ", " << y << "): " << layers << " layers;";
      }
    if (count > 0) out << " " << count << " pixels in all";
    return out.str();
  }

  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
};

// Unturned, the clip's sides are rows and columns; turned, every cut is a slanted one.
TEST_F(ClippedSharedEdges, EveryPixelOfAClippedPairShowsOneLayer) {
  for (const float rotation : {0.0f, 0.37f, -1.1f}) {
    Dice dice{0x5eedu + std::uint64_t(std::fabs(rotation) * 1000)};
    for (int round = 0; round < 2; ++round) {
      std::vector<Pair> pairs;
      for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx)
          pairs.push_back(random_pair(dice, Vector2(cx * kCell, cy * kCell), rotation));
      EXPECT_EQ(faults(pairs), "") << "turned by " << rotation << ", round " << round;
    }
  }
}

// A pair whose diagonal, cut from its two ends in opposite directions, came out apart: the
// pixel at (432, 80) showed no layer. The rounding depends on the target's size too.
TEST_F(ClippedSharedEdges, APairWhoseCutsOnceRoundedApartMeets) {
  Pair p;
  p.quad = {Vector2(0x1.dab554p+8f, 0x1.d4c8fcp+6f), Vector2(0x1.88665cp+8f, 0x1.49bc6p+6f),
            Vector2(0x1.86483cp+8f, 0x1.5e6502p+5f), Vector2(0x1.d4a8bp+8f, 0x1.3a1be8p+3f)};
  p.clip = Rect2(-0x1.ad6798p+4f, -0x1.13c16p+5f, 0x1.b7dcc6p+5f, 0x1.0b236ap+6f);
  p.clip_transform = Transform2D::from_components(
      -1.1f, {1, 1}, Vector2(0x1.bfde16p+8f, 0x1.025b72p+6f));
  EXPECT_EQ(faults({p}), "");
}

}  // namespace
}  // namespace engine
