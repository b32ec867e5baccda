/*
 * Holds the motif drawings as constant SVG strings and hands them out by index. Each string is a
 * whole document put together at compile time from a shared wrapper and its own shapes, so
 * gradient ids such as "g" and "m" can repeat from one drawing to the next. The main table maps an
 * index to a motif, and two small tables beside it hold the alternatives, which have their own
 * accessors. Nothing is allocated or parsed here.
 */
#include "feedback/energy/motif_svgs.hpp"

#include "themes/holo/theme.hpp"

namespace feedback::energy {

namespace {

// Works by joining adjacent string literals, so `body` must be made of literals. The white fill on
// the root is inherited: a shape that names no fill of its own is painted white.
#define MOTIF_SVG(body)                                                                    \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" viewBox=\"0 0 96 96\" " \
  "fill=\"#fff\">" body "</svg>"

// The two later facets lie over the 0.45 body, so their opacities add up: the upper left reaches 1
// - 0.55 * 0.25 = 0.86 and the lower right 1 - 0.55 * 0.78 = 0.57.
constexpr std::string_view kCrystal = MOTIF_SVG(
    "<path d=\"M48 23 L65.5 48 L48 73 L30.5 48 Z\" fill-opacity=\"0.45\"/>"
    "<path d=\"M48 23 L30.5 48 L48 48 Z\" fill-opacity=\"0.75\"/>"
    "<path d=\"M65.5 48 L48 73 L48 48 Z\" fill-opacity=\"0.22\"/>");

// Five petals, their centres about 12 units from the middle. The group's fill-opacity is inherited
// by each circle and does not flatten the group, so petals show denser where they overlap: two
// give 1 - 0.38 * 0.38 = 0.86.
constexpr std::string_view kBlossom = MOTIF_SVG(
    "<g fill-opacity=\"0.62\"><circle cx=\"48\" cy=\"36\" r=\"14\"/>"
    "<circle cx=\"59.4\" cy=\"44.3\" r=\"14\"/><circle cx=\"55.1\" cy=\"57.7\" r=\"14\"/>"
    "<circle cx=\"40.9\" cy=\"57.7\" r=\"14\"/><circle cx=\"36.6\" cy=\"44.3\" r=\"14\"/></g>");

// The gradient is in drawing units with the same centre and radius as the circle, so the glow
// reaches zero exactly at the rim and shows no hard edge. Change both radii together.
constexpr std::string_view kNeonGlow = MOTIF_SVG(
    "<defs><radialGradient id=\"g\" cx=\"48\" cy=\"48\" r=\"43\" gradientUnits=\"userSpaceOnUse\">"
    "<stop offset=\"0\" stop-color=\"#fff\"/>"
    "<stop offset=\"0.16\" stop-color=\"#fff\" stop-opacity=\"0.9\"/>"
    "<stop offset=\"0.42\" stop-color=\"#fff\" stop-opacity=\"0.25\"/>"
    "<stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient></defs>"
    "<circle cx=\"48\" cy=\"48\" r=\"43\" fill=\"url(#g)\"/>");

// Without gradientUnits the gradient is measured in fractions of the shape's box, so it stretches
// with the ellipse and fades out along its whole rim.
constexpr std::string_view kApricotOval = MOTIF_SVG(
    "<defs><radialGradient id=\"g\" cx=\"0.5\" cy=\"0.5\" r=\"0.5\">"
    "<stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.9\"/>"
    "<stop offset=\"0.6\" stop-color=\"#fff\" stop-opacity=\"0.36\"/>"
    "<stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient></defs>"
    "<ellipse cx=\"48\" cy=\"48\" rx=\"29\" ry=\"34\" fill=\"url(#g)\"/>");

constexpr std::string_view kHeart = MOTIF_SVG(
    "<path d=\"M48 76 C30 62 18 52 18 38 C18 28 26 21 34.5 21 C40.5 21 45.5 24.5 48 29.5 "
    "C50.5 24.5 55.5 21 61.5 21 C70 21 78 28 78 38 C78 52 66 62 48 76 Z\"/>");

constexpr std::string_view kSparkle = MOTIF_SVG(
    "<defs><radialGradient id=\"g\" cx=\"48\" cy=\"48\" r=\"46\" gradientUnits=\"userSpaceOnUse\">"
    "<stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"0.9\"/>"
    "<stop offset=\"0.22\" stop-color=\"#fff\" stop-opacity=\"0.35\"/>"
    "<stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient></defs>"
    "<circle cx=\"48\" cy=\"48\" r=\"46\" fill=\"url(#g)\"/>"
    "<path d=\"M48 33 L50 46 L63 48 L50 50 L48 63 L46 50 L33 48 L46 46 Z\" fill-opacity=\"0.58\"/>"
    "<circle cx=\"48\" cy=\"48\" r=\"3.4\"/>");

// The fills named here replace the inherited white. The order matters: the dark side strip and the
// light edges are painted over the gradient face.
constexpr std::string_view kChromePlate = MOTIF_SVG(
    "<defs><linearGradient id=\"m\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
    "<stop offset=\"0\" stop-color=\"#333940\"/><stop offset=\"0.3\" stop-color=\"#CCD2D9\"/>"
    "<stop offset=\"0.45\" stop-color=\"#fff\"/><stop offset=\"0.7\" stop-color=\"#676F79\"/>"
    "<stop offset=\"1\" stop-color=\"#D3D8DF\"/></linearGradient></defs>"
    "<path d=\"M20 24 L74 16 L80 70 L16 78 Z\" fill=\"url(#m)\"/>"
    "<path d=\"M74 16 L80 70 L76 72 L70 20 Z\" fill=\"#3D444D\"/>"
    "<path d=\"M20 24 L74 16 L73 20 L23 27 Z M20 24 L23 27 L19 74 L16 78 Z\" fill-opacity=\"0.6\"/>"
    "<path d=\"M26 36 L66 30\" stroke=\"#fff\" stroke-width=\"1.4\" fill=\"none\"/>");

constexpr std::string_view kGlitchPixels = MOTIF_SVG(
    "<rect x=\"38\" y=\"38\" width=\"20\" height=\"20\" rx=\"2\"/>"
    "<rect x=\"24\" y=\"62\" width=\"7\" height=\"7\" fill-opacity=\"0.35\"/>"
    "<rect x=\"64\" y=\"27\" width=\"6\" height=\"6\" fill-opacity=\"0.5\"/>");

// fill="none" on the group overrides the root's white fill; without it the ellipses would be
// filled discs instead of rings.
constexpr std::string_view kWaterRings = MOTIF_SVG(
    "<g fill=\"none\" stroke=\"#fff\" stroke-width=\"2.4\">"
    "<ellipse cx=\"48\" cy=\"50\" rx=\"40\" ry=\"17\" stroke-opacity=\"0.8\"/>"
    "<ellipse cx=\"48\" cy=\"50\" rx=\"28\" ry=\"10\" stroke-opacity=\"0.5\"/>"
    "<path d=\"M30 30 Q48 22 66 30\" stroke-opacity=\"0.25\"/></g>");

constexpr std::string_view kLumenGlow = MOTIF_SVG(
    "<defs><radialGradient id=\"g\" cx=\"48\" cy=\"48\" r=\"27\" gradientUnits=\"userSpaceOnUse\">"
    "<stop offset=\"0\" stop-color=\"#fff\"/>"
    "<stop offset=\"0.25\" stop-color=\"#fff\" stop-opacity=\"0.7\"/>"
    "<stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient></defs>"
    "<circle cx=\"48\" cy=\"48\" r=\"27\" fill=\"url(#g)\"/>");

// The stroke follows only the left and top edges, which makes the tile look lit from the upper
// left.
constexpr std::string_view kReliefTile = MOTIF_SVG(
    "<rect x=\"29\" y=\"29\" width=\"38\" height=\"38\" rx=\"7\" fill-opacity=\"0.48\"/>"
    "<path d=\"M33 63 L33 37 Q33 33 37 33 L63 33\" fill=\"none\" stroke=\"#fff\" "
    "stroke-opacity=\"0.85\" stroke-width=\"3\" stroke-linecap=\"round\"/>");

// The gradient's centre is moved up and to the left for an off-centre highlight. The farthest rim
// point is about 0.73 of the box away, just inside the 0.75 radius, so the shading runs on to the
// edge.
constexpr std::string_view kPebble = MOTIF_SVG(
    "<defs><radialGradient id=\"g\" cx=\"0.35\" cy=\"0.32\" r=\"0.75\">"
    "<stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"0.55\" stop-color=\"#c8c8c8\"/>"
    "<stop offset=\"1\" stop-color=\"#8a8a8a\"/></radialGradient></defs>"
    "<ellipse cx=\"48\" cy=\"49\" rx=\"30\" ry=\"24\" fill=\"url(#g)\"/>");

constexpr std::string_view kFacetedHeart = MOTIF_SVG(
    "<path d=\"M12 36 L28 21 L48 32 L68 21 L84 36 L48 75 Z\"/>");

constexpr std::string_view kCeramicTile = MOTIF_SVG(
    "<path d=\"M30 27 Q48 22 67 28 Q73 47 68 67 Q48 73 29 68 Q23 48 30 27 Z\" fill-opacity=\"0.55\"/>"
    "<path d=\"M31 54 Q29 38 34 31 Q41 27 52 27\" fill=\"none\" stroke=\"#fff\" stroke-width=\"3\" "
    "stroke-linecap=\"round\"/>");

constexpr std::string_view kFacet = MOTIF_SVG(
    "<path d=\"M30 34 L70 26 L64 66 L26 62 Z\" fill-opacity=\"0.55\"/>");

constexpr std::string_view kDot = MOTIF_SVG("<circle cx=\"48\" cy=\"48\" r=\"13\" fill-opacity=\"0.6\"/>");

constexpr std::string_view kChromeShard = MOTIF_SVG(
    "<defs><linearGradient id=\"m\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
    "<stop offset=\"0\" stop-color=\"#444B54\"/><stop offset=\"0.3\" stop-color=\"#CFD5DD\"/>"
    "<stop offset=\"0.45\" stop-color=\"#fff\"/><stop offset=\"0.7\" stop-color=\"#606974\"/>"
    "<stop offset=\"1\" stop-color=\"#E2E7ED\"/></linearGradient></defs>"
    "<path d=\"M40 10 L58 14 L56 86 L38 82 Z\" fill=\"url(#m)\"/>"
    "<path d=\"M40 10 L58 14 L57 19 L40 15 Z\"/>");

// Flat fills instead of a gradient: a light strip along the upper long edge and a dark one along
// the lower make the bar look thick.
constexpr std::string_view kChromeBar = MOTIF_SVG(
    "<path d=\"M10 60 L80 22 L86 34 L16 72 Z\" fill=\"#89939F\"/>"
    "<path d=\"M10 60 L80 22 L81 25 L11 63 Z\" fill=\"#F8FAFF\"/>"
    "<path d=\"M16 72 L86 34 L85 31 L15 69 Z\" fill=\"#3A424C\"/>");

#undef MOTIF_SVG

// The position is the index callers pass, so the order must not change. One entry too many fails
// to compile, but one too few would leave an empty string at the end. Entry 7 is the mask owned by
// the Holo theme.
constexpr std::array<std::string_view, kMotifCount> kMotifs{
    kCrystal,     kBlossom,      kNeonGlow,  kApricotOval,
    kHeart,       kSparkle,      kChromePlate, themes::HoloTheme::ATMOSPHERE_MASK,
    kGlitchPixels, kWaterRings,  kLumenGlow, kReliefTile,
    kPebble,      kFacetedHeart, kCeramicTile};

constexpr std::array<std::string_view, 2> kGraphitVariants{kFacet, kDot};
constexpr std::array<std::string_view, 2> kChromeVariants{kChromeShard, kChromeBar};

}  // namespace

// An index out of range, such as -1 or 15, falls back to the crystal.
std::string_view motif_svg(int index) {
  if (index < 0 || index >= kMotifCount) return kMotifs[0];
  return kMotifs[std::size_t(index)];
}

const std::array<std::string_view, 2>& graphit_variant_svgs() { return kGraphitVariants; }
const std::array<std::string_view, 2>& chrome_variant_svgs() { return kChromeVariants; }

}  // namespace feedback::energy
