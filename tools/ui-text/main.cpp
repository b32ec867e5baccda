// Checks the interface-text table and writes it out as C++:
//
//   plinvor-ui-text TABLE.tsv            checks only (the test command runs this)
//   plinvor-ui-text TABLE.tsv OUT.cpp    checks, then writes the constant table
//
// Any breach of the table's rules is printed as "file:line: message" and fails the run
// without writing, so the build stops on a bad table. OUT.cpp is rewritten only when its
// content changes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "ui_text_rules.hpp"

namespace {

bool read_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool write_if_changed(const std::filesystem::path& path, const std::string& text) {
  std::string current;
  if (read_file(path, current) && current == text) return true;
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: plinvor-ui-text TABLE.tsv [OUT.cpp]\n", stderr);
    return 2;
  }
  const std::filesystem::path table_path = argv[1];
  std::string tsv;
  if (!read_file(table_path, tsv)) {
    std::fprintf(stderr, "plinvor-ui-text: cannot read %s\n", argv[1]);
    return 1;
  }
  const ui_text::Table table = ui_text::read_table(tsv);
  std::vector<ui_text::Problem> problems = table.problems;
  for (ui_text::Problem& problem : ui_text::check_rows(table.rows)) problems.push_back(problem);
  for (const ui_text::Problem& problem : problems) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], problem.line, problem.message.c_str());
  }
  if (!problems.empty()) return 1;
  if (argc == 3) {
    const std::string source = ui_text::table_source(table.rows, table_path.filename().string());
    if (!write_if_changed(argv[2], source)) {
      std::fprintf(stderr, "plinvor-ui-text: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return 0;
}
