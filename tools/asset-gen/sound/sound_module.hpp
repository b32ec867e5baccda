#pragma once
// The sound family as a module of the generator: the looks' recorded-style sound files.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_sounds(const GenContext& context);
std::span<const AssetSpec> sound_assets();

}  // namespace assetgen
