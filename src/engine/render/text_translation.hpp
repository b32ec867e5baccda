#pragma once
// The lookup every label, button text and tooltip passes its text through when it is set.
// Identity until the game installs its translator.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

void set_text_translator(std::function<std::string(std::string_view)> translator);
std::string translate_text(std::string_view source);

}  // namespace engine
