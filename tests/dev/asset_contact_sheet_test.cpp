/*
 * Checks the contact sheet against the generated resource folder: the pictures on all pages must
 * equal the image files found there, plus two named ones. Both tests get their pages from
 * asset_sheet_pages; the second lays one out under a bare root control and finds the cells by node
 * name.
 */
#include "dev/asset_contact_sheet.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/render/simple_controls.hpp"

namespace dev {
namespace {

TEST(AssetContactSheet, ShowsEveryGeneratedPictureOnceFamilyByFamily) {
  const std::vector<AssetSheetPage> pages = asset_sheet_pages(PLINVOR_GENERATED_RES_DIR);
  std::set<std::string> shown;
  for (const AssetSheetPage& page : pages) {
    EXPECT_LE(page.items.size(), static_cast<std::size_t>(ASSET_SHEET_COLUMNS * ASSET_SHEET_ROWS));
    for (const AssetSheetItem& item : page.items) {
      // A set hides repeats, so the comparison at the end would miss a picture shown twice; the
      // failed insert catches it.
      EXPECT_TRUE(shown.insert(item.path).second) << item.path << " twice";
      ASSERT_TRUE(item.texture);
      EXPECT_FALSE(item.texture->is_placeholder()) << item.path;
    }
  }
  std::set<std::string> expected = {"BUTTER_WORDMARK_PNG", "CLAY_RELIEF_PNG"};
  const std::filesystem::path res = PLINVOR_GENERATED_RES_DIR;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
    const auto extension = entry.path().extension();
    if (extension == ".png" || extension == ".webp")
      expected.insert(std::filesystem::relative(entry.path(), res).generic_string());
  }
  EXPECT_EQ(shown, expected);
  // Families share a page while they fit.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages.front().title, "Toybox · Plüsch");
}

TEST(AssetContactSheet, APageLaysOutItsPicturesAndAnOutOfRangePageIsClamped) {
  const std::vector<AssetSheetPage> pages = asset_sheet_pages(PLINVOR_GENERATED_RES_DIR);
  ASSERT_FALSE(pages.empty());
  engine::Control root;
  // Page 99 is past the end, so the last page's items are expected.
  build_asset_contact_sheet(root, pages, 99);
  const engine::Node* cells = root.find_child("AssetCells");
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->get_children().size(), pages.back().items.size());
  engine::Control empty;
  // Without pages there is nothing to clamp to, and no cell node may appear.
  build_asset_contact_sheet(empty, {}, 1);
  EXPECT_EQ(empty.find_child("AssetCells"), nullptr);
}

}  // namespace
}  // namespace dev
