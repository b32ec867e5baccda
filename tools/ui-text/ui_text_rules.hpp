#pragma once
// The interface-text table as the build reads it (res/shell/ui_text.tsv): one row per German
// source text, then its English, French, Italian, Spanish and Portuguese texts. Reading and
// checking are separate, so a table with problems is still reported whole.
//
// The rules the checker enforces:
//   - six non-empty columns, valid UTF-8, no control characters but the line break (written
//     \n), no space at either end of a text, every key once;
//   - the same placeholders (%d, %s, %f, %.Nf; %% is a percent sign) in the same order in all
//     six texts, and nothing else after a percent sign: translations are data, filled in by
//     fill_template, and a stray or missing placeholder would break every language but one;
//   - the same number of line breaks in all six texts;
//   - French puts a plain space before "!", "?" and ":";
//   - Spanish opens every "!" with "¡" and every "?" with "¿";
//   - keys, English, French and Italian write the apostrophe as U+2019 (the one exception is
//     the Italian voice name "Bolle d'acqua");
//   - the ellipsis U+2026 follows a plain space, and the middle dot U+00B7 stands between two;
//   - no translation is another key with a different translation in its language, so a text
//     looked up twice stays what it was after the first lookup.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ui_text {

inline constexpr std::array<std::string_view, 5> TRANSLATION_LANGUAGES = {"en", "fr", "it", "es",
                                                                          "pt"};
inline constexpr std::string_view HEADER = "key\ten\tfr\tit\tes\tpt";

struct Row {
  int line = 0;
  std::string key;
  std::array<std::string, 5> texts;  // in TRANSLATION_LANGUAGES order
};

struct Problem {
  int line = 0;  // 0: the table as a whole
  std::string message;
};

struct Table {
  std::vector<Row> rows;
  std::vector<Problem> problems;  // what reading found: bad lines are left out of `rows`
};

// Reads the table; "\n" in a field becomes a line break.
Table read_table(std::string_view tsv);
// Every breach of the rules above, in line order.
std::vector<Problem> check_rows(const std::vector<Row>& rows);
// Reading and checking together.
std::vector<Problem> table_problems(std::string_view tsv);

// The placeholders of a text in order ("%d", "%.2f", ...); an unknown one comes out as "%?".
std::vector<std::string> placeholders(std::string_view text);

// The C++ source of the constant table `shell::ui_text_table()`.
std::string table_source(const std::vector<Row>& rows, std::string_view table_name);

}  // namespace ui_text
