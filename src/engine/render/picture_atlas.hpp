#pragma once
// Where cached items keep their pictures: one texture, so that all the pictures of a frame
// are quads of one batch. Places are handed out on shelves; a picture made again no larger
// than before keeps its place. When no place is left, the atlas starts over (bigger, up to
// its largest size) at the start of the next frame, and every picture is made again.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class PictureAtlas {
 public:
  static constexpr int kInitialSide = 1024;
  static constexpr int kMaxSide = 2048;

  PictureAtlas();

  // A place for a w x h picture. `previous` (the picture's place so far) is kept when the
  // picture still fits it, else given up. Nullopt when there is no room this frame.
  std::optional<AtlasRect> place(int w, int h, std::optional<AtlasRect> previous);
  // Starts over if the last frame ran out of room (a new texture, every place given up).
  void begin_frame();

  // A GPU-only texture; its pixels are premultiplied.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Moves whenever every place was given up; pictures of an older epoch are gone.
  std::uint64_t epoch() const { return epoch_; }
  int side() const { return side_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used_width = 0;
  };
  std::optional<AtlasRect> allocate(int w, int h);

  int side_ = kInitialSide;
  std::shared_ptr<Texture> texture_;
  std::vector<Shelf> shelves_;
  std::vector<AtlasRect> free_;  // places given up since the atlas started over
  int next_shelf_y_ = 0;
  bool out_of_room_ = false;
  std::uint64_t epoch_ = 1;
};

}  // namespace engine
