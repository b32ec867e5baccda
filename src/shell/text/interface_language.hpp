#pragma once
// The interface language: the six catalogues of `UI_TEXT` are installed into the text lookup
// once per process, and the language follows the device's locale (there is no setting). From
// then on every label, button and tooltip shows its German text in that language.
//
// Texts with placeholders are looked up first and filled in afterwards, by fill_template only:
// a translation is data, never a format string.

#include <string>
#include <string_view>

#include "engine/os/translation.hpp"

namespace shell {

// Installs the catalogues unless they are in already, then chooses the language from
// `locale_override` when it is not empty, else from the device's locale. The game node calls
// it first thing at every start-up, with no override.
void init_device_language(std::string_view locale_override = {});
// The same with the device's language code given (tests).
void init_device_language(std::string_view locale_override, std::string_view device_code);

// True once the catalogues are installed (shared by every game node of the process).
bool ui_translations_ready();
// How often the catalogues were installed in this process: 0 or 1.
int ui_catalogue_installs();
// "de", "en", "fr", "it", "es" or "pt".
const std::string& interface_language();

// The text in the interface language; a text that is no key comes back as it is.
std::string ui_text(std::string_view german);
// A template looked up, then filled: ui_text_filled("STUFE %d", 3) gives "LEVEL 3" in English.
template <class... Args>
std::string ui_text_filled(std::string_view german_template, const Args&... args) {
  return engine::fill_template(ui_text(german_template), args...);
}

}  // namespace shell
