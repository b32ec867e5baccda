// The heads-up display's dress in the headless game node, over every look id and across
// switches both ways: colours, outlines and shadows, the Retro LCD font with nearest filtering
// and back, and the pencil look's drawn display with its ink materials.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"
#include "engine/render/button.hpp"
#include "engine/render/font.hpp"
#include "engine/render/label.hpp"
#include "game/style/interface_font.hpp"
#include "game_harness.hpp"
#include "log_counter.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/catalog/hud_style.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/hud/look_hud_styling.hpp"

namespace themes {
namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

struct Hud {
  explicit Hud(game::Game& g)
      : score(*g.score_display()->score_label()),
        best(*g.score_display()->best_label()),
        crown(*g.score_display()->crown_icon()),
        gear(*g.game_gear()),
        styling(dynamic_cast<LookHudStyling&>(g.components().hud.get())) {}
  engine::Label& score;
  engine::Label& best;
  shell::MinimalIcon& crown;
  engine::Control& gear;
  LookHudStyling& styling;
};

class HudStyling : public ::testing::Test {
 protected:
  HudStyling() : harness_(folder_.path()) {
    harness_.start_round();
    harness_.frames(2);
  }
  game::Game& game() { return harness_.game(); }
  void show(int look, int variant = -1) {
    game()._set_board_look(look, false, variant >= 0, variant);
    harness_.frames(1);
  }

  TempFolder folder_;
  GameHarness harness_;
};

TEST_F(HudStyling, EveryLookDressesTheScoreBestAndCrownAtItsFigures) {
  Hud hud(game());
  for (int id : LOOK_IDS) {
    if (id == 11) continue;  // Zudev is never shown: the switch maps it to the default look
    show(id);
    SCOPED_TRACE("look " + std::to_string(id));
    const HudLookStyle want =
        hud_look_style(id, game().board_look(), game().board_look().accent, rgb(0x202124));
    EXPECT_EQ(hud.score.get_font_color(), want.score.text);
    EXPECT_EQ(hud.score.get_outline_color(), want.score.outline);
    EXPECT_FLOAT_EQ(hud.score.get_outline_size(), want.score.outline_size);
    EXPECT_EQ(hud.score.get_shadow_color(), want.score.shadow);
    EXPECT_EQ(hud.score.get_shadow_offset(), engine::Vector2(0, want.score.shadow_offset));
    EXPECT_FLOAT_EQ(hud.score.get_shadow_outline_size(), want.score.shadow_outline);
    EXPECT_EQ(hud.best.get_font_color(), want.best);
    // The best label never has a shadow of its own.
    EXPECT_FLOAT_EQ(hud.best.get_shadow_color().a, 0.0f);
    EXPECT_EQ(hud.crown.tint(), want.crown);
    EXPECT_EQ(hud.score.get_texture_filter() == engine::TextureFilter::Nearest, id == 15);
    const bool lcd = hud.score.get_theme_font() != game::interface_font() &&
                     hud.score.get_theme_font() != PencilHud::lettering();
    EXPECT_EQ(lcd, id == 15);
    // The pencil's score ink, and the Lumen lettering the stage sync puts on.
    EXPECT_EQ(hud.score.get_material() != nullptr, id == 14 || id == 9);
    EXPECT_EQ(hud.crown.drawn_crown() != nullptr, id == 14);
    // The gear draws no box of its own in any look.
    auto* button = dynamic_cast<engine::Button*>(&hud.gear);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->styles().normal, nullptr);
  }
}

TEST_F(HudStyling, RetroSwitchesToTheLcdFontAndBackWithoutTouchingOtherFonts) {
  Hud hud(game());
  show(0);
  const std::shared_ptr<engine::Font> ui = game::interface_font();
  EXPECT_EQ(hud.score.get_theme_font(), ui);
  show(15);
  const std::shared_ptr<engine::BitmapFont>& lcd = hud.styling.lcd_font();
  ASSERT_NE(lcd, nullptr);
  for (engine::Label* label : {&hud.score, &hud.best}) {
    EXPECT_EQ(label->get_theme_font(), lcd);
    EXPECT_EQ(label->get_texture_filter(), engine::TextureFilter::Nearest);
  }
  // The LCD score keeps to its 8-pixel grid.
  EXPECT_EQ(int(hud.score.get_font_size()) % 8, 0);
  // Someone else gives the best label a font of their own while Retro shows.
  const std::shared_ptr<engine::Font> custom = engine::game_font_variation(700.0f);
  hud.best.set_font_override(custom);
  show(2);
  EXPECT_EQ(hud.score.get_theme_font(), ui);
  EXPECT_EQ(hud.score.get_texture_filter(), engine::TextureFilter::Inherit);
  EXPECT_EQ(hud.best.get_theme_font(), custom);  // not the LCD font: left alone
  EXPECT_EQ(hud.best.get_texture_filter(), engine::TextureFilter::Inherit);
  // Between two other looks nothing touches the fonts.
  show(1);
  EXPECT_EQ(hud.best.get_theme_font(), custom);
}

