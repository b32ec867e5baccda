#pragma once
// The achievements page (route "challenges") and the level page of one category (route
// "achievement_levels"), built into the emptied page, both given their flat look at the end:
//
//   achievements page   PageBack (32, 32) 108 x 108 with the back glyph, the title "Erfolge",
//                       "Statistik" over four cards AchievementStat0..3 (best combo, best score,
//                       lines, boards cleared), "Medaillen" over the five medal buttons
//                       AchievementCategory0..4 (three, then two centred under them), each
//                       opening its level page
//   level page          under the frame's heading (the category's name) and back button (which
//                       leads to the achievements page): the scope line, and eight level cards
//                       AchievementLevel1..8 in two columns; the next level to reach is
//                       highlighted by its text colours

#include <cstdint>
#include <functional>
#include <string>

#include "board/achievements.hpp"
#include "engine/render/control.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace shell {

inline constexpr int ACHIEVEMENT_CARD_RADIUS = 24;
inline constexpr engine::Color HIGHLIGHT_DARK_INK = engine::Color::hex_rgb(0x17151F);
// An accent brighter than this (linear light) takes the dark ink on the highlighted card.
inline constexpr float HIGHLIGHT_BRIGHT_ACCENT = 0.32f;

// What the pages need of the front end around them.
struct AchievementPages {
  engine::Control* page = nullptr;  // the front-end page, emptied for the route
  ButtonKit buttons;
  GlyphPlace glyphs;
  LabelPlace labels;
  game::ShellColors colors;
  board::AchievementProgress progress;
  std::function<void()> show_home;
  std::function<void()> show_challenges;
  std::function<void(int category)> show_levels;
};

// One level card's texts and colours: card `k` (0 to 7) of `category` at `completed` levels.
struct AchievementLevelCard {
  bool highlighted = false;
  std::string level;   // "STUFE k + 1", translated
  std::string target;  // the target, "×" after it in the combo category
  std::string state;   // "Freigeschaltet", translated, or "min(value, target) / target"
  engine::Color foreground;
  engine::Color secondary;
};
AchievementLevelCard achievement_level_card(int category, int k, int completed,
                                            std::int64_t value, const game::ShellColors& colors);

// The statistics cards in page order: the category each shows and its caption.
struct AchievementStatCard {
  int category;
  const char* caption;
};
inline constexpr AchievementStatCard ACHIEVEMENT_STAT_CARDS[] = {
    {0, "Beste Combo"}, {2, "HIGHSCORE"}, {1, "Linien"}, {4, "Bretter geleert"}};

// `_show_challenges` after the frame: the page without heading.
void build_achievements_page(const AchievementPages& services);
// `_show_achievement_levels` after the frame with the category's name as heading; the frame's
// `PageBack` is led to the achievements page. Nothing for a category outside 0 to 4.
void build_achievement_levels_page(const AchievementPages& services, int category);

// `_unframe_achievements`: every direct child of `page` named "Achievement…" loses its surface
// skin (whose base tint becomes its fill, else `card`); a panel takes a flat box of that fill at
// radius 24, a button draws no background in any state.
void unframe_achievements(engine::Control& page, engine::Color card);

}  // namespace shell
