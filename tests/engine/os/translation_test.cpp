/*
 * Checks the lookup of translated texts and the filling of their placeholders. German texts serve
 * as the keys: a Translator maps them to the current language, and fill_template then puts the
 * arguments into the result. The table of cases feeds both the catalogues and the expected
 * answers, so a new language needs one new row.
 */
#include "engine/os/translation.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct LanguageCase {
  const char* language;
  const char* play;    // "Spielen"
  const char* points;  // "%d Punkte in %.2f s, %s"
  // The template above filled with 1200, 3.14159 and Anna; %.2f turns the second into 3.14.
  const char* filled;
};

const LanguageCase CASES[] = {
    {"de", "Spielen", "%d Punkte in %.2f s, %s", "1200 Punkte in 3.14 s, Anna"},
    {"en", "Play", "%d points in %.2f s, %s", "1200 points in 3.14 s, Anna"},
    {"fr", "Jouer", "%d points en %.2f s, %s", "1200 points en 3.14 s, Anna"},
    {"it", "Gioca", "%d punti in %.2f s, %s", "1200 punti in 3.14 s, Anna"},
    {"es", "Jugar", "%s: %d puntos en %.2f s", "Anna: 1200 puntos en 3.14 s"},
    {"pt", "Jogar", "%d pontos em %.2f s, %s", "1200 pontos em 3.14 s, Anna"},
};

Translator test_catalogues() {
  Translator translator;
  for (const LanguageCase& c : CASES) {
    // The source language needs no entries, because a text without one is returned as it is.
    if (std::string_view(c.language) == SOURCE_LANGUAGE) continue;
    translator.add(c.language, "Spielen", c.play);
    translator.add(c.language, "%d Punkte in %.2f s, %s", c.points);
  }
  return translator;
}

TEST(Translation, LooksUpAndFillsInAllSixLanguages) {
  Translator translator = test_catalogues();
  for (const LanguageCase& c : CASES) {
    SCOPED_TRACE(c.language);
    translator.set_language(c.language);
    EXPECT_EQ(translator.language(), c.language);
    EXPECT_EQ(translator.translate("Spielen"), c.play);
    // Placeholders take arguments from left to right and carry no numbers, so a translation that
    // moves them changes the order the caller must pass.
    const std::string text = translator.translate("%d Punkte in %.2f s, %s");
    // Spanish reorders its text, so it takes its arguments in its own order.
    const std::string filled = std::string_view(c.language) == "es"
                                   ? fill_template(text, "Anna", 1200, 3.14159)
                                   : fill_template(text, 1200, 3.14159, "Anna");
    EXPECT_EQ(filled, c.filled);
  }
}

TEST(Translation, MissingEntriesFallBackToTheSource) {
  Translator translator = test_catalogues();
  translator.set_language("fr");
  EXPECT_EQ(translator.translate("Einstellungen"), "Einstellungen");
  translator.set_language("ja");
  // A language without a catalogue selects English; it neither keeps French nor drops to the
  // German source.
  EXPECT_EQ(translator.language(), "en");
  // Naming a language looks it up directly, whatever the current one is.
  EXPECT_EQ(translator.translate("pt", "Spielen"), "Jogar");
  EXPECT_EQ(Translator().translate("Spielen"), "Spielen");
}

TEST(Translation, PicksTheInterfaceLanguage) {
  // Region, encoding and modifier are ignored, as is letter case: de_AT.UTF-8 gives de and FR
  // gives fr. Unsupported codes give en.
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"}, {"de_AT.UTF-8", "de"}, {"pt-BR", "pt"},      {"FR", "fr"}, {"ja", "en"},
      {"", "en"},   {"C", "en"},           {"es_ES@euro", "es"},
  };
  for (const auto& [code, expected] : cases)
    EXPECT_EQ(pick_interface_language(code), expected) << code;
}

// Unknown placeholders use up no argument: "a" passes over %n and %x to reach %s, and %d, left
// without one, stays as text.
TEST(Translation, TemplatesAreDataNotFormats) {
  // Hostile or broken placeholders are copied, never interpreted.
  EXPECT_EQ(fill_template("%n %x %s %d", "a"), "%n %x a %d");
  EXPECT_EQ(fill_template("100%% %d%%", 5), "100% 5%");
  // Inserted text is not scanned again, so the "%d" put in by the first argument does not swallow
  // a later one.
  EXPECT_EQ(fill_template("%s%s%s", "%d", "%s", 1), "%d%s1");
  EXPECT_EQ(fill_template("%d", 2.9), "2");
  // An integer is accepted for a real placeholder, and the tie at 2.5 rounds to the even 2.
  EXPECT_EQ(fill_template("%.2f|%.0f|%f", 2, 2.5, 0.1), "2.00|2|0.100000");
  // The value rounds to zero but keeps its sign.
  EXPECT_EQ(fill_template("%.2f", -0.004), "-0.00");
  EXPECT_EQ(fill_template("end %"), "end %");
  EXPECT_EQ(fill_template("x", 1, 2), "x");
}

}  // namespace
}  // namespace engine
