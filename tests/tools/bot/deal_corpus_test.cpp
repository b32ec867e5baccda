// The corpus file the dealer benchmarks load: rows survive a write and a read unchanged, and a
// damaged file is refused with the line that broke it.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bot/deal_corpus.hpp"

namespace {

std::filesystem::path temp_file() {
  std::random_device device;
  return std::filesystem::temp_directory_path() /
         ("plinvor-corpus-" + std::to_string(device()) + ".jsonl");
}

bot::DealInput row_with_memory() {
  bot::DealInput input;
  input.board = board::BoardMask{1} << 63 | 0x81;  // cell 63 makes the signed text negative
  input.moves = 41;
  input.combo = 2;
  input.gap = 1;
  input.natural_state.created = true;
  input.natural_state.phase = "build";
  input.natural_state.left = 3;
  input.natural_state.history = {4, 9, 12};
  input.natural_state.recent_lines = {0, 1, 2};
  input.natural_state.route = dealing::RoutePromise{0xF0, {3}, {{1, 2}}, std::nullopt};
  input.rng_seed = 18446744073709551615ull;
  input.rng_state = 9223372036854775809ull;
  return input;
}

TEST(DealCorpusTest, RowsRoundTripThroughTheFile) {
  const std::filesystem::path path = temp_file();
  const std::vector<bot::DealInput> rows{bot::DealInput{}, row_with_memory()};
  ASSERT_TRUE(bot::save_deal_corpus(path, rows));
  const auto loaded = bot::load_deal_corpus(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->size(), rows.size());
  EXPECT_TRUE((*loaded)[0] == rows[0]);
  EXPECT_TRUE((*loaded)[1] == rows[1]);
  EXPECT_NE(bot::deal_input_to_line(rows[1]).find("\"board\":\"-9223372036854775679\""),
            std::string::npos);
}

TEST(DealCorpusTest, DamagedFileIsRefusedWithItsLine) {
  const std::filesystem::path path = temp_file();
  {
    std::ofstream out(path);
    out << bot::deal_input_to_line(row_with_memory()) << "\n\n{\"board\":\"12\"}\n";
  }
  std::string error;
  EXPECT_FALSE(bot::load_deal_corpus(path, &error).has_value());
  std::filesystem::remove(path);
  EXPECT_NE(error.find(":3:"), std::string::npos) << error;
  EXPECT_FALSE(bot::load_deal_corpus(path).has_value());  // gone
}

// The benchmarks' corpus loads, and every row writes back as the very line it came from, so
// no key of real dealer memory is lost on the way.
TEST(DealCorpusTest, RepositoryCorpusLoadsWithoutLoss) {
  const std::filesystem::path path = PLINVOR_SOURCE_DIR "/bench/data/deal_corpus.jsonl";
  const auto rows = bot::load_deal_corpus(path);
  ASSERT_TRUE(rows.has_value());
  EXPECT_GE(rows->size(), 500u);
  std::ifstream in(path);
  std::string line;
  for (const bot::DealInput& row : *rows) {
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(bot::deal_input_to_line(row), line);
  }
}

}  // namespace
