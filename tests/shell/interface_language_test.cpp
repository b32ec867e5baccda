// The interface language and the lookup of `UI_TEXT`: the device's locale picks one of six
// languages, every key is found by its exact German text only, templates are looked up before
// they are filled, and a second start-up in the process installs nothing twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "shell/text/interface_language.hpp"
#include "shell/text/ui_text.hpp"

namespace {

TEST(InterfaceLanguage, TheDeviceLocalePicksOneOfSixLanguages) {
  struct Case {
    const char* device;
    const char* language;
    const char* settings;  // "Einstellungen" as shown
  };
  const Case cases[] = {
      {"pt_BR", "pt", "Configurações"}, {"PT-br", "pt", "Configurações"},
      {"de_AT", "de", "Einstellungen"}, {"fr_CA", "fr", "Réglages"},
      {"it", "it", "Impostazioni"},     {"es-419", "es", "Ajustes"},
      {"zh_CN", "en", "Settings"},      {"", "en", "Settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    shell::init_device_language({}, c.device);
    EXPECT_EQ(shell::interface_language(), c.language);
    EXPECT_EQ(shell::ui_text("Einstellungen"), c.settings);
  }
  // An override wins over the device.
  shell::init_device_language("es", "de_DE");
  EXPECT_EQ(shell::interface_language(), "es");
}

TEST(InterfaceLanguage, GermanShowsEveryKeyAndOnlyTheExactKeyIsTranslated) {
  shell::init_device_language("de");
  for (const shell::UiTextRow& row : shell::ui_text_table())
    EXPECT_EQ(shell::ui_text(row.key), row.key);

  // The loading text's key holds U+2019 and a space before U+2026; written with U+0027 it is
  // no key and stays German in every language.
  for (const char* language : {"en", "fr", "it", "es", "pt"}) {
    SCOPED_TRACE(language);
    shell::init_device_language(language);
    EXPECT_NE(shell::ui_text("Gleich geht’s los …"), "Gleich geht’s los …");
    EXPECT_EQ(shell::ui_text("Gleich geht's los …"), "Gleich geht's los …");
    EXPECT_EQ(shell::ui_text("Gleich geht’s los…"), "Gleich geht’s los…");
    EXPECT_EQ(shell::ui_text("einstellungen"), "einstellungen");
  }
  shell::init_device_language("en");
  EXPECT_EQ(shell::ui_text("Gleich geht’s los …"), "Getting ready …");
  EXPECT_EQ(shell::ui_text("Combo ×%d"), "Combo ×%d");
  // A text put together from pieces is looked up whole: no part of it is translated.
  EXPECT_EQ(shell::ui_text("Spieldaten · Aus"), "Spieldaten · Aus");
}

TEST(InterfaceLanguage, TemplatesAreLookedUpThenFilled) {
  shell::init_device_language("en");
  EXPECT_EQ(shell::ui_text_filled("STUFE %d", 3), "LEVEL 3");
  EXPECT_EQ(shell::ui_text_filled("Erfolg freigeschaltet"), "Achievement unlocked");
  EXPECT_EQ(shell::ui_text_filled("%d Erfolge freigeschaltet", 3), "3 achievements unlocked");
  // Filled before the lookup, a template is no key any more.
  EXPECT_EQ(shell::ui_text("STUFE 3"), "STUFE 3");
  shell::init_device_language("fr");
  EXPECT_EQ(shell::ui_text_filled("%dx Combo!", 4), "Combo x4 !");
  shell::init_device_language("it");
  EXPECT_EQ(shell::ui_text_filled("%s · Combo %d · Zug %d\nSchwierigkeit: Züge %.2f + Combo %.2f",
                                  "Neon", 7, 12, 1.5, 0.254),
            "Neon · Combo 7 · Mossa 12\nDifficoltà: mosse 1.50 + combo 0.25");
  shell::init_device_language("es");
  EXPECT_EQ(shell::ui_text_filled("Startbrett: %s", "Leer"), "Tablero inicial: Leer");
}

TEST(InterfaceLanguage, LabelsButtonsAndTooltipsShowTheLanguageByThemselves) {
  shell::init_device_language("pt");
  engine::Label label("Zurück");
  engine::Button button("Weiterspielen");
  button.set_tooltip_text("Neues Spiel starten");
  EXPECT_EQ(label.get_text(), "Voltar");
  EXPECT_EQ(button.get_text(), "Continuar");
  EXPECT_EQ(button.get_tooltip_text(), "Começar um novo jogo");
  // Setting a shown text again changes nothing: no translation is another key.
  label.set_text(label.get_text());
  EXPECT_EQ(label.get_text(), "Voltar");
}

TEST(InterfaceLanguage, ASecondStartUpInstallsNothingTwiceAndStillChooses) {
  shell::init_device_language({}, "fr_FR");
  ASSERT_TRUE(shell::ui_translations_ready());
  EXPECT_EQ(shell::ui_catalogue_installs(), 1);
  shell::init_device_language({}, "it_IT");  // the next game node of the process
  EXPECT_EQ(shell::ui_catalogue_installs(), 1);
  EXPECT_EQ(shell::ui_text("Zurück"), "Indietro");
}

TEST(InterfaceLanguage, TheTableHoldsTheInterfaceTexts) {
  // Every interface text of the game.
  EXPECT_EQ(shell::ui_text_table().size(), 126u);
  shell::init_device_language("en");
  EXPECT_EQ(shell::ui_text("Ton"), "Sound");
  EXPECT_EQ(shell::ui_text("Sound"), "Sound");
}

}  // namespace
