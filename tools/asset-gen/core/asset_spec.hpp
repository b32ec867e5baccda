#pragma once
// One file the generator promises: the resource path the game reads it from and what the game expects
// to find there. Modules write only what they declare, and the tests walk these declarations.

#include <string_view>

namespace assetgen {

enum class AssetKind { Png, Webp, BitmapFont, Wav, Mesh };

struct AssetSpec {
  std::string_view path;  // relative to the resource folder, e.g. "themes/graphit/toybox/board.webp"
  AssetKind kind = AssetKind::Png;
  int width = 0;  // pixels, for pictures; 0 for other kinds
  int height = 0;
};

// "png", "webp", "fnt", "wav" or "pmesh".
std::string_view asset_kind_name(AssetKind kind);

}  // namespace assetgen
