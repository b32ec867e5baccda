/*
 * Builds the Opal look's shared glass materials from shader text, puts them on tiles and moves the
 * sun beam across them. Each program is LIGHT_CODE followed by its own body, so panes and floor
 * work out the light the same way. prepare fills one store; style_tile and shine call it
 * themselves, while the getters only read the store. A uniform set on a shared material changes
 * everything that wears it, so a variant with other light switches is made as a copy through
 * lit_copy.
 */
#include "themes/art/opal/glass_art.hpp"

#include <string>

#include "engine/render/image.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

// One prepare call fills the whole set. `surface` is assigned last and doubles as the mark that
// the set is complete, so a new member has to be filled before it.
struct GlassMaterials {
  std::shared_ptr<engine::Texture> face_texture;
  std::shared_ptr<engine::ShaderMaterial> surface;
  std::shared_ptr<engine::ShaderMaterial> floor_material;
};

// Built on first use, so it does not depend on the order in which source files initialise their
// statics. The getters return references into it.
GlassMaterials& materials() {
  static GlassMaterials instance;
  return instance;
}

}  // namespace

// The moving light both programs share, all in screen coordinates (0 to 1, y downwards): the
// sun band and its sharp middle line with drifting rainbow stripes, the glow around the held
// piece and the ring that runs out from a placement. `bevel` weights them toward a pane's rim.
const std::string_view GlassArt::LIGHT_CODE = R"(
uniform float motion = 1.0;
uniform float energy = 0.0;
uniform vec3 hand_light = vec3(0.5, 0.5, 0.0);
uniform vec2 impact_origin = vec2(0.5, 0.5);
uniform float impact_age = 2.0;
uniform float impact_power = 0.0;
// 1 while a placement's ring shows (GlassArt::ring_shows), and while the held piece's glow
// does (its strength above nothing): the frames without them draw with programs that leave
// them out, as this rasteriser works out both sides of every branch.
#pragma specialise(ring_shown)
uniform int ring_shown = 0;
#pragma specialise(hand_shown)
uniform int hand_shown = 0;
uniform vec4 sun_beam = vec4(0.5, 0.15, 80.0, 0.7);
uniform vec2 sun_direction = vec2(0.91, 0.42);

// sin and cos of x within 7e-5: a triangle wave of each, shaped by an odd quintic. The
// rasteriser's own sin and cos cost several times as much.
vec2 opal_sin_cos(float x) {
  vec2 k = 1.0 - 4.0 * abs(fract(x * 0.15915494 + vec2(0.25, 0.5)) - 0.5);
  vec2 k2 = k * k;
  return k * (1.57032023 + k2 * (-0.64211411 + k2 * 0.07186168));
}

float opal_sweep(vec2 s) {
  float t = dot(s, sun_direction);
  float x = (t - sun_beam.x) / max(sun_beam.y, 0.0001);
  return sun_beam.w * exp(-x * x);
}

vec3 opal_light(vec2 s, float bevel) {
  float t = dot(s, sun_direction);
  float k = sun_beam.z;
  float band = opal_sweep(s);
  float line = sun_beam.w * clamp(k / 100.0, 0.15, 1.0) * exp(-k * abs(t - sun_beam.x));
  float clock = TIME * motion;
  // 0.65 + 0.35 cos(phase + a) for the phases 0, 2.1 and 4.2, from one cosine and one sine
  // of a instead of three cosines.
  vec2 sc = opal_sin_cos(12.0 * t - 0.65 * clock);
  vec3 spectral = 0.65 + sc.y * vec3(0.35, -0.17669614, -0.17159129) -
                  sc.x * vec3(0.0, 0.30212328, -0.30505152);
  float glow = 0.0;
  if (hand_shown != 0) {
    vec2 h = s - hand_light.xy;
    h.y *= 1.55;
    glow = hand_light.z * exp(-12.0 * length(h));
  }
  // Most frames have no ring, and their program has none.
  float ring = 0.0;
  if (ring_shown != 0) {
    float ring_weight = max(0.0, 1.0 - impact_age / 0.85) * impact_power;
    vec2 i = s - impact_origin;
    i.y *= 1.55;
    ring = exp(-55.0 * abs(length(i) - 0.82 * impact_age)) * ring_weight;
  }
  return spectral * (band * (0.08 + 0.45 * bevel) + line * 0.70 * bevel +
                     ring * (0.10 + 0.65 * bevel)) +
         vec3(0.72, 0.89, 1.0) * glow * (0.06 + 0.38 * bevel);
}
)";

// One pane over the face (u 0 to 1 across it): a rounded square that bends and colour-splits
// the screen copy behind it toward its rim, tinted by the vertex colour.
const std::string_view GlassArt::SURFACE_CODE = R"(
uniform float refraction = 0.115;
uniform float light_edition = 0.0;

vec3 glass_screen(vec2 uv) {
  vec2 inside = SCREEN_PIXEL_SIZE;
  return texture(SCREEN_TEXTURE, clamp(uv, inside, vec2(1.0) - inside)).rgb;
}

