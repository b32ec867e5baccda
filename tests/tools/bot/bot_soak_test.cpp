// The bot plays the real game node and pipeline headless: a short soak must adopt only trios
// whose witness replays, with no worker failing, and the same seeds must give the same rounds.

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bot/soak_runner.hpp"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("plinvor-bot-test-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bot::SoakReport soak(int rounds) {
  TempFolder folder;
  bot::SoakOptions options;
  options.rounds = rounds;
  options.bot.seeds = {71, 22, 23};
  options.bot.user_data_dir = folder.path();
  // A short think time keeps the test quick; the pipeline sees the same requests.
  options.bot.think_frames = 4;
  options.bot.travel_frames = 2;
  return bot::run_soak(options);
}

// Each test runs as a process of its own: a soak is played only when a test asks for it.
class BotSoakTest : public ::testing::Test {
 protected:
  static const bot::SoakReport& first() {
    static const bot::SoakReport report = soak(kRounds);
    return report;
  }
  static const bot::SoakReport& second() {
    static const bot::SoakReport report = soak(kRounds);
    return report;
  }
  // Two rounds: the second starts from the result screen.
  static constexpr int kRounds = 2;
};

TEST_F(BotSoakTest, EveryRoundEndsAndEveryAdoptedTrioReplays) {
  const bot::SoakReport& report = first();
  ASSERT_EQ(report.rounds.size(), std::size_t(kRounds));
  EXPECT_EQ(report.stalled_rounds, 0);
  for (const bot::RoundRecord& round : report.rounds) EXPECT_FALSE(round.moves.empty());
  EXPECT_GT(report.refills, 0);
  EXPECT_EQ(report.worker_errors, 0);
  EXPECT_EQ(report.verified_trios, report.adopted_trios);
  // Every adopted deal noted its inputs.
  EXPECT_EQ(report.corpus.size(), std::size_t(report.adopted_trios));
}

TEST_F(BotSoakTest, SameSeedsGiveTheSameRoundsAndDealInputs) {
  const bot::SoakReport& a = first();
  const bot::SoakReport& b = second();
  ASSERT_EQ(a.rounds.size(), b.rounds.size());
  for (std::size_t i = 0; i < a.rounds.size(); ++i) {
    EXPECT_EQ(a.rounds[i].score, b.rounds[i].score) << "round " << i;
    EXPECT_TRUE(a.rounds[i].moves == b.rounds[i].moves) << "round " << i;
  }
  EXPECT_TRUE(a.corpus == b.corpus);
}

}  // namespace
