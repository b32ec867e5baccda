/*
 * Fills an emptied page with a card, a title, the question, a hint and two answer buttons.
 * Positions are fixed page units, and a press only passes "yes" or "no" to the caller's callback,
 * which does the storing and the navigation.
 */
#include "shell/consent/consent_page.hpp"

#include <memory>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"

namespace shell {

std::string consent_question() {
  return "Darf Plinvor abgeschlossene Runden beim App-Start automatisch an den " +
         std::string(DEVELOPMENT_SERVER_OPERATOR) +
         "-Server senden?\n\nFür die Entwicklung senden wir Generator, Züge, Punkte, höchste "
         "Combo, Linien und Board-Clears.";
}

void build_consent_page(const ConsentPageServices& s) {
  const game::ShellColors& colors = s.buttons.colors;
  engine::Control& page = *s.page;

  auto card = std::make_unique<engine::Panel>();
  card->set_name("ConsentCard");
  card->set_style(style_box(colors.card, 28));
  card->set_position({42, 24});
  card->set_size({636, 714});
  // The card is only a background, so it takes no presses.
  card->set_mouse_filter(engine::MouseFilter::Ignore);
  page.add_child(std::move(card));

  make_label(page, "Spieldaten für Plinvor", {{78, 64}, {564, 100}}, 40, colors.ink, true,
             s.labels)
      ->set_name("ConsentTitle");
  // The text box ends at 162 + 255 = 417 and the hint starts at 424, so a longer question has just
  // 7 units to spare.
  engine::Label* text =
      make_label(page, consent_question(), {{100, 162}, {520, 255}}, 25, colors.ink, false,
                 s.labels);
  text->set_name("ConsentText");
  text->set_autowrap(true);
  engine::Label* hint = make_label(page,
                                   "Du kannst den Versand jederzeit in den Einstellungen "
                                   "abschalten. Bereits gesendete Runden bleiben gespeichert.",
                                   {{100, 424}, {520, 104}}, 22, colors.muted, false, s.labels);
  hint->set_name("ConsentHint");
  hint->set_autowrap(true);

  struct Choice {
    const char* name;
    const char* title;
    float y;
    bool primary;
    const char* value;
  };
  // The lower button ends at 627 + 78 = 705 and the card at 24 + 714 = 738, which leaves 33 units
  // below it.
  static constexpr Choice kChoices[] = {
      {"ConsentYes", "Versand erlauben", 534, true, "yes"},
      {"ConsentNo", "Versand ausschalten", 627, false, "no"},
  };
  for (const Choice& choice : kChoices) {
    // The callback is copied into the button's action because the services struct may be gone by
    // the time of a press; the captured value points to a string literal, which stays valid.
    MenuPressButton* button = shell_button(
        page, choice.title, {{100, choice.y}, {520, CONSENT_BUTTON_HEIGHT}},
        [choose = s.choose, value = choice.value] { choose(value); }, s.buttons, choice.primary,
        27);
    button->set_name(choice.name);
    // Below the shell button's usual minimum height, so the two stand 15 units apart.
    button->set_size({520, CONSENT_BUTTON_HEIGHT});
  }
}

}  // namespace shell
