/*
 * Paints the toybox look's images and writes them as WebP. Most painters work in two passes: the
 * first fills a height field along with distances to the shapes' edges, negative inside; the
 * second takes a normal from the heights, shades a base colour with plastic() and cuts the outline
 * with coverage(). The backdrop is composed from gradients, dots and blurred blocks instead, and
 * the crown is rasterised from SVG. generate_toybox runs them all and writes each canvas under its
 * spec.
 */
#include "toybox/toybox.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/gen_context.hpp"
#include "paint/canvas.hpp"
#include "paint/noise.hpp"
#include "paint/relief.hpp"
#include "paint/shapes.hpp"
#include "paint/svg.hpp"
#include "toybox/wood.hpp"

namespace assetgen {
namespace {

using namespace paint;

constexpr AssetSpec kBackground{"themes/graphit/toybox/background.webp", AssetKind::Webp, 1440, 2560};
constexpr AssetSpec kBoard{"themes/graphit/toybox/board.webp", AssetKind::Webp, 1320, 1320};
constexpr AssetSpec kTray{"themes/graphit/toybox/tray.webp", AssetKind::Webp, 1268, 393};
constexpr AssetSpec kCrown{"themes/graphit/toybox/crown.webp", AssetKind::Webp, 86, 88};
constexpr AssetSpec kGear{"themes/graphit/toybox/gear.webp", AssetKind::Webp, 156, 156};
// Same order as kPalette: generate_toybox pairs the two by index, so blue.webp gets the first
// colour.
constexpr AssetSpec kBlocks[] = {
    {"themes/graphit/toybox/blue.webp", AssetKind::Webp, 156, 156},
    {"themes/graphit/toybox/yellow.webp", AssetKind::Webp, 156, 156},
    {"themes/graphit/toybox/purple.webp", AssetKind::Webp, 156, 156},
    {"themes/graphit/toybox/green.webp", AssetKind::Webp, 156, 156},
    {"themes/graphit/toybox/red.webp", AssetKind::Webp, 156, 156},
};
// The blocks are listed one by one, so a sixth would have to be added here, in kPalette and in the
// loop bound of generate_toybox.
constexpr AssetSpec kAssets[] = {kBackground, kBoard, kTray, kCrown, kGear,
                                 kBlocks[0], kBlocks[1], kBlocks[2], kBlocks[3], kBlocks[4]};

// The toybox palette of Graphit, in the order of the block keys.
constexpr std::uint32_t kPalette[] = {0x00AAEE, 0xFFBE00, 0x8E34D9, 0x83C900, 0xFF3834};
constexpr std::uint32_t kAccent = 0x117DBB;

// Quarter-circle cross-section of a rounded edge: 0 at the rim, steep at first, then levelling out
// to 1 at u = 1. Halfway in, u = 0.5 gives sqrt(0.75), about 0.87. The clamp holds everything
// outside the shape at 0 and the flat top at 1; without it the root would go negative far from the
// edge.
float rounded_profile(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return std::sqrt(1.0f - (1.0f - u) * (1.0f - u));
}

// Lit plastic: linear-light shading of a base colour by a normal, with a glossy highlight.
Color plastic(Color base, Vec3 n, float occlusion, float gloss) {
  const float d = diffuse(n), s = specular(n, 70.0f), sheen = specular(n, 9.0f);
  auto channel = [&](float c) {
    // Light is summed in linear space and converted back once at the end. The highlight is added
    // after the base colour has been multiplied in, and by the same amount in each channel, so it
    // looks white on any colour. Occlusion dims the body colour but leaves the highlight alone.
    const float lit = to_linear(c) * (0.30f + 0.80f * d) * occlusion + gloss * (0.62f * s + 0.08f * sheen);
    return to_srgb(lit);
  };
  return {channel(base.r), channel(base.g), channel(base.b), base.a};
}

// One block face: a rounded, bevelled cube top with one round stud, seen from above.
Canvas block(Color base, int size) {
  // Leaves 2 px free on each side: a 156 px image has its centre at 78 and a half-side of 76.
  const float c = size * 0.5f, half = c - 2.0f, radius = 19.0f, bevel = 15.0f;
  Field height{size, size, std::vector<float>(static_cast<std::size_t>(size) * size)};
  Field body{size, size, std::vector<float>(height.values.size())};
  Field stud{size, size, std::vector<float>(height.values.size())};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = sd_round_box(px, py, c, c, half, half, radius);
      const float s = sd_circle(px, py, c, c, size * 0.165f);
      body.at(x, y) = d;
      stud.at(x, y) = s;
      // The two heights add up: the flat top lies at 11, reached 15 px in from the rim, and the
      // stud at 17, reached 6 px in from its own edge.
      height.at(x, y) = 11.0f * rounded_profile(-d / bevel) + 6.0f * rounded_profile(-s / 6.0f);
    }
  Canvas out(size, size);
  out.fill([&](float fx, float fy) {
    // The cast turns the position that fill() passes into the cell filled by the first pass.
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const float d = body.at(x, y), s = stud.at(x, y);
    const Vec3 n = normal_at(height, x, y, 1.0f);
    // The stud's foot and the block's rim sit in a little shade.
    const float occlusion = (1.0f - 0.28f * std::exp(-std::max(s, 0.0f) / 3.5f) * (s > 0 ? 1.0f : 0.0f)) *
                            (1.0f - 0.10f * smoothstep(-40.0f, 0.0f, d));
    Color lit = plastic(base, n, occlusion, 1.0f);
    // A soft sheen across the flat top, brighter toward the lamp.
    const float across = (fx + fy) / (2.0f * size);
    // The edges are given in falling order, so the weight is 0 at the rim and reaches 1 at 15 px
    // inside, which keeps the sheen off the bevel's outer edge.
    lit = lighten(lit, 0.10f * (1.0f - across) * smoothstep(0.0f, -bevel, d));
    // A thin darker line where the plastic meets the shadow.
    lit = darken(lit, 0.22f * smoothstep(-2.5f, 0.0f, d));
    return with_alpha(lit, coverage(d));
  });
  return out;
}

// Gradient, dots, noise and vignette are worked out per pixel, and the blurred toys are drawn over
// the result, so the vignette does not darken them.
Canvas backdrop() {
  const int w = kBackground.width, h = kBackground.height;
  Canvas out(w, h);
  const NoiseGrid noise(4101, 0.002f, 0.002f, 3, w, h, 16);
  const Color top = hex(0xBFE3FA), middle = hex(0xDDEFF5), bottom = hex(0xFCE7C8);
  out.fill([&](float x, float y) {
    const float t = y / h;
    // The two ramps meet at 55 % of the height, where both give the middle colour, so no seam
    // shows.
    Color c = t < 0.55f ? mix(top, middle, smoothstep(0.0f, 0.55f, t)) : mix(middle, bottom, smoothstep(0.55f, 1.0f, t));
    // Wallpaper: soft dots in a diamond grid.
    const float cell = 88.0f;
    const float row = std::floor(y / cell);
    const float ox = std::fmod(row, 2.0f) * cell * 0.5f;
    // Offsets from the centre of the cell. In even rows the dots sit at x = 44, 132 and so on; odd
    // rows are shifted by half a cell, which puts theirs at 0, 88 and so on.
    const float dx = std::fmod(x + ox, cell) - cell * 0.5f, dy = std::fmod(y, cell) - cell * 0.5f;
    const float dot = coverage(length(dx, dy) - 7.0f, 2.0f);
    c = lighten(c, 0.22f * dot);
    c = lighten(c, 0.04f * noise.at(x, y));
    // A gentle vignette keeps the eye on the board.
    const float vx = (x / w - 0.5f) * 2.0f, vy = (y / h - 0.45f) * 1.6f;
    c = darken(c, 0.16f * smoothstep(0.55f, 1.4f, length(vx, vy)));
    return c;
  });
  // Out-of-focus toy blocks floating in the room, in the palette's colours.
  Canvas toys(w, h);
  // The fixed seed repeats the same picture on each run. Every block draws its centre, size, turn
  // and opacity in this order, so an added or moved draw changes all the blocks after it.
  Random random(77);
  for (int i = 0; i < 26; ++i) {
    const float cx = random.uniform(-80.0f, w + 80.0f), cy = random.uniform(-80.0f, h + 80.0f);
    const float s = random.uniform(60.0f, 150.0f), turn = random.uniform(-0.6f, 0.6f);
    const Color tint = hex(kPalette[static_cast<std::size_t>(i) % 5], random.uniform(0.10f, 0.22f));
    const float cs = std::cos(turn), sn = std::sin(turn);
    // s is half a side, so a turned corner lies at most 1.42 * s from the centre. A reach of 1.5 *
    // s holds it and the soft edge at any angle: 90 px against 85 for s = 60.
    const int reach = static_cast<int>(s * 1.5f);
    toys.paint(static_cast<int>(cx) - reach, static_cast<int>(cy) - reach, static_cast<int>(cx) + reach,
               static_cast<int>(cy) + reach, [&](float x, float y) {
      // Turns the pixel back by the block's angle, so the distance test can stay axis-aligned.
      const float u = (x - cx) * cs + (y - cy) * sn, v = -(x - cx) * sn + (y - cy) * cs;
      return with_alpha(tint, tint.a * coverage(sd_round_box(u, v, 0, 0, s, s, s * 0.25f), 3.0f));
    });
  }
  // All toys share one layer, so a single blur softens them together before they go over the
  // wallpaper.
  out.draw(toys.blurred(26.0f));
  return out;
}

// The board: a wooden plate with rounded corners, a raised rim and 64 shallow pockets.
Canvas board() {
  const int size = kBoard.width;
  const float c = size * 0.5f;
  const Wood wood(hex(0xF2C486), hex(0xC07E3E), 31);
  Field height{size, size, std::vector<float>(static_cast<std::size_t>(size) * size)};
  std::vector<float> outer(height.values.size()), pocket(height.values.size());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = sd_round_box(px, py, c, c, c, c, 96.0f);
      // Pockets: cells of 144 px at a pitch of 148, from 68 px in.
      const float gx = px - 68.0f, gy = py - 68.0f;
      // Stands for "far from any pocket": with a distance this large each pocket term below comes
      // to zero.
      float pd = 1e9f;
      if (gx > -40 && gy > -40 && gx < 1220 && gy < 1220) {
        // Picks the pocket by pitch and clamps it, so pixels in the 40 px border use the outermost
        // pocket. For gx = 300 the column is 2, whose centre lies at 2 * 148 + 72 = 368. The
        // half-side of 70 below keeps the edge 2 px inside the 144 px cell.
        const int col = std::clamp(static_cast<int>(gx / 148.0f), 0, 7), row = std::clamp(static_cast<int>(gy / 148.0f), 0, 7);
        pd = sd_round_box(gx, gy, col * 148.0f + 72.0f, row * 148.0f + 72.0f, 70.0f, 70.0f, 16.0f);
      }
      // The sunken area runs from 52 to 1268 px, 16 px beyond the outer pockets on each side; what
      // is left outside it forms the rim.
      const float well = sd_round_box(px, py, c, c, 608.0f, 608.0f, 40.0f);
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      outer[i] = d;
      pocket[i] = pd;
      // Levels once the slopes have run out: 14 on the rim, 9 on the ridges beside the pockets, 5
      // on a pocket's floor.
      height.values[i] = 14.0f * rounded_profile(-d / 22.0f) - 5.0f * smoothstep(4.0f, -6.0f, well) -
                         4.0f * smoothstep(3.0f, -9.0f, pd);
    }
  Canvas out(size, size);
  out.fill([&](float fx, float fy) {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const std::size_t i = static_cast<std::size_t>(y) * size + x;
    const Vec3 n = normal_at(height, x, y, 1.6f);
    Color base = wood.at(fx, fy);
    const float pd = pocket[i];
    // Pocket floors are a shade darker and smoother, as if worn by the blocks.
    base = darken(base, 0.12f * smoothstep(2.0f, -6.0f, pd));
    // Strongest at the pocket's wall and gone 14 px in. The test for pd < 0 is needed because
    // smoothstep stays at 1 for positive distances and would darken the ridges and the rim as
    // well.
    const float inner_shadow = pd < 0 ? smoothstep(-14.0f, 0.0f, pd) : 0.0f;
    Color lit = plastic(base, n, 1.0f - 0.25f * inner_shadow, 0.25f);
    lit = darken(lit, 0.25f * smoothstep(-2.5f, 0.0f, outer[i]));
    return with_alpha(lit, coverage(outer[i]));
  });
  return out;
}

