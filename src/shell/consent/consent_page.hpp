#pragma once
// The development-data page (route "data_privacy"): whether the summaries of finished rounds
// may go to the development server. Opened in place of the home page at the first launch, and
// from the settings page's data button later:
//
//   ConsentCard    (42, 24) 636 x 714
//   ConsentTitle, ConsentText, ConsentHint
//   ConsentYes     "Versand erlauben"     (100, 534) 520 x 78, primary
//   ConsentNo      "Versand ausschalten"  (100, 627) 520 x 78
//
// The page has no back button; back leaves it by the back rule. None of its texts has an entry
// in the text table, so it reads in German in every language.

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/control.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace shell {

// Who runs the development server, as the question names it.
inline constexpr std::string_view DEVELOPMENT_SERVER_OPERATOR = "Plinvor";
inline constexpr float CONSENT_BUTTON_HEIGHT = 78;

std::string consent_question();

struct ConsentPageServices {
  engine::Control* page = nullptr;  // emptied for the route "data_privacy"
  ButtonKit buttons;
  LabelPlace labels;
  std::function<void(std::string_view choice)> choose;  // "yes" or "no"
};

void build_consent_page(const ConsentPageServices& services);

}  // namespace shell
