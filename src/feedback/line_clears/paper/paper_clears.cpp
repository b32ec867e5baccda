/*
 * Puts ink on the opal family's captions and paints the marks and motifs around the word with
 * canvas calls. `launch_tier` prepares the lasting state: caption paints, `palette_`, `flecks_`
 * and `field_`. `_update_pose` then turns the current age into reveal edges for the ink shader,
 * while the draw methods work out their shapes afresh from `age_`, the word time and the end time.
 * `pen` has to be chosen before the launch, because colours and marks are built from it there;
 * `option` is read while drawing.
 */
#include "feedback/line_clears/paper/paper_clears.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/texture.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kDebris = "themes/bleistift/eraser_debris.png";

// Loaded at the first call and then shared. `_update_pose` compares the title's shader with this
// pointer, so the function must keep returning the same object.
std::shared_ptr<engine::Shader> ink_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(PAPER_INK_SHADER);
  return shader;
}

// Loaded when crumbs are first drawn, then kept for the rest of the run. `_draw_crumbs` copes with
// a null strip.
const std::shared_ptr<engine::Texture>& debris_strip() {
  static const std::shared_ptr<engine::Texture> strip = engine::load_texture(kDebris);
  return strip;
}

Color with_alpha(Color c, float a) {
  c.a = a;
  return c;
}

Vector2 turned(Vector2 v, float angle) {
  return v.rotated(angle);
}

}  // namespace

// Options without a pen value leave the earlier choice in place. A change after the launch would
// switch the drawing branch but not the shader's "pen" value or the marks, which stay as launched.
void PaperClears::set_options(const EffectOptions& options) {
  OpalClears::set_options(options);
  if (options.pen) pen = *options.pen;
}

void PaperOptions::set_options(const EffectOptions& options) {
  PaperClears::set_options(options);
  if (options.option) option = *options.option;
}

void PaperClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                              std::span<const std::int32_t> rows,
                              std::span<const std::int32_t> columns, float pitch) {
  // The family's launch comes first because `tier_` is read below. It also runs poses of its own
  // while the ink may not be set yet, which the shader test in `_update_pose` allows for.
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  field_ = area;
  const paper::InkColors ink = paper::ink_colors(pen);
  palette_ = {ink.fresh, ink.dark, ink.dark, ink.dark, ink.dark, ink.fresh};
  const Color clear{0, 0, 0, 0};
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    // With the pen the combo number is black beside blue words; in graphite both pigments are
    // equal.
    const Color pigment = caption == &combo_number() ? ink.combo_number : ink.dark;
    caption->set_paint(PaintKind::Opal, ink_shader());
    caption->set_colors(ink.fresh, pigment, pigment.darkened(0.20f), clear, clear);
    caption->paint().set_shader_parameter("pen", pen);
  }
  flecks_ = paper::paper_marks(tier_, pen);
  // Poses again now that the ink is set, so the shader has its reveal values without waiting for
  // the next update.
  _update_pose();
}

// Seconds since the word's start, negative before it. The marks and motifs rely on the negative
// range to stay hidden until their delays have passed.
float PaperClears::_time() const {
  return static_cast<float>(age_ - _word_time());
}

void PaperClears::_update_pose() {
  OpalClears::_update_pose();
  if (title().paint().get_shader() != ink_shader()) return;
  // Read after the family's pose, so the origin handed to the shader belongs to the title's
  // present position.
  const engine::Transform2D screen = title().get_global_transform_with_canvas();
  const float scale_x = get_global_transform_with_canvas().get_scale().x;
  // The reveal edges are measured on screen, hence the scale: a half-width of 200 at scale 1.5
  // gives 200 * 1.33 * 1.5 = 399.
  const float span = _caption_edge() * 1.33f * scale_x;
  reveal_ = paper::ink_reveal(tier_, _time(), age_, end_time(), span);
  const Vector2 origin = screen.get_origin();
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    engine::ShaderMaterial& m = caption->paint();
    // All three captions get the title's origin and the same `erase_x`, so a single rubbing-out
    // edge crosses them together instead of one starting in each caption.
    m.set_shader_parameter("reveal_origin", origin);
    m.set_shader_parameter("erase_x", reveal_.erase_x);
    m.set_shader_parameter("reveal_x",
                           caption == &title() ? reveal_.title_reveal_x : reveal_.combo_reveal_x);
  }
}

