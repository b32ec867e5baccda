/*
 * Draws the looks listed in LOOK_IDS as swatches on one sheet. The list of entries decides order
 * and count; each entry is then resolved to a board look with its variant fixed, and its place in
 * the list gives the swatch its place in the grid. Everything is added below the given root, and
 * nothing is kept between calls.
 */
#include "dev/look_contact_sheet.hpp"

#include "dev/look_swatch.hpp"
#include "engine/os/rng.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/look_switcher.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace dev {
namespace {

constexpr float MARGIN = 24.0f;
constexpr float GAP = 12.0f;
// The subtitle ends at 52 + 24 = 76, so the swatches start 8 below it.
constexpr float HEADER = 84.0f;

}  // namespace

std::vector<LookSheetEntry> look_sheet_entries() {
  std::vector<LookSheetEntry> entries;
  for (int id : themes::LOOK_IDS) {
    // The look switch shows Zudev as the default look.
    const bool switched_off = id >= 0 && themes::switch_look_id(id) != id;
    entries.push_back({id, 0, switched_off});
    // The default look gets a second entry, variant 1, directly after variant 0, and this one is
    // never marked as switched off.
    if (id == themes::DEFAULT_LOOK_ID) entries.push_back({id, 1, false});
  }
  return entries;
}

std::string look_swatch_name(const LookSheetEntry& entry) {
  std::string name = "LookSwatch " + std::to_string(entry.look_id);
  // The suffix keeps the default look's two swatches from sharing a name.
  if (entry.look_id == themes::DEFAULT_LOOK_ID && entry.variant == 1) name += " dark";
  return name;
}

themes::BoardLook look_sheet_record(const LookSheetEntry& entry) {
  // Variants are forced, so the generator is never drawn from; the sheet is the same every run.
  themes::LookVariantState variants;
  engine::Rng rng;
  themes::LookResolver resolver(variants, rng);
  return resolver._resolve_board_look(entry.look_id, false, entry.variant);
}

void build_look_contact_sheet(engine::Node& root) {
  auto* background = root.make_child<engine::ColorRect>(engine::Color::hex_rgb(0x1E1F24));
  background->set_name("LookSheetBackground");
  background->set_size({LOOK_SHEET_WIDTH, LOOK_SHEET_HEIGHT});

  auto* title = root.make_child<engine::Label>("Plinvor · Looks");
  title->set_name("LookSheetTitle");
  title->set_font_size(30);
  title->set_font_color(engine::Color::hex_rgb(0xF4F4F6));
  title->set_position({MARGIN, 14});
  title->set_size({LOOK_SHEET_WIDTH - 2 * MARGIN, 40});

  auto* subtitle = root.make_child<engine::Label>(
      "Hintergrund oben → unten, Rahmen, leere Felder, Palette, Akzent und hell/dunkel je Look");
  subtitle->set_name("LookSheetSubtitle");
  subtitle->set_font_size(15);
  subtitle->set_font_color(engine::Color::hex_rgb(0xA9ABB3));
  subtitle->set_position({MARGIN, 52});
  subtitle->set_size({LOOK_SHEET_WIDTH - 2 * MARGIN, 24});

  auto* swatches = root.make_child<engine::Control>("LookSwatches");
  swatches->set_position({MARGIN, HEADER});
  swatches->set_size({LOOK_SHEET_WIDTH - 2 * MARGIN, LOOK_SHEET_HEIGHT - HEADER - MARGIN});
  int index = 0;
  for (const LookSheetEntry& entry : look_sheet_entries()) {
    auto* swatch = swatches->make_child<LookSwatch>(entry.look_id, look_sheet_record(entry),
                                                    entry.switched_off);
    swatch->set_name(look_swatch_name(entry));
    const int column = index % LOOK_SHEET_COLUMNS;
    const int row = index / LOOK_SHEET_COLUMNS;
    // Positions count from the container, which is already set in by margin and header. An index
    // equal to the column count gives column 0 and row 1, so a new row starts.
    swatch->set_position({column * (LOOK_SWATCH_WIDTH + GAP), row * (LOOK_SWATCH_HEIGHT + GAP)});
    ++index;
  }
}

}  // namespace dev