void fragment() {
  vec4 tint = VERTEX_COLOR;
  vec2 p = 2.0 * UV - 1.0;
  // 1. The pane: inner half-size 0.77, corners 0.205.
  vec2 q = abs(p) - vec2(0.77);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.205;
  float e = max(0.008, abs(dFdx(d)) + abs(dFdy(d)));
  float coverage = 1.0 - smoothstep(-e, e, d);
  // 2. Away from the inner square; the diagonal inside it.
  vec2 away = p - clamp(p, vec2(-0.77), vec2(0.77));
  vec2 n = dot(away, away) > 0.0 ? normalize(away) : vec2(0.70710678);
  // 3.
  float bevel = smoothstep(-0.43, -0.018, d);
  float thickness = bevel * bevel;
  // 4. The bend grows with the pane's size on screen.
  float face_px = min(1.0 / max(length(dFdx(UV)), 0.0001), 1.0 / max(length(dFdy(UV)), 0.0001));
  vec2 bend = (n + vec2(0.0, 0.24)) * SCREEN_PIXEL_SIZE * face_px * refraction * thickness;
  vec2 read = SCREEN_UV - bend;
  vec3 background = glass_screen(read);
  // The flat middle of a pane bends nothing: there the colour split would read the same texel.
  if (thickness > 0.0) {
    background.r = glass_screen(read - 0.075 * bend).r;
    background.b = glass_screen(read + 0.075 * bend).b;
  }
  // 5.
  vec2 s = SCREEN_UV;
  float specular = 0.0;
  if (bevel > 0.0) {
    vec2 to_lamp = sun_direction * sun_beam.x - s;
    vec2 l = dot(to_lamp, to_lamp) > 0.0 ? normalize(to_lamp) : vec2(0.0);
    // The twelfth power by multiplying: the rasteriser's pow is a logarithm and an exponential.
    float f2 = max(dot(n, l), 0.0);
    f2 *= f2;
    float f4 = f2 * f2;
    specular = f4 * f4 * f4 * bevel;
  }
  float sun = opal_sweep(s);
  float rim = exp(-115.0 * abs(d + 0.026));
  float lip = exp(-65.0 * abs(d + 0.30));
  // 6.
  vec3 colour = background * (0.94 + 0.06 * tint.rgb);
  colour = mix(colour, tint.rgb, mix(0.72, 0.76, light_edition) + 0.04 * bevel);
  colour *= 1.04 - 0.07 * bevel * max(n.y, 0.0);
  if (light_edition > 0.0) colour *= 1.0 - 0.20 * light_edition * exp(-45.0 * abs(d + 0.04));
  vec3 prism = mix(vec3(0.55, 0.91, 1.0), vec3(1.0, 0.67, 0.94), 0.5 + 0.5 * n.x);
  colour += prism * (0.36 * rim + 0.15 * thickness + 0.10 * lip);
  colour += vec3(specular * (0.55 + 1.15 * sun) + 0.95 * rim * specular);
  colour += opal_light(s, bevel) * (0.85 + 0.25 * energy);
  colour += mix(tint.rgb, vec3(1.0), 0.70) * sun * (0.035 + 0.025 * energy);
  COLOR = vec4(colour, coverage * tint.a);
}
)";

// The board floor over the 590-unit board square: a 68-unit glass plate 2 units inside each
// 72-unit cell, in dark grooves, with a faint checkerboard and a lit upper lip.
const std::string_view GlassArt::FLOOR_CODE = R"(
uniform float light_board = 0.0;

void fragment() {
  // Board units: the underlay is the 590-unit board square.
  vec2 q = LOCAL_POSITION;
  vec2 cell = floor(q / 74.0);
  vec2 local = mod(q, 74.0);
  vec2 p = local - 36.0;
  vec2 b = abs(p) - vec2(29.0);
  float d = length(max(b, 0.0)) + min(max(b.x, b.y), 0.0) - 5.0;
  float plate_cover = 1.0 - smoothstep(-0.6, 0.6, d);
  vec3 groove = mix(vec3(0.043, 0.055, 0.092), vec3(0.63, 0.68, 0.78), light_board);
  vec3 top = mix(vec3(0.115, 0.17, 0.245), vec3(0.86, 0.89, 0.96), light_board);
  vec3 bottom = mix(vec3(0.065, 0.10, 0.16), vec3(0.76, 0.84, 0.91), light_board);
  vec3 plate = mix(top, bottom, clamp(local.y / 72.0, 0.0, 1.0));
  if (mod(cell.x + cell.y, 2.0) > 0.5) plate += vec3(0.012);
  float lip = exp(-0.8 * abs(d + 1.2));
  plate += vec3(0.10, 0.15, 0.21) * lip * clamp(0.5 - p.y / 65.0, 0.0, 1.0);
  vec2 s = SCREEN_UV;
  plate += vec3(0.08, 0.13, 0.19) * opal_sweep(s) * (0.28 + 0.25 * energy);
  plate += 0.38 * opal_light(s, 0.35 * lip);
  COLOR = vec4(mix(groove, plate, plate_cover), 1.0);
}
)";