// The marks have their own method so that `PaperOptions::_draw` can lay them down first and put
// its motifs on top.
void PaperClears::_draw() {
  _draw_marks();
}

void PaperClears::_draw_marks() {
  if (palette_.empty() || !field_.has_area()) return;
  const float w = _caption_edge();
  const Vector2 at = title().get_position();
  const double end = end_time();
  for (const paper::Mark& mark : flecks_) {
    const auto pose = paper::mark_pose(mark, tier_, _time(), age_, end, w);
    if (!pose || pose->opacity <= 0.0f) continue;
    const Vector2 point = at + pose->point;
    if (pen) {
      std::array<Vector2, 7> loop = paper::pen_loop(mark, *pose);
      // The loop's points already include `pose->point`, so the title's position is all that is
      // missing; adding `point` here would count the offset twice.
      for (Vector2& p : loop) p += at;
      draw_polyline(loop, with_alpha(paper::BLUE, 0.61f * pose->opacity), 1.6f, true);
    } else {
      // A short stroke rising to the right: length 5 ends 5 across and 3.15 up. The dot beside it
      // keeps a radius of at least 1.2, a floor that holds up to a length of about 7.
      draw_line(point, point + Vector2{mark.length, -0.63f * mark.length},
                with_alpha(paper::GRAPHITE, 0.47f * pose->opacity), 1.8f, true);
      draw_circle(point + Vector2{-2.2f, -3.2f}, std::max(1.2f, 0.17f * mark.length),
                  with_alpha(paper::GRAPHITE, 0.41f * pose->opacity), true, -1, true);
    }
  }
}

void PaperOptions::_draw() {
  _draw_marks();
  if (!field_.has_area()) return;
  const double end = end_time();
  // Counted back from the effect's end: with an end at 3.0 the motifs are at full strength until
  // 2.40 and gone from 2.91.
  const float fade = 1.0f - smoothstep(float(end - 0.60), float(end - 0.09), float(age_));
  if (fade <= 0.0f) return;
  const int sites = paper::site_count(tier_, option);
  const float w = _caption_edge();
  const Vector2 at = title().get_position();
  // The second bound keeps `k` inside `SITES` whatever `site_count` returns.
  for (int k = 0; k < sites && k < static_cast<int>(paper::SITES.size()); ++k) {
    const Vector2 site = paper::SITES[static_cast<std::size_t>(k)];
    // With a half-width of 200, site 0 lies 152 left of the title's position and about 74 below
    // it.
    const Vector2 centre = at + site * Vector2{w, paper::SITE_HEIGHT};
    // Sites start one after another. The fourth (`k` = 3) waits 0.16 + 0.39 = 0.55 s after the
    // word, or 0.70 s with option 2. Option values other than 0, 2 and `COMBINED_OPTION` add no
    // motif to the marks.
    const float elapsed = _time() - 0.16f - static_cast<float>(k) * (option == 2 ? 0.18f : 0.13f);
    if (option == 0 || option == paper::COMBINED_OPTION) _draw_crumbs(k, centre, site, elapsed, fade);
    if (option == 2) _draw_hatched_square(k, centre, site, elapsed, fade);
    if (option == paper::COMBINED_OPTION) {
      // In the combined motif the square follows the crumbs by 0.26 s and moves towards the middle
      // sideways and away from the word vertically, so the two don't coincide.
      _draw_hatched_square(k, centre + Vector2{-18.0f * site.x, 6.0f * site.y}, site,
                           elapsed - 0.26f, fade);
    }
  }
}

