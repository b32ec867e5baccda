#pragma once
// CPU images: decoding PNG/WebP, encoding PNG, and plain pixel buffers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ImageFormat { Rgba8, L8 };

struct Image {
  int width = 0;
  int height = 0;
  ImageFormat format = ImageFormat::Rgba8;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, tightly packed

  static Image filled(int width, int height, std::uint32_t rgba);
  int channels() const { return format == ImageFormat::Rgba8 ? 4 : 1; }
  bool empty() const { return width <= 0 || height <= 0; }
};

// Decoders return nullopt on any malformed input; they never throw.
std::optional<Image> decode_png(std::span<const std::uint8_t> bytes);
std::optional<Image> decode_webp(std::span<const std::uint8_t> bytes);
// Picks the decoder by signature.
std::optional<Image> decode_image(std::span<const std::uint8_t> bytes);

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);
std::vector<std::uint8_t> encode_png(const Image& image);
bool write_png_file(const std::string& path, const Image& image);

}  // namespace engine
