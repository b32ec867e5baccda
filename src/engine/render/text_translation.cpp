/*
 * Keeps one translation function for the whole program and passes text through it, or returns a
 * copy of the source while none is set.
 */
#include "engine/render/text_translation.hpp"

namespace engine {
namespace {
// A function-local static is built at the first call, so other static initialisers may already use
// it.
std::function<std::string(std::string_view)>& translator() {
  static std::function<std::string(std::string_view)> fn;
  return fn;
}
}  // namespace

void set_text_translator(std::function<std::string(std::string_view)> fn) {
  translator() = std::move(fn);
}

std::string translate_text(std::string_view source) {
  const auto& fn = translator();
  return fn ? fn(source) : std::string(source);
}

}  // namespace engine
