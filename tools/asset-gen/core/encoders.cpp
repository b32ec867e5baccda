/*
 * Encodes images to PNG or lossless WebP entirely in memory. Both encoders first bring the source
 * to four bytes a pixel, then let the library append to a growing buffer. An empty result means
 * failure or an empty source, so callers check for that instead of an error code.
 */
#include "core/encoders.hpp"

#include <png.h>
#include <webp/encode.h>

#include <csetjmp>

namespace assetgen {
namespace {

// Receives the output vector through the pointer registered with png_set_write_fn; libpng calls it
// many times, so it must append.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null pointer here would select libpng's default flush, which
// treats the output pointer as a FILE.
void no_flush(png_structp) {}

engine::Image as_rgba(const engine::Image& image) {
  if (image.format == engine::ImageFormat::Rgba8) return image;
  engine::Image rgba = engine::Image::filled(image.width, image.height, 0);
  // Any other format is read as one grey byte a pixel: 90 becomes 90, 90, 90 with alpha 255.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    rgba.pixels[i * 4] = rgba.pixels[i * 4 + 1] = rgba.pixels[i * 4 + 2] = image.pixels[i];
    rgba.pixels[i * 4 + 3] = 255;
  }
  return rgba;
}

}  // namespace

std::vector<std::uint8_t> encode_png_file(const engine::Image& source, const PngOptions& options) {
  if (source.empty()) return {};
  const engine::Image image = as_rgba(source);
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  // No error handler was given, so a libpng error jumps back to this point, and the structs are
  // freed before the empty result is returned.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, append_bytes, no_flush);
  png_set_compression_level(png, 3);
  const int colour = options.rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, colour, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // 2835 pixels a metre is about 72 pixels an inch.
  if (options.physical_size) png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  const int channels = options.rgb ? 3 : 4;
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * channels);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
    // The source always steps by four bytes and the row by the channel count, so RGB output drops
    // alpha: pixel 2 is read from byte 8 and stored at byte 6.
    for (int x = 0; x < image.width; ++x)
      for (int c = 0; c < channels; ++c) row[static_cast<std::size_t>(x) * channels + c] = src[x * 4 + c];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> encode_webp_lossless(const engine::Image& source) {
  if (source.empty()) return {};
  const engine::Image image = as_rgba(source);
  WebPConfig config;
  if (!WebPConfigInit(&config)) return {};
  config.lossless = 1;
  // The fastest lossless search: the build runs this on every change of the generator, and
  // the files only grow by about a third against the slowest setting.
  config.quality = 0;
  config.method = 0;
  config.thread_level = 0;
  // Lets the encoder change the colour under fully transparent pixels to save space; only visible
  // pixels are sure to survive exactly.
  config.exact = 0;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return {};
  // Must be set before the import, which would otherwise convert the pixels to YUV and lose colour
  // precision.
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  if (!WebPPictureImportRGBA(&picture, image.pixels.data(), image.width * 4)) {
    WebPPictureFree(&picture);
    return {};
  }
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPEncode(&config, &picture) != 0;
  // The encoded bytes belong to the writer, not the picture, so the picture can go first; the
  // writer is cleared after the copy, on failure too.
  WebPPictureFree(&picture);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  return out;
}

}  // namespace assetgen
