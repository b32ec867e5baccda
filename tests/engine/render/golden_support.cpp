/*
 * Renders scenes on one hidden GL context into an offscreen target, and compares pictures with
 * stored PNGs or rewrites those PNGs on request. The context and the scene renderer are function
 * statics, made on first use and kept for later calls.
 */
#include "golden_support.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/render/image.hpp"

namespace engine::testing {

GoldenResult match_golden(const std::string& name, const Image& actual) {
  const std::string path = std::string(PLINVOR_RENDER_GOLDEN_DIR) + "/" + name + ".png";
  const char* update = std::getenv("PLINVOR_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    return {write_png_file(path, actual), "golden written: " + path};
  }
  const auto bytes = read_file_bytes(path);
  if (!bytes)
    return {false, "missing golden " + path + " (regenerate with PLINVOR_UPDATE_GOLDENS=1)"};
  const auto expected = decode_png(*bytes);
  if (!expected) return {false, "undecodable golden " + path};
  // The loop below indexes both pictures with one offset, so their sizes must agree first.
  if (expected->width != actual.width || expected->height != actual.height)
    return {false, "size differs from " + path};
  std::size_t differing = 0;
  int worst = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
    int pixel_worst = 0;
    for (int c = 0; c < 4; ++c)
      pixel_worst =
          std::max(pixel_worst, std::abs(int(actual.pixels[i + c]) - int(expected->pixels[i + c])));
    if (pixel_worst > 2) ++differing;
    worst = std::max(worst, pixel_worst);
  }
  // Integer division rounds down: a 64 x 64 picture has 4096 pixels and may differ in 4, one under
  // 1000 pixels in none.
  const std::size_t allowed = actual.pixels.size() / 4 / 1000;
  if (differing > allowed) {
    write_png_file(name + ".actual.png", actual);
    return {false, name + ": " + std::to_string(differing) + " pixels differ (worst " +
                       std::to_string(worst) + "/255), " + std::to_string(allowed) + " allowed"};
  }
  return {true, {}};
}

Window* shared_gl_window() {
  static std::unique_ptr<Window> window = [] {
    std::string error;
    auto w = create_offscreen_gl_context({64, 64}, &error);
    return w;
  }();
  // Made current on every call, since a test may have switched to a context of its own.
  if (window) window->make_current();
  return window.get();
}

Image render_scene(Node& root, int width, int height, Color clear) {
  Window* window = shared_gl_window();
  if (!window) return {};
  // Created once, after the window's context is current; a failed creation is kept too, and every
  // later call then returns an empty image.
  static std::unique_ptr<CanvasRenderer> renderer =
      CanvasRenderer::create(window->shader_version_line());
  auto target = RenderTarget::create(width, height);
  if (!renderer || !target) return {};
  target->bind();
  renderer->set_clear_color(clear);
  renderer->render(root, width, height);
  return target->read_pixels();
}

}  // namespace engine::testing
