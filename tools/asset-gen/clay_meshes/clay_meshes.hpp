#pragma once
// The clay view's prepared meshes: the nine form lumps, the floor plane and the board receiver,
// written as ".pmesh" files from the same code the view falls back on.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_clay_meshes(const GenContext& context);
std::span<const AssetSpec> clay_meshes_assets();

}  // namespace assetgen
