/*
 * Turns tab-separated text into rows, tests the rows against the text rules, and prints them as a
 * C++ constant table. Reading reports only what keeps a line from becoming a row, and such a line
 * is left out, so the checks can rely on six unescaped fields per row. The checks collect messages
 * instead of stopping at the first, and sort them by line. Printing tests nothing itself and
 * expects rows that came through both steps without a problem. No state is kept between calls.
 */
#include "ui_text_rules.hpp"

#include <algorithm>
#include <map>
#include <optional>

namespace ui_text {
namespace {

// Indexed by column number, with 0 for the key, so the translation at texts[i] has its name at i +
// 1. The order must match HEADER and the column constants below.
constexpr std::array<std::string_view, 6> kColumnNames = {"key",     "English", "French",
                                                          "Italian", "Spanish", "Portuguese"};
constexpr int kFrench = 2;
constexpr int kItalian = 3;
constexpr int kSpanish = 4;
// Compared with the whole text, so a longer Italian text that merely contains these words is still
// refused.
constexpr std::string_view kItalianPlainApostrophe = "Bolle d'acqua";

// Code points of a UTF-8 text; nothing for malformed text (overlong forms and surrogates too).
std::optional<std::u32string> decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t point = 0;
    if (byte < 0x80) {
      length = 1;
      point = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      point = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      point = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      point = byte & 0x07;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (i + std::size_t(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits: E2 80 A6 starts as 0x2, becomes 0x80, then 0x2026, the
      // ellipsis.
      point = (point << 6) | (next & 0x3F);
    }
    // Indexed by length, the least code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, so it is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(point);
    i += std::size_t(length);
  }
  return out;
}

// Empty fields are kept and there is always at least one field: "a<TAB>" gives "a" and "". The
// column count is therefore the number of tabs plus one. The fields are views into the line and
// live only as long as its text.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// "\n" becomes a line break; any other backslash is an error.
std::optional<std::string> unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out.push_back(field[i]);
      continue;
    }
    // Covers a backslash at the very end of the field as well as one before another character; a
    // doubled backslash is refused too, so no field can yield a backslash.
    if (i + 1 >= field.size() || field[i + 1] != 'n') return std::nullopt;
    out.push_back('\n');
    ++i;
  }
  return out;
}

std::string column_text(const Row& row, int column) {
  return column == 0 ? row.key : row.texts[std::size_t(column - 1)];
}

// Writes a line break back as \n so that a message stays on one line. This is for messages only;
// literal() does the escaping for C++ source.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::vector<std::string> placeholders(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // Both signs are skipped together, so "%%d" holds no placeholder; otherwise its second sign
    // would be read as the start of "%d".
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's' || text[i + 1] == 'f')) {
      found.push_back(std::string(text.substr(i, 2)));
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '.') {
      // Takes one or two digits. In "%.2f" at i = 0, end stops at 3 on the "f" and four characters
      // are kept; "%.f" and "%.123f" fall through to "%?".
      std::size_t end = i + 2;
      while (end < text.size() && end < i + 4 && text[end] >= '0' && text[end] <= '9') ++end;
      if (end > i + 2 && end < text.size() && text[end] == 'f') {
        found.push_back(std::string(text.substr(i, end + 1 - i)));
        i = end;
        continue;
      }
    }
    found.push_back("%?");
  }
  return found;
}

