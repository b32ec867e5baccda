#pragma once
// Frame captures: read back the framebuffer and write it as a PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Tightly packed 8-bit RGBA, top row first.
struct RgbaImage {
  Vector2i size;
  std::vector<std::uint8_t> pixels;

  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// Reads the current GL read framebuffer into `out`, flipping GL's bottom-up rows. Needs a
// current context; false on a GL error or a degenerate size.
bool read_framebuffer(Vector2i size, RgbaImage& out);

// Writes an RGBA PNG; false and `error` filled when the file cannot be written.
bool write_png(const std::filesystem::path& path, const RgbaImage& image, std::string* error);

}  // namespace engine
