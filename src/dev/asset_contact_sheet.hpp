#pragma once
// A contact sheet of every picture the build draws from code: the generated resource files,
// family by family, and the two images compiled in as Base64 (the home wordmark and the clay
// relief). Pages of 720 x 1280; the tool binary renders each to a PNG.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/texture.hpp"

namespace dev {

inline constexpr int ASSET_SHEET_WIDTH = 720;
inline constexpr int ASSET_SHEET_HEIGHT = 1280;
inline constexpr int ASSET_SHEET_COLUMNS = 5;
inline constexpr int ASSET_SHEET_ROWS = 6;

struct AssetSheetItem {
  std::string path;  // resource path, or the constant's name for a compiled-in image
  std::shared_ptr<engine::Texture> texture;
};

struct AssetSheetPage {
  std::string title;  // the families on the page
  std::vector<AssetSheetItem> items;
};

// Every generated picture under `generated_res` (the build's generated resource folder), plus the
// compiled-in ones, in family order; a family starts a new page when it does not fit.
std::vector<AssetSheetPage> asset_sheet_pages(const std::string& generated_res);

// Adds page `page` (from 1; clamped) below `root`, laid out for 720 x 1280.
void build_asset_contact_sheet(engine::Node& root, const std::vector<AssetSheetPage>& pages, int page);

}  // namespace dev
