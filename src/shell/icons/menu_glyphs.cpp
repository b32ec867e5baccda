/*
 * Turns a glyph name into closed outlines on a 100-unit grid, writes them as SVG path text and
 * wraps that in one of three styles. The small geometry helpers sample every curve into points, so
 * a path holds nothing but straight segments. A texture request looks in a shared cache first; on
 * a miss it stores a texture with a callback, and the SVG is built and rasterised when that
 * callback runs. The default style takes a longer way, through `sculpted`, which lays the picture
 * over a blurred shadow. The cache is the one piece of state kept between calls.
 */
#include "shell/icons/menu_glyphs.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <vector>

#include "engine/imaging/compositing.hpp"
#include "engine/imaging/svg_raster.hpp"

namespace shell {
namespace {

using engine::Vector2;
using Outline = std::vector<Vector2>;
using Shape = std::vector<Outline>;  // closed outlines; holes by the even-odd rule

constexpr float kPi = std::numbers::pi_v<float>;

// With y pointing down, as in SVG, a growing angle turns clockwise on screen: 0 is right, 90
// degrees is down.
Vector2 at_angle(Vector2 centre, float radius, float angle) {
  return centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
}

float degrees(float value) {
  return value * kPi / 180.0f;
}

// Each corner cut back by up to its radius and rounded by a quadratic curve through it.
Outline rounded(const Outline& corners, const std::vector<float>& radii) {
  // Gives 7 points for each corner, in the order of the corners; `trophy_shape` counts on that
  // number. `radii` is cycled when shorter than `corners`, so a single value serves them all, but
  // it must not be empty.
  Outline out;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float radius = radii[i % radii.size()];
    const Vector2 p = corners[i];
    const Vector2 before = corners[(i + n - 1) % n];
    const Vector2 after = corners[(i + 1) % n];
    // A cut takes at most 40 % of its edge, so the two cuts on one edge can never meet: at least a
    // fifth of it stays straight. The bars are 18 wide with radius 8, so their cuts are 7.2 along
    // the top but the full 8 down the sides.
    const float cut_in = std::min(radius, (p - before).length() / 2.5f);
    const float cut_out = std::min(radius, (after - p).length() / 2.5f);
    const Vector2 a = p + (before - p).normalized() * cut_in;
    const Vector2 b = p + (after - p).normalized() * cut_out;
    for (int k = 0; k <= 6; ++k) {
      const float t = float(k) / 6.0f;
      // The corner is the curve's control point, which pulls the line without lying on it. For the
      // tip of "play" at x 89 with radius 2.5, the cuts start at x 86.8 and the middle of the
      // curve comes to x 87.9.
      out.push_back(a * ((1 - t) * (1 - t)) + p * (2 * (1 - t) * t) + b * (t * t));
    }
  }
  return out;
}

Outline rounded(const Outline& corners, float radius) {
  return rounded(corners, std::vector<float>{radius});
}

// The outline of a polyline stroked `width` wide: mitred joins, round caps.
Outline stroked(const Outline& points, float width) {
  // Needs at least two points, since the end directions are read from the first and last pairs.
  // The outline goes along the left offsets, round the end cap, back along the right offsets and
  // round the start cap.
  const float h = width / 2;
  const std::size_t n = points.size();
  Outline left(n), right(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 in =
        i > 0 ? (points[i] - points[i - 1]).normalized() : (points[1] - points[0]).normalized();
    const Vector2 out = i + 1 < n ? (points[i + 1] - points[i]).normalized() : in;
    const Vector2 n_in{-in.y, in.x};
    const Vector2 n_out{-out.y, out.x};
    Vector2 normal = (n_in + n_out).normalized();
    // `along` is the cosine of half the turn, and dividing by it keeps the stroke's width through
    // a join. The floor of 0.3 stops a sharp turn from throwing out a long spike: the offset stays
    // within 3.33 times `h`. In the "back" arrow the middle point has `along` 0.696, so 8 grows to
    // 11.5 and the join spans x 18.5 to 41.5.
    const float along = std::max(0.3f, normal.dot(n_in));
    normal = normal * (h / along);
    left[i] = points[i] + normal;
    right[i] = points[i] - normal;
  }
  Outline outline(left.begin(), left.end());
  const Vector2 end_dir = (points[n - 1] - points[n - 2]).normalized();
  const Vector2 end_normal{-end_dir.y, end_dir.x};
  // Steps 0 and 8 are left out because they would repeat the last left and right offsets, which
  // are in the outline anyway. The start cap below does the same.
  for (int k = 1; k < 8; ++k) {
    const float a = kPi * float(k) / 8.0f;
    outline.push_back(points[n - 1] + (end_normal * std::cos(a) + end_dir * std::sin(a)) * h);
  }
  outline.insert(outline.end(), right.rbegin(), right.rend());
  const Vector2 start_dir = (points[1] - points[0]).normalized();
  const Vector2 start_normal{-start_dir.y, start_dir.x};
  for (int k = 1; k < 8; ++k) {
    const float a = kPi * float(k) / 8.0f;
    outline.push_back(points[0] - (start_normal * std::cos(a) + start_dir * std::sin(a)) * h);
  }
  return outline;
}

// Both ends are included, giving `steps` + 1 points. With `from` greater than `to` the arc runs
// backwards, which `replay_shape` uses for its inner edge. `steps` must be above zero, as it
// divides.
Outline arc_points(Vector2 centre, float radius, float from, float to, int steps) {
  Outline points;
  for (int i = 0; i <= steps; ++i) {
    points.push_back(at_angle(centre, radius, from + (to - from) * float(i) / float(steps)));
  }
  return points;
}

Outline rounded_box(float x, float y, float w, float h, float r) {
  return rounded({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, r);
}

Shape play_shape() {
  // The tip stays nearly sharp so it reaches out to x 88.
  return {rounded({{24, 17}, {89, 50.5f}, {24, 84}}, std::vector<float>{6, 2.5f, 6})};
}

Shape sound_shape() {
  const Outline speaker = rounded({{12, 38}, {31, 38}, {55, 17}, {55, 83}, {31, 62}, {12, 62}}, 3);
  // Two sound arcs about the cone's mouth, 8 thick, reaching x 76 and x 92.
  const Vector2 centre{50, 50};
  return {speaker, stroked(arc_points(centre, 22, degrees(-48), degrees(48), 16), 8),
          stroked(arc_points(centre, 38, degrees(-46), degrees(46), 24), 8)};
}

// The chevrons mirror each other about x 50. Their joins reach beyond the listed points: 3.5 over
// a cosine of 0.806 is 4.3, so the glyph spans about x 12.7 to 87.3.
Shape vibration_shape() {
  return {rounded_box(34, 17, 32, 66, 9), stroked({{28, 35}, {17, 50}, {28, 65}}, 7),
          stroked({{72, 35}, {83, 50}, {72, 65}}, 7)};
}

Shape motion_shape() {
  // Four tips on the axes, the sides curving in towards the centre.
  const Vector2 tips[] = {{50, 11}, {89, 50}, {50, 89}, {11, 50}};
  Outline star;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = tips[i];
    const Vector2 b = tips[(i + 1) % 4];
    // The control point lies at 45 % of the way from the centre to the middle of the straight
    // side, which bends the side inwards. Between the top and right tips that middle is (69.5,
    // 30.5) and the control point (58.8, 41.2). A larger factor makes a fatter star; at 1 the
    // sides are straight.
    const Vector2 control = Vector2{50, 50} + ((a + b) * 0.5f - Vector2{50, 50}) * 0.45f;
    // Stops short of t = 1, because the next side starts with that very tip.
    for (int k = 0; k < 10; ++k) {
      const float t = float(k) / 10.0f;
      star.push_back(a * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + b * (t * t));
    }
  }
  return {star};
}

// The shortest edges, under the eaves, are 8 long. They allow a cut of 3.2, so the radius of 3
// holds at every corner.
Shape home_shape() {
  return {rounded({{50, 15},
                   {87, 45},
                   {79, 45},
                   {79, 85},
                   {58, 85},
                   {58, 65},
                   {42, 65},
                   {42, 85},
                   {21, 85},
                   {21, 45},
                   {13, 45}},
                  3)};
}

Shape replay_shape() {
  // A thick arc running clockwise from the upper left round to the left side, with the
  // arrowhead at its start pointing back along the circle.
  const Vector2 centre{50, 52};
  const float radius = 27, half = 7, wing = 8;
  const float start = degrees(-125), end = degrees(180);
  const Vector2 radial{std::cos(start), std::sin(start)};
  const Vector2 back{std::sin(start), -std::cos(start)};  // the tangent against the arc
  Outline outline;
  // The outline starts at the arrow's tip, 17 behind the arc's start, and goes on to the outer
  // wing. The band runs from radius 20 to 34 and the wings stand out to 12 and 42. The order of
  // the pushes is the order of the contour: outer edge, round cap, inner edge backwards, inner
  // wing.
  outline.push_back(centre + radial * radius + back * 17);
  outline.push_back(centre + radial * (radius + half + wing));
  const Outline outer = arc_points(centre, radius + half, start, end, 40);
  outline.insert(outline.end(), outer.begin(), outer.end());
  const Vector2 end_dir{-std::sin(end), std::cos(end)};
  const Vector2 end_radial{std::cos(end), std::sin(end)};
  for (int k = 1; k < 8; ++k) {
    const float a = kPi * float(k) / 8.0f;
    outline.push_back(centre + end_radial * radius +
                      (end_radial * std::cos(a) + end_dir * std::sin(a)) * half);
  }
  const Outline inner = arc_points(centre, radius - half, end, start, 40);
  outline.insert(outline.end(), inner.begin(), inner.end());
  outline.push_back(centre + radial * (radius - half - wing));
  return {outline};
}

Shape back_shape() {
  return {stroked({{62, 19}, {30, 50}, {62, 81}}, 16)};
}

Shape close_shape() {
  // A plus with round arm ends turned by 45 degrees: one outline, so the arms do not show
  // where they cross.
  const float w = 8, reach = 38.2f - 8;
  Outline plus;
  auto arm = [&](Vector2 dir) {
    const Vector2 side{-dir.y, dir.x};
    // One corner per arm is enough, since the next arm's first corner closes this one. For the arm
    // pointing up it is (-8, -8), and the arm pointing right then adds (8, -8). This works only
    // while the directions below go round in clockwise order.
    plus.push_back(side * -w + dir * w);  // the inner corner before the arm
    for (int k = 0; k <= 8; ++k) {
      const float a = kPi * float(k) / 8.0f;
      plus.push_back(dir * reach - side * (w * std::cos(a)) + dir * (w * std::sin(a)));
    }
  };
  for (const Vector2 dir : {Vector2{0, -1}, Vector2{1, 0}, Vector2{0, 1}, Vector2{-1, 0}}) {
    arm(dir);
  }
  const float c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  // The plus is built about the origin, so it can be turned first and moved to the middle of the
  // view box in the same step. Afterwards it spans about 20.6 to 79.4 both ways.
  for (Vector2& p : plus) p = Vector2{50 + p.x * c - p.y * s, 50 + p.x * s + p.y * c};
  return {plus};
}

Shape bars_shape() {
  // Written as 89 minus the height so that all three stand on y 89; their tops are at 62, 41 and
  // 15.
  return {rounded_box(15, 89 - 27, 18, 27, 8), rounded_box(41, 89 - 48, 18, 48, 8),
          rounded_box(67, 89 - 74, 18, 74, 8)};
}

Shape trophy_shape() {
  Outline cup;
  cup.push_back({25, 17});
  cup.push_back({75, 17});
  // The bowl narrows to the stem along a curve.
  for (int k = 0; k <= 10; ++k) {
    const float t = float(k) / 10.0f;
    cup.push_back({75 - 20 * t * t, 26 + 33 * t});
  }
  const Outline base = rounded(
      {{55, 59}, {55, 76}, {70, 76}, {70, 86}, {30, 86}, {30, 76}, {45, 76}, {45, 59}}, 2.5f);
  // Drops the 7 points of the first and of the last corner, (55, 59) and (45, 59). The two bowl
  // curves end there themselves, so these corners serve only to give their neighbours the right
  // direction for rounding. A change to the number of points `rounded` makes per corner must be
  // followed here.
  cup.insert(cup.end(), base.begin() + 7, base.end() - 7);
  for (int k = 10; k >= 0; --k) {
    const float t = float(k) / 10.0f;
    cup.push_back({25 + 20 * t * t, 26 + 33 * t});
  }
  // The second rounding softens the rim and the joins between bowl and stem. On the closely
  // sampled curves the 40 % limit keeps its cuts tiny. The handles mirror each other about x 50,
  // hence the second arc running from 85 down to -85.
  return {rounded(cup, 2.5f), stroked(arc_points({24, 32}, 11, degrees(95), degrees(265), 16), 6),
          stroked(arc_points({76, 32}, 11, degrees(85), degrees(-85), 16), 6)};
}

Shape gear_shape(bool hole) {
  Outline wheel;
  for (int i = 0; i < 96; ++i) {
    const float angle = 2 * kPi * float(i) / 96;
    // Six cosine waves to a turn make six soft teeth, with the radius swinging between 27.2 and
    // 38.8.
    wheel.push_back(at_angle({50, 50}, 33 + 5.8f * std::cos(6 * angle), angle));
  }
  Shape shape{wheel};
  // The hole runs the same way round as the wheel, so it is open only under the even-odd rule. The
  // "paper" style fills by SVG's default nonzero rule and therefore asks for the gear without it.
  if (hole) shape.push_back(arc_points({50, 50}, 13, 0, 2 * kPi, 48));
  return shape;
}

Shape glyph_shape(std::string_view kind, bool gear_hole) {
  if (kind == "play") return play_shape();
  if (kind == "sound") return sound_shape();
  if (kind == "vibration") return vibration_shape();
  if (kind == "motion") return motion_shape();
  if (kind == "home") return home_shape();
  if (kind == "replay") return replay_shape();
  if (kind == "back") return back_shape();
  if (kind == "close") return close_shape();
  if (kind == "bars") return bars_shape();
  if (kind == "trophy") return trophy_shape();
  if (kind == "gear") return gear_shape(gear_hole);
  // An unknown kind gives an empty shape, which the callers test for before they write a path.
  return {};
}

std::string path_data(const Shape& shape) {
  std::string d;
  // Coordinates stay within the 100-unit box, so one point takes about 15 characters, as in
  // "L100.00 100.00 ".
  char buffer[48];
  for (const Outline& outline : shape) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      std::snprintf(buffer, sizeof buffer, "%c%.2f %.2f ", i == 0 ? 'M' : 'L', outline[i].x,
                    outline[i].y);
      d += buffer;
    }
    d += "Z ";
  }
  return d;
}

