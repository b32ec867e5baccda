/*
 * Reads and rewrites GLSL text by hand, without building tokens or a syntax tree. The uniform
 * functions start from next_uniform, which finds the keyword outside comments; match_at and
 * match_rest, or a lambda for the integer case, then read what follows it. A declaration that does
 * not fit is left as it stands, and the search resumes one character further on. The rewriting
 * functions copy the text between matches, put their own in place of each match and append the
 * tail at the end. No state is kept between calls.
 */
#include "engine/render/shader_text_scan.hpp"

#include <cstdlib>

namespace engine::shader_text {
namespace {

// Digits count too, so whether a word is a name or a number has to be told by testing its first
// character with is_digit.
bool is_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Gives s.size() when only whitespace is left, so callers compare the result with the size before
// they read there.
std::size_t skip_spaces(std::string_view s, std::size_t i) {
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}
std::size_t skip_word(std::string_view s, std::size_t i) {
  while (i < s.size() && is_word(s[i])) ++i;
  return i;
}

// The next `uniform` at or after `from` (which lies outside any comment) with no word
// character before it and whitespace after, comments passed over: a comment's "uniform" would
// otherwise be read as a declaration running on to the next semicolon, swallowing the real one
// after it.
std::size_t next_uniform(std::string_view s, std::size_t from) {
  constexpr std::string_view kUniform = "uniform";
  for (std::size_t i = from; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      // Stops on the newline itself, which the next round steps over as an ordinary character. A
      // line comment without one runs to the end of the text, so no declaration can follow it.
      i = s.find('\n', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      i += 2;
      continue;
    }
    const std::size_t end = i + kUniform.size();
    // The character before i is looked at even when i equals `from`, so a search resumed inside a
    // word cannot match there. Since `end` lies within the text, callers may go on from at + 7
    // without a check.
    if (s.compare(i, kUniform.size(), kUniform) == 0 && (i == 0 || !is_word(s[i - 1])) &&
        end < s.size() && is_space(s[end]))
      return i;
    ++i;
  }
  return std::string_view::npos;
}

// After `uniform` and its whitespace: an optional precision word with whitespace after it.
std::size_t after_precision(std::string_view s, std::size_t i) {
  for (std::string_view p : {"lowp", "mediump", "highp"}) {
    // The whitespace test keeps a longer word that merely begins like a precision, such as
    // `lowpass`, from being cut in two.
    if (s.substr(i, p.size()) == p && i + p.size() < s.size() && is_space(s[i + p.size()]))
      return skip_spaces(s, i + p.size());
  }
  return std::string_view::npos;
}

// `[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?` at i: its length, or 0.
std::size_t number_at(std::string_view s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
  if (j < s.size() && is_digit(s[j])) {
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j < s.size() && s[j] == '.') ++j;
    while (j < s.size() && is_digit(s[j])) ++j;
  } else if (j + 1 < s.size() && s[j] == '.' && is_digit(s[j + 1])) {
    ++j;
    while (j < s.size() && is_digit(s[j])) ++j;
  } else {
    return 0;
  }
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    // The exponent is taken only if a digit follows: `2e-1` has length 4, while `2e+` has length 1
    // and leaves the rest to the caller.
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
    if (k < s.size() && is_digit(s[k])) {
      while (k < s.size() && is_digit(s[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

// Works in two passes: the first copies the value without its constructor names, the second
// collects the literals from that copy. `vec2(0.5, true)` becomes `(0.5, true)` and gives {0.5,
// 1}. A value without literals gives an empty vector.
std::vector<float> default_values(std::string_view value) {
  // vec2(0.72, 0.85) -> (0.72, 0.85): the constructor's name holds digits of its own.
  std::string text;
  for (std::size_t i = 0; i < value.size();) {
    if (is_word(value[i]) && !is_digit(value[i])) {
      const std::size_t end = skip_word(value, i);
      const std::size_t open = skip_spaces(value, end);
      // Only a word with a bracket after it is dropped. Others are copied whole, which keeps
      // `true`, `false` and the `e` of `2e-1` for the second pass.
      if (open < value.size() && value[open] == '(') {
        text += '(';
        i = open + 1;
        continue;
      }
      text.append(value.substr(i, end - i));
      i = end;
      continue;
    }
    text += value[i++];
  }
  std::vector<float> values;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = number_at(text, i)) {
      // strtof reads up to a terminator, hence the copy cut to exactly the length that number_at
      // found.
      values.push_back(std::strtof(text.substr(i, n).c_str(), nullptr));
      i += n;
    } else if (text.compare(i, 4, "true") == 0) {
      values.push_back(1.0f);
      i += 4;
    } else if (text.compare(i, 5, "false") == 0) {
      values.push_back(0.0f);
      i += 5;
    } else {
      ++i;
    }
  }
  return values;
}

// A declaration at `at` (the `uniform`): with `initialised`, `T name = value;` (type, name,
// value); otherwise `T names;` (type, names). The precision word is taken for part of an
// initialised uniform's type and dropped from a declaration's, and is read as the type itself
// when what follows it does not fit.
struct Match {
  // Index just past the semicolon, where the caller's search goes on. The views below point into
  // the scanned text and hold only as long as it does.
  std::size_t end = 0;
  std::string_view type, name, value;
};

// type_start and i differ only when a precision word was passed over: the first is on that word,
// the second on the type after it. So `highp float x = 1;` gives the type `highp float`, and
// `highp float x;` gives `float`. m is written only on success.
bool match_rest(std::string_view s, std::size_t type_start, std::size_t i, bool initialised,
                Match& m) {
  const std::size_t type_end = skip_word(s, i);
  if (type_end == i || type_end >= s.size() || !is_space(s[type_end])) return false;
  const std::size_t name_start = skip_spaces(s, type_end);
  if (initialised) {
    const std::size_t name_end = skip_word(s, name_start);
    if (name_end == name_start) return false;
    const std::size_t eq = skip_spaces(s, name_end);
    // One plain name must stand before the `=`, so an array or a list of names does not match as
    // initialised.
    if (eq >= s.size() || s[eq] != '=') return false;
    std::size_t value_start = skip_spaces(s, eq + 1);
    const std::size_t semicolon = s.find(';', value_start);
    if (semicolon == std::string_view::npos) return false;
    // Nothing but whitespace: the value is its last character.
    if (semicolon == value_start && value_start-- == eq + 1) return false;
    m = {semicolon + 1, s.substr(type_start, type_end - type_start),
         s.substr(name_start, name_end - name_start),
         s.substr(value_start, semicolon - value_start)};
    return true;
  }
  std::size_t names_start = name_start;
  const std::size_t semicolon = s.find(';', names_start);
  if (semicolon == std::string_view::npos) return false;
  // The decrement takes place whichever way the comparison goes. With one space, `float ;` fails;
  // with two, names_start steps back onto the second space and the names are a single blank, which
  // parse_uniform_name turns down.
  if (semicolon == names_start && names_start-- == type_end + 1) return false;
  m = {
      semicolon + 1, s.substr(i, type_end - i), s.substr(names_start, semicolon - names_start), {}};
  return true;
}

// Tries the reading with a precision word first. In `uniform lowp tint;` that would make `tint`
// the type with no name after it, so the second attempt takes `lowp` as the type and `tint` as the
// name.
bool match_at(std::string_view s, std::size_t at, bool initialised, Match& m) {
  const std::size_t start = skip_spaces(s, at + 7);
  if (const std::size_t p = after_precision(s, start);
      p != std::string_view::npos && match_rest(s, start, p, initialised, m))
    return true;
  return match_rest(s, start, start, initialised, m);
}

}  // namespace

std::vector<std::string> take_specialise_pragmas(std::string& code) {
  std::vector<std::string> names;
  std::string out;
  out.reserve(code.size());
  std::size_t line = 0;
  // `<=` lets the piece after a final newline, or an empty text, go through once as an empty line;
  // `line` then passes the size and the loop ends.
  while (line <= code.size()) {
    std::size_t end = code.find('\n', line);
    if (end == std::string::npos) end = code.size();
    const std::string_view text(code.data() + line, end - line);
    // [ \t]* # [ \t]* pragma [ \t]+ specialise( name ) [ \t]*
    std::size_t i = 0;
    auto blanks = [&] {
      const std::size_t from = i;
      while (i < text.size() && is_blank(text[i])) ++i;
      return i > from;
    };
    bool pragma = false;
    std::string_view name;
    blanks();
    if (i < text.size() && text[i] == '#') {
      ++i;
      blanks();
      if (text.substr(i, 6) == "pragma") {
        i += 6;
        // Here the result of blanks() matters: at least one blank must part the two words, while
        // elsewhere blanks are optional.
        if (blanks() && text.substr(i, 11) == "specialise(") {
          i += 11;
          const std::size_t name_end = skip_word(text, i);
          if (name_end > i && name_end < text.size() && text[name_end] == ')') {
            name = text.substr(i, name_end - i);
            i = name_end + 1;
            blanks();
            // Anything left on the line, a trailing comment for example, makes it ordinary text
            // that is copied through.
            pragma = i == text.size();
          }
        }
      }
    }
    if (pragma)
      names.emplace_back(name);
    else
      out.append(text);
    if (end < code.size()) out += '\n';
    line = end + 1;
  }
  // `text` and `name` point into the old code, so the names had to be copied out before this
  // replaces it.
  code = std::move(out);
  return names;
}

// A hit inside a longer word is passed over and the search goes on: for `TIME` in `MY_TIME + TIME`
// the second hit decides. Comments are searched like the rest.
bool contains_word(std::string_view code, std::string_view word) {
  for (std::size_t at = code.find(word); at != std::string_view::npos;
       at = code.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_word(code[at - 1])) && (end == code.size() || !is_word(code[end])))
      return true;
  }
  return false;
}

std::string strip_uniform_initialisers(std::string_view code,
                                       std::map<std::string, std::vector<float>>& defaults) {
  std::string plain;
  plain.reserve(code.size());
  std::size_t last = 0;
  for (std::size_t at = next_uniform(code, 0); at != std::string_view::npos;) {
    Match m;
    if (!match_at(code, at, true, m)) {
      // A failed match has no end to continue from, so the search moves just past the `u`; the
      // text stays uncopied until the next match or the tail.
      at = next_uniform(code, at + 1);
      continue;
    }
    plain.append(code.substr(last, at - last));
    plain += "uniform ";
    plain.append(m.type);
    plain += ' ';
    plain.append(m.name);
    plain += ';';
    // Entries already in the map stay, except that a name met again takes the newer value.
    defaults[std::string(m.name)] = default_values(m.value);
    last = m.end;
    at = next_uniform(code, m.end);
  }
  plain.append(code.substr(last));
  return plain;
}

// The names are all the text up to the semicolon, not split at commas. An initialiser still
// present would land in them, so the text should have been through strip_uniform_initialisers
// first.
std::vector<UniformDeclaration> uniform_declarations(std::string_view code) {
  std::vector<UniformDeclaration> out;
  for (std::size_t at = next_uniform(code, 0); at != std::string_view::npos;) {
    Match m;
    if (!match_at(code, at, false, m)) {
      at = next_uniform(code, at + 1);
      continue;
    }
    out.push_back({std::string(m.type), std::string(m.name)});
    at = next_uniform(code, m.end);
  }
  return out;
}

std::string replace_int_uniform(std::string_view code, std::string_view name,
                                std::string_view replacement) {
  std::string out;
  std::size_t last = 0;
  // `int` then whitespace, the name, optional whitespace and `;`: the end of the declaration.
  auto declaration_end = [&](std::size_t i) -> std::size_t {
    if (code.substr(i, 3) != "int" || i + 3 >= code.size() || !is_space(code[i + 3]))
      return std::string_view::npos;
    i = skip_spaces(code, i + 3);
    // Compares only the name's length; the semicolon required below is what rejects `counter` when
    // `count` is sought, and arrays and lists with it.
    if (code.substr(i, name.size()) != name) return std::string_view::npos;
    i = skip_spaces(code, i + name.size());
    return i < code.size() && code[i] == ';' ? i + 1 : std::string_view::npos;
  };
  for (std::size_t at = next_uniform(code, 0); at != std::string_view::npos;) {
    const std::size_t start = skip_spaces(code, at + 7);
    std::size_t end = std::string_view::npos;
    if (const std::size_t p = after_precision(code, start); p != std::string_view::npos)
      end = declaration_end(p);
    // Serves declarations without a precision word, where `int` stands directly after `uniform`.
    if (end == std::string_view::npos) end = declaration_end(start);
    if (end == std::string_view::npos) {
      at = next_uniform(code, at + 1);
      continue;
    }
    out.append(code.substr(last, at - last));
    out.append(replacement);
    last = end;
    at = next_uniform(code, end);
  }
  out.append(code.substr(last));
  return out;
}

// On false the outputs may already have been written, so callers should use them only on true. An
// array_size of 0 is what a name without brackets gets.
bool parse_uniform_name(std::string_view part, std::string& name, int& array_size) {
  std::size_t i = skip_spaces(part, 0);
  const std::size_t name_end = skip_word(part, i);
  if (name_end == i) return false;
  name = std::string(part.substr(i, name_end - i));
  array_size = 0;
  i = skip_spaces(part, name_end);
  if (i < part.size() && part[i] == '[') {
    i = skip_spaces(part, i + 1);
    const std::size_t digits_end = [&] {
      std::size_t j = i;
      while (j < part.size() && is_digit(part[j])) ++j;
      return j;
    }();
    // The size must be a literal: `offsets[ 9 ]` gives 9, while `offsets[N]` or `offsets[]` fails.
    if (digits_end == i) return false;
    array_size = std::atoi(std::string(part.substr(i, digits_end - i)).c_str());
    i = skip_spaces(part, digits_end);
    if (i >= part.size() || part[i] != ']') return false;
    i = skip_spaces(part, i + 1);
  }
  // Text after the name or its bracket fails the whole part, as in `m[2][3]` or `a = 1`.
  return i == part.size();
}

}  // namespace engine::shader_text
