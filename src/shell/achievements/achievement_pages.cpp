/*
 * Fills the front-end page with either the achievements summary or the eight level cards of one
 * category. Both builders read levels and statistics from the progress they are handed, place
 * named panels, buttons and labels at fixed page coordinates, and finish with
 * unframe_achievements. That last pass finds its targets by name prefix among the page's direct
 * children, so names are part of the styling and it must run after everything has been added.
 */
#include "shell/achievements/achievement_pages.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/render/button.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "shell/achievements/achievement_medal.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {
namespace {

// A card or button added directly to the page needs this prefix in its name to get the flat look.
constexpr std::string_view kAchievementPrefix = "Achievement";

// Only category 0 counts combos, so 12 becomes "12×" there and stays "12" elsewhere.
std::string with_combo_sign(int category, std::int64_t value) {
  return std::to_string(value) + (category == 0 ? "×" : "");
}

// The page takes ownership of the panel; the returned pointer is only for adding labels to it.
engine::Panel* card_panel(engine::Control& page, const std::string& name, engine::Rect2 rect,
                          engine::Color fill) {
  auto panel = std::make_unique<engine::Panel>();
  panel->set_name(name);
  panel->set_style(style_box(fill, ACHIEVEMENT_CARD_RADIUS));
  panel->set_position(rect.position);
  panel->set_size(rect.size);
  panel->set_mouse_filter(engine::MouseFilter::Ignore);
  return page.add_child(std::move(panel));
}

void add_stat_cards(const AchievementPages& s) {
  const game::ShellColors& colors = s.colors;
  int i = 0;
  for (const AchievementStatCard& card : ACHIEVEMENT_STAT_CARDS) {
    // Two columns filled row by row: card 3 is column 1, row 1, at (376, 376).
    const engine::Rect2 rect{{48 + 328.0f * float(i % 2), 242 + 134.0f * float(i / 2)}, {296, 112}};
    // The number in the name is the position on the page, not the category: AchievementStat1 shows
    // category 2.
    engine::Panel* panel =
        card_panel(*s.page, "AchievementStat" + std::to_string(i), rect, colors.card);
    const std::int64_t value =
        board::achievement_value(s.progress.achievement_stats, card.category);
    make_label(*panel, with_combo_sign(card.category, value), {{8, 8}, {280, 48}}, 38,
               colors.accent, true, s.labels)
        ->set_name("Value");
    make_label(*panel, card.caption, {{8, 59}, {280, 36}}, 24, colors.muted, true, s.labels)
        ->set_name("Caption");
    ++i;
  }
}

void add_medals(const AchievementPages& s) {
  const game::ShellColors& colors = s.colors;
  for (int c = 0; c < board::ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    // The second row is shifted by 112, half a column step, to centre it. Its two buttons span x
    // 148 to 572 under a first row of 36 to 684, both centred on 360.
    const float x = 36 + 224.0f * float(c % 3) + (c >= 3 ? 112.0f : 0.0f);
    const float y = 582 + 292.0f * float(c / 3);
    // The button keeps its own copy of the callback, so a later press does not depend on `s` still
    // existing. An empty callback makes the press do nothing.
    auto open = s.show_levels;
    MenuPressButton* button = shell_button(
        *s.page, "", {{x, y}, {200, 264}}, [open, c] { if (open) open(c); }, s.buttons);
    button->set_name("AchievementCategory" + std::to_string(c));
    const int level = board::achievement_level(s.progress.achievement_levels, c);
    auto medal = std::make_unique<AchievementMedal>(c, level, colors);
    // 154 wide with 23 on either side fills the button's width of 200. The medal and labels are
    // children of the button, so their prefixed names are not seen by unframe_achievements.
    medal->set_position({23, 0});
    medal->set_size({154, 154});
    button->add_child(std::move(medal));
    engine::Label* name =
        make_label(*button, board::ACHIEVEMENTS[std::size_t(c)].name, {{0, 154}, {200, 66}}, 26,
                   colors.ink, true, s.labels);
    name->set_name("AchievementName");
    name->set_autowrap(true);
    const bool complete = level >= board::ACHIEVEMENT_MAX_LEVEL;
    make_label(*button, std::to_string(level) + " / 8", {{0, 226}, {200, 30}}, 24,
               complete ? colors.accent : colors.muted, true, s.labels)
        ->set_name("AchievementProgress");
  }
}

}  // namespace

// `category` and `k` index the tables unchecked, so the caller keeps them in range. With 3 levels
// completed, cards 0 to 2 read as unlocked, card 3 is highlighted and the rest show progress; with
// all 8 completed no card is highlighted.
AchievementLevelCard achievement_level_card(int category, int k, int completed,
                                            std::int64_t value, const game::ShellColors& colors) {
  AchievementLevelCard card;
  const std::int64_t target = board::ACHIEVEMENTS[std::size_t(category)].targets[std::size_t(k)];
  card.highlighted = k == completed;
  // The comparison is strict: an accent at exactly the threshold keeps the page's ink.
  const bool bright_accent = colors.accent.relative_luminance() > HIGHLIGHT_BRIGHT_ACCENT;
  card.foreground = card.highlighted && bright_accent ? HIGHLIGHT_DARK_INK : colors.ink;
  card.secondary = card.highlighted ? card.foreground.with_alpha(0.72f) : colors.muted;
  card.level = ui_text_filled("STUFE %d", k + 1);
  card.target = with_combo_sign(category, target);
  // Progress is capped at the target, so a value of 130 against a target of 100 shows "100 / 100".
  // An open level never displays more than it asks for.
  card.state = k < completed ? ui_text("Freigeschaltet")
                             : std::to_string(std::min(value, target)) + " / " +
                                   std::to_string(target);
  return card;
}

