/*
 * Builds the Relief look's three materials from shader text, puts the tile material on tiles and
 * feeds all three with each frame's light. Tiles and floor share the shape functions and the lamp
 * in FORM; the backdrop's program stands alone. Values that are equal for every pixel are worked
 * out here once and passed as uniforms, so the formulas in frame_light and feed_floor_ring belong
 * to the shader text that reads them. prepare has to run first: feed and feed_floor_ring do
 * nothing before it, while style_tile calls it itself.
 */
#include "themes/art/relief/relief_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "engine/render/image.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

struct ReliefMaterials {
  std::shared_ptr<engine::Texture> face_texture;
  std::shared_ptr<engine::ShaderMaterial> surface;
  std::shared_ptr<engine::ShaderMaterial> floor_material;
  std::shared_ptr<engine::ShaderMaterial> backdrop;
};

ReliefMaterials& materials() {
  static ReliefMaterials instance;
  return instance;
}

}  // namespace

// Tile space: p runs from -1.333 to 1.333 across the drawn square, y downwards, so that ±1 is
// the edge of a 72-unit tile.
const std::string_view ReliefArt::FORM = R"(
uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;

float relief_aa(float d) { return max(fwidth(d), 0.008); }

// Signed distance to a square of half-size `extent` with corners rounded by `radius`.
float relief_box(vec2 p, float extent, float radius) {
  vec2 q = abs(p) - vec2(extent - radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// The lamp to the upper left, where ReliefArt::frame_light puts it for the frame: the same
// for every pixel, so worked out once on the CPU rather than by two sines at each of them.
uniform vec2 relief_lamp = vec2(-0.5, -0.7);

// Accent tiles are orange; none of the palette whites is.
bool relief_orange(vec3 c) { return c.r - c.b >= 0.35; }

// A raised tile: its face with bevel and rim light, its shadow, the light bounced back from
// the floor and, for an orange tile, a faint glow.
vec4 relief_tile(vec2 p, vec3 tint, float lift, vec2 lamp) {
  float d = relief_box(p, 0.94, 0.19);
  float aa = relief_aa(d);
  float body = 1.0 - smoothstep(-aa, aa, d);
  // Off the face only what it throws on the floor shows, on the face only the face: each side
  // is worked out only where it has any weight.
  vec3 face = vec3(0.0);
  if (body > 0.0) {
    float side = smoothstep(-0.22, -0.01, d);
    vec2 out_of_inner = p - clamp(p, vec2(-0.73), vec2(0.73));
    float reach = length(out_of_inner);
    vec2 outward = reach > 1e-5 ? out_of_inner / reach : vec2(0.0);
    vec3 normal = normalize(vec3(outward * 0.85 * side, 1.0));
    float diffuse = dot(normal, normalize(vec3(lamp, 1.0)));
    float shade = clamp(dot(p, lamp * vec2(0.7, 0.928571)), -1.0, 1.0);
    face = tint * (0.965 + 0.035 * shade + side * (0.19 * diffuse - 0.09));
    face += vec3(0.038 * max(shade, 0.0) * exp(-80.0 * abs(d + 0.045)));
  }
  float shadow = 0.0;
  float bounce = 0.0;
  float glow = 0.0;
  if (body < 1.0) {
    float thrown = max(relief_box(p + 0.2 * lift * lamp, 0.94, 0.19), 0.0);
    shadow = 0.38 * lift * (1.0 - body) * exp(-11.0 * thrown);
    float back = max(relief_box(p - lamp * vec2(0.13, 0.10) * lift, 0.94, 0.19), 0.0);
    bounce = 0.40 * lift * (1.0 - body) * exp(-16.0 * back);
    glow = relief_orange(tint) ? 0.14 * (1.0 - body) * exp(-7.0 * max(d, 0.0)) : 0.0;
  }
  float a = body + shadow + bounce + glow;
  vec3 colour = (face * body + vec3(0.20, 0.23, 0.28) * shadow + vec3(bounce) +
                 vec3(1.0, 0.32, 0.025) * glow) / max(a, 1e-4);
  return vec4(colour, min(a, 1.0));
}
)";

// Needs FORM in front of it for relief_tile, `relief_lamp`, `motion` and `energy`. UV 0 to 1
// becomes p from -1.333 to 1.333, so the outer quarter of the half side is room for shadow, bounce
// and glow. At the held piece itself, with hand.z = 1, the lift is 1.15, which moves the shadow
// 15% further and deepens it by as much. Multiplying h.y by height over width makes the glow
// around the piece round on screen.
const std::string_view ReliefArt::SURFACE_CODE = R"(
// Where the studio light band lies (x) for the frame, from ReliefArt::frame_light.
uniform vec2 studio_drift = vec2(0.35, 0.0);
uniform vec3 hand = vec3(0.5, 0.5, 0.0);
uniform vec2 impact_origin = vec2(0.5, 0.5);
uniform float impact_age = 2.0;
uniform float impact_power = 0.0;

void fragment() {
  vec2 p = (2.0 * UV - 1.0) * 1.333333;
  vec2 s = SCREEN_UV;
  // Tiles near the held piece cast a longer shadow (distance in screen widths).
  float proximity = 0.0;
  if (hand.z != 0.0) {
    vec2 h = s - hand.xy;
    h.y *= SCREEN_PIXEL_SIZE.x / max(SCREEN_PIXEL_SIZE.y, 1e-6);
    proximity = hand.z * exp(-18.0 * dot(h, h));
  }
  vec4 tile = relief_tile(p, VERTEX_COLOR.rgb, 1.0 + 0.15 * proximity, relief_lamp);
  // The studio light band crossing the screen.
  float k = (0.7 * s.x + 0.35 * s.y - studio_drift.x) / 0.16;
  tile.rgb += vec3(1.0, 0.94, 0.85) * exp(-k * k) * (0.004 + 0.016 * energy) * motion;
  COLOR = vec4(tile.rgb, tile.a * VERTEX_COLOR.a);
}
)";

