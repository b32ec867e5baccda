#pragma once
// Interface text lookup keyed by the German source text, with one catalogue per interface
// language (de, en, fr, it, es, pt). A missing catalogue or entry gives the source text back.
//
// Templates are filled by fill_template, which replaces %d, %s and %.Nf in order with typed
// arguments; a translated text is data, never a printf or std::format format.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// The interface languages, in the order the settings list them.
inline constexpr std::string_view INTERFACE_LANGUAGES[] = {"de", "en", "fr", "it", "es", "pt"};
inline constexpr std::string_view SOURCE_LANGUAGE = "de";

// The interface language for an OS language code ("de", "pt_BR", "fr-CA"): one of the six,
// English otherwise.
std::string pick_interface_language(std::string_view locale_code);

class Translator {
 public:
  // Adds or replaces one entry of a language's catalogue.
  void add(std::string_view language, std::string_view source, std::string_view translation);
  // Drops every entry.
  void clear() { catalogues_.clear(); }

  // Switches the language; unknown codes fall back to English via pick_interface_language.
  void set_language(std::string_view language);
  const std::string& language() const { return language_; }

  // The text in the current language, or `source` when there is no entry.
  std::string translate(std::string_view source) const;
  std::string translate(std::string_view language, std::string_view source) const;

 private:
  using Catalogue = std::map<std::string, std::string, std::less<>>;
  std::map<std::string, Catalogue, std::less<>> catalogues_;
  std::string language_ = std::string(SOURCE_LANGUAGE);
};

using TemplateArg = std::variant<std::int64_t, double, std::string>;

// Fills `text` in order: %d takes an integer (a real is truncated), %.Nf a real with N decimals
// (%f: 6), %s any argument as text, %% is a percent sign. Reals use '.' whatever the locale. A
// placeholder without an argument left stays as written; extra arguments are ignored.
std::string fill_template_args(std::string_view text, const std::vector<TemplateArg>& args);

template <class... Args>
std::string fill_template(std::string_view text, const Args&... args) {
  std::vector<TemplateArg> list;
  list.reserve(sizeof...(Args));
  [[maybe_unused]] auto push = [&list](const auto& arg) {
    using T = std::decay_t<decltype(arg)>;
    if constexpr (std::is_same_v<T, bool>) {
      list.emplace_back(std::string(arg ? "true" : "false"));
    } else if constexpr (std::is_integral_v<T>) {
      list.emplace_back(static_cast<std::int64_t>(arg));
    } else if constexpr (std::is_floating_point_v<T>) {
      list.emplace_back(static_cast<double>(arg));
    } else {
      list.emplace_back(std::string(std::string_view(arg)));
    }
  };
  (push(args), ...);
  return fill_template_args(text, list);
}

}  // namespace engine
