#pragma once
// Where cached items keep their pictures: one texture, so that all the pictures of a frame
// are quads of one batch. Places are handed out on shelves; a picture made again no larger
// than before keeps its place. When no place is left, the atlas starts over at the start of
// the next frame and every picture is made again; if it fills again soon after, it grows (in
// height only, up to its largest size), so memory follows what is cached.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class PictureAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kInitialHeight = 1024;
  static constexpr int kMaxHeight = 2048;

  PictureAtlas();

  // New pictures made in one frame at most: when a whole board comes to rest at once, making
  // every picture in that frame cost it twice its draws and triangles; the rest are drawn
  // directly meanwhile and made in the frames after.
  static constexpr int kPicturesPerFrame = 12;

  // A place for a w x h picture. `previous` (the picture's place so far) is kept when the
  // picture still fits it, else given up. Nullopt when there is no room this frame.
  std::optional<AtlasRect> place(int w, int h, std::optional<AtlasRect> previous);
  // Starts over if the last frame ran out of room (every place given up). An atlas that has
  // to grow does so a frame later, into the texture `growing_into` names meanwhile, so that its
  // storage can be made while the frame between is drawn; in that frame what does not fit is
  // drawn directly, as in the frame that ran out.
  void begin_frame();
  // The taller texture the atlas starts over in next frame; null when it is not growing.
  const std::shared_ptr<Texture>& growing_into() const { return grown_; }
  // Whether this frame may still make a picture (each place handed out counts).
  bool may_make_picture() const { return placed_this_frame_ < kPicturesPerFrame; }

  // A GPU-only texture; its pixels are premultiplied.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Moves whenever every place was given up; pictures of an older epoch are gone.
  std::uint64_t epoch() const { return epoch_; }
  int width() const { return kWidth; }
  int height() const { return texture_->height(); }

 private:
  struct Shelf {
    int y = 0, height = 0, used_width = 0;
  };
  std::optional<AtlasRect> allocate(int w, int h);

  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Texture> grown_;
  std::vector<Shelf> shelves_;
  std::vector<AtlasRect> free_;  // places given up since the atlas started over
  int next_shelf_y_ = 0;
  bool out_of_room_ = false;
  int placed_this_frame_ = 0;
  static constexpr std::uint64_t kFramesBeforeRepacking = 120;
  std::uint64_t frame_ = 0;
  std::uint64_t started_over_at_ = 0;
  std::uint64_t epoch_ = 1;
};

}  // namespace engine