// The tray: a wooden tray with a rim and a recessed floor.
Canvas tray() {
  const int w = kTray.width, h = kTray.height;
  const Wood wood(hex(0xEDBB7A), hex(0xB87436), 57);
  Field height{w, h, std::vector<float>(static_cast<std::size_t>(w) * h)};
  std::vector<float> outer(height.values.size()), floor(height.values.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = sd_round_box(px, py, w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f, 70.0f);
      // The floor's outline, set in 30 px from the left and right edges and 28 px from the top and
      // bottom.
      const float f = sd_round_box(px, py, w * 0.5f, h * 0.5f, w * 0.5f - 30.0f, h * 0.5f - 28.0f, 46.0f);
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      outer[i] = d;
      floor[i] = f;
      // The rim stands 13 high and the floor 4; the slope between them runs from 6 px outside the
      // floor's outline to 10 px inside it.
      height.values[i] = 13.0f * rounded_profile(-d / 20.0f) - 9.0f * smoothstep(6.0f, -10.0f, f);
    }
  Canvas out(w, h);
  out.fill([&](float fx, float fy) {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    const Vec3 n = normal_at(height, x, y, 1.5f);
    Color base = wood.at(fx * 1.3f + 400.0f, fy);
    base = darken(base, 0.10f * smoothstep(4.0f, -8.0f, floor[i]));
    // Full at the foot of the rim and down to about 37 % at 16 px in. Outside the floor it is
    // zero, since there the exponential would grow instead of fade.
    const float inner_shadow = floor[i] < 0 ? std::exp(floor[i] / 16.0f) : 0.0f;
    Color lit = plastic(base, n, 1.0f - 0.30f * inner_shadow, 0.25f);
    lit = darken(lit, 0.25f * smoothstep(-2.5f, 0.0f, outer[i]));
    return with_alpha(lit, coverage(outer[i]));
  });
  return out;
}