Table read_table(std::string_view tsv) {
  Table table;
  bool header_seen = false;
  int line_number = 0;
  std::size_t start = 0;
  while (start < tsv.size()) {
    // The last line may lack a line break: find then gives npos, which min turns into the text's
    // size, and the next start lies past the end and stops the loop.
    const std::size_t end = std::min(tsv.find('\n', start), tsv.size());
    const std::string_view line = tsv.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // Tested before blank and comment lines are skipped, so a carriage return is reported there
    // too.
    if (line.find('\r') != std::string_view::npos) {
      table.problems.push_back({line_number, "carriage return: the table uses plain line ends"});
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    // The first line that is neither blank nor a comment is used up as the header even when it is
    // wrong, so the rows after it are still read and reported on.
    if (!header_seen) {
      header_seen = true;
      if (line != HEADER) {
        table.problems.push_back(
            {line_number,
             "the first row must be the header \"key<TAB>en<TAB>fr<TAB>it<TAB>es<TAB>pt\""});
      }
      continue;
    }
    const std::vector<std::string_view> fields = split_tabs(line);
    if (fields.size() != 6) {
      table.problems.push_back({line_number, "a row needs a key and five translations, found " +
                                                 std::to_string(fields.size()) + " columns"});
      continue;
    }
    Row row;
    row.line = line_number;
    // A bad field does not end the loop, so each bad field of the row gets its own message before
    // the row is dropped.
    bool readable = true;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const std::optional<std::string> text = unescape(fields[c]);
      if (!text) {
        table.problems.push_back(
            {line_number, std::string(kColumnNames[c]) + ": a backslash may only stand in \\n"});
        readable = false;
        continue;
      }
      (c == 0 ? row.key : row.texts[c - 1]) = *text;
    }
    if (readable) table.rows.push_back(std::move(row));
  }
  if (!header_seen) table.problems.push_back({0, "the table is empty"});
  return table;
}

std::vector<Problem> check_rows(const std::vector<Row>& rows) {
  std::vector<Problem> problems;
  // Holds pointers into the caller's rows, which stay put because the vector is not changed during
  // the check.
  std::map<std::string, const Row*, std::less<>> by_key;
  for (const Row& row : rows) {
    // emplace keeps the first row for a key, so every later duplicate names that first line, and
    // the last pass below compares against that row.
    const auto [it, fresh] = by_key.emplace(row.key, &row);
    if (!fresh) {
      problems.push_back({row.line, "the key " + quoted(row.key) + " was given on line " +
                                        std::to_string(it->second->line) + " already"});
    }
  }

  for (const Row& row : rows) {
    auto fail = [&](int column, std::string message) {
      problems.push_back({row.line, std::string(kColumnNames[std::size_t(column)]) + " " +
                                        quoted(column_text(row, column)) + ": " + message});
    };
    const std::vector<std::string> key_placeholders = placeholders(row.key);
    const auto key_breaks = std::count(row.key.begin(), row.key.end(), '\n');
    for (int column = 0; column < 6; ++column) {
      const std::string text = column_text(row, column);
      // Must come before the tests on front() and back(), which need at least one character.
      if (text.empty()) {
        fail(column, "is empty");
        continue;
      }
      const std::optional<std::u32string> points = decode(text);
      if (!points) {
        fail(column, "is not valid UTF-8");
        continue;
      }
      const std::u32string& p = *points;
      if (std::any_of(p.begin(), p.end(),
                      [](char32_t c) { return (c < 0x20 && c != '\n') || c == 0x7F; })) {
        fail(column, "holds a control character");
      }
      if (p.front() == U' ' || p.back() == U' ') fail(column, "starts or ends with a space");

      const std::vector<std::string> own = placeholders(text);
      // A malformed percent sign gets this message alone, without the comparison with the key.
      // That comparison is by order as well: "%s %d" does not match "%d %s".
      if (std::find(own.begin(), own.end(), "%?") != own.end()) {
        fail(column, "has a percent sign that is no placeholder (write %% for a percent sign)");
      } else if (column > 0 && own != key_placeholders) {
        fail(column, "has other placeholders than its key");
      }
      if (column > 0 && std::count(text.begin(), text.end(), '\n') != key_breaks) {
        fail(column, "has another number of line breaks than its key");
      }

      // Stops at the first spacing breach, so a text gets at most one such message. The start of
      // the text does not count as a space, and in French "?!" fails at the "!", since what
      // precedes it is "?".
      for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        const bool space_before = i > 0 && p[i - 1] == U' ';
        const bool space_after = i + 1 < p.size() && p[i + 1] == U' ';
        if (column == kFrench && (c == U'!' || c == U'?' || c == U':') && !space_before) {
          fail(column, "needs a plain space before \"!\", \"?\" and \":\"");
          break;
        }
        if (c == U'\u2026' && !space_before) {
          fail(column, "needs a plain space before the ellipsis");
          break;
        }
        if (c == U'\u00B7' && !(space_before && space_after)) {
          fail(column, "needs a plain space on both sides of the middle dot");
          break;
        }
      }
      if (column == kSpanish) {
        int open_exclamations = 0;
        int open_questions = 0;
        // The final counts alone would miss a wrong order: "!¡" goes to -1 and back to 0, and only
        // this flag remembers the dip.
        bool unopened = false;
        for (const char32_t c : p) {
          if (c == U'¡') ++open_exclamations;
          if (c == U'¿') ++open_questions;
          if (c == U'!' && --open_exclamations < 0) unopened = true;
          if (c == U'?' && --open_questions < 0) unopened = true;
        }
        if (unopened || open_exclamations != 0 || open_questions != 0) {
          fail(column, "must open every \"!\" with \"¡\" and every \"?\" with \"¿\"");
        }
      }
      // Columns 0 to 3, the key, English, French and Italian; Spanish and Portuguese are not
      // tested.
      const bool typographic = column <= kItalian;
      if (typographic && p.find(U'\'') != std::u32string::npos &&
          !(column == kItalian && text == kItalianPlainApostrophe)) {
        fail(column, "writes the apostrophe as U+0027; use U+2019");
      }
    }
  }

  // A translation that is a key must be that key's translation too.
  for (const Row& row : rows) {
    for (std::size_t language = 0; language < 5; ++language) {
      const auto other = by_key.find(row.texts[language]);
      // If key A has the English text B, and B is a key with the English text C, a second lookup
      // would turn B into C. A text equal to its own key passes, since the row found is normally
      // its own.
      if (other == by_key.end() || other->second->texts[language] == row.texts[language]) continue;
      problems.push_back(
          {row.line, std::string(kColumnNames[language + 1]) + " " + quoted(row.texts[language]) +
                         " of " + quoted(row.key) + " is itself a key (line " +
                         std::to_string(other->second->line) + ") with the translation " +
                         quoted(other->second->texts[language])});
    }
  }
  // The passes above each run through all rows, so their messages are interleaved here; the stable
  // sort keeps the order found within a line.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return problems;
}

