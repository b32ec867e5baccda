/*
 * Builds the felt theme's images from SVG shapes and writes them out. Most go through style for
 * the colour and thread and felt_piece for the cushion, with cushion as the shortcut for rounded
 * rectangles; larger scenes stack several pieces on one canvas. Shadows are laid under a finished
 * drawing as the last step, so a group casts one shadow. generate_plush pairs each canvas with its
 * AssetSpec, whose sizes the drawing functions also use for their layout.
 */
#include "plush/plush.hpp"

#include <cmath>
#include <string>

#include "core/gen_context.hpp"
#include "paint/noise.hpp"
#include "paint/relief.hpp"
#include "paint/shapes.hpp"
#include "paint/svg.hpp"
#include "plush/felt.hpp"
#include "plush/plush_shapes.hpp"

namespace assetgen {
namespace {

using namespace paint;

// The path is joined from adjacent string literals, so the name has to be a literal too.
#define PLUSH(name, w, h) AssetSpec{"themes/pluesch/assets/" name ".webp", AssetKind::Webp, w, h}
constexpr AssetSpec kTilePink = PLUSH("tile-pink", 146, 146);
constexpr AssetSpec kTileViolet = PLUSH("tile-violet", 146, 146);
constexpr AssetSpec kTileOrange = PLUSH("tile-orange", 146, 146);
constexpr AssetSpec kTileMint = PLUSH("tile-mint", 146, 146);
constexpr AssetSpec kBoard = PLUSH("board", 1384, 1384);
constexpr AssetSpec kTray = PLUSH("tray", 1268, 393);
constexpr AssetSpec kHills = PLUSH("hills", 1440, 2560);
constexpr AssetSpec kRainbow = PLUSH("rainbow", 600, 330);
constexpr AssetSpec kCloud = PLUSH("cloud", 648, 380);
constexpr AssetSpec kStar = PLUSH("star", 96, 96);
constexpr AssetSpec kStarPink = PLUSH("star-pink", 96, 96);
constexpr AssetSpec kMascotStar = PLUSH("mascot-star", 288, 288);
constexpr AssetSpec kMascotCloud = PLUSH("mascot-cloud", 280, 216);
constexpr AssetSpec kRecord = PLUSH("record", 780, 228);
constexpr AssetSpec kHeart = PLUSH("heart", 484, 290);
constexpr AssetSpec kCombo = PLUSH("combo", 900, 116);
constexpr AssetSpec kGear = PLUSH("gear", 156, 156);
#undef PLUSH
// The list that plush_assets hands out. It is separate from the writes in generate_plush, so a new
// image needs an entry in both.
constexpr AssetSpec kAssets[] = {kTilePink, kTileViolet, kTileOrange, kTileMint, kBoard, kTray,
                                 kHills, kRainbow, kCloud, kStar, kStarPink, kMascotStar,
                                 kMascotCloud, kRecord, kHeart, kCombo, kGear};

const Color kPink = hex(0xE73A89), kViolet = hex(0x9364E2), kOrange = hex(0xEF8D32), kMint = hex(0x45BC9F);
const Color kFrame = hex(0xE49BC0), kCream = hex(0xFBEAF3), kInk = hex(0x682549);
const Color kThread = hex(0xFFF4F8, 0.92f);

// Sets what differs between pieces and leaves the rest at FeltStyle's defaults, so stitches are 9
// pixels long with gaps of 6. An inset of 0 leaves the piece unsewn.
FeltStyle style(Color color, float puff, float inset, unsigned seed) {
  FeltStyle s;
  s.color = color;
  s.puff = puff;
  s.stitch_inset = inset;
  // Pale felt is sewn with pink thread, coloured felt with white.
  const float lightness = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  // The cream of the cells comes to about 0.93 and gets pink thread; the yellow of the star, at
  // about 0.83, stays with the white.
  s.thread = lightness > 0.88f ? hex(0xE889B6, 0.95f) : kThread;
  s.seed = seed;
  return s;
}

// A rounded rectangle of felt sewn all round, with dashes measured along its outline.
Canvas cushion(int w, int h, float margin, float radius, Color color, float puff, float inset, unsigned seed) {
  FeltStyle s = style(color, puff, inset, seed);
  // The half sizes are those of the seam, not of the felt's edge, so the dashes are measured on
  // the line they are sewn on. For a tile of 146 with no margin and an inset of 10 they are 63,
  // and the corner radius shrinks from 32 to 22.
  const float cx = w / 2.0f, cy = h / 2.0f, hx = w / 2.0f - margin - inset, hy = h / 2.0f - margin - inset;
  // The radius is held at 1 or more, since an inset larger than the corner would make it negative.
  s.along = [=](float x, float y) { return round_box_arc(x, y, cx, cy, hx, hy, std::max(radius - inset, 1.0f)); };
  return felt_piece([=] { return rounded_rect_svg(margin, margin, w - 2 * margin, h - 2 * margin, radius); }, w, h, s);
}

// Takes its size from the pink tile alone, so the four tile specs must stay equal. With a margin
// of 0 the felt fills the canvas and leaves no room for a shadow.
Canvas tile(Color color, unsigned seed) {
  return cushion(kTilePink.width, kTilePink.height, 0.0f, 32.0f, color, 26.0f, 10.0f, seed);
}

// The shadow goes down first and the piece over it. The canvas does not grow, so the piece's
// margin has to hold the offset and the blur.
Canvas with_shadow(const Canvas& piece, float dy = 6.0f, float sigma = 5.0f) {
  Canvas out = soft_shadow(piece, 0.0f, dy, sigma, hex(0x7A2B55, 0.35f));
  out.draw(piece);
  return out;
}

// The board: a pink quilted cushion with 64 puffed squares in a cream field.
Canvas board() {
  const int size = kBoard.width;
  // The frame is the bottom layer; the shade and then the field go over it, in that order, so the
  // shade shows only around and between the cells.
  Canvas out = cushion(size, size, 6.0f, 70.0f, kFrame, 44.0f, 22.0f, 21);
  // The field of the cells: cells of 144 px at a pitch of 148, 100 px in from the top left.
  Canvas field(size, size);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // A margin of 3 inside 150 leaves 144 pixels of felt, and drawing the canvas 3 pixels early
      // puts that felt exactly on the cell: column 7 runs from 1136 to 1280. Neighbouring canvases
      // overlap by 2 pixels, but only in their empty margins. The seed counts through the cells,
      // so the fabric varies between them.
      const Canvas cell = cushion(150, 150, 3.0f, 22.0f, kCream, 20.0f, 8.0f, 100 + row * 8 + col);
      field.draw(cell, 100 + col * 148 - 3, 100 + row * 148 - 3);
    }
  // The quilt sinks into the frame: a soft shade around the field first.
  Canvas well(size, size);
  well.paint([&](float x, float y) {
    // The box runs from 92 to 1292, a little beyond the cells on all sides, so the shade reaches
    // out onto the frame.
    const float d = sd_round_box(x, y, 692.0f, 692.0f, 600.0f, 600.0f, 30.0f);
    return hex(0x8C2A5C, 0.30f * coverage(d, 14.0f));
  });
  out.draw(well.blurred(10.0f));
  out.draw(field);
  return out;
}

Canvas tray() {
  Canvas out = cushion(kTray.width, kTray.height, 4.0f, 64.0f, kFrame, 34.0f, 16.0f, 31);
  // The inner cushion is 88 narrower and 80 lower than the tray and is drawn at (44, 40), which
  // centres it.
  const Canvas inner = cushion(kTray.width - 88, kTray.height - 80, 2.0f, 40.0f, kCream, 22.0f, 9.0f, 32);
  Canvas sink(kTray.width, kTray.height);
  sink.paint([&](float x, float y) {
    // The same rectangle as the inner felt: 44 plus its margin of 2 gives 46, and 40 plus 2 gives
    // 42. What shows of the shade is therefore its soft edge and the blur.
    const float d = sd_round_box(x, y, kTray.width / 2.0f, kTray.height / 2.0f, kTray.width / 2.0f - 46.0f,
                                 kTray.height / 2.0f - 42.0f, 40.0f);
    return hex(0x8C2A5C, 0.40f * coverage(d, 10.0f));
  });
  out.draw(sink.blurred(7.0f));
  out.draw(inner, 44, 40);
  return out;
}

// Felt hills under a pastel sky, stitched along their ridges, with felt dots for flowers.
Canvas hills() {
  const int w = kHills.width, h = kHills.height;
  const Color sky_top = hex(0xA4B9F8), sky_bottom = hex(0xF4A8D9);
  // Base and amplitude are shares of the image height, frequency is waves across the width and
  // phase is in radians.
  struct Hill {
    float base, amplitude, frequency, phase;
    Color color;
    unsigned seed;
  };
  // Ordered from the farthest hill to the nearest, because each one is painted over those before
  // it.
  const Hill ranges[] = {
      {0.56f, 0.045f, 2.1f, 0.4f, hex(0xB9A6EE), 41}, {0.64f, 0.040f, 2.9f, 2.0f, hex(0x8FD3C0), 42},
      {0.73f, 0.050f, 1.7f, 4.1f, hex(0x62C6A6), 43}, {0.84f, 0.035f, 2.4f, 1.3f, hex(0x47B592), 44}};
  Canvas out(w, h);
  const NoiseGrid clouds(45, 0.0012f, 0.003f, 3, w, h, 16);
  out.fill([&](float x, float y) {
    Color c = mix(sky_top, sky_bottom, smoothstep(0.0f, 0.62f, y / h));
    c = lighten(c, 0.06f * std::max(0.0f, clouds.at(x, y)));
    // One grain serves all hills. Scaling the position by 0.7 coarsens the weave, from a repeat of
    // 4 pixels to about 5.7.
    const float grain = fabric_grain(x * 0.7f, y * 0.7f, 40);
    for (const Hill& hill : ranges) {
      // A broad wave with a small faster one on top. For the first hill the ridge lies around y
      // 1434, moved by up to 115 pixels by the first wave and 31 by the second.
      const float ridge = (hill.base + hill.amplitude * std::sin(hill.frequency * 6.2832f * x / w + hill.phase) +
                           0.012f * std::sin(5.3f * 6.2832f * x / w + hill.phase * 2.0f)) * h;
      const float d = y - ridge;  // below the ridge is inside
      // The loop goes on to the next hill instead of stopping, since heights overlap: the first
      // ridge can sink to 0.617 of the height while the second can rise to 0.588. The 2 pixels of
      // slack leave room for the soft edge.
      if (d < -2.0f) continue;
      const float a = coverage(-d, 2.0f);
      // Rounded, lit from above: the ridge is light, the felt darkens down into the valley.
      const float u = std::clamp(d / 70.0f, 0.0f, 1.0f);
      // Light falls from 1.18 at the ridge through about 1.0 at 35 pixels to 0.86 at 70, and stays
      // there further down.
      const float light = 1.08f - 0.22f * u + 0.10f * (1.0f - u) * (1.0f - u);
      Color felt = scale_rgb(hill.color, light * grain);
      // The seam lies 22 pixels straight below the ridge. Its dashes are counted along x, 9 on and
      // 6 off, and the hill's seed shifts them so that the ranges do not line up.
      const float seam = band_coverage(d - 22.0f, 3.2f) *
                         (std::fmod(x + hill.seed * 13.0f, 15.0f) < 9.0f ? 1.0f : 0.0f);
      // The groove is darkened before the thread is mixed in, so the thread keeps its full
      // brightness.
      felt = darken(felt, 0.12f * band_coverage(d - 22.0f, 8.0f));
      felt = mix(felt, kThread, seam * 0.85f);
      c = mix(c, felt, a);
    }
    return c;
  });
  // Felt flowers dotted over the hills.
  Random random(46);
  const Color petals[] = {hex(0xFFF3F9), hex(0xFFD35C), hex(0xFF8CC6), hex(0xB592F0)};
  for (int i = 0; i < 70; ++i) {
    // Flowers start at 0.66 of the height, which keeps their centres below the first ridge's
    // lowest point.
    const float fx = random.uniform(20.0f, w - 20.0f), fy = random.uniform(0.66f * h, h - 10.0f);
    const float r = random.uniform(7.0f, 13.0f);
    const Color petal = petals[random.below(4)];
    // The painted box reaches 3 r from the centre, while petals reach at most 2.05 r, so no petal
    // is cut off by it.
    out.paint(static_cast<int>(fx - 3 * r), static_cast<int>(fy - 3 * r), static_cast<int>(fx + 3 * r),
              static_cast<int>(fy + 3 * r), [&](float x, float y) {
                const float angle = std::atan2(y - fy, x - fx), dist = length(x - fx, y - fy);
                // The cosine makes five petals, with the edge moving between 1.15 r and 2.05 r. It
                // never comes near 0, so the division by it below holds.
                const float edge = r * (1.6f + 0.45f * std::cos(5.0f * angle));
                Color c = mix(petal, hex(0xFFC94D), coverage(dist - r * 0.55f, 1.5f));
                c = scale_rgb(c, 1.0f - 0.18f * dist / edge);
                return with_alpha(c, coverage(dist - edge, 1.5f));
              });
  }
  return out;
}

// The default arc length round the centre measures the dashes here, as no seam function is set. A
// smaller reach leaves room in the canvas for a shadow.
Canvas star(Color color, int size, unsigned seed, float reach = 0.46f) {
  const float c = size / 2.0f;
  const Canvas piece = felt_piece([=] { return star_svg(c, c + 2.0f, size * reach, size * reach * 0.48f, 5, 0.0f, 5.0f); }, size, size,
                                  style(color, 16.0f, 6.0f, seed));
  return piece;
}

Canvas rainbow() {
  const int w = kRainbow.width, h = kRainbow.height;
  const Color bands[] = {hex(0xF26DA5), hex(0xF7A24B), hex(0xFFD65C), hex(0x6FCFAE), hex(0x9C7BEA)};
  Canvas out(w, h);
  const float cx = w / 2.0f, cy = h - 62.0f;
  for (int i = 0; i < 5; ++i) {
    // Bands are 40 wide at a pitch of 42, which leaves gaps of 2 pixels: the first spans radius
    // 215 to 255, the last 47 to 87.
    const float outer = 255.0f - i * 42.0f, inner = outer - 40.0f;
    FeltStyle s = style(bands[i], 14.0f, 0.0f, 60 + i);
    const Canvas band = felt_piece([=] { return arch_svg(cx, cy, outer, inner); }, w, h, s);
    out.draw(band);
  }
  // Two little felt clouds where the rainbow meets the ground.
  for (float x : {cx - 232.0f, cx + 232.0f}) {
    const Canvas puff = felt_piece([=] { return cloud_svg(x, cy - 4.0f, 58.0f); }, w, h, style(hex(0xFFFAFD), 18.0f, 7.0f, 66));
    out.draw(puff);
  }
  // One shadow for the joined drawing; shading the bands one by one would darken each band's
  // neighbour.
  return with_shadow(out, 5.0f, 4.0f);
}

Canvas cloud(int w, int h, float scale, unsigned seed) {
  return felt_piece([=] { return cloud_svg(w / 2.0f, h / 2.0f + 10.0f, scale); }, w, h,
                    style(hex(0xFFFAFD), 30.0f, 12.0f, seed));
}

// Cheeks, eyes and a smile for the mascots, at a face centre and size.
std::string face_svg(float cx, float cy, float s) {
  const float ex = 0.34f * s, ey = -0.05f * s, er = 0.12f * s;
  std::string eyes;
  for (float side : {-1.0f, 1.0f}) {
    eyes += "<ellipse cx=\"" + num(cx + side * ex) + "\" cy=\"" + num(cy + ey) + "\" rx=\"" + num(er * 0.8f) +
            "\" ry=\"" + num(er) + "\" fill=\"#3A1630\"/>";
    // The glint is moved to the left in both eyes instead of being mirrored, as if one light shone
    // on them.
    eyes += "<circle cx=\"" + num(cx + side * ex - er * 0.25f) + "\" cy=\"" + num(cy + ey - er * 0.4f) + "\" r=\"" +
            num(er * 0.32f) + "\" fill=\"#FFFFFF\"/>";
    eyes += "<ellipse cx=\"" + num(cx + side * ex * 1.55f) + "\" cy=\"" + num(cy + 0.2f * s) + "\" rx=\"" +
            num(0.13f * s) + "\" ry=\"" + num(0.08f * s) + "\" fill=\"#FF7FB4\" opacity=\"0.75\"/>";
  }
  // The control point lies below the two ends, so the line sags to 0.235 s in the middle and reads
  // as a smile.
  const std::string smile = "<path d=\"M" + point(cx - 0.16f * s, cy + 0.15f * s) + " Q" + point(cx, cy + 0.32f * s) + " " +
                            point(cx + 0.16f * s, cy + 0.15f * s) +
                            "\" fill=\"none\" stroke=\"#3A1630\" stroke-width=\"" + num(0.05f * s) +
                            "\" stroke-linecap=\"round\"/>";
  return eyes + smile;
}

Canvas mascot_star() {
  const int size = kMascotStar.width;
  Canvas out = star(hex(0xFFD35C), size, 71, 0.43f);
  // The face goes on after the felt is finished, so light, weave and stitches do not touch it.
  out.draw(rasterize(svg_document(size, size, face_svg(size / 2.0f, size * 0.55f, size * 0.36f)), size, size));
  return with_shadow(out, 6.0f, 6.0f);
}

Canvas mascot_cloud() {
  const int w = kMascotCloud.width, h = kMascotCloud.height;
  Canvas out = felt_piece([=] { return cloud_svg(w / 2.0f, h / 2.0f + 14.0f, 0.4f * w); }, w, h,
                          style(hex(0xFFFAFD), 24.0f, 9.0f, 72));
  out.draw(rasterize(svg_document(w, h, face_svg(w / 2.0f, h * 0.56f, w * 0.30f)), w, h));
  return with_shadow(out, 6.0f, 6.0f);
}

Canvas heart() {
  const int w = kHeart.width, h = kHeart.height;
  // Centred 4 pixels above the middle, which leaves more room below, where the shadow falls.
  const Canvas piece = felt_piece([=] { return heart_svg(w / 2.0f, h / 2.0f - 4.0f, w - 30.0f, h - 26.0f); }, w, h,
                                  style(kPink, 36.0f, 13.0f, 81));
  return with_shadow(piece, 6.0f, 5.0f);
}

Canvas gear() {
  const int size = kGear.width;
  // A radius of 72 is half of the 144 pixels left by the margins, so the cushion is a full circle;
  // its seam, at 64 for both half size and radius, is one too.
  Canvas out = cushion(size, size, 6.0f, 72.0f, kFrame, 22.0f, 8.0f, 91);
  const Canvas cog = felt_piece([=] { return gear_svg(size / 2.0f, size / 2.0f, 40.0f, 30.0f, 13.0f, 8); }, size, size,
                                style(hex(0xFFF7FB), 9.0f, 0.0f, 92));
  out.draw(cog);
  return out;
}

}  // namespace

