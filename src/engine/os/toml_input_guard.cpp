/*
 * Scans settings text character by character and describes the first non-ASCII character found
 * where the TOML parser must not meet one, or returns nothing. The lexical state says whether the
 * position is in plain text, a comment or a string. In plain text the mode says what may come
 * next, and a stack holds the open arrays and inline tables. A quote opens a string only where the
 * mode expects a key or a value, so a stray quote does not hide the text after it.
 */
#include "engine/os/toml_input_guard.hpp"

#include <vector>

namespace engine::detail {
namespace {

bool is_high(char c) {
  // The cast matters where char is signed: byte 0xC3 would be negative there and fail the
  // comparison.
  return static_cast<unsigned char>(c) >= 0x80;
}
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_bare_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}
bool ends_bare_value(char c) {
  return is_blank(c) || c == ']' || c == '}' || c == ',' || c == '#';
}

}  // namespace

// A small lexer that follows the parser closely enough to know where strings are. Where it is
// unsure it counts text as outside strings, which can only refuse more, never less.
std::optional<std::string> toml_input_problem(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // toml++ skips the BOM itself

  enum class Lex { Normal, Comment, Basic, Literal, MultiBasic, MultiLiteral };
  // Key: a key may follow; Value: a value may follow; BareValue: inside an unquoted value, which
  // runs to a value terminator whatever it holds; After: a value ended; Junk: nothing valid can
  // follow on this line.
  enum class Mode { Key, Value, BareValue, After, Junk };
  enum class Container { Array, Table };

  Lex lex = Lex::Normal;
  Mode mode = Mode::Key;
  // Mode to take up when the current string closes: Key after a quoted key, since a dot or an
  // equals sign may follow, and After for a value.
  Mode after_string = Mode::After;
  std::vector<Container> open;
  bool at_line_start = true;
  bool in_header = false;
  int line = 1;

  const auto refuse = [&line](const char* what) {
    return std::string(what) + " (line " + std::to_string(line) + ")";
  };
  const auto run_of = [&text](std::size_t i, char quote) {
    std::size_t n = 0;
    while (i + n < text.size() && text[i + n] == quote) ++n;
    return n;
  };
  // A comma in an inline table is followed by a key, one in an array by a value.
  const auto after_separator = [&open]() {
    return !open.empty() && open.back() == Container::Table ? Mode::Key : Mode::Value;
  };
  const auto new_line = [&]() {
    at_line_start = true;
    in_header = false;
    // With no container open, a new line starts a new key. Inside one the mode carries over, so a
    // multi-line array goes on where it was; an unquoted value still ends here.
    if (open.empty()) {
      mode = Mode::Key;
    } else if (mode == Mode::BareValue) {
      mode = Mode::After;
    }
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    switch (lex) {
      case Lex::Normal: {
        if (is_high(c)) return refuse("non-ASCII character outside a string");
        if (c == '\n') {
          new_line();
          break;
        }
        // Taken before any later character of the line can count as first; blanks leave the flag
        // set, so an indented '[' can still open a header.
        const bool first_on_line = at_line_start && !is_blank(c);
        if (!is_blank(c)) at_line_start = false;
        if (mode == Mode::BareValue) {
          if (!ends_bare_value(c)) break;
          // The terminator is not part of the value and goes on to the checks below: in [1,2] the
          // comma after 1 is then handled as a separator.
          mode = Mode::After;
        }
        if (c == '#') {
          lex = Lex::Comment;
          break;
        }
        if (is_blank(c)) break;
        if (c == '"' || c == '\'') {
          if (mode != Mode::Key && mode != Mode::Value) {
            // Staying in normal text keeps the rest of the line under the non-ASCII check.
            mode = Mode::Junk;
            break;
          }
          after_string = mode == Mode::Key ? Mode::Key : Mode::After;
          const std::size_t n = run_of(i, c);
          // Only three quotes of a longer run are consumed; the others belong to the content or
          // the closing run. Six in a row thus open and close an empty string.
          if (n >= 3) {
            lex = c == '"' ? Lex::MultiBasic : Lex::MultiLiteral;
            i += 2;
          } else if (n == 2) {
            ++i;  // an empty string
            mode = after_string;
          } else {
            lex = c == '"' ? Lex::Basic : Lex::Literal;
          }
          break;
        }
        switch (mode) {
          case Mode::Key:
            if (c == '[' && first_on_line && open.empty() && !in_header) {
              in_header = true;
              if (i + 1 < text.size() && text[i + 1] == '[') ++i;
            } else if (c == ']' && in_header) {
              if (i + 1 < text.size() && text[i + 1] == ']') ++i;
              // Only a comment may follow a header, and '#' is tested before the mode is looked
              // at, so Junk still lets one start.
              mode = Mode::Junk;
            } else if (c == '=' && !in_header) {
              mode = Mode::Value;
            } else if (c == '}' && !open.empty() && open.back() == Container::Table) {
              open.pop_back();
              mode = Mode::After;
            } else if (!is_bare_key_char(c) && c != '.') {
              mode = Mode::Junk;
            }
            break;
          case Mode::Value:
            if (c == '[') {
              open.push_back(Container::Array);
            } else if (c == '{') {
              open.push_back(Container::Table);
              mode = Mode::Key;
            } else if (c == ']' && !open.empty() && open.back() == Container::Array) {
              open.pop_back();  // an empty array, or a trailing comma
              mode = Mode::After;
            } else {
              mode = ends_bare_value(c) ? Mode::Junk : Mode::BareValue;
            }
            break;
          case Mode::After:
            if (c == ',' && !open.empty()) {
              mode = after_separator();
            } else if (c == ']' && !open.empty() && open.back() == Container::Array) {
              open.pop_back();
            } else if (c == '}' && !open.empty() && open.back() == Container::Table) {
              open.pop_back();
            } else {
              mode = Mode::Junk;
            }
            break;
          case Mode::BareValue:
          case Mode::Junk:
            break;
        }
        break;
      }
      case Lex::Comment:
        if (c == '\n') {
          lex = Lex::Normal;
          new_line();
        }
        break;
      case Lex::Basic:
        if (c == '\\') {
          ++i;
        } else if (c == '"') {
          lex = Lex::Normal;
          mode = after_string;
        } else if (c == '\n') {
          lex = Lex::Normal;
          mode = Mode::Junk;
          new_line();
        }
        break;
      case Lex::Literal:
        if (c == '\'') {
          lex = Lex::Normal;
          mode = after_string;
        } else if (c == '\n') {
          lex = Lex::Normal;
          mode = Mode::Junk;
          new_line();
        }
        break;
      case Lex::MultiBasic:
        if (c == '\\') {
          // The parser tests the escaped character for whitespace first.
          if (i + 1 < text.size() && is_high(text[i + 1]))
            return refuse("non-ASCII character right after a backslash");
          if (i + 1 < text.size() && is_blank(text[i + 1])) {
            // A line-ending backslash: the parser skips blanks, testing each character.
            std::size_t j = i + 1;
            while (j < text.size() && is_blank(text[j])) {
              if (text[j] == '\n') ++line;
              ++j;
            }
            if (j < text.size() && is_high(text[j]))
              return refuse("non-ASCII character right after a line-ending backslash");
            // The loop's own increment then lands on j, the first non-blank character, which may
            // be a quote that closes the string. Line breaks were counted above because the outer
            // loop does not see them.
            i = j - 1;
          } else {
            ++i;
          }
        } else if (c == '"') {
          // Up to two quotes of content may touch the closing three, so the whole run is consumed
          // at once: five quotes close the string, while one or two are content.
          const std::size_t n = run_of(i, '"');
          if (n >= 3) {
            lex = Lex::Normal;
            mode = after_string;
          }
          i += n - 1;
        }
        break;
      case Lex::MultiLiteral:
        if (c == '\'') {
          const std::size_t n = run_of(i, '\'');
          if (n >= 3) {
            lex = Lex::Normal;
            mode = after_string;
          }
          i += n - 1;
        }
        break;
    }
  }
  return std::nullopt;
}

}  // namespace engine::detail