// Also needs FORM in front. Position 111 lies in cell 1 at local 37, which maps to q = 0, the
// middle of a well; the wells reach 0.94 * 37, about 34.8 units, to each side. The rim is darkened
// on the side facing the lamp and lightened on the other, so the cells look sunken where the tiles
// look raised. The ring is a soft band that falls to exp(-1) at 0.08 screen widths from its
// radius.
const std::string_view ReliefArt::FLOOR_CODE = R"(
// The ring that runs out from a placement, from the frame's values on the CPU (what every pixel
// would otherwise work out alike, an exponential among it): its centre, its radius in screen
// widths (x) and its strength (y: its fade with age times its power and the motion, 0 while
// there is none), and the screen's height over its width.
uniform vec2 impact_origin = vec2(0.5, 0.5);
uniform vec2 ring_reach = vec2(1.0, 0.0);
uniform float ring_aspect = 1.0;

void fragment() {
  // Cells of 74 units from the top-left corner (the underlay's own units), each mapped to -1..1.
  vec2 local = LOCAL_POSITION;
  vec2 cell = floor(local / 74.0);
  vec2 q = (local - cell * 74.0) / 37.0 - 1.0;
  float d = relief_box(q, 0.94, 0.18);
  float well = 1.0 - smoothstep(-0.02, 0.02, d);
  float r = (d + 0.07) / 0.075;
  float rim = exp(-r * r);
  float toward = clamp(dot(q, relief_lamp * vec2(0.7, 0.928571)), -1.0, 1.0);
  vec3 colour = vec3(0.90, 0.916, 0.933) - vec3(0.085, 0.080, 0.070) * well -
                vec3(0.075 * rim * max(toward, 0.0)) + vec3(0.040 * rim * max(-toward, 0.0));
  // The ring that runs out from a placement, while there is one.
  float ring = 0.0;
  if (ring_reach.y != 0.0) {
    vec2 i = SCREEN_UV - impact_origin;
    i.y *= ring_aspect;
    float x = (length(i) - ring_reach.x) / 0.08;
    ring = exp(-x * x) * ring_reach.y;
  }
  COLOR = vec4(colour + vec3(0.018 * ring), 1.0);
}
)";

