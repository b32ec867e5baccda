/*
 * Renders small SVG documents written in the test itself and checks the resulting RGBA pixels by
 * byte index. The circle test runs once per scale and compares single pixels and the summed alpha
 * with the geometry of the disc. The other tests cover fitting a view box to a requested size,
 * refusing references to files on disk, and the placeholder image that stands in for a failed
 * render. Failures are counted through a log counter that is alive during the call, so it has to
 * be constructed before the render it watches.
 */
#include "engine/imaging/svg_raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "log_counter.hpp"

namespace engine {
namespace {

constexpr const char* kCircle =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="40" fill="#ffffff"/></svg>)";

// Pixels are tightly packed rows of four bytes with alpha last. The cast to size_t comes before
// the multiplication, so the index is not computed in int.
int alpha_at(const Image& image, int x, int y) {
  return image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

class SvgCircleAtScale : public ::testing::TestWithParam<double> {};

TEST_P(SvgCircleAtScale, CoversTheDiscAndOnlyTheDisc) {
  const double scale = GetParam();
  const Image image = rasterize_svg(kCircle, scale);
  const int side = static_cast<int>(std::lround(100 * scale));
  ASSERT_EQ(image.width, side);
  ASSERT_EQ(image.height, side);
  ASSERT_EQ(image.format, ImageFormat::Rgba8);

  const double centre = 50 * scale, radius = 40 * scale;
  const int mid = static_cast<int>(centre);
  EXPECT_EQ(alpha_at(image, mid, mid), 255);
  // Just inside and just outside the rim, on both axes.
  const int inside = static_cast<int>(centre + radius - 1.5);
  const int outside = static_cast<int>(centre + radius + 1.5);
  EXPECT_EQ(alpha_at(image, inside, mid), 255);
  EXPECT_EQ(alpha_at(image, mid, inside), 255);
  EXPECT_EQ(alpha_at(image, outside, mid), 0);
  EXPECT_EQ(alpha_at(image, mid, outside), 0);
  EXPECT_EQ(alpha_at(image, 0, 0), 0);
  // White stays white after un-premultiplying the antialiased rim.
  const std::size_t rim = (static_cast<std::size_t>(mid) * image.width + inside + 1) * 4;
  // A pixel with zero alpha has no colour to recover, so the check applies just where something
  // was drawn.
  if (image.pixels[rim + 3] > 0) {
    EXPECT_EQ(image.pixels[rim], 255);
  }

  double coverage = 0.0;
  // Starting at 3 with a stride of 4 visits the alpha bytes. Partly covered rim pixels add their
  // fraction, so the sum approximates the disc's area, about 5027 at scale 1.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) coverage += image.pixels[i] / 255.0;
  EXPECT_NEAR(coverage, std::numbers::pi * radius * radius, 0.01 * coverage);
}

INSTANTIATE_TEST_SUITE_P(Scales, SvgCircleAtScale, ::testing::Values(1.0, 2.56));

TEST(SvgRaster, SizedRenderFitsTheViewBoxWithoutWidthOrHeight) {
  const std::string glyph = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
                            R"(<rect x="0" y="50" width="100" height="50" fill="#63334E"/></svg>)";
  const Image image = rasterize_svg_to_size(glyph, 300, 300);
  ASSERT_EQ(image.width, 300);
  ASSERT_EQ(image.height, 300);
  // The 100-unit view box is drawn at three times its size, so the rectangle's top edge at 50
  // lands on row 150. Row 140 is above it and row 160 below.
  EXPECT_EQ(alpha_at(image, 150, 140), 0);
  const std::size_t lower = (static_cast<std::size_t>(160) * 300 + 150) * 4;
  EXPECT_EQ(image.pixels[lower], 0x63);
  EXPECT_EQ(image.pixels[lower + 1], 0x33);
  EXPECT_EQ(image.pixels[lower + 2], 0x4E);
  EXPECT_EQ(image.pixels[lower + 3], 255);
  // A view box alone gives the document its size for scaled rendering too.
  EXPECT_EQ(rasterize_svg(glyph, 1.92).width, 192);
}

TEST(SvgRaster, DocumentsCannotReadOtherFiles) {
  const std::string path = ::testing::TempDir() + "imaging_svg_red.png";
  // The file is real and opaque, so a reference that was followed would leave alpha in the output.
  ASSERT_TRUE(write_png_file(path, Image::filled(4, 4, 0xFF0000FFu)));
  for (const std::string& href : {"file://" + path, path}) {
    SCOPED_TRACE(href);
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
        R"( width="10" height="10"><image width="10" height="10" xlink:href=")" +
        href + R"("/></svg>)";
    const Image image = rasterize_svg(svg, 1.0);
    // A width of 10 shows the document itself was rendered; the failure placeholder would be 1
    // wide.
    ASSERT_EQ(image.width, 10);
    EXPECT_EQ(alpha_at(image, 5, 5), 0);
  }
}

TEST(SvgRaster, BadInputReportsOneErrorAndYieldsATransparentPlaceholder) {
  struct Case {
    const char* name;
    std::string text;
    double scale;
  };
  const Case cases[] = {
      {"empty", "", 1.0},
      {"not xml", "this is not an svg <<<", 1.0},
      {"truncated", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle)", 1.0},
      {"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)",
       1.0},
      {"zero scale", kCircle, 0.0},
      {"nan scale", kCircle, std::nan("")},
      {"huge scale", kCircle, 1.0e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh counter per case ties the single expected error to that case.
    plinvor::test::LogCounter counter;
    const Image image = rasterize_svg(c.text, c.scale);
    EXPECT_EQ(counter.errors(), 1);
    ASSERT_EQ(image.width, 1);
    ASSERT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels[3], 0);
  }
  plinvor::test::LogCounter counter;
  const Image sized = rasterize_svg_to_size("<svg", 96, 96);
  EXPECT_EQ(counter.errors(), 1);
  // A failed sized render keeps the requested size, whereas a zero width has no usable size and
  // falls back to 1 by 1. The counter spans both calls, so it ends at 2.
  EXPECT_EQ(sized.width, 96);
  EXPECT_EQ(rasterize_svg_to_size(kCircle, 0, 96).width, 1);
  EXPECT_EQ(counter.errors(), 2);
}

}  // namespace
}  // namespace engine