std::string hex(engine::Color color) {
  return color.to_html(false);
}

// The view box is fixed whatever the pixel size, so shapes and stroke widths are always given in
// its units: one unit is 3 pixels at 300 and 1.92 at 192.
std::string document(int pixels, const std::string& body) {
  const std::string side = std::to_string(pixels);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
         "\" viewBox=\"0 0 100 100\">" + body + "</svg>";
}

}  // namespace

std::string ButterGlyphs::svg(std::string_view kind, engine::Color tint, std::string_view style) {
  if (style == "flat") {
    const Shape shape = glyph_shape(kind, true);
    if (shape.empty()) return document(FLAT_PIXELS, "");
    return document(FLAT_PIXELS, "<path fill-rule=\"evenodd\" fill=\"" + hex(tint) + "\" d=\"" +
                                     path_data(shape) + "\"/>");
  }
  if (style == "paper") {
    const Shape shape = glyph_shape(kind, false);
    if (shape.empty()) return document(FLAT_PIXELS, "");
    const std::string d = path_data(shape);
    const std::string ink = hex(tint);
    // The second stroke is the same path shrunk by 0.8 % about the centre and shifted, so that it
    // strays from the first. SVG applies the transforms from right to left: the point (89, 50)
    // goes to (88.69, 50) and then to (87.29, 51.1).
    return document(
        FLAT_PIXELS,
        "<path fill=\"" + ink + "\" fill-opacity=\"0.23\" stroke=\"" + ink +
            "\" stroke-width=\"3.2\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + d +
            "\"/><path fill=\"none\" stroke=\"" + ink +
            "\" stroke-width=\"1.1\" stroke-opacity=\"0.37\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\" transform=\"translate(-1.4 1.1) translate(50 50) "
            "scale(0.992) translate(-50 -50)\" d=\"" +
            d + "\"/>");
  }
  // The default style's body and highlight; its soft shadow is made apart (see texture).
  const Shape shape = glyph_shape(kind, true);
  if (shape.empty()) return document(DEFAULT_PIXELS, "");
  const std::string d = path_data(shape);
  const std::string dark = hex(tint.darkened(0.23f));
  // The gradient's coordinates are fractions of the shape's bounding box, SVG's default, so light
  // and dark fall alike on small and large glyphs. The highlight comes last, to lie on top of the
  // body and its dark outline.
  const std::string body =
      "<defs><linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"0.4\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"" +
      hex(tint.lightened(0.24f)) + "\"/><stop offset=\"0.38\" stop-color=\"" + hex(tint) +
      "\"/><stop offset=\"1\" stop-color=\"" + dark +
      "\"/></linearGradient></defs>"
      "<path fill-rule=\"evenodd\" fill=\"url(#body)\" stroke=\"" +
      dark + "\" stroke-width=\"1.1\" d=\"" + d + "\"/><path fill=\"none\" stroke=\"" +
      hex(tint.lightened(0.65f)) +
      "\" stroke-width=\"1.1\" stroke-opacity=\"0.28\" transform=\"translate(-0.2 -0.7)\" "
      "d=\"" +
      d + "\"/>";
  return document(DEFAULT_PIXELS, body);
}