void PaperOptions::_draw_crumbs(int k, Vector2 centre, Vector2 site, float elapsed, float fade) {
  // The cut-off at 1.62 s lies beyond the longest part: the second scribble ends at 0.19 + 1.32 =
  // 1.51 s and the slowest crumb, `j` = 5, at 0.043 + 1.44 = 1.483 s. Longer lives below need a
  // later cut-off.
  if (elapsed < 0.0f || elapsed > 1.62f) return;
  const float dir = site.y < 0.0f ? -1.0f : 1.0f;
  if (pen) {
    for (int q = 0; q < 2; ++q) {
      const float phase =
          std::clamp((elapsed - 0.19f * q) / (1.03f + 0.29f * q), 0.0f, 1.0f);
      // `phase` is clamped, so it can't tell a waiting scribble from a running one; the alpha is
      // zero at both ends and the test below skips it there.
      const float alpha = smoothstep(0.0f, 0.14f, phase) * (1.0f - smoothstep(0.55f, 1.0f, phase)) * fade;
      if (alpha <= 0.002f) continue;
      const Vector2 origin = centre + Vector2{(q - 0.4f) * 24.0f + site.x * phase * 23.0f,
                                              dir * (17.0f * q + 23.0f * phase)};
      // The line grows from 2 points, the least a polyline needs, to 38. Dividing by 37 rather
      // than by `count` fixes the place of a point on the curve, so the part already written
      // doesn't slide as more is added.
      const int count = std::max(2, static_cast<int>(std::ceil(smoothstep(0.02f, 0.39f, phase) * 38.0f)));
      std::vector<Vector2> points;
      const float turn = 0.39f * site.x + 0.24f * q * dir;
      for (int m = 0; m < count; ++m) {
        const float s = static_cast<float>(m) / 37.0f;
        const Vector2 local{(s - 0.5f) * 55.0f + 10.0f * std::sin(2.8f * 2.0f * kPi * s),
                            std::sin(2.15f * 2.0f * kPi * s) * (8.0f + 3.2f * std::sin(7.0f * s))};
        points.push_back(origin + turned(local, turn));
      }
      draw_polyline(points, with_alpha(paper::BLUE, 0.87f * alpha), 2.7f - 0.52f * q, true);
    }
    return;
  }
  const std::shared_ptr<engine::Texture>& strip = debris_strip();
  // The strip holds four frames side by side.
  const float frame_w = strip ? static_cast<float>(strip->width()) / 4.0f : 0.0f;
  const int crumbs = paper::site_crumbs(tier_, option);
  for (int j = 0; j < crumbs; ++j) {
    const float phase = (elapsed - 0.043f * (j % 4)) / (1.05f + 0.078f * (j % 6));
    if (phase < 0.0f || phase > 1.0f) continue;
    // Steps of 2.39996 radians, about 137.5 degrees, spread neighbouring crumbs round the site,
    // and `k` turns the pattern from site to site.
    const float angle = 2.39996f * j + 0.62f * k;
    // The sine runs past its peak to 0.64 pi, so a crumb flies out to its full travel and settles
    // back to about 0.90 of it, while the square term below lets it sink.
    const float takeoff = std::sin(smoothstep(0.0f, 1.0f, phase) * 0.64f * kPi);
    const Vector2 travel{std::cos(angle) * (24.0f + 7.0f * (j % 6)),
                         dir * (30.0f + 7.0f * (j % 4)) + 15.0f * std::sin(angle)};
    const Vector2 position = centre + travel * takeoff + Vector2{0.0f, 17.0f * phase * phase};
    // The first four crumbs are large, with radii 13 to 26.8, and take frames 0, 1, 2, 0; the
    // others are between 4.1 and 11.6 and share frame 3.
    const float radius = j < 4 ? 13.0f + 4.6f * (j % 5) : 4.1f + 2.5f * (j % 4);
    const float alpha = smoothstep(0.0f, 0.20f, phase) * (1.0f - smoothstep(0.40f, 1.0f, phase)) * fade;
    const Color shade = Color::hex_rgb(0x6A6056).lerp(Color::hex_rgb(0x262320), 0.16f * (j % 6));
    const int frame = j < 4 ? j % 3 : 3;
    if (!strip) continue;
    draw_set_transform(position, angle + 1.14f * phase);
    const Vector2 size{1.50f * radius, 0.96f * radius};
    draw_texture_rect_region(strip, Rect2{-size * 0.5f, size},
                             Rect2{frame * frame_w, 0.0f, frame_w, static_cast<float>(strip->height())},
                             with_alpha(shade, 0.90f * alpha));
    // Undoes the crumb's transform, which would otherwise carry over to whatever this node draws
    // next.
    draw_set_transform({0.0f, 0.0f});
  }
}

