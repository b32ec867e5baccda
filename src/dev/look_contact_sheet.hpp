#pragma once
// A contact sheet of every board look: one swatch per look id with its backdrop gradient, board
// frame, empty cells, piece palette, accent and light flag. The tool binary renders it to a PNG
// so a change to a record shows up as a picture.

#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "themes/shared/board_look.hpp"

namespace dev {

inline constexpr int LOOK_SHEET_WIDTH = 1080;
inline constexpr int LOOK_SHEET_HEIGHT = 1520;
inline constexpr int LOOK_SHEET_COLUMNS = 4;

// One swatch: a look id, the variant it is resolved with, and whether the look switch can show
// it at all.
struct LookSheetEntry {
  int look_id = -1;
  int variant = 0;
  bool switched_off = false;
};

// The default toybox look, its dark variant, then every catalog id in order.
std::vector<LookSheetEntry> look_sheet_entries();
// Node name of an entry's swatch, e.g. "LookSwatch 7" or "LookSwatch -1 dark".
std::string look_swatch_name(const LookSheetEntry& entry);
// The record as the game displays it (variant merged, display form applied).
themes::BoardLook look_sheet_record(const LookSheetEntry& entry);

// Adds the sheet below `root`, laid out for LOOK_SHEET_WIDTH x LOOK_SHEET_HEIGHT.
void build_look_contact_sheet(engine::Node& root);

}  // namespace dev
