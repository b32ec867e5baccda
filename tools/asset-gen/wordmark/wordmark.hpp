#pragma once
// The home page's wordmark: "Plinvor" in the interface typeface with dark outline strokes, a
// light face and coral-red dots, drawn the way the wordmark shader recolours it (dark pixels
// become the look's outline, light ones its face, coral ones its accent). 1024 x 468 RGBA PNG
// with a pHYs chunk, embedded in the game as Base64 text (a generated source), so the home page
// needs no file.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_wordmark(const GenContext& context);
std::span<const AssetSpec> wordmark_assets();

}  // namespace assetgen
