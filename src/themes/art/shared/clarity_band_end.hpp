#pragma once
// Where the clarity band handed to a layer's shader leaves no background presence at all.

#include <optional>

namespace engine {
class ShaderMaterial;
}

namespace themes {

// The screen row (in pixels of a screen `height` tall, a pixel to spare) from which the
// shared background clarity makes a layer with this material show nothing, as the shader
// reckons it; nothing while the material holds no band or the band ends below the screen.
std::optional<float> clarity_band_end(const engine::ShaderMaterial& paint, float height);

}  // namespace themes
