/*
 * Converts between encoded image files and plain pixel buffers in memory. Reading goes from file
 * bytes through a signature check to the PNG or WebP decoder, which validates the header's
 * dimensions before it allocates; a separate path reads just the dimensions from a file's first
 * bytes under the same limits. Writing encodes a PNG in memory first and then saves it. Failures
 * come back as an empty optional, an empty vector or false.
 */
#include "engine/render/image.hpp"

#include <png.h>
#include <webp/decode.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Image Image::filled(int width, int height, std::uint32_t rgba) {
  Image image;
  image.width = width;
  image.height = height;
  // Widening the first factor makes the whole product size_t, so large images do not overflow int.
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    // The highest byte is red: 0x11223344 is stored as 11 22 33 44, whatever the machine's byte
    // order.
    image.pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
    image.pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
    image.pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
    image.pixels[i + 3] = static_cast<std::uint8_t>(rgba);
  }
  return image;
}

Image Image::float_rgba(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.format = ImageFormat::Rgba32F;
  // Zero bytes are 0.0f in IEEE 754.
  image.pixels.assign(static_cast<std::size_t>(width) * height * 16, 0);
  return image;
}

// Needs an Rgba32F image and coordinates inside it; nothing is checked here. In an image 10 wide,
// pixel (3, 2) starts at byte (2 * 10 + 3) * 16 = 368. Copying bytes avoids treating the byte
// buffer as floats.
void Image::set_float_pixel(int x, int y, const std::array<float, 4>& rgba) {
  std::memcpy(pixels.data() + (static_cast<std::size_t>(y) * width + x) * 16, rgba.data(), 16);
}

std::array<float, 4> Image::get_float_pixel(int x, int y) const {
  std::array<float, 4> out{};
  std::memcpy(out.data(), pixels.data() + (static_cast<std::size_t>(y) * width + x) * 16, 16);
  return out;
}

std::optional<Image> decode_png(std::span<const std::uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // This reads only the header. When it fails, libpng has already released its own state, so no
  // free is needed.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  // Guard against absurd dimensions before allocating.
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Asks libpng to convert any PNG to 8-bit RGBA. It must be set before the buffer is sized,
  // because PNG_IMAGE_SIZE depends on the format.
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, top to bottom. On success libpng frees its state
  // itself.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

std::optional<Image> decode_webp(std::span<const std::uint8_t> bytes) {
  int width = 0, height = 0;
  // Looks at the header alone, so the size limits apply before any pixel memory is allocated.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return std::nullopt;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // The stride is in bytes; at the widest accepted image it is 16384 * 4 = 65536.
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
                          width * 4))
    return std::nullopt;
  return image;
}

std::optional<Image> decode_image(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decode_png(bytes);
  // Bytes 4 to 7 hold the RIFF chunk's size, which varies from file to file, so they are skipped.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WEBP", 4) == 0)
    return decode_webp(bytes);
  return std::nullopt;
}

namespace {

// Takes unsigned values so that a PNG dimension above the int range is rejected before it is cast
// to int.
bool in_decodable_range(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

std::optional<std::array<int, 2>> image_size(std::span<const std::uint8_t> head) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG's first chunk is its header: the width and height, big-endian, after its name.
  if (head.size() >= 24 && std::memcmp(head.data(), kPng, 8) == 0 &&
      std::memcmp(head.data() + 12, "IHDR", 4) == 0) {
    const auto word = [&](std::size_t at) {
      return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
             std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    if (!in_decodable_range(word(16), word(20))) return std::nullopt;
    return std::array<int, 2>{int(word(16)), int(word(20))};
  }
  if (head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
      std::memcmp(head.data() + 8, "WEBP", 4) == 0) {
    int width = 0, height = 0;
    if (!WebPGetInfo(head.data(), head.size(), &width, &height)) return std::nullopt;
    if (width <= 0 || height <= 0 || !in_decodable_range(std::uint32_t(width), std::uint32_t(height)))
      return std::nullopt;
    return std::array<int, 2>{width, height};
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> read_file_head(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
  // A file shorter than count sets the end and fail flags but not bad, so it still succeeds, and
  // the buffer shrinks to what was read.
  if (in.bad()) return std::nullopt;
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::vector<std::uint8_t> encode_png(const Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.format == ImageFormat::Rgba8 ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // This libpng macro encodes without storing anything, just to learn the size. The image is thus
  // compressed twice, in exchange for a single exact allocation.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr))
    return {};
  // The second call sets size to the bytes really written.
  out.resize(size);
  return out;
}

bool write_png_file(const std::string& path, const Image& image) {
  const auto bytes = encode_png(image);
  // Checked before the file is opened, so a failed encode does not truncate an existing file.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace engine
