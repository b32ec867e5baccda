#include "engine/render/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr int kInitialSize = 512;
constexpr int kMaxSize = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
constexpr int kSpotSize = 64;
}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  Image image = Image::filled(kInitialSize, kInitialSize, 0xFFFFFF00u);
  paint_fixed_content(image);
  texture_ = Texture::from_image(std::move(image));
  shelf_x_ = spot_.x + kSpotSize + kPadding;
  shelf_y_ = 0;
  shelf_h_ = kSpotSize + kPadding;
}

void GlyphAtlas::paint_fixed_content(Image& image) {
  // 4x4 white block at the origin.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.pixels[(y * image.width + x) * 4 + 3] = 255;
  spot_ = {6, 0, kSpotSize, kSpotSize};
  for (int y = 0; y < kSpotSize; ++y) {
    for (int x = 0; x < kSpotSize; ++x) {
      const float dx = (x + 0.5f) / kSpotSize * 2 - 1, dy = (y + 0.5f) / kSpotSize * 2 - 1;
      const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      const float a = (1 - d) * (1 - d) * (1 + 2 * d);  // smooth falloff, zero slope at the rim
      image.pixels[((spot_.y + y) * image.width + spot_.x + x) * 4 + 3] =
          static_cast<unsigned char>(std::lround(a * 255));
    }
  }
}

void GlyphAtlas::reset() {
  Image image = Image::filled(kInitialSize, kInitialSize, 0xFFFFFF00u);
  paint_fixed_content(image);
  texture_->set_image(std::move(image));
  shelf_x_ = spot_.x + kSpotSize + kPadding;
  shelf_y_ = 0;
  shelf_h_ = kSpotSize + kPadding;
  ++generation_;
}

bool GlyphAtlas::allocate(int w, int h, AtlasRect& out) {
  const int size_w = texture_->width();
  if (w + kPadding > size_w) return false;
  if (shelf_x_ + w + kPadding > size_w) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  while (shelf_y_ + h + kPadding > texture_->height()) {
    if (texture_->height() >= kMaxSize) return false;
    grow();
  }
  out = {shelf_x_, shelf_y_, w, h};
  shelf_x_ += w + kPadding;
  shelf_h_ = std::max(shelf_h_, h + kPadding);
  return true;
}

void GlyphAtlas::grow() {
  // Grows in height only: texel coordinates of glyphs already placed stay valid.
  const Image& old = texture_->image();
  Image bigger = Image::filled(old.width, old.height * 2, 0xFFFFFF00u);
  std::memcpy(bigger.pixels.data(), old.pixels.data(), old.pixels.size());
  texture_->set_image(std::move(bigger));
  ++growths_;
}

bool GlyphAtlas::insert(int w, int h, const unsigned char* coverage, int pitch, AtlasRect& out) {
  if (!allocate(w, h, out)) {
    if (w + kPadding > texture_->width() || h + kPadding + kSpotSize > kMaxSize) return false;
    reset();
    if (!allocate(w, h, out)) return false;
  }
  Image& image = texture_->edit_image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.pixels[((out.y + y) * image.width + out.x + x) * 4 + 3] = coverage[y * pitch + x];
  return true;
}

}  // namespace engine
