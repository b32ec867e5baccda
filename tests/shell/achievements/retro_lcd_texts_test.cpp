// Every text the Retro look letters in its LCD font, in every interface language, upper-cased
// as the captions show it: the toast has no other typeface, so each of its characters must be
// in the font; the praise words and the result title may fall back to the interface typeface,
// but only for the characters the cell cannot draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/achievements.hpp"
#include "engine/render/font.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"
#include "shell/achievements/achievement_toast_text.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"

namespace shell {
namespace {

// The tilde needs more rows than an accented capital leaves free.
constexpr std::u32string_view kLeftToInterfaceTypeface = U"Ã";

std::vector<std::string> toast_texts() {
  std::vector<std::string> texts;
  for (int category = 0; category < board::ACHIEVEMENT_CATEGORY_COUNT; ++category) {
    for (int level = 1; level <= board::ACHIEVEMENT_MAX_LEVEL; ++level) {
      for (int count : {1, 3}) {
        const AchievementToastText text =
            achievement_toast_text({board::AchievementUnlock{category, level, count}});
        texts.push_back(text.title);
        texts.push_back(text.name);
      }
    }
  }
  return texts;
}

std::vector<std::string> word_texts() {
  std::vector<std::string> texts;
  for (std::string_view word : {"Gut!", "Stark!", "Großartig!", "Fantastisch!", "Perfekt!", "Doppelt!",
                                "Dreifach!", "Kettenreaktion!", "Durchbruch!", "Sternsturm!",
                                "Unaufhaltsam!", "Legendär!", "Clever!", "Sauber!"})
    texts.push_back(ui_text(word));
  texts.push_back(ui_text_filled("Combo ×%d", 12));
  texts.push_back(ui_text_filled("Combo %d", 12));
  // The tier words of the line lettering are never translated.
  for (std::string_view word : line_clears::WORDS) texts.emplace_back(word);
  return texts;
}

std::vector<std::string> result_texts() {
  return {ui_text("NEUER REKORD!"), ui_text("Game Over")};
}

struct LcdSurface {
  const char* name;
  std::vector<std::string> (*texts)();
  bool falls_back;
};

constexpr LcdSurface kSurfaces[] = {
    {"achievement toast", toast_texts, false},
    {"praise and combo words", word_texts, true},
    {"result title", result_texts, true},
};

TEST(RetroLcdTexts, EveryCharacterIsInTheFontOrLeftToTheFallback) {
  const auto font = themes::load_retro_lcd_font();
  ASSERT_TRUE(font);
  for (std::string_view language : {"de", "en", "fr", "it", "es", "pt"}) {
    init_device_language(language);
    ASSERT_EQ(interface_language(), language);
    for (const LcdSurface& surface : kSurfaces) {
      for (const std::string& text : surface.texts()) {
        for (char32_t c : engine::utf8_to_utf32(engine::to_upper(text))) {
          if (font->has_glyph(c)) continue;
          const bool allowed = surface.falls_back && kLeftToInterfaceTypeface.find(c) != std::u32string_view::npos;
          EXPECT_TRUE(allowed) << surface.name << " in " << language << ": \"" << text << "\" lacks U+"
                               << std::hex << static_cast<std::uint32_t>(c);
        }
      }
    }
  }
  init_device_language("de");
}

}  // namespace
}  // namespace shell
