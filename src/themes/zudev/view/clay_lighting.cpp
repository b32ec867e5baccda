// The clay scene's look and ground: the tile material every clay body wears, the key lamp, the
// fill light, the sky the bodies reflect and the environment, and the board receiver.

#include "engine/core/log.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render/shader.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/material_3d.hpp"
#include "themes/zudev/view/clay_surface.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {
namespace {

// A dark grey-green sky with one bright, warm, soft-edged window toward the lamp, 2.2 degrees
// off it: what the clay's sheen reflects.
constexpr const char* kSky = R"(
vec3 sky(vec3 d) {
  vec3 l = normalize(vec3(-0.10, 0.81, -0.57));
  vec3 r = normalize(cross(vec3(0.0, 1.0, 0.0), l));
  vec3 u = normalize(cross(l, r));
  float facing = dot(d, l);
  vec2 q = vec2(dot(d, r), dot(d, u)) / max(facing, 0.001);
  float box = (1.0 - smoothstep(0.31, 0.44, abs(q.x))) * (1.0 - smoothstep(0.20, 0.32, abs(q.y)));
  if (facing < 0.0) box = 0.0;
  return vec3(0.15, 0.16, 0.15) + vec3(1.0, 0.97, 0.91) * 1.9 * box;
}
)";

}  // namespace

std::shared_ptr<engine::Material3D> ClayView::paint(int index, engine::Color tint) {
  auto material = std::make_shared<engine::Material3D>(shader);
  material->set_shader_parameter(
      "normal_atlas", engine::ShaderTexture{texture("clay-normal-atlas.png"), engine::TextureFilter::LinearMipmap});
  material->set_shader_parameter(
      "roughness_atlas", engine::ShaderTexture{texture("clay-roughness-atlas.png"), engine::TextureFilter::LinearMipmap});
  material->set_shader_parameter(
      "pigment_atlas", engine::ShaderTexture{texture("clay-albedo-atlas.png"), engine::TextureFilter::LinearMipmap});
  material->set_shader_parameter("variant", static_cast<float>(index));
  material->set_shader_parameter("tint", tint);
  const engine::AABB& box = bounds[static_cast<std::size_t>(index)];
  material->set_shader_parameter("body_bottom", box.position.y);
  material->set_shader_parameter("body_height", box.size.y);
  material->set_shader_parameter("press", 0.0f);
  return material;
}

void ClayView::_lighting() {
  auto* node = world->make_child<engine::EnvironmentNode3D>("Environment");
  environment = &node->environment();
  environment->sky = std::make_shared<engine::Sky>();
  environment->sky->shader = watched_shader(engine::Shader::from_source(kSky, "themes/zudev/view sky"));
  environment->sky->radiance_size = 64;
  environment->ambient_color = engine::Color::html("#E9F1E4");
  environment->ambient_energy = compatibility_renderer ? 0.13f : 0.18f;
  environment->tone_map = engine::ToneMap::Linear;
  environment->exposure = 1.05f;

  lamp = world->make_child<engine::DirectionalLight3D>("Lamp");
  lamp->set_position({-1.2f, 7.0f, -4.9f});
  lamp->look_at({}, {0, 1, 0});
  lamp->set_color(engine::Color::html("#FFF8EC"));
  lamp->set_energy(compatibility_renderer ? 0.78f : 1.18f);
  lamp->set_specular(0.90f);
  engine::LampShadow& shadow = lamp->shadow();
  shadow.enabled = true;
  shadow.opacity = 0.78f;
  shadow.blur = 4.0f;
  shadow.angular_size = 2.0f;
  shadow.max_distance = 24.0f;
  shadow.bias = 0.025f;
  shadow.normal_bias = 0.3f;
  // The map covers all the casters can reach (set with the layout): enough texels that a
  // shadow stays as sharp as one fitted to the casters of a busy round.
  shadow.map_size = 2560;

  auto* fill = world->make_child<engine::DirectionalLight3D>("Fill");
  fill->set_position({0.0f, 10.0f, -0.4f});
  fill->look_at({}, {0, 1, 0});
  fill->set_color(engine::Color::html("#FFFDF7"));
  fill->set_energy(0.12f);
  fill->set_specular(0.0f);
}

std::shared_ptr<engine::Mesh> ClayView::receiver_mesh() {
  if (cached_receiver) return cached_receiver;
  const std::string path = "themes/zudev/assets/runtime/receiver";
  engine::ResourceLoader& files = loader();
  if (files.exists(path)) {
    cached_receiver = files.load_mesh(path);
    // It is built instead, below.
    if (!cached_receiver) engine::push_error("Clay receiver failed to load: " + path);
  }
  if (!cached_receiver) cached_receiver = engine::Mesh::from_arrays(receiver_arrays(), "clay receiver");
  return cached_receiver;
}

}  // namespace themes
