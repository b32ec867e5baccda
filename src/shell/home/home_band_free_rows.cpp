#include "shell/home/home_band_free_rows.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "themes/art/shared/stage_materials.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {

namespace {

// The shared stage, whose `unmirrored` 2 leaves out the Chrome floor's mirror as well: only
// while the mirror shows nothing (the mirrored colour is the colour itself then).
bool shared_stage_band_free(const engine::ShaderMaterial& m) {
  if (m.get_shader()->name() != themes::LivingStageArt::SHADER || !m.has_uniform("unmirrored")) {
    return false;
  }
  // The mirror belongs to the Chrome floor alone: under any other look the strength a Chrome
  // round left on a copy of the stage mirrors nothing.
  const engine::ShaderValue* theme = m.get_shader_parameter("theme");
  const auto* t = theme ? std::get_if<int>(theme) : nullptr;
  if (t != nullptr && *t != themes::ChromeTheme::ID) return true;
  const engine::ShaderValue* strength = m.get_shader_parameter("reflection_strength");
  const auto* s = strength ? std::get_if<float>(strength) : nullptr;
  return strength == nullptr || (s != nullptr && *s <= 0.0f);
}

}  // namespace

std::optional<float> home_band_free_end(const engine::ShaderMaterial& backdrop,
                                        const engine::Transform2D& to_screen, engine::Vector2 size,
                                        float viewport) {
  if (!backdrop.get_shader() || !(viewport > 0.0f)) return std::nullopt;
  if (!backdrop.has_uniform("above_band") && !shared_stage_band_free(backdrop)) return std::nullopt;
  // The program leaves out the board cover's test: nothing may be covered.
  if (const engine::ShaderValue* cover = backdrop.get_shader_parameter("covered")) {
    const auto* c = std::get_if<engine::ShaderVec4>(cover);
    if (c == nullptr || (*c)[0] != 0.0f || (*c)[1] != 0.0f || (*c)[2] != 0.0f || (*c)[3] != 0.0f) {
      return std::nullopt;
    }
  }
  const bool upright = to_screen.x.y == 0.0f && to_screen.y.x == 0.0f && to_screen.y.y > 0.0f;
  if (!upright) return std::nullopt;
  // A backdrop never handed a band shows everything.
  float start = 1.01f;
  if (const engine::ShaderValue* band = backdrop.get_shader_parameter("clutter_fade")) {
    const auto* b = std::get_if<engine::Vector2>(band);
    if (b == nullptr) return std::nullopt;
    start = b->x;
  }
  const float row = std::floor(start * viewport) - 1.0f;
  const float end =
      std::min(to_screen.affine_inverse().xform(engine::Vector2(0.0f, row)).y, size.y);
  if (!(end > 0.0f)) return std::nullopt;
  return end;
}

HomeBandFreeRows::HomeBandFreeRows() {
  set_name("BandFreeRows");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void HomeBandFreeRows::sync(const engine::ShaderMaterial* backdrop, std::optional<float> end,
                            float width, engine::Color color) {
  if (backdrop == nullptr) end.reset();
  if (end) {
    if (!material_) {
      material_ = std::make_shared<engine::ShaderMaterial>();
      set_material(material_);
    }
    engine::ShaderMaterial& m = *material_;
    m.set_shader(backdrop->get_shader());
    m.set_unshaded(backdrop->is_unshaded());
    m.set_blend_mode(backdrop->get_blend_mode());
    for (const auto& [name, value] : backdrop->parameters()) m.set_shader_parameter(name, value);
    if (backdrop->has_uniform("above_band")) {
      m.set_shader_parameter("above_band", 1);
    } else {
      m.set_shader_parameter("unmirrored", 2);
    }
  }
  if (end_ == end && width_ == width && color_ == color) return;
  end_ = end;
  width_ = width;
  color_ = color;
  queue_redraw();
}

void HomeBandFreeRows::_draw() {
  if (end_ && width_ > 0.0f) draw_rect({0.0f, 0.0f, width_, *end_}, color_);
}

}  // namespace shell
