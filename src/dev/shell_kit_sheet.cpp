/*
 * Lays out a fixed 720 by 1280 sheet that shows the menu kit's controls side by side. The language
 * and the colour tokens are set first, because the controls built afterwards use them. Buttons,
 * toggles and page labels go onto a "MenuPage" control, while the glyph grid, the icons and their
 * captions sit directly on the backdrop. Small bundles for buttons, glyphs and labels carry the
 * page and colours into the kit's helpers. Positions are absolute numbers, so a new row or column
 * has to be fitted in by hand.
 */
#include "dev/shell_kit_sheet.hpp"

#include <array>
#include <memory>
#include <string>

#include "engine/render/button.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/style/interface_font.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/icons/interface_icon.hpp"
#include "shell/icons/menu_glyphs.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/kit/settings_toggle.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace dev {
namespace {

// The order gives the columns of the glyph grid. Eleven fill the width: the last starts at 64 + 10
// * 59 = 654 and ends at 710, while a twelfth would start at 713 and run off the sheet.
constexpr std::array<const char*, 11> kGlyphKinds = {"play", "sound",  "vibration", "motion",
                                                     "home", "replay", "back",      "close",
                                                     "bars", "trophy", "gear"};

// A standard menu button held in one state: the state's box drawn as its normal one.
void show_state(engine::Button& button, std::string_view state) {
  // Copying a box over the normal one shows hover and pressed without a pointer. "normal" and
  // "focus" pass through unchanged; the caller sets the focus itself.
  engine::ButtonStyles& styles = button.styles();
  if (state == "hover") styles.normal = styles.hover;
  if (state == "pressed") styles.normal = styles.pressed;
  if (state == "disabled") button.set_disabled(true);
}

engine::Label* caption(engine::Control& parent, std::string_view text, engine::Rect2 rect,
                       engine::Color ink, float size = 16) {
  // Captions sit outside the menu page, so they keep the size they ask for.
  return shell::make_label(parent, text, rect, size, ink);
}

}  // namespace

