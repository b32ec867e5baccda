/*
 * Draws node scenes through one shared CanvasRenderer, into an offscreen target or into the
 * window's framebuffer, and returns the pixels as an Image. Both render paths get the renderer
 * from the same accessor and return a default Image when there is none. The other helpers build
 * nodes and materials for such scenes and measure the bytes read back against a colour function.
 */
#include "shader_test_support.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "golden_support.hpp"

namespace engine::testing {

CanvasRenderer* shader_test_renderer() {
  Window* window = shared_gl_window();
  if (!window) return nullptr;
  // Initialised once, on the first call that finds a window. A null result from create is kept and
  // not tried again.
  static std::unique_ptr<CanvasRenderer> renderer =
      CanvasRenderer::create(window->shader_version_line());
  return renderer.get();
}

Image render_with(Node& root, int width, int height, Color clear) {
  CanvasRenderer* renderer = shader_test_renderer();
  auto target = renderer ? RenderTarget::create(width, height) : nullptr;
  if (!target) return {};
  target->bind();
  renderer->set_clear_color(clear);
  renderer->render(root, width, height);
  return target->read_pixels();
}

Image render_to_window(Node& root, int width, int height, Color clear) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) return {};
  const auto& g = gl();
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer->set_clear_color(clear);
  renderer->render(root, width, height);
  Image image = Image::filled(width, height, 0);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> bottom_first(row * static_cast<std::size_t>(height));
  // Rows are packed tightly in the buffer. An alignment of 8 would pad a 3 pixel row from 12 to 16
  // bytes and overrun it.
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  g.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
  // OpenGL returns the bottom row first, so with height 4, image row 0 is copied from row 3.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottom_first.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                image.pixels.data() + static_cast<std::size_t>(y) * row);
  return image;
}

Node2D* add_rect(Node& parent, Vector2 position, Vector2 size, Color color) {
  auto* item = parent.make_child<Node2D>();
  item->set_position(position);
  // Captured by value, because the delegate runs after this call has returned.
  item->set_draw_delegate(
      [size, color](CanvasItem& c) { c.draw_rect(Rect2(Vector2(), size), color); });
  return item;
}

std::shared_ptr<ShaderMaterial> material_from(const std::string& body) {
  return std::make_shared<ShaderMaterial>(Shader::from_source(body, "test"));
}

Color pixel(const Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return Color(image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f,
               image.pixels[i + 3] / 255.0f);
}

int worst_difference(const Image& image, int x0, int y0, int x1, int y1,
                     const std::function<Color(float x, float y)>& expected) {
  int worst = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Sampled at the pixel's centre, so pixel 0 is asked for at 0.5.
      const Color e = expected(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (e.a < 0) continue;
      const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
      const float want[3] = {e.r, e.g, e.b};
      for (int c = 0; c < 3; ++c) {
        // Clamped, then rounded to a byte: 0.5 gives 127.5 and so 128. Alpha is not compared.
        const int w = static_cast<int>(std::lround(std::clamp(want[c], 0.0f, 1.0f) * 255));
        worst = std::max(worst, std::abs(w - static_cast<int>(image.pixels[i + c])));
      }
    }
  }
  return worst;
}

}  // namespace engine::testing
