/*
 * Builds the contact sheet of board looks under a bare control and checks the resulting nodes
 * without rendering a frame. The fixture builds the sheet before each test and gathers its
 * swatches in child order, so a position in that list stands for a particular look. The tests
 * compare names, shown records, recorded draw commands and rectangles with the theme catalog and
 * the sheet's dimensions. The last test needs no nodes and reads the entry table directly.
 */
#include "dev/look_contact_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "dev/look_swatch.hpp"
#include "engine/render/control.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace dev {
namespace {

class LookContactSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { build_look_contact_sheet(root); }

  // The pointers are borrowed from the tree under `root` and stay valid only while the fixture
  // lives. A missing holder gives an empty list, which the name and count comparisons report as a
  // failure.
  std::vector<LookSwatch*> swatches() const {
    std::vector<LookSwatch*> out;
    const engine::Node* holder = root.find_child("LookSwatches");
    if (holder == nullptr) return out;
    for (engine::Node* child : holder->get_children()) {
      if (auto* swatch = dynamic_cast<LookSwatch*>(child)) out.push_back(swatch);
    }
    return out;
  }

  engine::Control root;
};

TEST_F(LookContactSheetTest, OneSwatchPerLookInCatalogOrder) {
  const std::vector<std::string> expected{
      "LookSwatch -1", "LookSwatch -1 dark", "LookSwatch 0",  "LookSwatch 1",  "LookSwatch 2",
      "LookSwatch 3",  "LookSwatch 4",       "LookSwatch 5",  "LookSwatch 6",  "LookSwatch 7",
      "LookSwatch 8",  "LookSwatch 9",       "LookSwatch 10", "LookSwatch 11", "LookSwatch 12",
      "LookSwatch 13", "LookSwatch 14",      "LookSwatch 15"};
  std::vector<std::string> names;
  for (const LookSwatch* swatch : swatches()) names.push_back(swatch->get_name());
  EXPECT_EQ(names, expected);
}

TEST_F(LookContactSheetTest, SwatchesShowTheDisplayedRecordAndItsFrame) {
  const std::vector<LookSwatch*> shown = swatches();
  // Two swatches share id -1, hence one more than there are ids. This has to stop the test,
  // because the lines below index into the list.
  ASSERT_EQ(shown.size(), themes::LOOK_IDS.size() + 1);
  // The toybox record is shown as stored; the dark variant in its display form.
  EXPECT_EQ(shown[0]->look(), themes::DEFAULT_BOARD_LOOK);
  EXPECT_EQ(shown[1]->look(), themes::ThemeCatalog::resolve(-1, themes::DARK_GRAPHITE_LOOK));
  for (int id = 0; id < themes::LOOK_COUNT; ++id) {
    // Ids start at 0 behind the two swatches for -1, so id 0 sits at index 2 and id 15 at index
    // 17.
    const LookSwatch& swatch = *shown[static_cast<std::size_t>(id + 2)];
    SCOPED_TRACE(swatch.get_name());
    EXPECT_EQ(swatch.look().name.substr(0, 4),
              themes::BOARD_LOOKS[static_cast<std::size_t>(id)].name.substr(0, 4));
    // The expected frame is computed from the record the swatch shows, not from the stored one, so
    // the two must agree.
    EXPECT_EQ(
        swatch.frame_style(),
        themes::_style_board_frame(id, swatch.look(), swatch.look().frame, swatch.look().edge));
  }
}

// What a swatch records: the backdrop from `top` to `bottom`, and every palette colour and the
// accent as a filled rounded square.
TEST_F(LookContactSheetTest, SwatchesDrawTheGradientAndEveryPaletteColour) {
  for (LookSwatch* swatch : swatches()) {
    SCOPED_TRACE(swatch->get_name());
    // Fills the command list that is read next.
    swatch->update_draw_commands();
    const auto& commands = swatch->draw_commands();
    ASSERT_FALSE(commands.empty());
    const auto* backdrop = std::get_if<engine::PolygonCommand>(&commands.front().body);
    ASSERT_NE(backdrop, nullptr);
    const themes::BoardLook& look = swatch->look();
    EXPECT_EQ(backdrop->colors,
              (std::vector<engine::Color>{look.top, look.top, look.bottom, look.bottom}));
    std::vector<engine::Color> filled;
    for (const engine::DrawCommand& command : commands) {
      const auto* square = std::get_if<engine::RoundedRectCommand>(&command.body);
      // Squares with a border on any side are left out; only borderless ones count as filled.
      if (square != nullptr && square->border == std::array<float, 4>{}) {
        filled.push_back(square->color);
      }
    }
    // Tests presence by exact colour equality; neither position nor number matters, so one square
    // satisfies a repeated colour.
    const auto drawn = [&](const engine::Color& c) {
      return std::find(filled.begin(), filled.end(), c) != filled.end();
    };
    for (const engine::Color& colour : look.palette) EXPECT_TRUE(drawn(colour));
    EXPECT_TRUE(drawn(look.accent));
  }
}

TEST_F(LookContactSheetTest, SwatchesFitTheSheet) {
  for (const LookSwatch* swatch : swatches()) {
    const engine::Rect2 rect{swatch->get_global_position(), swatch->get_size()};
    SCOPED_TRACE(swatch->get_name());
    EXPECT_GE(rect.position.x, 0.0f);
    EXPECT_GE(rect.position.y, 0.0f);
    EXPECT_LE(rect.position.x + rect.size.x, static_cast<float>(LOOK_SHEET_WIDTH));
    EXPECT_LE(rect.position.y + rect.size.y, static_cast<float>(LOOK_SHEET_HEIGHT));
  }
}

TEST(LookSheetEntries, OnlyZudevIsMarkedSwitchedOff) {
  for (const LookSheetEntry& entry : look_sheet_entries()) {
    // The equality works both ways: the clay entry must be marked, and no other may be.
    EXPECT_EQ(entry.switched_off, entry.look_id == themes::ClayTheme::ID) << entry.look_id;
  }
}

}  // namespace
}  // namespace dev
