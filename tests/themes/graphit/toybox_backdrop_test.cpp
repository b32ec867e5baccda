// The toybox backdrop leaves out what the opaque board and tray art hide: the parts it draws
// cover every other point of the screen exactly once, and what it leaves out always lies inside
// that art, through the board's bump and only while the art shows. Drawn at about half its
// size it reads its half picture, each texel the rounded mean of the four it stands for.

#include "themes/graphit/toybox/toybox_backdrop.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/rect_parts.hpp"
#include "themes/graphit/toybox/halved_picture.hpp"

namespace themes::toybox {
namespace {

using engine::Rect2;
using engine::Vector2;

bool inside(const Rect2& box, Vector2 p) {
  return p.x >= box.position.x && p.x < box.end().x && p.y >= box.position.y && p.y < box.end().y;
}

struct PartsCase {
  const char* name;
  std::vector<Rect2> hidden;
};

TEST(ToyboxBackdropParts, CoverEveryUnhiddenPointOnceAndNoHiddenOne) {
  const Rect2 area{0, 0, 720, 1280};
  const std::vector<PartsCase> cases = {
      {"nothing hidden", {}},
      {"the board", {{41, 301, 614, 614}}},
      {"board and tray", {{41, 301, 614, 614}, {60, 960, 600, 150}}},
      {"touching the edges", {{0, 0, 720, 100}, {0, 1200, 300, 80}}},
      {"overlapping", {{100, 100, 300, 300}, {250, 250, 300, 300}}},
      {"side by side in one band", {{10, 500, 100, 100}, {300, 450, 100, 200}}},
      {"partly outside", {{-50, -50, 200, 200}, {650, 1200, 300, 300}}},
      {"wholly outside", {{800, 0, 100, 100}}},
  };
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect2> parts = engine::uncovered_parts(area, c.hidden);
    // Sample at pixel centres on a coarse grid, plus the pixels beside every cut.
    std::vector<float> xs, ys;
    for (float v = 0.5f; v < 720.0f; v += 7.0f) xs.push_back(v);
    for (float v = 0.5f; v < 1280.0f; v += 7.0f) ys.push_back(v);
    for (const Rect2& h : c.hidden) {
      for (float d : {-0.5f, 0.5f}) {
        xs.insert(xs.end(), {h.position.x + d, h.end().x + d});
        ys.insert(ys.end(), {h.position.y + d, h.end().y + d});
      }
    }
    for (float x : xs) {
      for (float y : ys) {
        if (!inside(area, {x, y})) continue;
        int covering = 0;
        for (const Rect2& part : parts) covering += inside(part, {x, y}) ? 1 : 0;
        bool hidden = false;
        for (const Rect2& h : c.hidden) hidden = hidden || inside(h, {x, y});
        ASSERT_EQ(covering, hidden ? 0 : 1) << "at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(engine::uncovered_parts(area, {}).size(), 1u);
  // The board and the tray: above, beside the board, between, beside the tray, below.
  EXPECT_EQ(engine::uncovered_parts(area, cases[2].hidden).size(), 7u);
}

TEST(ToyboxBackdropHalf, EachTexelIsTheRoundedMeanOfItsFourAndAnOddEdgeIsLeftOut) {
  // 5 x 3 grey-and-alpha texels: two halves of 2 x 2, the fifth column and third row dropped.
  engine::Image image;
  image.width = 5;
  image.height = 3;
  const std::vector<int> values = {0, 1, 200, 100, 9,  //
                                   1, 4, 255, 0,   9,  //
                                   9, 9, 9,   9,   9};
  for (const int v : values) {
    image.pixels.insert(image.pixels.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v),
                                             std::uint8_t(255 - v)});
  }
  const engine::Image half = halve(image);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  // 6 / 4 rounds up to 2, 555 / 4 to 139; alpha averages the same way, not premultiplied.
  EXPECT_EQ(std::vector<std::uint8_t>(half.pixels.begin(), half.pixels.end()),
            (std::vector<std::uint8_t>{2, 2, 2, 254, 139, 139, 139, 116}));
}

TEST(ToyboxBackdropHalf, DrawsTheHalfPictureOnlyWhereTheScreenHoldsAboutHalfTheTexels) {
  ToyboxBackdrop backdrop;
  backdrop.set_expand_mode(engine::ExpandMode::IgnoreSize);
  backdrop.set_stretch_mode(engine::StretchMode::KeepAspectCovered);
  const auto whole = engine::Texture::from_image(engine::Image::filled(400, 800, 0xffffffffu));
  const auto half = engine::Texture::from_image(engine::Image::filled(200, 400, 0xffffffffu));
  backdrop.set_texture(whole);
  backdrop.set_size({200, 400});
  EXPECT_EQ(backdrop.picture_to_draw(), whole) << "no half picture given";
  backdrop.set_half_picture(half);
  struct Case {
    Vector2 size;
    bool halved;
  };
  const Case cases[] = {
      {{200, 400}, true},   // exactly half
      {{120, 300}, true},   // cropped, smaller still
      {{202, 403}, true},   // reaching a little past the screen
      {{210, 420}, false},  // 5 % larger: the half picture would blur
      {{400, 800}, false},  // texel for pixel
  };
  for (const Case& c : cases) {
    backdrop.set_size(c.size);
    EXPECT_EQ(backdrop.picture_to_draw(), c.halved ? half : whole)
        << c.size.x << " x " << c.size.y;
  }
}

}  // namespace
}  // namespace themes::toybox
