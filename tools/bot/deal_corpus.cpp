/*
 * Writes deal inputs as lines of JSON text and reads them back, singly or as a whole file. Reading
 * is strict: a missing or mistyped top-level field rejects its line, and one rejected line rejects
 * the file, so callers never get a partly filled row. The writer and the reader share the key
 * names and the choice of text or number for each field, and must change together.
 */
#include "bot/deal_corpus.hpp"

#include <charconv>
#include <fstream>

#include "engine/os/json.hpp"

namespace bot {

namespace {

// Takes decimal digits only: an empty text, a sign, a leading space or a value above 64 bits gives
// nullopt.
std::optional<std::uint64_t> unsigned_from_text(const engine::Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  std::uint64_t out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use without reporting an error, so "12x"
  // yields 12; comparing the end pointer rejects it.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return out;
}

std::optional<int> integer(const engine::Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

}  // namespace

std::string deal_input_to_line(const DealInput& input) {
  engine::Json row = engine::Json::object();
  row["board"] = board::mask_to_text(input.board);
  row["moves"] = input.moves;
  row["combo"] = input.combo;
  row["gap"] = input.gap;
  row["natural_state"] = dealing::to_json(input.natural_state);
  // Generator values use all 64 bits, and a JSON reader that holds numbers as doubles would round
  // those above 2^53.
  row["rng_seed"] = std::to_string(input.rng_seed);
  row["rng_state"] = std::to_string(input.rng_state);
  return engine::json_write(row);
}

std::optional<DealInput> deal_input_from_line(std::string_view line) {
  const engine::JsonParseResult parsed = engine::json_parse(line);
  if (!parsed.ok() || !parsed.value->is_object()) return std::nullopt;
  const engine::Json& row = *parsed.value;
  const auto board = row.find("board");
  const auto state = row.find("natural_state");
  const auto seed = row.find("rng_seed");
  const auto rng = row.find("rng_state");
  if (board == row.end() || !board->is_string() || state == row.end() || !state->is_object() ||
      seed == row.end() || rng == row.end()) {
    return std::nullopt;
  }
  DealInput input;
  const auto mask = board::mask_from_text(board->get_ref<const std::string&>());
  const auto moves = integer(row, "moves");
  const auto combo = integer(row, "combo");
  const auto gap = integer(row, "gap");
  const auto seed_value = unsigned_from_text(*seed);
  const auto rng_value = unsigned_from_text(*rng);
  if (!mask || !moves || !combo || !gap || !seed_value || !rng_value) return std::nullopt;
  input.board = *mask;
  input.moves = *moves;
  input.combo = *combo;
  input.gap = *gap;
  input.natural_state = dealing::natural_state_from_json(*state);
  input.rng_seed = *seed_value;
  input.rng_state = *rng_value;
  return input;
}

std::optional<std::vector<DealInput>> load_deal_corpus(const std::filesystem::path& path,
                                                       std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error != nullptr) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::vector<DealInput> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::optional<DealInput> row = deal_input_from_line(line);
    if (!row) {
      if (error != nullptr) *error = path.string() + ":" + std::to_string(number) + ": not a row";
      return std::nullopt;
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

bool save_deal_corpus(const std::filesystem::path& path, const std::vector<DealInput>& rows) {
  // Binary mode keeps each line end a single byte on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const DealInput& row : rows) out << deal_input_to_line(row) << '\n';
  // The stream remembers an earlier failure, so a failed open or write also returns false here.
  return bool(out.flush());
}

}  // namespace bot
