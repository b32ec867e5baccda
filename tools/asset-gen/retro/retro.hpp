#pragma once
// The Retro handheld look in pixel art: the console case in three slices, the LCD board, the
// tray bed, the settings button and five block tiles (one art pixel is four image pixels), and
// the console's home page (its layers and picture buttons, on the page's 941 x 1672 design grid).

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_retro(const GenContext& context);
std::span<const AssetSpec> retro_assets();

bool generate_retro_home(const GenContext& context);
std::span<const AssetSpec> retro_home_assets();

}  // namespace assetgen
