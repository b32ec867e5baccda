#include "feedback/energy/energy_nodes.hpp"

#include <array>
#include <cmath>

#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace feedback::energy {

namespace {

constexpr const char* kBreathShader = "feedback/energy/border_breath";
constexpr const char* kSatisfactionShader = "feedback/energy/satisfaction";

}  // namespace

ComboBorderBreath::ComboBorderBreath() : engine::Control("ComboBorderBreath") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size({kSide, kSide});
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kBreathShader));
  paint_->set_unshaded(true);
  set_material(paint_);
  // Four bands around the frame and nothing in the middle: the board's centre costs no glow.
  set_draw_delegate([](engine::CanvasItem& canvas) {
    constexpr float s = kSide, b = kBand, inner = kSide - 2 * kBand;
    const std::array<engine::Rect2, 4> bands{engine::Rect2{0, 0, s, b}, {0, s - b, s, b},
                                             {0, b, b, inner}, {s - b, b, b, inner}};
    std::vector<engine::Vector2> points, uvs;
    std::vector<int> indices;
    for (const engine::Rect2& r : bands) {
      const int base = int(points.size());
      for (const engine::Vector2 p : {r.position, r.position + engine::Vector2(r.size.x, 0),
                                      r.position + r.size, r.position + engine::Vector2(0, r.size.y)}) {
        points.push_back(p);
        uvs.push_back(p / s);
      }
      for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    const std::vector<engine::Color> colors(points.size(), engine::Color(1, 1, 1, 1));
    canvas.draw_mesh(points, uvs, colors, indices);
  });
  hide();
  set_process(false);
}

void ComboBorderBreath::configure(bool enabled, bool moving, int combo, engine::Color tint,
                                  float radius, int theme_index) {
  set_visible(enabled);
  model_.configure(enabled, moving, combo);
  paint_->set_shader_parameter("tint", tint);
  paint_->set_shader_parameter("radius", radius);
  paint_->set_shader_parameter("theme", theme_index);
  set_process(model_.running());
  write_uniforms();
}

void ComboBorderBreath::_process(double delta) {
  model_.tick(delta);
  write_uniforms();
}

void ComboBorderBreath::write_uniforms() {
  paint_->set_shader_parameter("energy", model_.shader_energy());
  paint_->set_shader_parameter("phase", model_.shader_phase());
}

SatisfactionFX::SatisfactionFX(std::uint64_t seed)
    : engine::InstancedQuads("PlacementAndClearDetails"), model_(seed) {
  set_instance_count(SatisfactionModel::LIMIT);
  set_visible_instance_count(0);
  set_quad_size({2, 2});
  // A plain white square gives the shader its 0 to 1 coordinates across each quad.
  set_texture(engine::Texture::from_image(engine::Image::filled(64, 64, 0xFFFFFFFFu)));
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kSatisfactionShader));
  paint->set_unshaded(true);
  set_material(paint);
  set_process(false);
}

void SatisfactionFX::configure(bool allowed, bool reduce) {
  const bool had = model_.running();
  model_.configure(allowed, reduce);
  if (had && !model_.running()) clear();
}

void SatisfactionFX::clear() {
  model_.clear();
  set_visible_instance_count(0);
  set_process(false);
}

void SatisfactionFX::burst(engine::Vector2 point, engine::Color tint, int theme, int amount,
                           float power) {
  if (model_.burst(point, tint, theme, amount, power) == 0) return;
  upload();
  set_process(model_.running());
}

void SatisfactionFX::_process(double delta) {
  model_.tick(delta);
  upload();
  if (!model_.running()) set_process(false);
}

void SatisfactionFX::upload() {
  const auto& particles = model_.particles();
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const SatisfactionInstance d = SatisfactionModel::instance_of(particles[i]);
    const float c = std::cos(d.angle) * d.half_side, s = std::sin(d.angle) * d.half_side;
    set_instance_transform(int(i), engine::Transform2D({c, s}, {-s, c}, d.origin));
    set_instance_color(int(i), d.color);
    set_instance_custom_data(int(i), d.custom);
  }
  set_visible_instance_count(int(particles.size()));
}

}  // namespace feedback::energy