// The nodes go to `root` through owning pointers; `sheet` and `page` are plain pointers into that
// tree, usable only while it lives.
void build_shell_kit_sheet(engine::Node& root) {
  // The source language, so the sheet reads the same on every machine.
  shell::init_device_language("de");
  const game::UiTokens tokens = game::ui_tokens(themes::DEFAULT_BOARD_LOOK, -1);
  const game::ShellColors colors = game::shell_colors(tokens);

  auto backdrop = std::make_unique<engine::ColorRect>(colors.bg);
  backdrop->set_size({SHELL_KIT_SHEET_WIDTH, SHELL_KIT_SHEET_HEIGHT});
  backdrop->set_mouse_filter(engine::MouseFilter::Ignore);
  engine::Control* sheet = root.add_child(std::move(backdrop));
  game::apply_interface_font(*sheet);

  // The page the standard menu buttons and page labels live on.
  auto page_node = std::make_unique<engine::Control>("MenuPage");
  page_node->set_size({SHELL_KIT_SHEET_WIDTH, SHELL_KIT_SHEET_HEIGHT});
  page_node->set_mouse_filter(engine::MouseFilter::Pass);
  engine::Control* page = sheet->add_child(std::move(page_node));

  // Motion is answered with a constant yes, so no stored setting changes the buttons on the sheet.
  shell::ButtonKit buttons;
  buttons.motion_allowed = [] { return true; };
  buttons.colors = colors;
  shell::GlyphPlace on_page;
  on_page.menu_page = page;
  on_page.route = "settings";
  on_page.shell = colors;
  on_page.tokens = tokens;
  // Holds just the page. Labels given this bundle count as page labels, while `caption` leaves it
  // out.
  shell::LabelPlace page_labels;
  page_labels.menu_page = page;

  shell::make_label(*page, "Einstellungen", {{20, 10}, {680, 56}}, 40, colors.ink, true,
                    page_labels);

  // Standard menu buttons in every state, secondary and primary.
  const std::array<const char*, 5> states = {"normal", "hover", "pressed", "disabled", "focus"};
  // `primary` is the row number, the style switch and the count cut from the end of `states`. Row
  // 0 shows five states and row 1 shows four, so "focus" must stay the last entry.
  for (int primary = 0; primary < 2; ++primary) {
    // One button holds the keyboard focus: the secondary one.
    for (std::size_t i = 0; i < states.size() - std::size_t(primary); ++i) {
      // The step of 141 is the 132 width plus a gap of 9; the fifth button starts at 576 and ends
      // at 708, just inside the sheet.
      const float x = 12.0f + float(i) * 141.0f;
      const float y = 80.0f + float(primary) * 140.0f;
      shell::MenuPressButton* button =
          shell::shell_button(*page, primary ? "Spielen" : "Zurück", {{x, y}, {132, 56}}, {},
                              buttons, primary == 1, 24);
      show_state(*button, states[i]);
      if (std::string_view(states[i]) == "focus" && primary == 0) button->grab_focus();
      // The first row's captions run from 190 to 210, which leaves 10 before the second row starts
      // at 220.
      caption(*page, states[i], {{x, y + 110}, {132, 20}}, colors.muted);
    }
  }

  // Action buttons with their glyph, and the close button without text.
  shell::MenuPressButton* resume =
      shell::shell_button(*page, "Weiterspielen", {{12, 372}, {420, 108}}, {}, buttons, true, 30);
  shell::menu_action_icon(*resume, "play", colors.button_ink, on_page);
  shell::MenuPressButton* close =
      shell::shell_button(*page, "", {{448, 388}, {76, 76}}, {}, buttons);
  close->set_size({76, 76});
  shell::menu_action_icon(*close, "close", colors.ink, on_page);
  // The text is far too long for one line in a 170-wide box, so the sheet shows how the developer
  // button copes with it.
  shell::dev_button(*page, "Alle vier Neon-Farbkombinationen direkt auswaehlen",
                    {{540, 396}, {170, 60}}, {}, {});

  // The three toggles, on and off.
  const struct {
    const char* name;
    const char* title;
    const char* kind;
    bool on;
  } toggles[] = {{"MuteSwitch", "Ton", "sound", true},
                 {"HapticsSwitch", "Vibration", "vibration", false},
                 {"MotionChoice", "Animationen", "motion", true}};
  // Toggles start at 12, 190 and 368. The next step, 556, is where the two sample labels stand, so
  // a fourth toggle would cover them.
  for (int i = 0; i < 3; ++i) {
    shell::settings_toggle(*page, toggles[i].name, toggles[i].title, toggles[i].kind,
                           {12.0f + float(i) * 178.0f, 494}, toggles[i].on, {}, buttons, on_page);
  }
  // Labels asked smaller than the minimum: 24 on the page, as asked off it.
  shell::make_label(*page, "Linien 16 → 24", {{556, 500}, {160, 40}}, 16, colors.ink, true,
                    page_labels);
  // Asks for the same 16 as the label above it and stands right below, so that the two sizes can
  // be compared.
  caption(*sheet, "Linien 16", {{556, 560}, {160, 40}}, colors.ink);

  // Every glyph kind in the three styles.
  const std::array<const char*, 3> styles = {"", "flat", "paper"};
  // The rows start at 676, 768 and 860. The last one ends at 916, above the glyph names at 950.
  for (std::size_t row = 0; row < styles.size(); ++row) {
    const float y = 676.0f + float(row) * 92.0f;
    // The default style's key is an empty text, which would leave its row without a visible name.
    caption(*sheet, row == 0 ? "default" : styles[row], {{2, y + 20}, {60, 24}}, colors.muted, 14);
    for (std::size_t i = 0; i < kGlyphKinds.size(); ++i) {
      auto glyph = std::make_unique<engine::TextureRect>();
      glyph->set_texture(shell::ButterGlyphs::texture(kGlyphKinds[i], tokens.ink, styles[row]));
      // Lets the control keep the 56 by 56 set below whatever the texture's own size is.
      glyph->set_expand_mode(engine::ExpandMode::IgnoreSize);
      glyph->set_texture_filter(engine::TextureFilter::LinearMipmap);
      glyph->set_position({64.0f + float(i) * 59.0f, y});
      glyph->set_size({56, 56});
      sheet->add_child(std::move(glyph));
      // One line of names serves all three rows, since the columns match. Each name box is 64 wide
      // and starts 4 left of its 56-wide glyph, so both share one centre.
      if (row == 0) {
        caption(*sheet, kGlyphKinds[i], {{60.0f + float(i) * 59.0f, 950}, {64, 18}}, colors.muted,
                12);
      }
    }
  }

  // The code-drawn crown and the line icons, plain and crossed.
  const std::array<const char*, 3> minimal = {"crown", "gear", "tools"};
  for (std::size_t i = 0; i < minimal.size(); ++i) {
    auto icon = std::make_unique<shell::MinimalIcon>(minimal[i]);
    // The tint is picked by position, so "crown" has to stay first in `minimal`.
    icon->set_tint(i == 0 ? shell::CROWN_TINT.darkened(0.26f) : colors.ink);
    icon->set_position({12.0f + float(i) * 64.0f, 990});
    icon->set_size({56, 56});
    sheet->add_child(std::move(icon));
  }
  const std::array<const char*, 8> lines = {"sound", "vibration", "motion", "home",
                                            "play",  "replay",    "back",   "close"};
  // Starts at 210, clear of the third icon above, which ends at 196. The eighth column ends at 210
  // + 7 * 62 + 56 = 700.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // `crossed` is also the row: plain icons at 990, crossed ones at 1054. These end at 1110,
    // before the closing caption at 1130.
    for (int crossed = 0; crossed < 2; ++crossed) {
      auto icon = std::make_unique<shell::InterfaceIcon>(lines[i]);
      icon->set_tint(colors.ink);
      icon->set_crossed(crossed == 1);
      icon->set_position({210.0f + float(i) * 62.0f, 990.0f + float(crossed) * 64.0f});
      icon->set_size({56, 56});
      sheet->add_child(std::move(icon));
    }
  }
  caption(*sheet, "MinimalIcon · InterfaceIcon (unten: durchgestrichen)", {{12, 1130}, {696, 24}},
          colors.muted, 14);
}

}  // namespace dev
