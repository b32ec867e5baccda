#pragma once
// The 8 x 8 mask atlases of the pencil look (channel meanings in pencil.hpp), and the hatching
// of the graphite tiles' insides, which graphite_masks carries in its alpha.

#include "engine/render/image.hpp"

namespace assetgen {

engine::Image graphite_masks();
engine::Image graphite_fill();
engine::Image ballpoint_masks();
engine::Image eraser_contacts();

}  // namespace assetgen