namespace {

// The default style's soft shadow under the body: the shape in #AD6D31 at opacity 0.25, 3
// units down, blurred with a gaussian of 1.3 units. Blurred here rather than by an SVG filter,
// whose worker threads the rasteriser would start for it.
engine::Image sculpted(std::string_view kind, engine::Color tint) {
  const std::string body = ButterGlyphs::svg(kind, tint, "");
  engine::Image picture = engine::rasterize_svg_to_size(body, ButterGlyphs::DEFAULT_PIXELS,
                                                        ButterGlyphs::DEFAULT_PIXELS);
  const Shape shape = glyph_shape(kind, true);
  if (shape.empty()) return picture;
  // One view box unit in pixels, here 3. The shadow is worked out on pixels, so its drop becomes 9
  // and its blur 3.9.
  constexpr float kUnit = ButterGlyphs::DEFAULT_PIXELS / 100.0f;
  const engine::Image outline = engine::rasterize_svg_to_size(
      document(ButterGlyphs::DEFAULT_PIXELS,
               "<path fill-rule=\"evenodd\" fill=\"#000000\" d=\"" + path_data(shape) + "\"/>"),
      ButterGlyphs::DEFAULT_PIXELS, ButterGlyphs::DEFAULT_PIXELS);
  engine::Color shadow_color = engine::Color::hex_rgb(0xAD6D31);
  shadow_color.a = 0.25f;
  engine::Image layered =
      engine::soft_shadow(outline, shadow_color, 0, int(std::lround(3 * kUnit)), 1.3f * kUnit);
  // The shadow is the bottom layer and the picture goes over it; the other way round the shadow
  // would tint the body.
  engine::composite_over(layered, picture);
  return layered;
}

}  // namespace

