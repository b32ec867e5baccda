/*
 * Turns SVG text into an RGBA image: librsvg parses the text and draws it onto a Cairo surface,
 * whose pixels are then converted to straight alpha. Both entry points go through parse() and
 * render(); they differ in whether the size comes from the document times a scale or from the
 * caller. A step that fails pushes an engine error and the caller still gets a transparent image
 * of at least one pixel. No state is kept between calls, and smart pointers release the handle,
 * surface and context on each way out.
 */
#include "engine/imaging/svg_raster.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {

struct HandleDeleter {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

struct DocumentSize {
  double width = 0.0;
  double height = 0.0;
};

// A size outside 1..kMaxSvgSide falls back to 1 × 1, so a bad size never reaches the allocation.
Image transparent(int width, int height) {
  const bool valid = width > 0 && height > 0 && width <= kMaxSvgSide && height <= kMaxSvgSide;
  return valid ? Image::filled(width, height, 0) : Image::filled(1, 1, 0);
}

// Takes ownership of `error` and frees it, so callers must not touch it afterwards. The text is
// copied first because it is freed along with the error; null gives an empty string.
std::string take_message(GError* error) {
  std::string message = error != nullptr && error->message != nullptr ? error->message : "";
  if (error != nullptr) g_error_free(error);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// Parses without a base location, so the document can reach no other file.
HandlePtr parse(std::string_view svg_text) {
  if (svg_text.empty()) {
    push_error("SVG text is empty");
    return nullptr;
  }
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg_text.data()),
                                                 svg_text.size(), &error);
  if (handle == nullptr) {
    push_error("SVG text could not be parsed", take_message(error));
    return nullptr;
  }
  if (error != nullptr) g_error_free(error);
  // Has to come before document_size(): physical units become pixels at this rate, so a side of
  // 1in counts as 96.
  rsvg_handle_set_dpi(handle, 96.0);
  return HandlePtr(handle);
}

// Prefers the document's own width and height. When these are missing or percentages the view box
// decides, so width="100%" with viewBox="0 0 24 24" gives 24 × 24. The handle's DPI must already
// be set.
std::optional<DocumentSize> document_size(RsvgHandle* handle) {
  DocumentSize size;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &size.width, &size.height) &&
      size.width > 0.0 && size.height > 0.0)
    return size;
  gboolean has_width = FALSE, has_height = FALSE, has_view_box = FALSE;
  RsvgLength width, height;
  RsvgRectangle view_box;
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_view_box, &view_box);
  if (has_view_box && view_box.width > 0.0 && view_box.height > 0.0)
    return DocumentSize{view_box.width, view_box.height};
  return std::nullopt;
}

// Cairo keeps native-endian premultiplied ARGB words; images here are straight RGBA bytes.
void copy_unpremultiplied(cairo_surface_t* surface, Image& image) {
  // Pending drawing has to reach the surface memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t word;
      // Rows are `stride` bytes apart, which may be more than width * 4. The word is copied out
      // rather than read through a cast pointer, which would break aliasing rules.
      std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
      const std::uint32_t alpha = word >> 24;
      std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      out[3] = static_cast<std::uint8_t>(alpha);
      // Fully transparent pixels carry no colour, and dividing by their alpha would be a division
      // by zero.
      if (alpha == 0) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      const std::uint32_t channels[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
      for (int c = 0; c < 3; ++c) {
        // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. The clamp below covers a channel larger than its alpha, which would exceed 255.
        const std::uint32_t straight = (channels[c] * 255 + alpha / 2) / alpha;
        out[c] = static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
      }
    }
  }
}

// The document fills `viewport` (pixels from the top-left); a scale rarely lands on whole
// pixels, so the viewport may be a fraction smaller than the image.
Image render(RsvgHandle* handle, int width, int height, RsvgRectangle viewport) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports failure through the status of the returned surface, not through a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    push_error("SVG image surface could not be made",
               std::to_string(width) + " x " + std::to_string(height));
    return transparent(width, height);
  }
  ContextPtr context(cairo_create(surface.get()));
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle, context.get(), &viewport, &error)) {
    push_error("SVG document could not be rendered", take_message(error));
    return transparent(width, height);
  }
  Image image = Image::filled(width, height, 0);
  copy_unpremultiplied(surface.get(), image);
  return image;
}

bool valid_size(int width, int height) {
  if (width > 0 && height > 0 && width <= kMaxSvgSide && height <= kMaxSvgSide) return true;
  push_error("SVG raster size is out of range", std::to_string(width) + " x " +
                                                    std::to_string(height) + ", largest side " +
                                                    std::to_string(kMaxSvgSide));
  return false;
}

// Pixel side for a document side at a scale; a hair of tolerance keeps 100 × 2.0 at 200.
int scaled_side(double side, double scale) {
  const double pixels = std::ceil(side * scale - 1e-6);
  // The negated test also catches NaN; very small documents still get one pixel.
  if (!(pixels >= 1.0)) return 1;
  // An oversized side becomes 4097, which valid_size() then refuses with its error. Capping before
  // the cast also keeps values too large for an int out of it.
  return pixels > kMaxSvgSide + 1.0 ? kMaxSvgSide + 1 : static_cast<int>(pixels);
}

}  // namespace

Image rasterize_svg(std::string_view svg_text, double scale) {
  // The negated comparison refuses NaN along with zero and negatives; infinity needs the second
  // test.
  if (!(scale > 0.0) || !std::isfinite(scale)) {
    push_error("SVG raster scale must be a positive number", std::to_string(scale));
    return transparent(1, 1);
  }
  HandlePtr handle = parse(svg_text);
  if (!handle) return transparent(1, 1);
  const std::optional<DocumentSize> size = document_size(handle.get());
  if (!size) {
    push_error("SVG document has no size", "it needs a width and height or a viewBox");
    return transparent(1, 1);
  }
  const int width = scaled_side(size->width, scale);
  const int height = scaled_side(size->height, scale);
  if (!valid_size(width, height)) return transparent(1, 1);
  // The viewport keeps the unrounded size so the scale stays exact: a side of 33.3 at 1.5 draws
  // 49.95 pixels into an image side of 50.
  return render(handle.get(), width, height,
                RsvgRectangle{0.0, 0.0, size->width * scale, size->height * scale});
}

Image rasterize_svg_to_size(std::string_view svg_text, int width, int height) {
  // Checked before parsing, so the failure images further down can have the requested size.
  if (!valid_size(width, height)) return transparent(1, 1);
  HandlePtr handle = parse(svg_text);
  if (!handle) return transparent(width, height);
  return render(handle.get(), width, height,
                RsvgRectangle{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)});
}

}  // namespace engine