std::span<const AssetSpec> plush_assets() {
  return kAssets;
}

bool generate_plush(const GenContext& context) {
  bool ok = true;
  // The write stands before the && so that it runs even after an earlier failure: one bad image
  // does not stop the others, but the result stays false.
  auto write = [&](const AssetSpec& spec, const Canvas& canvas) { ok = context.write_image(spec, canvas.to_image()) && ok; };
  write(kTilePink, tile(kPink, 1));
  write(kTileViolet, tile(kViolet, 2));
  write(kTileOrange, tile(kOrange, 3));
  write(kTileMint, tile(kMint, 4));
  write(kStar, star(hex(0xFFD35C), kStar.width, 5));
  write(kStarPink, star(hex(0xFF8CC6), kStarPink.width, 6));
  write(kRecord, with_shadow(cushion(kRecord.width, kRecord.height, 12.0f, 96.0f, hex(0xFFE1EE), 30.0f, 12.0f, 7)));
  // The radius of 50 is half of the 100 pixels left by the margins, which rounds the ends fully.
  // The shadow is smaller than the default to suit the margin of 8.
  write(kCombo, with_shadow(cushion(kCombo.width, kCombo.height, 8.0f, 50.0f, kViolet, 22.0f, 9.0f, 8), 4.0f, 3.0f));
  write(kHeart, heart());
  write(kGear, gear());
  write(kMascotStar, mascot_star());
  write(kMascotCloud, mascot_cloud());
  write(kCloud, with_shadow(cloud(kCloud.width, kCloud.height, 0.40f * kCloud.width, 9), 7.0f, 7.0f));
  write(kRainbow, rainbow());
  write(kTray, tray());
  write(kBoard, board());
  write(kHills, hills());
  return ok;
}

}  // namespace assetgen
