/*
 * Turns the records handed over by the water stage into draw calls. `WaterPoolLayer` packs each
 * record into a fixed-size float buffer and draws as many quads as were uploaded, while `feed`
 * sets the shader's time separately. `WaterFishLayer` keeps the last poses it was given and draws
 * them as polygons until new ones arrive.
 */
#include "themes/art/wasser/water_layers.hpp"

#include <cmath>

#include "engine/render/image.hpp"

namespace themes {

namespace {

constexpr int kFloats = engine::InstancedQuads::kFloatsPerInstance;

// With a texture the quads carry their own 0 to 1 coordinate, which the shaders read.
const std::shared_ptr<engine::Texture>& quad_texture() {
  static const std::shared_ptr<engine::Texture> texture =
      engine::Texture::from_image(engine::Image::filled(2, 2, 0xFFFFFFFFu));
  return texture;
}

}  // namespace

WaterPoolLayer::WaterPoolLayer(std::string name, int limit, std::string_view shader)
    : engine::InstancedQuads(std::move(name)), limit_(limit) {
  set_quad_size({2, 2});
  set_texture(quad_texture());
  // Room for `limit` instances is set up once; afterwards only the visible count changes, starting
  // at none.
  set_instance_count(limit);
  set_visible_instance_count(0);
  buffer_.assign(std::size_t(limit) * kFloats, 0.0f);
  material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(shader));
  material_->set_unshaded(true);
  set_material(material_);
}

void WaterPoolLayer::upload(std::span<const water::PoolInstance> instances) {
  // Records beyond the limit are dropped from the end, which keeps the writes inside `buffer_`.
  const std::size_t count = std::min(instances.size(), std::size_t(limit_));
  for (std::size_t i = 0; i < count; ++i) {
    const water::PoolInstance& in = instances[i];
    const float c = std::cos(in.rotation);
    const float s = std::sin(in.rotation);
    float* d = buffer_.data() + i * kFloats;
    // Two rows of four hold the transform, with the position in each row's last place. Scale
    // applies before rotation: at rotation 0 and scale 5 the rows are 5 0 0 x and 0 5 0 y. Colour
    // and the four custom values follow, 16 floats in all.
    d[0] = c * in.scale.x;
    d[1] = -s * in.scale.y;
    d[2] = 0.0f;
    d[3] = in.position.x;
    d[4] = s * in.scale.x;
    d[5] = c * in.scale.y;
    d[6] = 0.0f;
    d[7] = in.position.y;
    d[8] = in.color.r;
    d[9] = in.color.g;
    d[10] = in.color.b;
    d[11] = in.color.a;
    for (int k = 0; k < 4; ++k) d[12 + k] = in.custom[std::size_t(k)];
  }
  // With no records the old buffer stays as it is, and the zero count below hides it.
  if (count > 0) set_instance_buffer(std::span<const float>(buffer_.data(), count * kFloats));
  set_visible_instance_count(int(count));
}

void WaterPoolLayer::feed(float clock, float motion) {
  material_->set_shader_parameter("clock", clock);
  material_->set_shader_parameter("motion", motion);
}

WaterFishLayer::WaterFishLayer() : engine::Node2D("WaterFish") {}

void WaterFishLayer::set_poses(std::vector<water::FishPose> poses) {
  poses_ = std::move(poses);
  queue_redraw();
}

void WaterFishLayer::_draw() {
  for (const water::FishPose& fish : poses_) {
    // `mirror` multiplies the x scale alone, so a negative value flips the fish along its length.
    draw_set_transform(fish.position, fish.rotation, {fish.scale * fish.mirror, fish.scale});
    draw_colored_polygon(water::FISH_BODY, fish.color);
    draw_colored_polygon(fish.tail, fish.color);
  }
  draw_set_transform({0, 0});
}

}  // namespace themes
