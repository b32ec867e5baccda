/*
 * Supplies a rectangle whose look comes wholly from an embedded shader. The material is created
 * when the node first enters the tree, and update_surface then feeds it size, phase and energy.
 */
#include "themes/art/graphit/graphite_surface.hpp"

namespace themes {

namespace {

// The sheen's centre c swings between -0.37 and 0.73 along the diagonal as phase advances. The
// extent is held to at least 1 so the division stays defined.
constexpr const char* kSurfaceCode = R"(uniform float phase = 0.0;
uniform float energy = 0.0;
uniform vec2 extent = vec2(720.0, 1280.0);

float grain_hash(vec2 q) {
  return fract(sin(dot(q, vec2(127.1, 311.7))) * 43758.5453);
}

void fragment() {
  vec2 size = max(extent, vec2(1.0));
  vec2 p = clamp(LOCAL_POSITION / size, 0.0, 1.0);
  // Lighter grey at the top, mostly the dark one toward the bottom.
  vec3 colour = mix(vec3(0.045, 0.048, 0.053), vec3(0.12, 0.125, 0.132), 1.0 - 0.65 * p.y);
  // A soft diagonal sheen.
  float d = 0.65 * p.x + 0.35 * p.y;
  float c = 0.18 + 0.55 * sin(0.08 * phase);
  float s = (d - c) / 0.42;
  colour += vec3(0.025, 0.028, 0.032) * exp(-s * s) * (0.65 + 0.55 * energy);
  float v = clamp(length((p - vec2(0.5, 0.42)) * vec2(0.7, 0.65)), 0.0, 1.0);
  colour -= vec3(0.036 * v);
  // Static grain, one value per unit cell of the extent.
  colour += vec3((grain_hash(floor(p * size)) - 0.5) * 0.012);
  COLOR = vec4(colour, 1.0);
}
)";

}  // namespace

GraphiteSurface::GraphiteSurface() {
  set_name("GraphiteSurface");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

const char* GraphiteSurface::shader_code() {
  return kSurfaceCode;
}

void GraphiteSurface::_enter_tree() {
  engine::ColorRect::_enter_tree();
  // Entering the tree again keeps the existing material and its parameters.
  if (material_) return;
  material_ = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_source(kSurfaceCode, "graphite_surface"));
  material_->set_unshaded(true);
  set_material(material_);
}

void GraphiteSurface::update_surface(engine::Vector2 extent, float phase_value,
                                     float energy_value) {
  set_size(extent);
  // Before the first entry only the size is applied. The shader values are not stored, so they
  // need another call afterwards.
  if (!material_) return;
  // These names must match the uniforms in kSurfaceCode.
  material_->set_shader_parameter("extent", extent);
  material_->set_shader_parameter("phase", phase_value);
  material_->set_shader_parameter("energy", energy_value);
}

}  // namespace themes
