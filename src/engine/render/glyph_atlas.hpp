#pragma once
// The shared atlas of glyph bitmaps. It also holds a white block, a soft radial spot and copies
// of small textures, so flat shapes, soft spots, text and small pictures all sample one texture
// and batch into the same draw calls. Main thread only.
//
// Space is handed out on shelves (rows of one height). When the atlas is full it grows, and at
// its largest size it evicts the shelf unused for longest (never one used in the frame being
// drawn); whoever placed something there finds out through `use`. Only the rows that changed
// are uploaded again.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where something was placed: its texels, and the shelf (with the shelf's generation then).
struct AtlasSlot {
  AtlasRect rect;
  int shelf = -1;
  std::uint32_t generation = 0;
};

class GlyphAtlas {
 public:
  static GlyphAtlas& instance();

  Texture* texture() const { return texture_.get(); }
  // Centre texel of the white block, for untextured drawing.
  float white_u() const { return 2.0f; }
  float white_v() const { return 2.0f; }
  // The soft spot: alpha falls smoothly from 1 at the centre to 0 at the rim.
  AtlasRect soft_spot() const { return spot_; }

  // Copies a coverage bitmap (white, the coverage as alpha) into free space. False when it
  // cannot be placed: larger than the atlas, or every shelf it could take is in use this frame.
  bool insert(int w, int h, const unsigned char* coverage, int pitch, AtlasSlot& out);
  // Whether what was placed at `slot` is still there; if so its shelf counts as used this frame.
  bool use(const AtlasSlot& slot);
  // The atlas copy of a small texture's pixels (placed on first use, again after it changed
  // or was evicted); nullopt for textures that stay on their own (large, mipmapped, render
  // targets). Marks its shelf used this frame.
  std::optional<AtlasRect> place_texture(const Texture& texture);
  // Each frame the renderer starts: shelves used from now on are kept until the next one.
  void begin_frame() { ++frame_; }

  // Grows to its largest size now, between frames that wait on nobody: a round's words (a
  // milestone's letters drawn at each size of their swell) fill it within the round, and each
  // growth uploads the whole texture at its new size (up to eight megabytes), which the frame of
  // the text that would have made it grow need not pay.
  void grow_ahead();

  int growth_count() const { return growths_; }
  int eviction_count() const { return evictions_; }
  int insertion_count() const { return insertions_; }  // coverage bitmaps placed
  int generation() const { return generation_; }  // counts resets
  // Moves whenever texels already handed out may have been overwritten (evictions, resets).
  std::uint64_t layout_generation() const { return layout_generation_; }
  // Drops every glyph, keeping the white block and the soft spot (tests, memory pressure).
  void reset();

  static constexpr int kWidth = 512;
  static constexpr int kInitialHeight = 512;
  // Eight megabytes: a feedback word's raised faces, each with its own outline, at each size of
  // their swell evicted shelves of a 2048-row atlas every few frames, and stroked their letters
  // again each time they showed (2.5 ms of those frames' collection).
  static constexpr int kMaxHeight = 4096;
  // Textures at most this many texels on each side are copied in (see place_texture), and
  // up to the larger size those that share the atlas (Texture::set_shares_atlas).
  static constexpr int kMaxTextureSide = 64;
  static constexpr int kMaxSharedTextureSide = 256;

 private:
  struct Shelf {
    int y = 0, height = 0, used_width = 0;
    std::uint64_t last_used = 0;
    std::uint32_t generation = 0;
  };
  struct PlacedTexture {
    AtlasSlot slot;
    std::uint64_t version = 0;
  };

  GlyphAtlas();
  void paint_fixed_content(Image& image);
  void start_over();
  // Space for w x h texels (padding added here); nullopt when there is none.
  std::optional<AtlasSlot> allocate(int w, int h);
  std::optional<int> open_shelf(int height);
  std::optional<int> evict_shelf(int height);
  void grow();

  std::shared_ptr<Texture> texture_;
  AtlasRect spot_;
  std::vector<Shelf> shelves_;  // shelf 0 holds the white block and the spot; never evicted
  int next_shelf_y_ = 0;
  std::uint64_t frame_ = 1;
  std::uint32_t next_generation_ = 1;  // shelf generations are never reused, even by resets
  int growths_ = 0;
  int evictions_ = 0;
  int insertions_ = 0;
  int generation_ = 0;
  std::uint64_t layout_generation_ = 0;
  std::unordered_map<std::uint64_t, PlacedTexture> textures_;  // by texture serial
};

}  // namespace engine
