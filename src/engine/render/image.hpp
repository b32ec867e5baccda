#pragma once
// CPU images: decoding PNG/WebP, encoding PNG, and plain pixel buffers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Rgba32F holds four native floats a pixel (data for shaders, sampled nearest); the image
// tools work on the 8-bit formats only.
enum class ImageFormat { Rgba8, L8, Rgba32F };

struct Image {
  int width = 0;
  int height = 0;
  ImageFormat format = ImageFormat::Rgba8;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, tightly packed

  static Image filled(int width, int height, std::uint32_t rgba);
  // Four floats a pixel, all zero.
  static Image float_rgba(int width, int height);
  int channels() const { return format == ImageFormat::L8 ? 1 : 4; }
  int bytes_per_pixel() const {
    return format == ImageFormat::L8 ? 1 : (format == ImageFormat::Rgba32F ? 16 : 4);
  }
  bool empty() const { return width <= 0 || height <= 0; }
  // Rgba32F only: the four floats of pixel (x, y), rows top to bottom.
  void set_float_pixel(int x, int y, const std::array<float, 4>& rgba);
  std::array<float, 4> get_float_pixel(int x, int y) const;
};

// Decoders return nullopt on any malformed input; they never throw.
std::optional<Image> decode_png(std::span<const std::uint8_t> bytes);
std::optional<Image> decode_webp(std::span<const std::uint8_t> bytes);
// Picks the decoder by signature.
std::optional<Image> decode_image(std::span<const std::uint8_t> bytes);
// The width and height in a PNG or WebP file's first bytes (kImageHeadBytes are enough), as the
// decoders would give them; nullopt for anything they would not decode.
inline constexpr std::size_t kImageHeadBytes = 64;
std::optional<std::array<int, 2>> image_size(std::span<const std::uint8_t> head);

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);
// At most the first `count` bytes of a file.
std::optional<std::vector<std::uint8_t>> read_file_head(const std::string& path, std::size_t count);
std::vector<std::uint8_t> encode_png(const Image& image);
bool write_png_file(const std::string& path, const Image& image);

}  // namespace engine
