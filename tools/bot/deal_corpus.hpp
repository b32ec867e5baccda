#pragma once
// The deal inputs the bot saw dealt, one JSON object per line, for the dealer benchmarks: a
// dealer run on a row's board, counters, memory and generator state repeats a deal of real play.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "deal_model/natural_state.hpp"

namespace bot {

struct DealInput {
  board::BoardMask board = 0;
  int moves = 0;
  int combo = 0;
  int gap = 0;  // placements since the last clear
  dealing::NaturalState natural_state;
  std::uint64_t rng_seed = 0;
  std::uint64_t rng_state = 0;  // the dealing generator before the deal
  friend bool operator==(const DealInput&, const DealInput&) = default;
};

// One line of the corpus file. Masks and generator values are decimal texts, the board signed.
std::string deal_input_to_line(const DealInput& input);
// Nullopt when the line is not a complete row.
std::optional<DealInput> deal_input_from_line(std::string_view line);

// Every row of the file; blank lines are skipped. Nullopt when the file cannot be read or a
// line is not a row (the line number goes to `error`).
std::optional<std::vector<DealInput>> load_deal_corpus(const std::filesystem::path& path,
                                                       std::string* error = nullptr);
bool save_deal_corpus(const std::filesystem::path& path, const std::vector<DealInput>& rows);

}  // namespace bot
