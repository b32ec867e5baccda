/*
 * Moves pixels from GL to a PNG file: read_framebuffer fills an RgbaImage with the top row first,
 * and write_png checks and saves it.
 */
#include "engine/app/screenshot.hpp"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/app/gl_functions.hpp"

namespace engine {

// Outside the image the result is 0, the same as a fully transparent black pixel. Bytes 1, 2, 3, 4
// give 0x01020304.
std::uint32_t RgbaImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return 0;
  const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4];
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool read_framebuffer(Vector2i size, RgbaImage& out) {
  if (size.x <= 0 || size.y <= 0 || !has_current_gl_functions()) return false;
  const std::size_t row = std::size_t(size.x) * 4;
  std::vector<std::uint8_t> flipped(row * std::size_t(size.y));
  // Takes an error left by earlier calls, so the check below speaks for this read.
  gl_take_error();
  gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  if (gl_take_error() != GL_NO_ERROR) return false;
  out.size = size;
  out.pixels.resize(flipped.size());
  for (int y = 0; y < size.y; ++y) {
    // With three rows, output row 0 comes from row 2.
    std::memcpy(&out.pixels[std::size_t(y) * row], &flipped[std::size_t(size.y - 1 - y) * row],
                row);
  }
  return true;
}

bool write_png(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
  const auto fail = [&](std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
  };
  if (image.size.x <= 0 || image.size.y <= 0 ||
      image.pixels.size() != std::size_t(image.size.x) * std::size_t(image.size.y) * 4) {
    return fail("empty or inconsistent image");
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.size.x);
  png.height = png_uint_32(image.size.y);
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng the rows are tightly packed.
  if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
    // Copied before png_image_free, while png is still intact.
    const std::string reason = png.message;
    png_image_free(&png);
    return fail("cannot write \"" + path.string() + "\": " + reason);
  }
  return true;
}

}  // namespace engine
