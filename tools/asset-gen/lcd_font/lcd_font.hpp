#pragma once
// The Retro look's liquid-crystal bitmap font: 5 x 7 pixel capitals, digits and signs on an
// 8-pixel grid (line height 8, baseline 7, every advance 6), written as a text .fnt with one
// page PNG of white pixels on transparent.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_lcd_font(const GenContext& context);
std::span<const AssetSpec> lcd_font_assets();

}  // namespace assetgen