const std::string_view ReliefArt::BACKDROP_CODE = R"(
#include "themes/shared/background_clarity"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
// The same for every pixel of a frame, from ReliefArt::frame_light: where the light band lies
// (x) and how far the cast shadow has swayed (y). The defaults are the studio at rest.
uniform vec2 studio_drift = vec2(0.35, 0.0);
// 1 while a clarity band reaches into the screen (ReliefArt::sync_band). Without one every
// pixel shows full detail, the same bits as the band's arithmetic gives, which is then left
// out of the program: it took a fifth of the studio's cost on the software rasteriser. 0 by
// default, as in play: a sample of the studio drawn to make its program makes the one play uses.
#pragma specialise(banded)
uniform int banded = 0;

float panel_box(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + vec2(radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void fragment() {
  // The studio covers the visible area: its rectangle is the screen.
  vec2 p = SCREEN_UV;
  // Below the clarity band only the quiet colours show: those rows skip the studio's detail.
  if (banded == 1 && background_presence(p) <= 0.0) {
    COLOR = vec4(quiet_background(p), 1.0);
    return;
  }
  float k = (0.7 * p.x + 0.35 * p.y - studio_drift.x) / 0.32;
  float sweep = exp(-k * k);
  vec2 f = (p - vec2(0.2, 0.14)) * vec2(0.7, 0.45);
  float floor_light = exp(-3.0 * dot(f, f));
  float haze = 0.004 * sin(2.0 * p.x + 1.4 * p.y + 0.025 * motion * clock);
  vec3 paper = vec3(0.89, 0.907, 0.932) + sweep * (0.028 + 0.026 * energy) * vec3(1.0, 0.94, 0.85) +
               floor_light * vec3(0.035, 0.032, 0.020) + vec3(haze);
  // The soft diagonal cast shadow near the right edge, and a darkening downwards.
  float c = (p.x + 0.24 * p.y - 0.96 - studio_drift.y) / 0.11;
  paper *= 1.0 - exp(-c * c) * (0.042 + 0.016 * energy);
  paper *= 1.0 - 0.022 * p.y;
  // The bevelled panels, 4 columns by 7.2 rows, with a slow wave of light across them.
  vec2 grid = p * vec2(4.0, 7.2);
  vec2 panel = floor(grid);
  vec2 inside = fract(grid) - 0.5;
  float d = panel_box(inside, vec2(0.415), 0.055);
  float b = d / 0.033;
  float bevel = exp(-b * b);
  float light = 0.5 + 0.5 * sin(0.55 * panel.x + 0.70 * panel.y - 0.22 * motion * clock);
  paper += vec3(bevel * (light - 0.5) * (0.012 + 0.023 * energy));
  float face = 1.0 - smoothstep(-0.01, 0.01, d);
  float pigment = face * light * light * light * (0.035 + 0.115 * min(energy, 1.85));
  paper = mix(paper, vec3(1.0, 0.48, 0.16), clamp(pigment, 0.0, 1.0));
  COLOR = vec4(banded == 1 ? clarity_blend(paper, SCREEN_UV) : paper, 1.0);
}
)";

void ReliefArt::prepare() {
  ReliefMaterials& m = materials();
  // `surface` is assigned first of the three materials, so this test also holds while the rest of
  // the set is still being built.
  if (m.surface) return;
  m.face_texture = engine::Texture::from_image(engine::Image::filled(256, 256, 0xFFFFFFFFu));
  const auto make = [](std::string body, const char* name) {
    auto material = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::from_source(std::move(body), name));
    material->set_unshaded(true);
    return material;
  };
  m.surface = make(std::string(FORM) + std::string(SURFACE_CODE), "themes/relief/surface");
  // A tile's face is opaque inside its rounded square (relief_box of half edge 0.94, radius
  // 0.19, solid to 0.05 inside it: a square of half edge 0.849 of the face's ±1), so the floor
  // under it need not be shaded there. The face is drawn grown to ±1.333: the core's margin of
  // 0.20 of the drawn square leaves a square of half edge 0.8, a little short of it.
  m.surface->set_opaque_inset(engine::ShaderMaterial::OpaqueInset{{0.20f, 0.20f}, 0xFF000000u});
  m.floor_material = make(std::string(FORM) + std::string(FLOOR_CODE), "themes/relief/floor");
  // The floor paints every pixel of the board's square opaque: what lies under it is not drawn.
  m.floor_material->set_blend_mode(engine::BlendMode::Opaque);
  m.backdrop = make(std::string(BACKDROP_CODE), "themes/relief/backdrop");
  // The studio writes every pixel at full alpha whatever its modulation: blending it over the
  // clear would change nothing, and reading the target back costs every pixel it covers.
  m.backdrop->set_blend_mode(engine::BlendMode::Opaque);
  // Sets `banded` from the start, so that a drawing made before the first feed already uses the
  // matching program.
  sync_band(*m.backdrop);
}

