#include "engine/render/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/startup_timing.hpp"

namespace engine {
namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
constexpr int kSpotSize = 64;
constexpr std::uint32_t kClear = 0xFFFFFF00u;  // white at zero alpha (0xRRGGBBAA), as glyphs are white
// Shelf heights are rounded up to this, so glyphs of nearby sizes share shelves.
constexpr int kShelfStep = 8;
}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  const StartupPartTimer timer("glyph atlas");
  start_over();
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

void GlyphAtlas::start_over() {
  Image image = Image::filled(kWidth, kInitialHeight, kClear);
  paint_fixed_content(image);
  if (texture_)
    texture_->set_image(std::move(image));
  else
    texture_ = Texture::from_image(std::move(image));
  shelves_.clear();
  Shelf fixed;
  fixed.generation = next_generation_++;
  fixed.height = kSpotSize + kPadding;
  fixed.used_width = spot_.x + kSpotSize + kPadding;
  shelves_.push_back(fixed);
  next_shelf_y_ = fixed.height;
  textures_.clear();
}

void GlyphAtlas::reset() {
  start_over();
  ++generation_;
  ++layout_generation_;
}

void GlyphAtlas::grow() {
  // Grows in height only: texel coordinates of everything placed stay valid.
  const Image& old = texture_->image();
  Image bigger = Image::filled(old.width, old.height * 2, kClear);
  std::memcpy(bigger.pixels.data(), old.pixels.data(), old.pixels.size());
  texture_->set_image(std::move(bigger));
  ++growths_;
}

void GlyphAtlas::grow_ahead() {
  while (texture_->height() < kMaxHeight) grow();
}

std::optional<int> GlyphAtlas::open_shelf(int height) {
  while (next_shelf_y_ + height > texture_->height()) {
    if (texture_->height() >= kMaxHeight) return std::nullopt;
    grow();
  }
  Shelf shelf;
  shelf.y = next_shelf_y_;
  shelf.height = height;
  shelf.generation = next_generation_++;
  next_shelf_y_ += height;
  shelves_.push_back(shelf);
  return static_cast<int>(shelves_.size() - 1);
}

std::optional<int> GlyphAtlas::evict_shelf(int height) {
  // The tall enough shelf unused for longest, never one in use this frame (its texels are
  // already in this frame's vertices); among equals the lowest, so small glyphs keep to
  // small shelves.
  int best = -1;
  for (int i = 1; i < static_cast<int>(shelves_.size()); ++i) {
    const Shelf& s = shelves_[static_cast<std::size_t>(i)];
    if (s.height < height || s.last_used >= frame_) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const Shelf& b = shelves_[static_cast<std::size_t>(best)];
    if (s.last_used < b.last_used || (s.last_used == b.last_used && s.height < b.height)) best = i;
  }
  if (best < 0) return std::nullopt;
  Shelf& shelf = shelves_[static_cast<std::size_t>(best)];
  // Byte by byte in the image's red, green, blue, alpha order: glyphs write only their
  // alpha, so whatever colour is left here is the colour their text is drawn in.
  Image& image = texture_->edit_rows(shelf.y, shelf.height);
  const std::size_t first = static_cast<std::size_t>(shelf.y) * static_cast<std::size_t>(image.width) * 4;
  const std::size_t end = first + static_cast<std::size_t>(shelf.height) * static_cast<std::size_t>(image.width) * 4;
  for (std::size_t i = first; i < end; i += 4) {
    image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
    image.pixels[i + 3] = 0;
  }
  shelf.used_width = 0;
  shelf.generation = next_generation_++;
  ++evictions_;
  ++layout_generation_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second.slot.shelf == best ? textures_.erase(it) : std::next(it);
  }
  return best;
}

std::optional<AtlasSlot> GlyphAtlas::allocate(int w, int h) {
  const int need_w = w + kPadding, need_h = h + kPadding;
  if (need_w > kWidth || need_h > kMaxHeight - shelves_[0].height) return std::nullopt;
  // The lowest shelf with room that is not much taller than needed.
  int best = -1;
  for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
    const Shelf& s = shelves_[static_cast<std::size_t>(i)];
    if (s.height < need_h || s.height > need_h + need_h / 2 + kShelfStep) continue;
    if (s.used_width + need_w > kWidth) continue;
    if (best < 0 || s.height < shelves_[static_cast<std::size_t>(best)].height) best = i;
  }
  if (best < 0) {
    const int height = (need_h + kShelfStep - 1) / kShelfStep * kShelfStep;
    std::optional<int> opened = open_shelf(height);
    if (!opened) opened = evict_shelf(need_h);
    if (!opened) return std::nullopt;
    best = *opened;
  }
  Shelf& shelf = shelves_[static_cast<std::size_t>(best)];
  AtlasSlot slot;
  slot.rect = {shelf.used_width, shelf.y, w, h};
  slot.shelf = best;
  slot.generation = shelf.generation;
  shelf.used_width += need_w;
  shelf.last_used = frame_;
  return slot;
}

bool GlyphAtlas::use(const AtlasSlot& slot) {
  if (slot.shelf < 0 || slot.shelf >= static_cast<int>(shelves_.size())) return false;
  Shelf& shelf = shelves_[static_cast<std::size_t>(slot.shelf)];
  if (shelf.generation != slot.generation) return false;
  shelf.last_used = frame_;
  return true;
}

bool GlyphAtlas::insert(int w, int h, const unsigned char* coverage, int pitch, AtlasSlot& out) {
  const std::optional<AtlasSlot> slot = allocate(w, h);
  if (!slot) return false;
  ++insertions_;
  out = *slot;
  Image& image = texture_->edit_rows(out.rect.y, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.pixels[((out.rect.y + y) * image.width + out.rect.x + x) * 4 + 3] =
          coverage[y * pitch + x];
  return true;
}

std::optional<AtlasRect> GlyphAtlas::place_texture(const Texture& texture) {
  if (texture.is_render_target() || texture.mipmaps() || &texture == texture_.get())
    return std::nullopt;
  // Size and place first: a picture too large, or placed already, need not have its pixels here
  // (they may have gone with its upload, and reading them would decode its file again).
  const int side = texture.shares_atlas() ? kMaxSharedTextureSide : kMaxTextureSide;
  if (texture.width() > side || texture.height() > side || texture.width() <= 0 ||
      texture.height() <= 0)
    return std::nullopt;
  auto it = textures_.find(texture.serial());
  if (it != textures_.end() && it->second.version == texture.version() && use(it->second.slot))
    return it->second.slot.rect;
  const Image& source = texture.image();
  const std::optional<AtlasSlot> slot = allocate(source.width, source.height);
  if (!slot) return std::nullopt;
  const AtlasRect r = slot->rect;
  Image& image = texture_->edit_rows(r.y, r.h);
  const bool single = source.format == ImageFormat::L8;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      std::uint8_t* to = &image.pixels[static_cast<std::size_t>(((r.y + y) * image.width + r.x + x) * 4)];
      const std::size_t from = static_cast<std::size_t>(y * source.width + x);
      if (single) {
        // Single-channel textures read as opaque grey.
        to[0] = to[1] = to[2] = source.pixels[from];
        to[3] = 255;
      } else {
        std::memcpy(to, &source.pixels[from * 4], 4);
      }
    }
  }
  textures_[texture.serial()] = {*slot, texture.version()};
  return r;
}

}  // namespace engine
