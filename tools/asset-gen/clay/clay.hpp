#pragma once
// The clay look's images: its menu art (wordmark, home ground, heart strip, buttons and cards),
// the 3D view's prepared images (material atlases of the nine forms, the tray photo, the
// sculpted ground's height, normal and pigment maps) and the grey relief of smeared clay that
// the 2D clay materials carry in code (a 512 x 910 RGB PNG as Base64 text).

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_clay_menu(const GenContext& context);
std::span<const AssetSpec> clay_menu_assets();

bool generate_clay_view(const GenContext& context);
std::span<const AssetSpec> clay_view_assets();

}  // namespace assetgen
