// The bot plays the real game node and pipeline headless: a short soak must adopt only trios
// whose witness replays, with no worker failing, and the same seeds must give the same rounds;
// the deal records of its rounds carry what the dealers measured.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "bot/soak_runner.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "dealing/deal_pipeline.hpp"
#include "temp_folder.hpp"

namespace {

using plinvor::test::TempFolder;

bot::BotOptions quick_bot(const std::filesystem::path& user_data) {
  bot::BotOptions options;
  options.seeds = {71, 22, 23};
  options.user_data_dir = user_data;
  // A short think time keeps the test quick; the pipeline sees the same requests.
  options.think_frames = 4;
  options.travel_frames = 2;
  return options;
}

bot::SoakReport soak(int rounds, bool keep = true) {
  TempFolder folder;
  bot::SoakOptions options;
  options.rounds = rounds;
  options.bot = quick_bot(folder.path());
  options.keep_rounds = keep;
  options.keep_corpus = keep;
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
  // The same soak keeping nothing per round or per deal.
  static const bot::SoakReport& lean() {
    static const bot::SoakReport report = soak(kRounds, false);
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
  EXPECT_EQ(report.fallback_trios, 0);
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

TEST_F(BotSoakTest, ASoakThatKeepsNothingReportsTheSameFigures) {
  const bot::SoakReport& kept = first();
  const bot::SoakReport& lean = BotSoakTest::lean();
  EXPECT_TRUE(lean.rounds.empty());
  EXPECT_TRUE(lean.corpus.empty());
  EXPECT_EQ(lean.rounds_played, kRounds);
  EXPECT_EQ(lean.rounds_digest, kept.rounds_digest);
  EXPECT_EQ(kept.rounds_digest, bot::rounds_digest(kept.rounds));
  long long moves = 0;
  for (const bot::RoundRecord& round : kept.rounds) moves += round.moves.size();
  EXPECT_EQ(lean.moves, moves);
  EXPECT_EQ(lean.adopted_trios, kept.adopted_trios);
  EXPECT_EQ(lean.deal_ms.count(), std::size_t(kept.adopted_trios));
  EXPECT_GT(lean.peak_memory_bytes, 0u);
  EXPECT_GE(lean.peak_memory_bytes, lean.first_round_memory_bytes);
}

// Each adopted deal of a round, dealt again straight from its record's inputs: the record's
// counters are the dealer's own and its times were measured, not left at zero.
TEST(BotDealRecordsTest, CarryTheFiguresTheDealerMeasured) {
  TempFolder folder;
  bot::BotPlayer player(quick_bot(folder.path()));
  ASSERT_TRUE(player.play_round().finished);
  dealing::DealPipeline& pipeline = *player.game().deal_pipeline();
  int checked = 0;
  for (const dealing::GenerationRecord& record : pipeline.generation_history()) {
    const std::optional<bot::DealInput> input = bot::deal_input_of(record);
    if (record.witness.empty() || !input) continue;
    const engine::Json& report = record.report;
    dealing::DealPayload payload = pipeline.puzzle_payload(input->board, input->moves, input->combo,
                                                           input->gap, input->natural_state);
    payload.rng_seed = input->rng_seed;
    payload.rng_state = input->rng_state;
    dealing::PuzzleInput source;
    source.configure(payload);
    dealers::RhythmDealer dealer;
    dealer.configure(source, payload.state);
    const dealers::DealResult direct = dealer.generate(payload.board, payload.moves, payload.combo);
    ASSERT_TRUE(direct.plan.has_value());
    EXPECT_EQ(direct.plan->ids, (std::array<int, 3>{record.witness[0].id, record.witness[1].id,
                                                    record.witness[2].id}));
    for (const char* key : {"evaluated_sequences", "geometry_cache_hits"}) {
      EXPECT_EQ(report.at(key), direct.report.extra.at(key)) << key << " of " << record.set_id;
    }
    for (const char* key : {"generator_total_ms", "simulation_ms", "candidate_generation_ms"}) {
      EXPECT_GT(report.at(key).get<double>(), 0.0) << key << " of " << record.set_id;
    }
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
