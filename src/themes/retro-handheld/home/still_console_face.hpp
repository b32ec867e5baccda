#pragma once
// The console face's still layers made into two pictures once, for the price of a copy a
// frame. Every layer lies on the face's own texel grid (one texel a design pixel), so a layer
// whose texels are either clear or opaque is pasted into the face texel for texel, and the
// pixels on screen read the same texels as before. The lit LCD pixels are see-through: they
// stay a layer of their own, cleared where a pasted layer lay over them, and are drawn only
// round their lit texels. The face is cut into its opaque body, which overwrites the screen
// (nothing behind it need be drawn), and its rounded corners, which blend.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace themes::retro {

// A layer over the face: its picture and where its top left texel lies on the face.
struct FaceLayer {
  const engine::Image* image = nullptr;
  int x = 0, y = 0;
};

struct StillConsoleFace {
  engine::Image face;  // the face with the layers pasted in
  engine::Image lit;   // the lit pixels that no layer covers
  // Texel rectangles of `face`: opaque through and through (`body`), and the rest (`corners`).
  // Where two meet, the texels on either side are alike, so a pixel on the seam reads the same
  // colour from whichever part the rasteriser gives it to.
  std::vector<engine::Rect2> body, corners;
  // Texel rectangles of `lit`, apart from each other, holding every lit texel inside a ring of
  // clear ones: a pixel on their edge reads a clear texel from either side.
  std::vector<engine::Rect2> lit_parts;
};

// nullopt when the pictures do not fit this (not RGBA8, `lit` not the face's size, a layer off
// the face or with a see-through texel, or no opaque body); the layers are then drawn as they are.
std::optional<StillConsoleFace> still_console_face(engine::Image face, engine::Image lit,
                                                   std::span<const FaceLayer> layers);

// Rectangles round the texels of `image` with alpha above zero, as StillConsoleFace::lit_parts.
std::vector<engine::Rect2> parts_round_lit_texels(const engine::Image& image);

}  // namespace themes::retro
