#include "themes/art/relief/relief_clear_fx.hpp"

#include <string>

#include "themes/art/relief/relief_art.hpp"

namespace themes {

namespace {

constexpr int kFloats = engine::InstancedQuads::kFloatsPerInstance;

}  // namespace

// The tile sinks as it presses (its shadow and bounce shrink to 8 %), keeps the relief cross
// and pin, and fades out. Its instance's values, the same for all its pixels (ReliefClearFX::
// upload works them out): its colour's alpha holds its fade, INSTANCE_CUSTOM.y its tile space's
// half width over the quad's (the quad shrunk to relief::pressed_reach, the tile shrinking as it
// presses), .z its lift.
const std::string_view ReliefClearFX::PRESSED_CODE = R"(
void fragment() {
  // The quads' texture coordinate runs downwards like the tiles' own, so no flip is needed.
  vec2 uv = UV;
  vec2 p = (2.0 * uv - 1.0) * INSTANCE_CUSTOM.y;
  vec3 tint = VERTEX_COLOR.rgb;
  vec4 tile = relief_tile(p, tint, INSTANCE_CUSTOM.z, relief_lamp);
  bool orange = relief_orange(tint);
  vec2 a = abs(p);
  float diagonal = abs(a.x - a.y) * 0.707107;
  float aa = relief_aa(diagonal);
  float mark = (1.0 - smoothstep(0.010, 0.010 + aa, diagonal)) *
               (1.0 - smoothstep(0.745, 0.775, max(a.x, a.y))) * smoothstep(0.065, 0.095, length(p));
  vec3 dark = vec3(0.15, 0.20, 0.23);
  tile.rgb = mix(tile.rgb, orange ? dark : vec3(0.275, 0.33, 0.376), 0.46 * mark);
  float pin = 1.0 - smoothstep(0.025, 0.045, max(a.x, a.y));
  tile.rgb = mix(tile.rgb, orange ? dark : vec3(0.97, 0.47, 0.21), 0.85 * pin);
  COLOR = vec4(tile.rgb, tile.a * VERTEX_COLOR.a);
}
)";

std::shared_ptr<engine::ShaderMaterial> ReliefClearFX::make_pressed_material() {
  auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(
      std::string(ReliefArt::FORM) + std::string(PRESSED_CODE), "themes/relief/pressed_tile"));
  material->set_unshaded(true);
  // Until it fades a pressed tile is opaque inside its rounded square, as a raised one is: the
  // same core of the quad (its middle 0.6, in tile space at most 0.8 over the tile's shrink of
  // 0.955, inside the solid 0.849) hides the floor and tiles under it. A quad shrunk to the
  // tile's reach only makes that core smaller in tile space.
  material->set_opaque_inset(engine::ShaderMaterial::OpaqueInset{{0.20f, 0.20f}, 0xFF000000u});
  return material;
}

ReliefClearFX::ReliefClearFX() : engine::InstancedQuads("ReliefPressedTiles") {
  ReliefArt::prepare();
  set_quad_size({QUAD, QUAD});
  set_texture(ReliefArt::face_texture());
  set_instance_count(LIMIT);
  set_visible_instance_count(0);
  upload_.assign(std::size_t(LIMIT) * kFloats, 0.0f);
  material_ = make_pressed_material();
  set_material(material_);
  set_z_index(DRAW_ORDER);
  set_process(false);
}

void ReliefClearFX::emit_tile(engine::Vector2 point, engine::Color tint, double delay,
                              bool reduced) {
  pool_.emit(point, tint, delay, reduced);
  upload();
  set_process(true);
}

void ReliefClearFX::clear() {
  pool_.clear();
  set_visible_instance_count(0);
  set_process(false);
}

void ReliefClearFX::feed(float clock, float motion, float energy) {
  material_->set_shader_parameter("clock", clock);
  material_->set_shader_parameter("motion", motion);
  material_->set_shader_parameter("energy", energy);
  material_->set_shader_parameter("relief_lamp", ReliefArt::frame_light(clock, motion, energy).lamp);
}

void ReliefClearFX::_process(double delta) {
  pool_.advance(delta);
  upload();
  if (pool_.empty()) set_process(false);
}

void ReliefClearFX::upload() {
  const std::vector<relief::PressedTile>& tiles = pool_.tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const relief::PressedTile& tile = tiles[i];
    // Only as much of the quad as the tile still shows in is drawn.
    const float reach = relief::pressed_reach(tile);
    float* d = upload_.data() + i * kFloats;
    d[0] = reach;
    d[1] = 0.0f;
    d[2] = 0.0f;
    d[3] = tile.p.x;
    d[4] = 0.0f;
    d[5] = reach;
    d[6] = 0.0f;
    d[7] = tile.p.y;
    d[8] = tile.color.r;
    d[9] = tile.color.g;
    d[10] = tile.color.b;
    const relief::PressedLook look = relief::pressed_look(tile);
    // The fade in the alpha, where the renderer sees which tiles are opaque.
    d[11] = tile.color.a * look.fade;
    d[12] = 0.0f;
    d[13] = 1.333333f * reach / look.shrink;
    d[14] = look.lift;
    d[15] = 0.0f;
  }
  set_instance_buffer(upload_);
  set_visible_instance_count(int(tiles.size()));
}

}  // namespace themes