std::vector<Problem> table_problems(std::string_view tsv) {
  Table table = read_table(tsv);
  std::vector<Problem> problems = std::move(table.problems);
  for (Problem& problem : check_rows(table.rows)) problems.push_back(std::move(problem));
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return problems;
}

namespace {

// Escapes quotes, backslashes and line breaks, and passes other bytes through unchanged, so UTF-8
// text appears in the source as it is.
std::string literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// Keeps the rows in the order given and depends on nothing but its arguments, so an unchanged
// table gives identical text, which lets the caller leave the output file alone. The name goes
// into a line comment as it is and must not contain a line break.
std::string table_source(const std::vector<Row>& rows, std::string_view table_name) {
  std::string out;
  out += "// Made by plinvor-ui-text from " + std::string(table_name) + "; not to be edited.\n";
  out += "#include \"shell/text/ui_text.hpp\"\n\n";
  out += "namespace shell {\nnamespace {\n\nconstexpr UiTextRow kRows[] = {\n";
  for (const Row& row : rows) {
    out += "    {" + literal(row.key) + ",\n     {";
    for (std::size_t i = 0; i < row.texts.size(); ++i) {
      out += (i > 0 ? ", " : "") + literal(row.texts[i]);
    }
    out += "}},\n";
  }
  out += "};\n\n}  // namespace\n\n";
  out += "std::span<const UiTextRow> ui_text_table() {\n  return kRows;\n}\n\n";
  out += "}  // namespace shell\n";
  return out;
}

}  // namespace ui_text
