#include "themes/lumen/stage/falling_rain.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "engine/core/scene_tree.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kRainShader = "themes/lumen/falling_rain";

bool finite(engine::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

FallingRain::FallingRain() {
  set_name("FallingRain");
  set_z_index(Z_INDEX);
  set_quad_size({1.0f, 1.0f});
  // A white texel, so the shader gets texture coordinates across each streak.
  set_texture(engine::white_texture());
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kRainShader));
  // The drops take the lamps as data, not from the stage's lights.
  paint_->set_blend_mode(engine::BlendMode::Add);
  paint_->set_unshaded(true);
  set_material(paint_);
  hide();
}

std::optional<engine::Rect2> FallingRain::visible_area() const {
  const engine::SceneTree* tree = get_tree();
  if (tree == nullptr) return std::nullopt;
  const engine::Vector2i viewport = tree->get_viewport_size();
  const engine::Transform2D inverse = get_global_transform_with_canvas().affine_inverse();
  const engine::Vector2 a = inverse.xform(engine::Vector2(0, 0));
  const engine::Vector2 b = inverse.xform(engine::Vector2(float(viewport.x), float(viewport.y)));
  if (!finite(a) || !finite(b)) return std::nullopt;
  const engine::Vector2 corner{std::min(a.x, b.x), std::min(a.y, b.y)};
  const engine::Vector2 far{std::max(a.x, b.x), std::max(a.y, b.y)};
  return engine::Rect2(corner, far - corner);
}

void FallingRain::sync(double clock, float rain_amount,
                       const std::vector<LampSample>& reflected_lamps) {
  // 1. - 2. The first sync always lays out.
  if (const std::optional<engine::Rect2> area = visible_area()) {
    if (!laid_out_ || rain_needs_layout(bounds_, *area)) _layout(*area);
  }
  // 3.
  if (reflected_lamps != lighting_) {
    lighting_ = reflected_lamps;
    paint_->set_shader_parameter("reflection_lamps", lighting_);
  }
  // 4.
  paint_->set_shader_parameter("rain_clock", float(clock));
  paint_->set_shader_parameter("rain_amount", rain_amount);
  paint_->set_shader_parameter("wind", wind_at(clock, rain_amount));
  place_drops(clock, rain_amount);
  // 5.
  if (!is_visible()) show();
}

void FallingRain::place_drops(double clock, float rain_amount) {
  // Our canvas shaders have no vertex stage, so the node places each falling drop's streak
  // itself, by the landing grid's rule, and draws only those: the falling ones first.
  const engine::Vector2 wind = wind_at(clock, rain_amount);
  const engine::Vector2 low = bounds_.position - engine::Vector2(DROP_LENGTH, DROP_LENGTH);
  const engine::Vector2 high = bounds_.position + bounds_.size + engine::Vector2(DROP_LENGTH, DROP_LENGTH);
  const int count = grid_.count();
  drops_.resize(std::size_t(count) * kFloatsPerInstance);
  int falling = 0;
  for (int i = 0; i < count && grid_.columns > 0; ++i) {
    const int x = grid_.first_x + i % grid_.columns;
    const int y = grid_.first_y + i / grid_.columns;
    const RainDrop drop = rain_drop(x, y, clock, rain_amount, wind);
    if (!drop.falling || drop.head.x < low.x || drop.head.y < low.y || drop.head.x > high.x ||
        drop.head.y > high.y) {
      continue;
    }
    const float speed = drop.velocity.length();
    const engine::Vector2 along = speed > 0.0f ? drop.velocity * (1.0f / speed) : engine::Vector2(0, 1);
    const engine::Vector2 across{-along.y, along.x};
    const engine::Vector2 centre = drop.head - along * (DROP_LENGTH * 0.5f);
    float* at = drops_.data() + std::size_t(falling) * kFloatsPerInstance;
    const float instance[kFloatsPerInstance] = {
        along.x * DROP_LENGTH, across.x * DROP_WIDTH, 0.0f, centre.x,
        along.y * DROP_LENGTH, across.y * DROP_WIDTH, 0.0f, centre.y,
        1.0f, 1.0f, 1.0f, 0.55f + 0.45f * drop.seed,
        drop.seed, 0.0f, 0.0f, 0.0f};
    std::copy(std::begin(instance), std::end(instance), at);
    ++falling;
  }
  // Only the drawn drops are handed over (and only they reach the GPU).
  set_instance_buffer(std::span<const float>(drops_.data(), std::size_t(falling) * kFloatsPerInstance));
  set_visible_instance_count(falling);
  falling_ = falling;
}

void FallingRain::_layout(const engine::Rect2& bounds) {
  // 1.
  bounds_ = bounds;
  laid_out_ = true;
  ++layouts_;
  // 2.
  grid_ = rain_grid(bounds);
  // 3. A new count allocates identity instances; the buffer is not touched otherwise.
  if (get_instance_count() != grid_.count()) set_instance_count(grid_.count());
  // 4. The drops sit wherever the shader puts them, so the node is culled by the view alone.
  set_custom_cull_rect(bounds);
  // 5.
  paint_->set_shader_parameter("first_cell", std::vector<int>{grid_.first_x, grid_.first_y});
  paint_->set_shader_parameter("columns", grid_.columns);
  paint_->set_shader_parameter("camera_center", bounds.position + bounds.size * 0.5f);
}

}  // namespace themes::lumen