std::string ButterGlyphs::cache_key(std::string_view kind, engine::Color tint,
                                    std::string_view style) {
  // The colour's fixed eight digits part the kind from the style. A leading '#' is taken off so
  // the key has the same form either way: "play", 0x102030 at alpha 0 and "flat" join to
  // "play10203000flat".
  std::string rgba = tint.to_html(true);
  if (!rgba.empty() && rgba.front() == '#') rgba.erase(0, 1);
  return std::string(kind) + rgba + std::string(style);
}

namespace {
std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& glyph_cache() {
  // Built on the first call, so it does not depend on the order in which static objects are set
  // up. There is no lock.
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<engine::Texture> ButterGlyphs::texture(std::string_view kind, engine::Color tint,
                                                       std::string_view style) {
  const std::string key = cache_key(kind, tint, style);
  auto& cache = glyph_cache();
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const bool flat = style == "flat" || style == "paper";
  const int side = flat ? FLAT_PIXELS : DEFAULT_PIXELS;
  // Rasterised when first drawn: many menus are built long before they show, or never do.
  auto made = engine::Texture::on_first_use(
      side, side, true, [kind = std::string(kind), tint, style = std::string(style), flat] {
        return flat ? engine::rasterize_svg_to_size(svg(kind, tint, style), FLAT_PIXELS, FLAT_PIXELS)
                    : sculpted(kind, tint);
      });
  cache.emplace(key, made);
  return made;
}

std::size_t ButterGlyphs::cache_size() {
  // Counts every texture asked for, including those whose pixels have not been made yet.
  return glyph_cache().size();
}

}  // namespace shell