void build_achievements_page(const AchievementPages& s) {
  if (s.page == nullptr) return;
  const game::ShellColors& colors = s.colors;
  MenuPressButton* back = shell_button(*s.page, "", {{32, 32}, {108, 108}}, s.show_home, s.buttons);
  back->set_name("PageBack");
  menu_action_icon(*back, "back", colors.ink, s.glyphs);
  make_label(*s.page, "Erfolge", {{154, 48}, {480, 76}}, 42, colors.ink, true, s.labels)
      ->set_name("AchievementsTitle");
  make_label(*s.page, "Statistik", {{48, 176}, {624, 44}}, 31, colors.ink, false, s.labels)
      ->set_name("StatisticsHeading");
  add_stat_cards(s);
  make_label(*s.page, "Medaillen", {{48, 522}, {624, 44}}, 31, colors.ink, false, s.labels)
      ->set_name("MedalsHeading");
  add_medals(s);
  // Comes last because it only reaches children that already exist. PageBack lacks the prefix and
  // keeps its frame.
  unframe_achievements(*s.page, colors.card);
}

void build_achievement_levels_page(const AchievementPages& s, int category) {
  if (s.page == nullptr || category < 0 || category >= board::ACHIEVEMENT_CATEGORY_COUNT) return;
  const game::ShellColors& colors = s.colors;
  // The frame's back button leads to the achievements page here.
  if (auto* back = dynamic_cast<engine::BaseButton*>(s.page->find_child("PageBack", false))) {
    // The frame's own handlers go first, otherwise one press would also run the old navigation.
    // The new handler therefore calls the tick itself, before the page changes.
    back->pressed.disconnect_all();
    back->pressed.connect([tick = s.buttons.ui_tick, show = s.show_challenges] {
      if (tick) tick();
      if (show) show();
    });
  }
  const board::AchievementCategory& row = board::ACHIEVEMENTS[std::size_t(category)];
  make_label(*s.page, row.scope, {{48, 262}, {624, 28}}, 24, colors.muted, true, s.labels)
      ->set_name("ScopeLine");
  // The completed count comes from the stored levels and the value from the statistics. Unlocked
  // cards follow the count, never the value.
  const int completed = board::achievement_level(s.progress.achievement_levels, category);
  const std::int64_t value = board::achievement_value(s.progress.achievement_stats, category);
  for (int k = 0; k < board::ACHIEVEMENT_MAX_LEVEL; ++k) {
    const AchievementLevelCard card = achievement_level_card(category, k, completed, value, colors);
    // Two columns, four rows: k = 7 lands at (370, 876). Names and captions count from 1 while `k`
    // counts from 0.
    const engine::Rect2 rect{{64 + 306.0f * float(k % 2), 306 + 190.0f * float(k / 2)},
                             {286, 166}};
    engine::Panel* panel =
        card_panel(*s.page, "AchievementLevel" + std::to_string(k + 1), rect, colors.card);
    make_label(*panel, card.level, {{18, 14}, {250, 30}}, 24, card.secondary, true, s.labels)
        ->set_name("Level");
    make_label(*panel, card.target, {{12, 47}, {262, 65}}, 48, card.foreground, true, s.labels)
        ->set_name("Target");
    make_label(*panel, card.state, {{12, 120}, {262, 28}}, 24, card.secondary, true, s.labels)
        ->set_name("State");
  }
  unframe_achievements(*s.page, colors.card);
}

// The fill is found first, then the skin is removed, then the control is restyled by its type. A
// second call finds no skin any more and paints panels in `card`.
void unframe_achievements(engine::Control& page, engine::Color card) {
  for (engine::Node* child : page.get_children()) {
    // The title AchievementsTitle matches as well, but a label is neither button nor panel, so it
    // falls through both branches below.
    if (!child->get_name().starts_with(kAchievementPrefix)) continue;
    auto* control = dynamic_cast<engine::Control*>(child);
    if (control == nullptr) continue;
    // Stays in force when there is no skin, no shader material, or no colour stored under the
    // tint's name. Only panels use the result.
    engine::Color fill = card;
    if (engine::Node* skin = control->find_child("ButterSurface", false)) {
      const auto* item = dynamic_cast<engine::CanvasItem*>(skin);
      const auto* material =
          item != nullptr ? dynamic_cast<const engine::ShaderMaterial*>(item->get_material().get())
                          : nullptr;
      if (material != nullptr) {
        if (const engine::ShaderValue* tint = material->get_shader_parameter("base_tint");
            tint != nullptr && std::holds_alternative<engine::Color>(*tint)) {
          fill = std::get<engine::Color>(*tint);
        }
      }
      // The tint is read before this point because the material hangs on the skin. The empty
      // deferred call holds the last reference, so the node is destroyed after that call rather
      // than in the middle of this loop. A shared pointer is used because the callable may need to
      // be copied.
      std::shared_ptr<engine::Node> gone(control->remove_child(skin).release());
      control->call_deferred([gone] {});
    }
    if (auto* button = dynamic_cast<engine::Button*>(control)) {
      engine::ButtonStyles& styles = button->styles();
      const auto empty = std::make_shared<engine::StyleBoxEmpty>();
      // All five states share one empty box, so hovering, pressing or focusing brings no
      // background back.
      styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.focus = empty;
      button->queue_redraw();
    } else if (auto* panel = dynamic_cast<engine::Panel*>(control)) {
      panel->set_style(style_box(fill, ACHIEVEMENT_CARD_RADIUS));
    }
  }
}

}  // namespace shell
