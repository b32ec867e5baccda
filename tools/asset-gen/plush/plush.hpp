#pragma once
// The plush look's seventeen pictures: four fabrics for the tiles, the quilted board and tray,
// the felt hills backdrop, the scenery sprites (rainbow, cloud, stars, two mascots) and the
// cushions of the heads-up display. Felt pieces are puffy shapes lit from the upper left, with a
// fabric weave and dashed stitching.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_plush(const GenContext& context);
std::span<const AssetSpec> plush_assets();

}  // namespace assetgen