// The crown: gold plastic with three tips, pearls on the tips and two gems on the band.
Canvas crown() {
  // The drawing units match the pixel size in kCrown, so the two have to change together. Later
  // elements cover earlier ones, which is why the pearls and gems follow the body and the band.
  const std::string svg = svg_document(86, 88, R"svg(
  <defs>
    <linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFE88A"/><stop offset="0.45" stop-color="#FFC52E"/>
      <stop offset="1" stop-color="#E58E00"/></linearGradient>
    <radialGradient id="pearl" cx="0.35" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#F4C96B"/></radialGradient>
  </defs>
  <path d="M12 66 L8 28 L27 44 L43 18 L59 44 L78 28 L74 66 Q43 72 12 66 Z" fill="url(#gold)"
        stroke="#8A4F08" stroke-width="3.2" stroke-linejoin="round"/>
  <path d="M13 66 Q43 72 73 66 L72 76 Q43 82 14 76 Z" fill="#F2A614" stroke="#8A4F08"
        stroke-width="3.2" stroke-linejoin="round"/>
  <path d="M17 36 L25 48 L43 26 L61 48 L69 36" fill="none" stroke="#FFF3C4" stroke-width="2.2"
        stroke-linecap="round" stroke-linejoin="round" opacity="0.75"/>
  <circle cx="8" cy="26" r="5.5" fill="url(#pearl)" stroke="#8A4F08" stroke-width="2.4"/>
  <circle cx="43" cy="15" r="6" fill="url(#pearl)" stroke="#8A4F08" stroke-width="2.4"/>
  <circle cx="78" cy="26" r="5.5" fill="url(#pearl)" stroke="#8A4F08" stroke-width="2.4"/>
  <circle cx="29" cy="71" r="4.2" fill="#FF3834" stroke="#8A1E10" stroke-width="1.8"/>
  <circle cx="57" cy="71" r="4.2" fill="#00AAEE" stroke="#0B4E7A" stroke-width="1.8"/>
  <ellipse cx="43" cy="52" rx="5.5" ry="6.5" fill="#8E34D9" stroke="#4B1877" stroke-width="1.8"/>
  <ellipse cx="41.5" cy="49.5" rx="1.8" ry="2.2" fill="#FFFFFF" opacity="0.8"/>)svg");
  return rasterize(svg, kCrown.width, kCrown.height);
}