void PaperOptions::_draw_hatched_square(int k, Vector2 centre, Vector2 site, float e, float fade) {
  // A negative `e`, a site still waiting, gives a negative phase and draws nothing. Later sites
  // live longer: 1.36 s for `k` = 0, 1.735 s for `k` = 5.
  const float phase = e / (1.36f + 0.075f * k);
  if (phase < 0.0f || phase > 1.0f) return;
  const float write = smoothstep(0.0f, 0.32f, phase);
  const float lift = std::sin(smoothstep(0.07f, 0.85f, phase) * kPi);
  const float alpha = smoothstep(0.0f, 0.15f, phase) * (1.0f - smoothstep(0.54f, 1.0f, phase)) * fade;
  const Vector2 at = centre + Vector2{27.0f * site.x, site.y * (12.0f + 21.0f * lift)};
  const float turn = 0.23f * site.x + lift * (k % 2 == 1 ? -0.16f : 0.19f);
  const float size = (31.0f + 6.0f * (k % 3)) * (0.65f + 0.35f * write);
  const Color pigment = pen ? (k % 3 == 2 ? paper::BLACK : paper::BLUE) : paper::GRAPHITE;
  const std::array<Vector2, 4> corners = {Vector2{-0.53f, -0.50f}, Vector2{0.52f, -0.47f},
                                          Vector2{0.49f, 0.52f}, Vector2{-0.49f, 0.48f}};
  auto place = [&](Vector2 local) { return at + turned(local * size, turn); };
  for (int s = 0; s < 4; ++s) {
    // Draws the sides in turn: at `write` = 0.5 the sum is 3.2, so three sides are complete and
    // the fourth is a fifth done. The outline closes at 0.625.
    const float reach = std::clamp(6.4f * write - s, 0.0f, 1.0f);
    if (reach <= 0.0f) continue;
    const Vector2 a = corners[static_cast<std::size_t>(s)];
    const Vector2 b = corners[static_cast<std::size_t>((s + 1) % 4)];
    draw_line(place(a), place(a.lerp(b, reach)), with_alpha(pigment, 0.85f * alpha),
              pen ? 2.8f : 2.2f, true);
  }
  // Hatching begins before the outline closes: `write` = 0.5 gives 4 points, and 1.0 gives all 24.
  const int marks = std::clamp(static_cast<int>(std::round((write - 0.40f) * 40.0f)), 0, 24);
  if (marks < 2) return;
  std::vector<Vector2> zigzag;
  for (int h = 0; h < marks; ++h) {
    // Even points climb the left edge and then follow the top; odd ones follow the bottom and then
    // climb the right edge. Joining them gives diagonal strokes from the lower left to the upper
    // right. `g` and the wobble depend on `h` alone, so finished strokes hold still within the
    // square.
    const float g = (h + 1) / 25.0f;
    Vector2 p = h % 2 == 0 ? Vector2{std::clamp(1.91f * g - 0.91f, 0.0f, 1.0f), std::clamp(0.94f - 1.9f * g, 0.0f, 1.0f)}
                           : Vector2{std::clamp(1.91f * g + 0.035f, 0.0f, 1.0f), std::clamp(1.94f - 1.92f * g, 0.0f, 1.0f)};
    p += Vector2{std::sin(2.7f * h), std::cos(2.1f * h)} * 0.033f;
    zigzag.push_back(place((p - Vector2{0.5f, 0.5f}) * 0.89f));
  }
  draw_polyline(zigzag, with_alpha(pigment, 0.78f * alpha), pen ? 2.0f : 1.7f, true);
}

}  // namespace line_clears
