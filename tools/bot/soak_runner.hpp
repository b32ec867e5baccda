#pragma once
// Plays rounds with the bot and watches every trio the game adopts: whether the offer cache
// served the refill, how many frames a refill waited, whether the witness replays on the
// board it was dealt for, whether a worker failed, and the deal inputs for the corpus.

#include <cstdint>
#include <optional>
#include <vector>

#include "bot/bot_player.hpp"
#include "bot/deal_corpus.hpp"
#include "dealing/deal_records.hpp"

namespace bot {

struct SoakOptions {
  BotOptions bot;
  int rounds = 1;
};

struct SoakReport {
  std::vector<RoundRecord> rounds;
  int stalled_rounds = 0;
  // Refills: trios dealt after the first move of a round.
  int refills = 0;
  int cache_hits = 0;
  std::vector<int> hit_wait_frames;
  std::vector<int> miss_wait_frames;
  // Every adopted trio, round starts included.
  int adopted_trios = 0;
  int verified_trios = 0;
  int worker_errors = 0;        // failed deal jobs, direct or speculative (the pipeline's count)
  int fallback_trios = 0;       // adopted trios dealt on the main thread instead of a worker
  int main_thread_deals = 0;    // of those, deals that ran there for want of a thread
  std::vector<double> deal_ms;  // time of each adopted deal's job
  std::uint64_t frames = 0;     // of 1/60 s game time each
  double wall_seconds = 0.0;
  std::vector<DealInput> corpus;
  // Filled when the bot dealt with the director.
  DirectorDealStats director;

  double cache_hit_share() const { return refills > 0 ? double(cache_hits) / refills : 0.0; }
};

SoakReport run_soak(const SoakOptions& options);

// The inputs of an adopted deal as the pipeline noted them on its report; nullopt when the
// record carries none.
std::optional<DealInput> deal_input_of(const dealing::GenerationRecord& record);

// A fingerprint of every move and score of the rounds: equal for soaks that played alike.
std::uint64_t rounds_digest(const std::vector<RoundRecord>& rounds);

}  // namespace bot
