#pragma once
// Plays rounds with the bot and watches every trio the game adopts: whether the offer cache
// served the refill, how many frames a refill waited, whether the witness replays on the
// board it was dealt for, whether a worker failed, and the deal inputs for the corpus. What it
// keeps per round or per deal is asked for; the rest are counts and histograms, so a soak of any
// length runs in flat memory.

#include <cstdint>
#include <optional>
#include <vector>

#include "bot/bot_player.hpp"
#include "bot/deal_corpus.hpp"
#include "bot/histogram.hpp"
#include "dealing/deal_records.hpp"

namespace bot {

struct SoakOptions {
  BotOptions bot;
  int rounds = 1;
  bool keep_rounds = false;  // every move of every round in `rounds`
  bool keep_corpus = false;  // every adopted deal's inputs in `corpus`
};

// A fingerprint of every move and score of the rounds, in play order: equal for soaks that
// played alike.
class RoundsDigest {
 public:
  void add(const RoundRecord& round);
  std::uint64_t value() const { return hash_; }

 private:
  void mix(std::int64_t value);
  std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a
};

struct SoakReport {
  int rounds_played = 0;
  long long moves = 0;
  long long score_total = 0;
  std::uint64_t rounds_digest = RoundsDigest{}.value();
  std::vector<RoundRecord> rounds;  // only with keep_rounds
  int stalled_rounds = 0;
  // Refills: trios dealt after the first move of a round.
  int refills = 0;
  int cache_hits = 0;
  Histogram hit_wait_frames{1.0, 4096};
  Histogram miss_wait_frames{1.0, 4096};
  int hits_ready_at_drop = 0;  // refills from the cache that waited no frame
  // Every adopted trio, round starts included.
  int adopted_trios = 0;
  int verified_trios = 0;
  int worker_errors = 0;           // failed deal jobs, direct or speculative
  int fallback_trios = 0;          // adopted trios dealt on the main thread instead of a worker
  int main_thread_deals = 0;       // of those, deals that ran there for want of a thread
  Histogram deal_ms{0.01, 20000};  // time of each adopted deal's job, to 0.01 ms
  std::uint64_t frames = 0;        // of 1/60 s game time each
  double wall_seconds = 0.0;
  std::vector<DealInput> corpus;  // only with keep_corpus
  // Filled when the bot dealt with the director.
  DirectorDealStats director;
  // Resident memory of the process (the game's own figure), after the first round and the
  // largest after any round.
  std::uint64_t first_round_memory_bytes = 0;
  std::uint64_t peak_memory_bytes = 0;

  double cache_hit_share() const { return refills > 0 ? double(cache_hits) / refills : 0.0; }
};

SoakReport run_soak(const SoakOptions& options);

// The inputs of an adopted deal as the pipeline noted them on its report; nullopt when the
// record carries none.
std::optional<DealInput> deal_input_of(const dealing::GenerationRecord& record);

// The RoundsDigest of the rounds.
std::uint64_t rounds_digest(const std::vector<RoundRecord>& rounds);

}  // namespace bot