// The gear button: a round cream plastic cap with a blue gear standing out of it.
Canvas gear() {
  const int size = kGear.width;
  const float c = size * 0.5f;
  Field height{size, size, std::vector<float>(static_cast<std::size_t>(size) * size)};
  std::vector<float> cap(height.values.size()), cog(height.values.size());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px = x + 0.5f - c, py = y + 0.5f - c;
      const float r = length(px, py), a = std::atan2(py, px);
      const float d = r - (c - 4.0f);
      // Eight rounded teeth on a ring, a round hole in the middle.
      const float teeth = 0.5f + 0.5f * std::tanh(3.2f * std::cos(8.0f * a));
      // Negative only between the hole of 11 px and the toothed edge, as the larger of the two
      // distances wins. tanh flattens the eight cosine waves into teeth with broad tops: the
      // radius is about 40 px on a tooth and 31 px in a gap.
      const float g = std::max(r - (31.0f + 9.0f * teeth), -(r - 11.0f));
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      cap[i] = d;
      cog[i] = g;
      height.values[i] = 10.0f * rounded_profile(-d / 16.0f) + 5.0f * rounded_profile(-g / 4.0f);
    }
  Canvas out(size, size);
  out.fill([&](float fx, float fy) {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const std::size_t i = static_cast<std::size_t>(y) * size + x;
    const Vec3 n = normal_at(height, x, y, 1.0f);
    const float g = cog[i];
    // The distance also serves as the colour mask, blue on the gear and cream around it and in its
    // hole.
    const Color base = mix(hex(0xFFF4E0), hex(kAccent), coverage(g, 1.2f));
    // Shade falls only outside the gear: a quarter at its edge, about 9 % at 3 px away.
    const float occlusion = 1.0f - (g > 0 ? 0.25f * std::exp(-g / 3.0f) : 0.0f);
    Color lit = plastic(base, n, occlusion, 0.9f);
    lit = darken(lit, 0.20f * smoothstep(-2.5f, 0.0f, cap[i]));
    return with_alpha(lit, coverage(cap[i]));
  });
  return out;
}

}  // namespace

std::span<const AssetSpec> toybox_assets() {
  return kAssets;
}

bool generate_toybox(const GenContext& context) {
  // Each write stands left of &&, so a failure does not stop the images after it; the result is
  // true only when all ten writes succeeded.
  bool ok = true;
  for (int i = 0; i < 5; ++i)
    ok = context.write_image(kBlocks[i], block(hex(kPalette[i]), kBlocks[i].width).to_image()) && ok;
  ok = context.write_image(kCrown, crown().to_image()) && ok;
  ok = context.write_image(kGear, gear().to_image()) && ok;
  ok = context.write_image(kTray, tray().to_image()) && ok;
  ok = context.write_image(kBoard, board().to_image()) && ok;
  ok = context.write_image(kBackground, backdrop().to_image()) && ok;
  return ok;
}

}  // namespace assetgen