TEST_F(HudStyling, ThePencilDisplayGoesOnInBleistiftAndComesOffAfterwards) {
  Hud hud(game());
  // Before Bleistift has been shown, other looks prepare and touch nothing of it.
  show(0);
  show(1);
  EXPECT_FALSE(hud.styling.pencil_kit_prepared());
  EXPECT_EQ(hud.gear.get_node_or_null("PencilGear"), nullptr);

  // Ballpoint (the developer's second variant is the pen style).
  show(14, 1);
  ASSERT_TRUE(PencilHud::is_prepared());
  EXPECT_EQ(hud.score.get_material(), PencilHud::score_paint());
  EXPECT_EQ(hud.best.get_material(), PencilHud::paint());
  EXPECT_EQ(hud.score.get_theme_font(), PencilHud::lettering());
  EXPECT_EQ(hud.crown.drawn_crown(), PencilHud::crown());
  EXPECT_EQ(hud.crown.get_material(), PencilHud::paint());
  auto* mark = dynamic_cast<engine::CanvasItem*>(hud.gear.get_node_or_null("PencilGear"));
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->is_visible());
  auto* glyph = dynamic_cast<engine::CanvasItem*>(hud.gear.get_node_or_null("SculptedGlyph"));
  ASSERT_NE(glyph, nullptr);
  EXPECT_FALSE(glyph->is_visible());
  for (const auto& paint : {PencilHud::paint(), PencilHud::score_paint()}) {
    EXPECT_EQ(std::get<bool>(*paint->get_shader_parameter("ballpoint")), true);
  }
  EXPECT_FLOAT_EQ(hud.score.get_outline_size(), 9.0f);

  // Leaving gives the labels the game font again and the gear its glyph; a label that wears
  // a material of someone else's is left as it is.
  auto other = std::make_shared<engine::ShaderMaterial>();
  hud.best.set_material(other);
  show(2);
  EXPECT_EQ(hud.score.get_material(), nullptr);
  EXPECT_EQ(hud.score.get_theme_font(), game::interface_font());
  EXPECT_EQ(hud.best.get_material(), other);
  EXPECT_EQ(hud.crown.drawn_crown(), nullptr);
  EXPECT_EQ(hud.crown.get_material(), nullptr);
  EXPECT_FALSE(mark->is_visible());
  EXPECT_TRUE(glyph->is_visible());

  // Back in Bleistift with the drawn pencil: every ink follows the style before the next draw.
  hud.best.set_material(nullptr);
  show(14, 0);
  for (const auto& paint : {PencilHud::paint(), PencilHud::score_paint()}) {
    EXPECT_EQ(std::get<bool>(*paint->get_shader_parameter("ballpoint")), false);
  }
  // The drawn gear is made once and kept.
  int marks = 0;
  for (engine::Node* child : hud.gear.get_children()) marks += child->get_name() == "PencilGear";
  EXPECT_EQ(marks, 1);
}

// Counts the engine's reports of a missing bitmap font (the Retro stage's missing pictures are
// reported apart, each once).
struct FontReports : engine::LogHook {
  std::atomic<int> count{0};
  void log_message(std::string_view, bool) override {}
  void log_error(const engine::LogError& error) override {
    if (error.code.find("Bitmap font") != std::string::npos) ++count;
  }
};

TEST(HudStylingFont, WithoutTheLcdFontRetroReportsOnceAndKeepsTheInterfaceFont) {
  const std::vector<std::string> roots = engine::resource_roots();
  // The build's drawn art (the LCD font among it) lies in the first folder; leave it out.
  std::vector<std::string> without_art(roots.begin() + 1, roots.end());
  engine::set_resource_roots(without_art);
  {
    TempFolder folder;
    GameHarness h(folder.path());
    ASSERT_TRUE(h.start_round());
    game::Game& g = h.game();
    auto fonts = std::make_shared<FontReports>();
    engine::log_add_hook(fonts);
    g._set_board_look(15, false, false);
    h.frames(2);
    EXPECT_EQ(fonts->count.load(), 1);
    EXPECT_EQ(g.score_display()->score_label()->get_theme_font(), game::interface_font());
    g._set_board_look(0, false, false);
    g._set_board_look(15, false, false);
    h.frames(2);
    EXPECT_EQ(fonts->count.load(), 1);
    engine::log_remove_hook(fonts);
  }
  engine::set_resource_roots(roots);
}

}  // namespace
}  // namespace themes
