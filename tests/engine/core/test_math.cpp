/*
 * Compares colour, rectangle, 2D transform and vector operations with values worked out by hand.
 * The tests share no state and can run in any order. Results that pass through rounding are
 * compared approximately, while exact equality is kept for values that floats represent exactly or
 * that must come back unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/math.hpp"

namespace engine {
namespace {

TEST(MathColor, ParsesHtmlForms) {
  struct Case {
    const char* text;
    bool ok;
    Color expected;
  };
  // In the short forms each digit is doubled, so the 8 in "#f008" becomes 0x88, or 136 / 255. Five
  // digits fit no form, and G is not a hex digit.
  const Case cases[] = {
      {"#FF680D", true, Color::hex_rgb(0xFF680D)},
      {"ff680d", true, Color::hex_rgb(0xFF680D)},
      {"#17151F", true, Color::from_rgba8(0x17, 0x15, 0x1F)},
      {"#f00", true, Color(1, 0, 0, 1)},
      {"#f008", true, Color(1, 0, 0, 0x88 / 255.0f)},
      {"#11223380", true, Color::hex_rgba(0x11223380)},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = Color::parse_html(c.text);
    // An ASSERT, because the next check dereferences parsed and must not be reached when it is
    // empty.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(parsed->is_equal_approx(c.expected)) << c.text;
    }
  }
  EXPECT_EQ(Color::hex_rgb(0xFF680D).to_html(), "#ff680d");
  EXPECT_EQ(Color::html("#ff680d80").to_html(true), "#ff680d80");
  // Text that cannot be parsed yields the second argument.
  EXPECT_EQ(Color::html("nonsense", Color(0, 1, 0)), Color(0, 1, 0));
}

TEST(MathColor, LightenDarkenMixKeepAlphaRules) {
  const Color c(0.2f, 0.4f, 0.8f, 0.5f);
  // Each channel goes half the way to 1, as 0.2 + 0.8 * 0.5 = 0.6, while alpha stays. Darkening by
  // 0.25 multiplies channels by 0.75. Only lerp blends alpha too, from 0.5 to 0.75.
  EXPECT_TRUE(c.lightened(0.5f).is_equal_approx({0.6f, 0.7f, 0.9f, 0.5f}));
  EXPECT_TRUE(c.darkened(0.25f).is_equal_approx({0.15f, 0.3f, 0.6f, 0.5f}));
  EXPECT_TRUE(c.lerp(Color(1, 1, 1, 1), 0.5f).is_equal_approx({0.6f, 0.7f, 0.9f, 0.75f}));
}

TEST(MathColor, HsvIsTheHexconeModel) {
  struct Case {
    Color color;
    float h, s, v;
  };
  // Hue is a fraction of a full turn. For (0.8, 0.4, 0.2) the value is the maximum 0.8, saturation
  // is 0.6 / 0.8 = 0.75, and hue is (0.2 / 0.6) / 6 = 1/18.
  const Case cases[] = {
      {Color(1, 0, 0), 0.0f, 1.0f, 1.0f},
      {Color(0, 1, 0), 1.0f / 3.0f, 1.0f, 1.0f},
      {Color(0, 0, 1), 2.0f / 3.0f, 1.0f, 1.0f},
      {Color(1, 0, 1), 5.0f / 6.0f, 1.0f, 1.0f},
      {Color(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.5f},  // grey: hue 0
      {Color(0, 0, 0), 0.0f, 0.0f, 0.0f},
      {Color(0.8f, 0.4f, 0.2f), 1.0f / 18.0f, 0.75f, 0.8f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.color.get_h(), c.h, 1e-5f);
    EXPECT_NEAR(c.color.get_s(), c.s, 1e-5f);
    EXPECT_NEAR(c.color.get_v(), c.v, 1e-5f);
    const Color back = Color::from_hsv(c.h, c.s, c.v, 0.3f);
    EXPECT_TRUE(back.is_equal_approx(c.color.with_alpha(0.3f)))
        << c.color.r << " " << c.color.g << " " << c.color.b;
  }
  // Hue wraps around, so 1.25 turns is the same colour as 0.25.
  EXPECT_TRUE(Color::from_hsv(1.25f, 1, 1).is_equal_approx(Color::from_hsv(0.25f, 1, 1)));
}

TEST(MathColor, Luminance) {
  EXPECT_FLOAT_EQ(Color(1, 1, 1).luminance(), 1.0f);
  // Relative luminance makes the sRGB channels linear first: ((0.5 + 0.055) / 1.055)^2.4 is about
  // 0.214.
  EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).relative_luminance(), 0.2140f, 1e-3f);
  EXPECT_NEAR(Color::hex_rgb(0x000000).relative_luminance(), 0.0f, 1e-6f);
}

TEST(MathRect, PointsOverlapAndMerge) {
  // The arguments are position and size, so this covers x from 10 to 40 and y from 20 to 60.
  const Rect2 r(10, 20, 30, 40);
  EXPECT_TRUE(r.has_point({10, 20}));
  EXPECT_FALSE(r.has_point({40, 20}));  // right edge is outside
  EXPECT_TRUE(r.intersects(Rect2(39, 59, 5, 5)));
  EXPECT_FALSE(r.intersects(Rect2(40, 20, 5, 5)));
  // With true, rectangles that merely share an edge count as intersecting.
  EXPECT_TRUE(r.intersects(Rect2(40, 20, 5, 5), true));
  EXPECT_EQ(r.intersection(Rect2(30, 50, 100, 100)), Rect2(30, 50, 10, 10));
  EXPECT_EQ(r.merge(Rect2(0, 0, 1, 1)), Rect2(0, 0, 40, 60));
  EXPECT_EQ(r.grow(2), Rect2(8, 18, 34, 44));
  EXPECT_EQ(Rect2(10, 10, -4, -6).abs(), Rect2(6, 4, 4, 6));
  EXPECT_EQ(r.get_center(), Vector2(25, 40));
}

TEST(MathTransform, ComposeInvertAndBoundRects) {
  const Transform2D parent = Transform2D::from_components(kPi / 2.0f, {2, 2}, {100, 0});
  const Transform2D child = Transform2D::from_translation({10, 0});
  const Transform2D global = parent * child;  // child first, then parent
  // The child moves the origin to (10, 0), the parent scales it to (20, 0), turns it to (0, 20)
  // and shifts it to (100, 20).
  EXPECT_TRUE(global.xform(Vector2(0, 0)).is_equal_approx({100, 20}));
  EXPECT_TRUE(global.affine_inverse().xform(Vector2(100, 20)).is_equal_approx({0, 0}));
  EXPECT_TRUE((global * global.affine_inverse()).is_equal_approx(Transform2D()));

  const Transform2D mirrored = Transform2D::from_components(0.3f, {-1.5f, 2.0f}, {4, 5});
  EXPECT_TRUE(mirrored.affine_inverse().affine_inverse().is_equal_approx(mirrored));
  EXPECT_NEAR(parent.get_rotation(), kPi / 2.0f, 1e-5f);
  EXPECT_TRUE(parent.get_scale().is_equal_approx({2, 2}));

  // The turned square has corners (0, 0), (d, d), (0, 2d) and (-d, d), where d is the square root
  // of 2. Their bounds start at x = -d.
  const Rect2 box = Transform2D::from_rotation(kPi / 4.0f).xform(Rect2(0, 0, 2, 2));
  const float d = std::sqrt(2.0f);
  EXPECT_TRUE(box.is_equal_approx(Rect2(-d, 0, 2 * d, 2 * d)));
  // A singular transform inverts to the identity instead of dividing by zero.
  EXPECT_EQ(Transform2D::from_scale({0, 1}).affine_inverse(), Transform2D());
}

TEST(MathVector, Basics) {
  EXPECT_FLOAT_EQ(Vector2(3, 4).length(), 5.0f);
  EXPECT_EQ(Vector2().normalized(), Vector2());
  EXPECT_EQ(Vector2(0, 0).move_toward({10, 0}, 3), Vector2(3, 0));
  // The step of 3 is longer than the distance of 1, so the move stops at the target instead of
  // passing it.
  EXPECT_EQ(Vector2(0, 0).move_toward({1, 0}, 3), Vector2(1, 0));
  EXPECT_TRUE(Vector2(1, 0).rotated(kPi / 2.0f).is_equal_approx({0, 1}));
  EXPECT_EQ(Vector2(1, 2).lerp({3, 6}, 0.5f), Vector2(2, 4));
  EXPECT_FLOAT_EQ(Vector2(1, 2).dot({3, 4}), 11.0f);
  // Flooring takes -0.5 to -1, where a plain integer cast would give 0.
  EXPECT_EQ(Vector2i::from_floor({-0.5f, 1.5f}), Vector2i(-1, 1));
}

}  // namespace
}  // namespace engine