bool ReliefArt::is_prepared() { return materials().surface != nullptr; }

const std::shared_ptr<engine::ShaderMaterial>& ReliefArt::surface() { return materials().surface; }

const std::shared_ptr<engine::ShaderMaterial>& ReliefArt::floor_material() {
  return materials().floor_material;
}

const std::shared_ptr<engine::ShaderMaterial>& ReliefArt::backdrop() {
  return materials().backdrop;
}

const std::shared_ptr<engine::Texture>& ReliefArt::face_texture() {
  return materials().face_texture;
}

// The size comes from the tile's face, so the layout must be done before. Moving the gradient face
// out by FACE_GROWTH and widening it by twice that keeps it centred on the tile. The shader puts
// the tile's edge at p = ±1 of ±1.333, so FACE_GROWTH and that factor must change together.
void ReliefArt::style_tile(game::BoardTile& square, engine::Color tint) {
  prepare();
  square.show_face_only();
  // The grown face reaches past the tile, and clipping would cut off the shadow and glow there.
  square.set_clip_children(engine::ClipChildren::Off);
  const engine::Vector2 size = square.face()->get_size();
  engine::TextureRect* face = square.gradient_face();
  face->set_position({-FACE_GROWTH, -FACE_GROWTH});
  face->set_size(size + engine::Vector2(2 * FACE_GROWTH, 2 * FACE_GROWTH));
  face->set_texture(face_texture());
  face->set_material(surface());
  face->set_modulate_color(tint);
  square.face()->queue_redraw();
}

// With motion 0 both results are the uniforms' defaults: the lamp at (-0.5, -0.7) and the drift at
// (0.35, 0). With energy and motion at 1 the lamp's x swings between -0.72 and -0.28 and its y
// between -0.83 and -0.57.
ReliefArt::FrameLight ReliefArt::frame_light(float clock, float motion, float energy) {
  // The shaders' own expressions, in the same order.
  const float c = clock * motion;
  // The lamp's swing grows with energy, while the drift of the band and of the cast shadow does
  // not depend on it.
  const float w = energy * motion;
  FrameLight light;
  light.lamp = {-0.5f + 0.22f * w * std::sin(0.17f * c), -0.7f + 0.13f * w * std::sin(0.13f * c + 0.9f)};
  light.studio_drift = {0.35f + 0.32f * std::sin(0.17f * motion * clock),
                        0.025f * motion * std::sin(0.065f * clock)};
  return light;
}

// For a single material that carries its own `clock`, `motion` and `energy`: these are read back
// from it, so set them before the call. The uniform checks let one function serve all the
// programs, as the floor has no `studio_drift` and the backdrop no `relief_lamp`.
void ReliefArt::feed_frame_light(engine::ShaderMaterial& m) {
  const FrameLight light = frame_light(m.number("clock"), m.number("motion"), m.number("energy"));
  if (m.has_uniform("relief_lamp")) m.set_shader_parameter("relief_lamp", light.lamp);
  if (m.has_uniform("studio_drift")) m.set_shader_parameter("studio_drift", light.studio_drift);
  sync_band(m);
}

