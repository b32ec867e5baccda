#include "shell/text/interface_language.hpp"

#include "engine/os/os_info.hpp"
#include "engine/render/text_translation.hpp"
#include "shell/text/ui_text.hpp"

namespace shell {
namespace {

struct Catalogues {
  engine::Translator translator;
  bool ready = false;
  int installs = 0;
};

Catalogues& catalogues() {
  static Catalogues shared;
  return shared;
}

void install_catalogues(Catalogues& c) {
  for (std::size_t language = 0; language < std::size(engine::INTERFACE_LANGUAGES); ++language) {
    const std::string_view code = engine::INTERFACE_LANGUAGES[language];
    for (const UiTextRow& row : ui_text_table()) {
      // German has no column: its text is the key itself.
      c.translator.add(code, row.key, language == 0 ? row.key : row.translations[language - 1]);
    }
  }
  engine::set_text_translator([](std::string_view text) { return ui_text(text); });
  c.ready = true;
  ++c.installs;
}

}  // namespace

void init_device_language(std::string_view locale_override) {
  if (!locale_override.empty()) {
    init_device_language(locale_override, {});
    return;
  }
  init_device_language({}, engine::locale_language_code());
}

void init_device_language(std::string_view locale_override, std::string_view device_code) {
  Catalogues& c = catalogues();
  if (!c.ready) install_catalogues(c);
  // pick_interface_language keeps the language part ("pt-BR", "PT_br" give "pt") and falls
  // back to English for any other or an empty code.
  c.translator.set_language(locale_override.empty() ? device_code : locale_override);
}

bool ui_translations_ready() {
  return catalogues().ready;
}

int ui_catalogue_installs() {
  return catalogues().installs;
}

const std::string& interface_language() {
  return catalogues().translator.language();
}

std::string ui_text(std::string_view german) {
  return catalogues().translator.translate(german);
}

}  // namespace shell
