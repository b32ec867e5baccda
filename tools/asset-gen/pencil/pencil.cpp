/*
 * Draws the pictures of a theme in two pens, pencil and ballpoint, and writes them through the
 * context. Most picture functions take their size from a spec, collect strokes and hatching in a
 * Sketch and hand it to finish, which renders it in the pen's ink, over a pale wash if asked.
 * Outlines are given as points for stroking and as SVG path text for hatching and washes, so the
 * two forms have to agree. debris paints its pixels directly instead. generate_pencil runs them
 * all and reports whether every write succeeded.
 */
#include "pencil/pencil.hpp"

#include <cmath>
#include <string>

#include "core/gen_context.hpp"
#include "paint/svg.hpp"
#include "pencil/pencil_masks.hpp"
#include "pencil/sketch.hpp"

namespace assetgen {
namespace {

using namespace paint;

// The path is joined from adjacent string literals, so name has to be a literal too.
#define BLEISTIFT(name, w, h) AssetSpec{"themes/bleistift/" name ".png", AssetKind::Png, w, h}
constexpr AssetSpec kGraphiteMasks = BLEISTIFT("graphite_masks", 1472, 1472);
constexpr AssetSpec kBallpointMasks = BLEISTIFT("ballpoint_masks", 1472, 1472);
constexpr AssetSpec kEraserContacts = BLEISTIFT("eraser_contacts", 1472, 1472);
constexpr AssetSpec kEraserDebris = BLEISTIFT("eraser_debris", 192, 48);
constexpr AssetSpec kLogoPencil = BLEISTIFT("logo-pencil", 1200, 540);
constexpr AssetSpec kLogoBallpoint = BLEISTIFT("logo-ballpoint", 1200, 540);
// In this and the other paired arrays index 0 is the pencil and 1 the ballpoint; the drawing
// functions and generate_pencil both rely on that order.
constexpr AssetSpec kHomePlay[] = {BLEISTIFT("home-play-pencil", 1096, 428), BLEISTIFT("home-play-ballpoint", 1096, 428)};
constexpr AssetSpec kHomeSettings[] = {BLEISTIFT("home-settings-pencil", 308, 308), BLEISTIFT("home-settings-ballpoint", 308, 308)};
constexpr AssetSpec kHomeScores[] = {BLEISTIFT("home-scores-pencil", 308, 308), BLEISTIFT("home-scores-ballpoint", 308, 308)};
constexpr AssetSpec kHomeAwards[] = {BLEISTIFT("home-awards-pencil", 308, 308), BLEISTIFT("home-awards-ballpoint", 308, 308)};
constexpr AssetSpec kHomeUpdates = BLEISTIFT("home-updates-ballpoint", 444, 124);
constexpr AssetSpec kHomeCrown = BLEISTIFT("home-crown-ballpoint", 96, 128);
constexpr AssetSpec kHomeHeart = BLEISTIFT("home-heart-pencil", 624, 492);
constexpr AssetSpec kResultRecord[] = {BLEISTIFT("result-record-pencil", 984, 240), BLEISTIFT("result-record-ballpoint", 984, 240)};
constexpr AssetSpec kResultReplay[] = {BLEISTIFT("result-replay-pencil", 270, 270), BLEISTIFT("result-replay-ballpoint", 270, 270)};
#undef BLEISTIFT
// This list does not drive the writing: a new spec has to be added here and also written in
// generate_pencil.
constexpr AssetSpec kAssets[] = {kGraphiteMasks, kBallpointMasks, kEraserContacts, kEraserDebris,
                                 kLogoPencil, kLogoBallpoint, kHomePlay[0], kHomePlay[1], kHomeSettings[0],
                                 kHomeSettings[1], kHomeScores[0], kHomeScores[1], kHomeAwards[0], kHomeAwards[1],
                                 kHomeUpdates, kHomeCrown, kHomeHeart, kResultRecord[0], kResultRecord[1],
                                 kResultReplay[0], kResultReplay[1]};

Color ink_of(Pen pen) {
  return pen == Pen::Pencil ? kGraphite : kPenInk;
}

// Base stroke width in pixels, which the pictures scale for their parts: the pencil logo is traced
// at 4.2 * 1.6 = 6.72.
float line_width(Pen pen) {
  return pen == Pen::Pencil ? 4.2f : 3.4f;
}

// A text laid out as outlines in the hand-lettering variation of the interface typeface.
struct Lettering {
  std::string path;
  // The furthest glyph end including its advance, in the units of path; 0 for empty text.
  float width = 0.0f;
};
// The glyph paths are joined without any offset of their own, so the layout has to deliver them
// already in place along the line.
Lettering letter(const GenContext& context, std::u32string_view text, float size) {
  const auto face = context.font().face(490.0, 100.0);
  Lettering out;
  for (const PlacedGlyph& g : face->layout(text, size)) {
    out.path += g.path;
    out.width = std::max(out.width, static_cast<float>(g.x + g.advance));
  }
  return out;
}

// Lettering centred at (cx, baseline), leaning forward like handwriting, traced and hatched.
void lettered(Sketch& s, const Lettering& l, float cx, float baseline, float width, float hatch_spacing) {
  // SVG applies the rightmost transform first, so the text leans about its own baseline before it
  // is moved. With y downward, -4 degrees shifts a point 300 above the baseline about 21 pixels to
  // the right.
  const std::string transform = "translate(" + point(cx - l.width / 2, baseline) + ") skewX(-4)";
  s.trace(l.path, width, 1.0f, transform);
  s.hatch(l.path, -1.0f, hatch_spacing, width * 0.55f, 0.8f, transform);
}

// wash is the opacity of the fill and wash_path its area, needed only when wash is above zero. The
// path is in the sketch's own pixels, because the wash document gets the same size and view box.
Canvas finish(const Sketch& s, Pen pen, float wash = 0.0f, const std::string& wash_path = "") {
  Canvas out(0, 0);
  if (wash > 0.0f) {
    // A light paper-white wash behind the drawing lifts it off the squared paper.
    const Canvas under = rasterize(svg_document(s.coverage().width(), s.coverage().height(),
                                                "<path d=\"" + wash_path + "\" fill=\"#FFFDF8\" fill-opacity=\"" + num(wash) + "\"/>"),
                                   s.coverage().width(), s.coverage().height());
    out = under;
    // The strokes go on after the wash, which would otherwise pale them.
    out.draw(s.render(ink_of(pen)));
    return out;
  }
  return s.render(ink_of(pen));
}

// Runs clockwise from the top edge. The corners are quadratic curves, not circular arcs, and bulge
// slightly further out: with r 110 the curve passes about 39 pixels from the corner point, a
// circle about 46. r should not exceed half the shorter side, or the straight runs turn back on
// themselves.
std::string round_box_path(float x, float y, float w, float h, float r) {
  return "M" + point(x + r, y) + " L" + point(x + w - r, y) + " Q" + point(x + w, y) + " " + point(x + w, y + r) + " L" +
         point(x + w, y + h - r) + " Q" + point(x + w, y + h) + " " + point(x + w - r, y + h) + " L" + point(x + r, y + h) +
         " Q" + point(x, y + h) + " " + point(x, y + h - r) + " L" + point(x, y + r) + " Q" + point(x, y) + " " +
         point(x + r, y) + " Z";
}

// Each tooth takes four points, two on the outer radius and two on the inner, joined by straight
// lines. Eight teeth give 32 points 11.25 degrees apart, and Z draws the last flank.
std::string gear_path(float cx, float cy, float outer, float inner, int teeth) {
  std::string d;
  for (int i = 0; i < teeth * 4; ++i) {
    const float a0 = 6.2832f * i / (teeth * 4);
    const float r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    d += (i == 0 ? "M" : "L") + point(cx + r * std::cos(a0), cy + r * std::sin(a0));
  }
  return d + "Z";
}

Canvas logo(const GenContext& context, Pen pen) {
  const AssetSpec& spec = pen == Pen::Pencil ? kLogoPencil : kLogoBallpoint;
  Sketch s(spec.width, spec.height, pen, pen == Pen::Pencil ? 10 : 11);
  const Lettering word = letter(context, U"Plinvor", 300.0f);
  lettered(s, word, spec.width / 2.0f, 370.0f, line_width(pen) * 1.6f, pen == Pen::Pencil ? 11.0f : 8.0f);
  // An underline that swings back, and a doodled star over the end.
  s.line({170, 440}, {1030, 424}, line_width(pen), 0.9f);
  s.line({260, 462}, {940, 456}, line_width(pen) * 0.7f, 0.6f);
  const float sx = 1100, sy = 110;
  std::vector<Vec2> star;
  // Steps of two fifths of a turn, 144 degrees, skip every other tip, so one closed line draws the
  // crossed five-pointed star. The first tip points straight up.
  for (int i = 0; i < 5; ++i) {
    const float a = -1.5708f + i * 2 * 6.2832f / 5;
    star.push_back({sx + 46 * std::cos(a), sy + 46 * std::sin(a)});
  }
  s.polygon(star, line_width(pen) * 0.8f, 0.9f);
  return finish(s, pen);
}

Canvas play(Pen pen) {
  const AssetSpec& spec = kHomePlay[pen == Pen::Pencil ? 0 : 1];
  Sketch s(spec.width, spec.height, pen, 20 + static_cast<int>(pen));
  const std::string box = round_box_path(24, 24, spec.width - 48.0f, spec.height - 48.0f, 110);
  s.round_box(24, 24, spec.width - 48.0f, spec.height - 48.0f, 110, line_width(pen) * 1.2f);
  // The triangle's centre of gravity lies 20 pixels left of cx, so the shift of 14 leaves it 6
  // pixels left of the picture's middle.
  const float cx = spec.width / 2.0f + 14, cy = spec.height / 2.0f;
  // The same corners as in the polygon call below; change both together, or the hatching leaves
  // the outline.
  const std::string triangle = "M" + point(cx - 90, cy - 120) + " L" + point(cx + 120, cy) + " L" + point(cx - 90, cy + 120) + " Z";
  s.polygon({{cx - 90, cy - 120}, {cx + 120, cy}, {cx - 90, cy + 120}}, line_width(pen) * 1.4f);
  s.hatch(triangle, -0.9f, 9.0f, line_width(pen) * 0.6f, 0.85f);
  return finish(s, pen, 0.35f, box);
}

// kind 0 draws a gear, 1 three bars and any other value a cup. generate_pencil repeats the same
// order when it picks the spec to write, so the two have to change together.
Canvas card(Pen pen, int kind) {
  const AssetSpec& spec = (kind == 0 ? kHomeSettings : kind == 1 ? kHomeScores : kHomeAwards)[pen == Pen::Pencil ? 0 : 1];
  // Doubling kind leaves room between kinds for the pen's own value.
  Sketch s(spec.width, spec.height, pen, 30 + kind * 2 + static_cast<int>(pen));
  // Only the width is used, for both directions, so the card specs have to be square.
  const float w = static_cast<float>(spec.width), c = w / 2.0f;
  const std::string box = round_box_path(18, 18, w - 36, w - 36, 44);
  s.round_box(18, 18, w - 36, w - 36, 44, line_width(pen));
  const float lw = line_width(pen) * 0.95f;
  if (kind == 0) {
    const std::string g = gear_path(c, c, 82, 62, 8);
    s.trace(g, lw);
    s.circle(c, c, 24, lw);
    // g holds just the toothed outline, so the hub circle is not cut out of the hatched area.
    s.hatch(g, -0.8f, 10.0f, lw * 0.5f, 0.7f);
  } else if (kind == 1) {
    // Heights are subtracted from base because y grows downward.
    const float base = c + 70, heights[] = {60, 100, 140};
    for (int i = 0; i < 3; ++i) {
      // Bars 40 wide every 56 pixels leave gaps of 16 and span c - 78 to c + 74.
      const float x = c - 78 + i * 56;
      const std::string bar = "M" + point(x, base) + " L" + point(x, base - heights[i]) + " L" + point(x + 40, base - heights[i]) +
                              " L" + point(x + 40, base) + " Z";
      s.polygon({{x, base}, {x, base - heights[i]}, {x + 40, base - heights[i]}, {x + 40, base}}, lw);
      s.hatch(bar, -0.8f + i * 0.3f, 8.0f, lw * 0.5f, 0.8f);
    }
    s.line({c - 96, base + 6}, {c + 96, base + 6}, lw);
  } else {
    // The bowl ends at c + 14, where the stem starts, and the stem ends at c + 52 on top of the
    // foot. Moving one of these means moving its neighbour.
    const std::string cup = "M" + point(c - 58, c - 80) + " L" + point(c + 58, c - 80) + " Q" + point(c + 54, c + 6) + " " +
                            point(c, c + 14) + " Q" + point(c - 54, c + 6) + " " + point(c - 58, c - 80) + " Z";
    s.trace(cup, lw);
    s.hatch(cup, -0.7f, 9.0f, lw * 0.5f, 0.75f);
    // The handles reach in to 44 pixels from the middle, past the rim at 58, so they overlap the
    // bowl and leave no gap.
    s.circle(c - 70, c - 48, 26, lw * 0.8f);
    s.circle(c + 70, c - 48, 26, lw * 0.8f);
    s.line({c, c + 14}, {c, c + 52}, lw);
    s.polygon({{c - 44, c + 52}, {c + 44, c + 52}, {c + 44, c + 76}, {c - 44, c + 76}}, lw);
  }
  return finish(s, pen, 0.3f, box);
}

Canvas updates(const GenContext& context) {
  const AssetSpec& spec = kHomeUpdates;
  Sketch s(spec.width, spec.height, Pen::Ballpoint, 40);
  const std::string box = round_box_path(10, 10, spec.width - 20.0f, spec.height - 20.0f, 50);
  // Drawn for one pen, so the widths are fixed here and do not come from line_width.
  s.round_box(10, 10, spec.width - 20.0f, spec.height - 20.0f, 50, 3.0f);
  lettered(s, letter(context, U"Updates", 62.0f), spec.width / 2.0f, 84.0f, 2.6f, 7.0f);
  return finish(s, Pen::Ballpoint, 0.3f, box);
}

Canvas crown() {
  const AssetSpec& spec = kHomeCrown;
  Sketch s(spec.width, spec.height, Pen::Ballpoint, 41);
  const std::vector<Vec2> outline = {{14, 96}, {10, 44}, {32, 70}, {48, 30}, {64, 70}, {86, 44}, {82, 96}};
  // The path is built from the same points that are stroked, so hatching and outline cannot drift
  // apart.
  std::string d = "M" + point(outline[0].x, outline[0].y);
  for (std::size_t i = 1; i < outline.size(); ++i) d += " L" + point(outline[i].x, outline[i].y);
  d += " Z";
  s.polygon(outline, 3.0f);
  s.hatch(d, -0.8f, 6.0f, 1.6f, 0.8f);
  s.line({16, 108}, {80, 108}, 3.0f);
  return finish(s, Pen::Ballpoint);
}

// The drawn heart of the home hero: three tiles turned into a heart, shaded differently.
Canvas heart() {
  const AssetSpec& spec = kHomeHeart;
  Sketch s(spec.width, spec.height, Pen::Pencil, 42);
  // d is half the diagonal of a square tile standing on its corner: 184 / 1.414 is about 130.
  const float side = 184.0f, d = side / std::sqrt(2.0f), cx = spec.width / 2.0f, cy = spec.height / 2.0f - 6.0f;
  // The lower centre lies d across and d down from each upper one, which makes full-size tiles
  // meet edge to edge. The upper two touch at a corner.
  const Vec2 centres[] = {{cx - d, cy - d / 2}, {cx + d, cy - d / 2}, {cx, cy + d / 2}};
  for (int i = 0; i < 3; ++i) {
    const Vec2 m = centres[i];
    // Each corner is pulled in by 4 pixels, which parts neighbouring edges by about 5.7, enough
    // for the 4.6 wide strokes to stay apart.
    const std::vector<Vec2> diamond = {{m.x, m.y - d + 4}, {m.x + d - 4, m.y}, {m.x, m.y + d - 4}, {m.x - d + 4, m.y}};
    std::string path = "M" + point(diamond[0].x, diamond[0].y);
    for (int k = 1; k < 4; ++k) path += " L" + point(diamond[k].x, diamond[k].y);
    path += " Z";
    s.polygon(diamond, 4.6f);
    s.hatch(path, -0.9f + i * 0.8f, 9.0f + i * 2.0f, 2.4f, 0.85f);
  }
  return finish(s, Pen::Pencil);
}

Canvas record(const GenContext& context, Pen pen) {
  const AssetSpec& spec = kResultRecord[pen == Pen::Pencil ? 0 : 1];
  Sketch s(spec.width, spec.height, pen, 50 + static_cast<int>(pen));
  const Lettering title = letter(context, U"NEUER REKORD!", 118.0f);
  // Shrinks a title that is too wide but does not enlarge a narrow one. 904 pixels are available,
  // so a title 1130 wide gets 0.8.
  const float scale = std::min(1.0f, (spec.width - 80.0f) / title.width);
  const std::string transform = "translate(" + point(spec.width / 2.0f - title.width * scale / 2, 170) + ") scale(" +
                                num(scale) + ") skewX(-4)";
  // The transform scales strokes too, so width and spacing are divided by the scale first: 4.2 /
  // 0.8 = 5.25 comes out as 4.2 again.
  s.trace(title.path, line_width(pen) / scale, 1.0f, transform);
  s.hatch(title.path, -1.0f, 8.0f / scale, line_width(pen) * 0.5f / scale, 0.85f, transform);
  // Sparks round the title.
  for (auto [x, y, a] : {std::tuple{40.0f, 60.0f, -2.4f}, std::tuple{950.0f, 52.0f, -0.7f}, std::tuple{34.0f, 196.0f, 2.5f},
                         std::tuple{952.0f, 200.0f, 0.6f}}) {
    // Three rays fan out 0.45 radians apart round a, which points away from the title at each of
    // its corners.
    for (int k = -1; k <= 1; ++k) {
      const float b = a + k * 0.45f;
      s.line({x, y}, {x + 26 * std::cos(b), y + 26 * std::sin(b)}, line_width(pen) * 0.7f, 0.9f);
    }
  }
  return finish(s, pen);
}

Canvas replay(Pen pen) {
  const AssetSpec& spec = kResultReplay[pen == Pen::Pencil ? 0 : 1];
  Sketch s(spec.width, spec.height, pen, 60 + static_cast<int>(pen));
  const float c = spec.width / 2.0f;
  s.circle(c, c, 118, line_width(pen));
  // A circular arrow, three quarters round, with its head.
  std::string arc;
  for (int i = 0; i <= 30; ++i) {
    // Runs from -0.4 to 4.5 radians, about 281 degrees, clockwise on screen because y grows
    // downward. The path stays open, without a Z.
    const float a = -0.4f + 4.9f * i / 30.0f;
    arc += (i == 0 ? "M" : " L") + point(c + 62 * std::cos(a), c + 62 * std::sin(a));
  }
  s.trace(arc, line_width(pen) * 1.5f);
  // The head at the arc's end, its two strokes swept back along the arc.
  const float end = -0.4f + 4.9f, hx = c + 62 * std::cos(end), hy = c + 62 * std::sin(end);
  // The direction of travel at the arc's end. Each stroke of the head is this vector reversed and
  // turned by 0.65 radians to one side, so a changed end angle carries the head with it.
  const float tx = -std::sin(end), ty = std::cos(end);
  for (float k : {-0.65f, 0.65f}) {
    const float bx = -(tx * std::cos(k) - ty * std::sin(k)), by = -(tx * std::sin(k) + ty * std::cos(k));
    s.line({hx, hy}, {hx + 34 * bx, hy + 34 * by}, line_width(pen) * 1.5f);
  }
  // Two half circles, because an SVG arc whose start and end coincide draws nothing. The radius
  // matches the circle stroked above.
  const std::string disc = "M" + point(c + 118, c) + " A118 118 0 1 0 " + point(c - 118, c) + " A118 118 0 1 0 " +
                           point(c + 118, c) + " Z";
  return finish(s, pen, 0.35f, disc);
}

// Rubber crumbs (three frames) and a puff of dust, in light warm grey: the debris layer tints
// each instance grey, so the picture carries only a hint of rubber colour.
Canvas debris() {
  // Four cells of 48 pixels: a crumb in each of the first three and the dust in the last.
  Canvas out(kEraserDebris.width, kEraserDebris.height);
  static const Noise lumps(70);
  for (int frame = 0; frame < 3; ++frame) {
    Random random(71 + frame);
    const float cx = frame * 48 + 24.0f, cy = 24.0f;
    // The draws happen in this order, and swapping them would change the crumbs although the seed
    // stays the same.
    const float rx = random.uniform(11.0f, 16.0f), ry = random.uniform(6.0f, 9.0f), turn = random.uniform(-0.8f, 0.8f);
    out.paint(frame * 48, 0, frame * 48 + 48, 48, [&](float x, float y) {
      // u and v are the pixel in the crumb's own turned axes, divided by its radii, so the plain
      // ellipse ends at length 1. The noise then moves that edge in and out.
      const float u = ((x - cx) * std::cos(turn) + (y - cy) * std::sin(turn)) / rx;
      const float v = (-(x - cx) * std::sin(turn) + (y - cy) * std::cos(turn)) / ry;
      const float r = std::sqrt(u * u + v * v) + 0.25f * lumps(x * 0.3f + frame * 10.0f, y * 0.3f);
      // Opaque up to r = 5/6, then fading to nothing at 1.
      const float a = std::clamp((1.0f - r) * 6.0f, 0.0f, 1.0f);
      // Ranges from 0.72 to 1, brightest toward the crumb's own upper left, which turns with it.
      const float lit = 0.86f + 0.14f * std::clamp(-(u + v) * 0.6f, -1.0f, 1.0f);
      return with_alpha(scale_rgb(hex(0xEFE4DE), lit), a);
    });
  }
  Random random(75);
  for (int i = 0; i < 9; ++i) {
    // Centres 8 to 40 with radii up to 3.2 keep every speck inside its cell.
    const float cx = 144 + random.uniform(8.0f, 40.0f), cy = random.uniform(8.0f, 40.0f), r = random.uniform(1.4f, 3.2f);
    out.paint(144, 0, 192, 48, [&](float x, float y) { return hex(0xE8E2DC, coverage(length(x - cx, y - cy) - r)); });
  }
  return out;
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const AssetSpec> pencil_assets() {
  return kAssets;
}

bool generate_pencil(const GenContext& context) {
  bool ok = true;
  // The write stands left of && so that it still runs after an earlier failure; the other way
  // round, one failed picture would skip all later ones.
  auto write = [&](const AssetSpec& spec, const Canvas& canvas) { ok = context.write_image(spec, canvas.to_image()) && ok; };
  ok = context.write_image(kGraphiteMasks, graphite_masks()) && ok;
  ok = context.write_image(kBallpointMasks, ballpoint_masks()) && ok;
  ok = context.write_image(kEraserContacts, eraser_contacts()) && ok;
  write(kEraserDebris, debris());
  for (Pen pen : {Pen::Pencil, Pen::Ballpoint}) {
    const int i = pen == Pen::Pencil ? 0 : 1;
    write(pen == Pen::Pencil ? kLogoPencil : kLogoBallpoint, logo(context, pen));
    write(kHomePlay[i], play(pen));
    for (int kind = 0; kind < 3; ++kind)
      write((kind == 0 ? kHomeSettings : kind == 1 ? kHomeScores : kHomeAwards)[i], card(pen, kind));
    write(kResultRecord[i], record(context, pen));
    write(kResultReplay[i], replay(pen));
  }
  write(kHomeUpdates, updates(context));
  write(kHomeCrown, crown());
  write(kHomeHeart, heart());
  return ok;
}

}  // namespace assetgen