// A `clutter_fade` that starts at 0.8 gives 1; one that starts at 1.0, is missing or is not a
// Vector2 gives 0. Run it again whenever the band changes, since a stale 0 would leave the clarity
// blend out of the program.
void ReliefArt::sync_band(engine::ShaderMaterial& m) {
  if (!m.has_uniform("banded")) return;
  const engine::ShaderValue* band = m.get_shader_parameter("clutter_fade");
  // A band starting at or below the screen's bottom (or none) leaves every pixel's presence at 1.
  const bool banded = band != nullptr && std::holds_alternative<engine::Vector2>(*band) &&
                      std::get<engine::Vector2>(*band).x < 1.0f;
  m.set_shader_parameter("banded", banded ? 1 : 0);
}

// The backdrop's band is checked here on each call, so a change to `clutter_fade` shows from the
// next feed on. The floor's ring is not touched; feed_floor_ring sets it.
void ReliefArt::feed(float clock, float motion, float energy) {
  if (!is_prepared()) return;
  sync_band(*backdrop());
  const FrameLight light = frame_light(clock, motion, energy);
  for (engine::ShaderMaterial* m : {surface().get(), floor_material().get(), backdrop().get()}) {
    m->set_shader_parameter("clock", clock);
    m->set_shader_parameter("motion", motion);
    m->set_shader_parameter("energy", energy);
  }
  surface()->set_shader_parameter("relief_lamp", light.lamp);
  surface()->set_shader_parameter("studio_drift", light.studio_drift);
  floor_material()->set_shader_parameter("relief_lamp", light.lamp);
  backdrop()->set_shader_parameter("studio_drift", light.studio_drift);
}

// The radius grows by half a screen width per unit of age: at age 0.4 the ring stands 0.2 widths
// from `origin`.
void ReliefArt::feed_floor_ring(engine::Vector2 origin, float age, float power,
                                engine::Vector2i viewport) {
  if (!is_prepared()) return;
  engine::ShaderMaterial& floor = *floor_material();
  // The shader's own expressions: its radius, its fade with age, and the aspect SCREEN_PIXEL_SIZE
  // gives.
  const float strength = floor_ring_strength(age, power);
  // Equals height over width: 1000 x 500 gives 0.001 / 0.002 = 0.5, which turns a vertical
  // distance in screen heights into widths. A viewport with an empty side gives 1 and avoids a
  // division by zero.
  const float aspect = viewport.x > 0 && viewport.y > 0
                           ? (1.0f / float(viewport.x)) / std::max(1.0f / float(viewport.y), 1e-6f)
                           : 1.0f;
  floor.set_shader_parameter("impact_origin", origin);
  floor.set_shader_parameter("ring_reach", engine::Vector2(0.5f * age, strength));
  floor.set_shader_parameter("ring_aspect", aspect);
}

// The ring ends once its crest would add less than half an 8-bit level, that is below a strength
// of about 0.109. With power 1 this happens at age 0.74; a power of 0.1 is under it from the
// start. The result is then exactly 0, which is what the floor shader tests to skip the ring.
// kCrestGain must match the 0.018 in FLOOR_CODE.
float ReliefArt::floor_ring_strength(float age, float power) {
  // The floor shader adds 0.018 of the strength at the ring's crest; the impact light's power
  // stays after a placement and its age stops at a cap, so without this end the ring would be
  // worked out at every floor pixel for the rest of the round.
  constexpr float kCrestGain = 0.018f;
  constexpr float kHalfLevel = 0.5f / 255.0f;
  const float strength = power != 0.0f ? std::exp(-3.0f * age) * power : 0.0f;
  // The absolute value holds a negative power to the same limit; without it every such ring would
  // be cut to 0.
  return std::abs(strength) * kCrestGain < kHalfLevel ? 0.0f : strength;
}

}  // namespace themes
