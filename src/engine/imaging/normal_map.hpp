#pragma once
// Height map → tangent-space normal map.

#include "engine/render/image.hpp"

namespace engine {

// What a slope sees beyond the image border: the edge pixel again, or the opposite edge (for
// images that tile).
enum class HeightEdge { Clamp, Wrap };

// Heights are the grey of an L8 image or the red of an Rgba8 one, 0..1. Slopes are central
// differences per pixel times `bump_strength`; the normal (-slope x, -slope y, 1), normalised,
// is stored as channel = n × 0.5 + 0.5 in an opaque Rgba8 image. x runs right and y down the
// image, so a height rising to the right gives red below one half and one rising downward
// green below one half; a flat map is (0.5, 0.5, 1). Empty for an empty or malformed input.
Image height_to_normal_map(const Image& heights, float bump_strength,
                           HeightEdge edge = HeightEdge::Clamp);

}  // namespace engine
