#include "themes/art/shared/clarity_band_end.hpp"

#include <algorithm>
#include <variant>

#include "engine/render/shader_material.hpp"

namespace themes {

std::optional<float> clarity_band_end(const engine::ShaderMaterial& paint, float height) {
  const engine::ShaderValue* band = paint.get_shader_parameter("clutter_fade");
  if (band == nullptr || !std::holds_alternative<engine::Vector2>(*band) || !(height > 0.0f))
    return std::nullopt;
  // As background_clarity reckons it: the band at least 0.018 tall, no presence from its end.
  const engine::Vector2 fade = std::get<engine::Vector2>(*band);
  const float end = std::max(fade.y, fade.x + 0.018f) * height + 1.0f;
  if (!(end < height + 1.0f)) return std::nullopt;
  return end;
}

}  // namespace themes
