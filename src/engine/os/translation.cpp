/*
 * Looks up interface text by its source wording and fills placeholders in templates.
 * set_language() reduces a locale code to one of the interface languages, while add() and the
 * two-argument translate() use the code as given, so catalogues must be added under the plain
 * codes. Filling walks the template once and does not scan inserted arguments again, so a percent
 * sign inside an argument stays plain text.
 */
#include "engine/os/translation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

std::string format_real(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point; with a sign, the point and the 20 decimals
  // a template may ask for, that makes 331 characters.
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "?";
  return std::string(buffer, end);
}

std::string as_text(const TemplateArg& arg) {
  if (const auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&arg)) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 0.1 gives "0.1" and 2.0 gives "2".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
    return ec == std::errc() ? std::string(buffer, end) : "?";
  }
  return std::get<std::string>(arg);
}

std::string as_integer_text(const TemplateArg& arg) {
  if (const auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&arg)) {
    if (!std::isfinite(*d)) return format_real(*d, 0);
    // The bound lies just under 2^63, about 9.223e18, because casting a double outside the int64
    // range is undefined. Larger values are truncated and printed as reals without decimals.
    if (std::fabs(*d) < 9.2e18) return std::to_string(static_cast<std::int64_t>(*d));
    return format_real(std::trunc(*d), 0);
  }
  return std::get<std::string>(arg);
}

std::string as_real_text(const TemplateArg& arg, int decimals) {
  if (const auto* i = std::get_if<std::int64_t>(&arg))
    return format_real(static_cast<double>(*i), decimals);
  if (const auto* d = std::get_if<double>(&arg)) return format_real(*d, decimals);
  return std::get<std::string>(arg);
}

std::string lower_primary_subtag(std::string_view code) {
  std::string out;
  for (const char c : code) {
    // The first separator ends the language part: "pt_BR.UTF-8" gives "pt".
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return out;
}

}  // namespace

std::string pick_interface_language(std::string_view locale_code) {
  const std::string primary = lower_primary_subtag(locale_code);
  for (const std::string_view language : INTERFACE_LANGUAGES)
    if (primary == language) return primary;
  return "en";
}

void Translator::add(std::string_view language, std::string_view source,
                     std::string_view translation) {
  auto it = catalogues_.find(language);
  if (it == catalogues_.end()) it = catalogues_.emplace(std::string(language), Catalogue{}).first;
  it->second.insert_or_assign(std::string(source), std::string(translation));
}

void Translator::set_language(std::string_view language) {
  language_ = pick_interface_language(language);
}

std::string Translator::translate(std::string_view source) const {
  return translate(language_, source);
}

std::string Translator::translate(std::string_view language, std::string_view source) const {
  const auto catalogue = catalogues_.find(language);
  if (catalogue == catalogues_.end()) return std::string(source);
  const auto entry = catalogue->second.find(source);
  return entry == catalogue->second.end() ? std::string(source) : entry->second;
}

std::string fill_template_args(std::string_view text, const std::vector<TemplateArg>& args) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A percent sign at the very end has no kind character after it and is copied.
    if (c != '%' || i + 1 >= text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    const char kind = text[i + 1];
    if (kind == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    std::size_t length = 0;
    int decimals = -1;
    if (kind == 'd' || kind == 's') {
      length = 2;
    } else if (kind == 'f') {
      length = 2;
      decimals = 6;
    } else if (kind == '.') {
      int parsed = 0;
      const char* begin = text.data() + i + 2;
      const char* end = text.data() + text.size();
      const auto [after, ec] = std::from_chars(begin, end, parsed);
      // For "%.2f" parsing stops at the 'f', so decimals is 2 and length is 4. With "%.f" or
      // "%.25f" the length stays 0 and the text is kept.
      if (ec == std::errc() && after < end && *after == 'f' && parsed <= 20) {
        decimals = parsed;
        length = static_cast<std::size_t>(after + 1 - (text.data() + i));
      }
    }
    if (length == 0 || next >= args.size()) {
      // Not a placeholder we fill, or no argument left: keep it as written.
      const std::size_t keep = std::max<std::size_t>(length, 1);
      // With length 0 only the percent sign is copied, and the characters after it take their own
      // turn in the loop.
      out.append(text.substr(i, keep));
      i += keep;
      continue;
    }
    const TemplateArg& arg = args[next++];
    if (kind == 'd') {
      out += as_integer_text(arg);
    } else if (kind == 's') {
      out += as_text(arg);
    } else {
      out += as_real_text(arg, decimals);
    }
    i += length;
  }
  return out;
}

}  // namespace engine
