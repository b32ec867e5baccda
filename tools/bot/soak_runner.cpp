/*
 * Plays the requested rounds and fills one report from two sides. After every frame a watcher
 * takes newly adopted trios from the pipeline's history, while the round loop adds moves, scores,
 * memory and the digest. Both write to the same report, and figures owned by the player's game or
 * dealer are copied out before the player is destroyed.
 */
#include "bot/soak_runner.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "dealing/deal_pipeline.hpp"
#include "engine/os/os_info.hpp"

namespace bot {

namespace {

// Accepts an unsigned JSON number or decimal text; any other kind, a signed number included, gives
// 0.
std::uint64_t unsigned_text(const engine::Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (!value.is_string()) return 0;
  return std::stoull(value.get<std::string>());
}

// The witness replayed on the board the trio was dealt for, from the catalog's shapes.
bool witness_replays(const dealing::GenerationRecord& record, board::ShapeDataCache& cache) {
  // A shorter witness counts as not verified, although its trio still counts as adopted.
  if (record.witness.size() != 3) return false;
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  std::array<const board::ShapeData*, 3> shapes{};
  std::array<board::Origin, 3> solution{};
  for (std::size_t i = 0; i < 3; ++i) {
    const int id = record.witness[i].id;
    if (id < 0 || id >= catalog.size()) return false;
    shapes[i] = &cache.sim_shape_data(catalog.shape(id));
    solution[i] = record.witness[i].origin;
  }
  return board::verify_trio_solution(record.board, shapes, solution);
}

class SoakWatch {
 public:
  SoakWatch(game::Game& game, SoakReport& report, bool keep_corpus)
      : game_(game), report_(report), keep_corpus_(keep_corpus) {}

  // After every frame: the records of trios adopted since the last look.
  void look() {
    const dealing::DealPipeline* pipeline = game_.deal_pipeline();
    if (pipeline == nullptr) return;
    const int serial = pipeline->flow_set_serial();
    const auto& history = pipeline->generation_history();
    // The newest records sit at the end: if the serial goes from 5 to 7 with 4 records held, fresh
    // is 2 and indices 2 and 3 are taken. The cap keeps the start index from going negative when
    // the history holds fewer records than were adopted. A serial below the last one seen makes
    // fresh negative, and the loop does not run.
    const int fresh = std::min<int>(serial - seen_serial_, int(history.size()));
    seen_serial_ = serial;
    for (int i = int(history.size()) - fresh; i < int(history.size()); ++i) {
      take(history[std::size_t(i)], fresh == 1);
    }
  }

 private:
  void take(const dealing::GenerationRecord& record, bool only_one) {
    if (record.witness.empty()) return;  // nothing could be dealt: the round ends
    ++report_.adopted_trios;
    if (witness_replays(record, cache_)) ++report_.verified_trios;
    const engine::Json& report = record.report;
    if (report.value("thread_fallback", false)) ++report_.fallback_trios;
    if (report.value("worker_is_main_thread", false)) ++report_.main_thread_deals;
    if (const auto ms = report.find("generator_total_ms"); ms != report.end() && ms->is_number()) {
      report_.deal_ms.add(ms->get<double>());
    }
    if (keep_corpus_) {
      if (std::optional<DealInput> input = deal_input_of(record)) {
        report_.corpus.push_back(std::move(*input));
      }
    }
    if (record.moves == 0) return;  // a round's first trio is no refill
    ++report_.refills;
    const bool hit = report.value("cache_hit", false);
    report_.cache_hits += hit ? 1 : 0;
    // The wait belongs to the newest record; two in one frame cannot be told apart.
    if (only_one) {
      const int waited = game_.offer_last_wait_frames();
      (hit ? report_.hit_wait_frames : report_.miss_wait_frames).add(waited);
      // Two cached refills adopted in one frame raise cache_hits by 2 but add nothing here.
      if (hit && waited == 0) ++report_.hits_ready_at_drop;
    }
  }

  game::Game& game_;
  SoakReport& report_;
  bool keep_corpus_;
  board::ShapeDataCache cache_;
  int seen_serial_ = 0;
};

}  // namespace

std::optional<DealInput> deal_input_of(const dealing::GenerationRecord& record) {
  const auto replay = record.report.find("replay");
  if (replay == record.report.end() || !replay->is_object()) return std::nullopt;
  DealInput input;
  input.board = record.board;
  // The replay's own counters come first; the record's stand in only for absent keys.
  input.moves = replay->value("moves", record.moves);
  input.combo = replay->value("combo", record.combo);
  input.gap = replay->value("combo_gap", 0);
  input.natural_state =
      dealing::natural_state_from_json(replay->value("state_before", engine::Json::object()));
  input.rng_seed = record.rng_seed;
  // The default is JSON text, not a number, so the call returns a JSON value whichever form was
  // stored, and a missing key becomes 0.
  input.rng_state = unsigned_text(replay->value("rng_state_before", engine::Json("0")));
  return input;
}

SoakReport run_soak(const SoakOptions& options) {
  SoakReport report;
  const auto started = std::chrono::steady_clock::now();
  {
    BotPlayer player(options.bot);
    SoakWatch watch(player.game(), report, options.keep_corpus);
    // The callback refers to watch, so rounds may be played only while watch is in scope.
    player.after_frame = [&watch] { watch.look(); };
    RoundsDigest digest;
    for (int i = 0; i < options.rounds; ++i) {
      RoundRecord round = player.play_round();
      ++report.rounds_played;
      report.moves += static_cast<long long>(round.moves.size());
      report.score_total += round.score;
      if (!round.finished) ++report.stalled_rounds;
      // The digest must take the round before it is moved into the report below, which would leave
      // its moves empty.
      digest.add(round);
      if (options.keep_rounds) report.rounds.push_back(std::move(round));
      const std::uint64_t memory = engine::memory_in_use_bytes();
      // The first sample also enters the peak, so the peak is never below it.
      if (i == 0) report.first_round_memory_bytes = memory;
      report.peak_memory_bytes = std::max(report.peak_memory_bytes, memory);
    }
    report.rounds_digest = digest.value();
    report.frames = player.frames_run();
    if (const dealing::DealPipeline* pipeline = player.game().deal_pipeline()) {
      report.worker_errors = pipeline->worker_error_count();
    }
    if (const DirectorDealer* dealer = player.director_dealer()) report.director = dealer->stats();
  }
  // Taken after the inner scope closes, so the time includes tearing down the player.
  report.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

void RoundsDigest::mix(std::int64_t value) {
  // Bytes are fed lowest first by shifting, so the result does not depend on the machine's byte
  // order: 258 goes in as 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) {
    hash_ ^= std::uint64_t(value >> (8 * i)) & 0xFF;
    hash_ *= 1099511628211ull;
  }
}

void RoundsDigest::add(const RoundRecord& round) {
  // The order and choice of fields define the fingerprint; changing either makes digests
  // incomparable with earlier ones.
  for (const MoveRecord& move : round.moves) {
    for (const int value :
         {move.slot, move.origin.x, move.origin.y, move.lines, move.score_after}) {
      mix(value);
    }
  }
  mix(round.score);
  mix(round.finished ? 1 : 0);
}

// Uses the same accumulator as run_soak, so the rounds kept by a soak give that report's digest
// again.
std::uint64_t rounds_digest(const std::vector<RoundRecord>& rounds) {
  RoundsDigest digest;
  for (const RoundRecord& round : rounds) digest.add(round);
  return digest.value();
}

}  // namespace bot
