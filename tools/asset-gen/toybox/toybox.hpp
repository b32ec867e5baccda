#pragma once
// The toybox look's art: glossy bevelled plastic blocks in the five palette colours, the wooden
// board with its 64 pockets and the wooden tray, the crown, the gear button and the playroom
// backdrop. Pixel sizes are twice the drawn sizes in layout units.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_toybox(const GenContext& context);
std::span<const AssetSpec> toybox_assets();

}  // namespace assetgen