void GlassArt::prepare() {
  GlassMaterials& m = materials();
  if (m.surface) return;
  m.face_texture = engine::Texture::from_image(
      engine::Image::filled(FACE_TEXTURE_SIDE, FACE_TEXTURE_SIDE, 0xFFFFFFFFu));
  // The bodies use opal_sweep, opal_light and `energy` without declaring them, so the light text
  // has to stand in front. A body must not declare one of its names again.
  const auto make = [](std::string_view body, const char* name) {
    auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(
        std::string(LIGHT_CODE) + std::string(body), name));
    // Scene lights leave the glass as it is.
    material->set_unshaded(true);
    return material;
  };
  // The floor body reads LOCAL_POSITION in steps of 74 units: x = 100 falls in cell 1 at local 26,
  // 10 units left of the plate's centre at 36. The item that wears it must therefore have its
  // origin at the board's corner.
  m.floor_material = make(FLOOR_CODE, "themes/opal/glass_floor");
  // The floor paints every pixel of the board's square at full alpha, whatever the underlay's
  // colour: the renderer need not draw the backdrop under it.
  m.floor_material->set_blend_mode(engine::BlendMode::Opaque);
  // A pane ends where its distance d is 0, at 0.77 + 0.205 = 0.975 of the face's half side: on a
  // 72-unit face 35.1 units from the middle, 0.9 inside the edge. It is not set to Opaque like the
  // floor, because its coverage falls to 0 outside the rounded shape.
  m.surface = make(SURFACE_CODE, "themes/opal/glass_surface");
}

// The shader's weight is max(0, 1 - impact_age / 0.85) * impact_power: 0.5 at age 0.425 and power
// 1, and 0 from age 0.85 on, hence the strict comparison. The 0.85 here and the one in LIGHT_CODE
// must change together, or the ring would be cut off early or its program would run with nothing
// to show.
bool GlassArt::ring_shows(float impact_age, float impact_power) {
  // The program's ring weight is positive exactly then.
  return impact_age < 0.85f && impact_power > 0.0f;
}

// LIGHT_CODE marks both uniforms for specialisation, so the two flags choose among four programs.
// With a flag at 0 the matching impact or hand values have no effect on the picture.
void GlassArt::show_lights(engine::ShaderMaterial& glass, bool ring, bool hand) {
  glass.set_shader_parameter("ring_shown", ring ? 1 : 0);
  glass.set_shader_parameter("hand_shown", hand ? 1 : 0);
}

// The switches are set on the duplicate, so `glass` and whatever draws with it keep their own.
// `glass` must not be null.
std::shared_ptr<engine::ShaderMaterial> GlassArt::lit_copy(
    const std::shared_ptr<engine::ShaderMaterial>& glass, bool ring, bool hand) {
  std::shared_ptr<engine::ShaderMaterial> copy = glass->duplicate();
  show_lights(*copy, ring, hand);
  return copy;
}

bool GlassArt::is_prepared() {
  return materials().surface != nullptr;
}

const std::shared_ptr<engine::Texture>& GlassArt::face_texture() {
  return materials().face_texture;
}

const std::shared_ptr<engine::ShaderMaterial>& GlassArt::surface() {
  return materials().surface;
}

const std::shared_ptr<engine::ShaderMaterial>& GlassArt::floor_material() {
  return materials().floor_material;
}

// Run it once the layout has given the tile its size, which is read here and copied to both faces.
// A tile that is not solid only loses its clipping; its faces stay where the layout put them.
void GlassArt::style_geometry(game::BoardTile& square, bool solid) {
  square.set_clip_children(engine::ClipChildren::Off);
  if (!solid) return;
  const engine::Vector2 size = square.get_size();
  square.face()->set_position({0, 0});
  square.face()->set_size(size);
  square.gradient_face()->set_position({0, 0});
  square.gradient_face()->set_size(size);
}

// `tint` reaches the shader as VERTEX_COLOR: its rgb colours the glass and its alpha scales the
// coverage, so alpha 0.5 gives a half-transparent pane. Size and clipping are left to
// style_geometry.
void GlassArt::style_tile(game::BoardTile& square, engine::Color tint) {
  prepare();
  square.show_face_only();
  engine::TextureRect* face = square.gradient_face();
  face->set_texture(face_texture());
  face->set_material(surface());
  face->set_modulate_color(tint);
  square.queue_redraw();
  square.face()->queue_redraw();
}

void GlassArt::shine(const OpalBeam& beam) {
  prepare();
  // The order is that of `sun_beam`: x centre, y width, z fall-off of the sharp line, w strength.
  // With width 0.15 and strength 0.7, a point 0.15 from the centre gets 0.7 * exp(-1), about 0.26.
  // A greater z makes the line narrower, and brighter too until its factor reaches 1 at z = 100.
  const engine::ShaderVec4 sun{beam.centre, beam.width, beam.softness, beam.strength};
  for (engine::ShaderMaterial* m : {surface().get(), floor_material().get()}) {
    m->set_shader_parameter("sun_beam", sun);
    m->set_shader_parameter("sun_direction", beam.direction);
  }
}

}  // namespace themes
