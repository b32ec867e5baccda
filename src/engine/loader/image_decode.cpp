/*
 * Decodes PNG bytes held in memory into an RGBA8 image and builds the successively halved levels
 * below it. decode_png_rows() checks the signature, sets up libpng and leaves the reading to
 * read_rows(), where libpng errors come back through longjmp; it then frees the libpng structs
 * whatever the result was. Both public functions poll an optional cancel flag between rows and
 * return no partial result when they see it set.
 */
#include "engine/loader/image_decode.hpp"

#include <png.h>

#include <csetjmp>
#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Cursor over the caller's bytes, which it does not own. `at` never passes `size`, so size - at
// cannot wrap around.
struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // png_error() does not return: it ends in on_error(), which jumps back into read_rows(), so the
  // copy below runs only when enough bytes remain.
  if (reader->size - reader->at < count) png_error(png, "truncated");
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
}

// libpng requires an error handler that does not return; the jump lands at the setjmp in
// read_rows().
void on_error(png_structp png, png_const_charp) {
  std::longjmp(png_jmpbuf(png), 1);
}
// Replaces libpng's default handler, which would print warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

enum class RowsResult { Done, Failed, Cancelled };

// Everything libpng may jump out of lives here; only plain values are made after setjmp, so
// the jump leaves nothing half-built behind.
RowsResult read_rows(png_structp png, png_infop info, MemoryReader* reader, int max_side,
                     const std::atomic<bool>* cancel, Image& out, const char** why) {
  // Returns 0 when first called and 1 after a jump from on_error(). `out` belongs to the caller,
  // so its pixels are still destroyed normally after a jump.
  if (setjmp(png_jmpbuf(png))) {
    *why = "the PNG data is damaged";
    return RowsResult::Failed;
  }
  png_set_read_fn(png, reader, read_from_memory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > static_cast<png_uint_32>(max_side) ||
      height > static_cast<png_uint_32>(max_side)) {
    *why = "the image is larger than the limit";
    return RowsResult::Failed;
  }
  // Whatever the stored format, rows arrive as 8-bit RGBA.
  png_set_expand(png);
  // Palette, low-bit grey and transparency chunks are expanded by the call above, 16-bit samples
  // are cut to 8 here, grey becomes RGB, and images without alpha get an opaque one.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Must be called before png_read_update_info(). It gives 7 passes for an interlaced image and 1
  // otherwise.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // png_read_row() writes this many bytes per row, so any other size would not match the buffer
  // allocated below.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    *why = "the PNG has an unsupported layout";
    return RowsResult::Failed;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.format = ImageFormat::Rgba8;
  out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (cancel && cancel->load(std::memory_order_relaxed)) return RowsResult::Cancelled;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return RowsResult::Cancelled;
      // Each pass gets the same row memory again, because an interlaced pass fills in only some
      // pixels and relies on those from earlier passes.
      png_read_row(png, out.pixels.data() + static_cast<std::size_t>(y) * width * 4, nullptr);
    }
  // Reads on to the end chunk, so a file cut off after its last row still fails.
  png_read_end(png, nullptr);
  return RowsResult::Done;
}

}  // namespace

DecodedImage decode_png_rows(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  // The length test comes first because png_sig_cmp() reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    return {std::nullopt, "not a PNG file"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return {std::nullopt, "the PNG reader could not start"};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {std::nullopt, "the PNG reader could not start"};
  }
  // Starts at 0 because libpng reads the signature again itself.
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  Image image;
  const char* why = "";
  const RowsResult result =
      read_rows(png, info, &reader, limits.max_side, limits.cancel, image, &why);
  png_destroy_read_struct(&png, &info, nullptr);
  if (result == RowsResult::Cancelled) return {std::nullopt, "cancelled"};
  if (result == RowsResult::Failed) return {std::nullopt, why};
  return {std::move(image), {}};
}

std::vector<Image> make_mip_chain(const Image& base, const std::atomic<bool>* cancel) {
  std::vector<Image> levels;
  levels.reserve(32);  // enough for any side below 2^32: `source` never moves
  const Image* source = &base;
  // Halves each side, rounding down but not below 1, until both are 1: 8 × 2 gives 4 × 1, 2 × 1
  // and 1 × 1.
  while (source->width > 1 || source->height > 1) {
    Image next;
    next.width = std::max(1, source->width / 2);
    next.height = std::max(1, source->height / 2);
    next.pixels.resize(static_cast<std::size_t>(next.width) * next.height * 4);
    const int sw = source->width, sh = source->height;
    for (int y = 0; y < next.height; ++y) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return {};
      // The clamps matter once a side has shrunk to 1: with sh = 1 and y = 0, y1 becomes 0, and
      // the single row is counted twice instead of reading past the end.
      const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
      for (int x = 0; x < next.width; ++x) {
        const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
        const std::uint8_t* p = source->pixels.data();
        auto at = [&](int px, int py) { return p + (static_cast<std::size_t>(py) * sw + px) * 4; };
        const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
        std::uint8_t* o = next.pixels.data() + (static_cast<std::size_t>(y) * next.width + x) * 4;
        // The + 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11 where plain
        // division would give 10.
        for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    }
    levels.push_back(std::move(next));
    // Taken after the push, since `next` has been moved from and ends with this iteration.
    source = &levels.back();
  }
  return levels;
}

}  // namespace engine
