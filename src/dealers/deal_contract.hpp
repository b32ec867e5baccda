#pragma once
// What every dealer promises the dealing pipeline: configure it with a source and the dealer
// memory, ask it once for a trio, get back a plan with its proof, the memory after the deal and
// a report for the deal records. A plan's `ids`, `solution` and `line_counts` are in witness
// order: placing ids[i] at solution[i], with the clears between steps, is legal on the start
// board.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "board/shape_data.hpp"
#include "deal_model/board_topology.hpp"
#include "deal_model/natural_state.hpp"
#include "dealers/board_features.hpp"
#include "dealers/profile_records.hpp"
#include "dealers/route_records.hpp"
#include "engine/os/json.hpp"

namespace dealing {
class DealerSource;
}

namespace dealers {

inline constexpr int TRIO_SIZE = 3;

// A planned trio before description. At most one source mark is set.
struct RawTrio {
  std::array<int, TRIO_SIZE> ids{-1, -1, -1};
  std::array<board::Origin, TRIO_SIZE> solution{};
  std::array<int, TRIO_SIZE> line_counts{};
  board::BoardMask final_mask = 0;
  bool fallback = false;
  std::optional<CleanupRoute> route;
  std::optional<int> unlock_target;
  std::optional<int> unlock_after;
};

// A described candidate and, once chosen, the dealt plan.
struct TrioPlan {
  std::array<int, TRIO_SIZE> ids{-1, -1, -1};
  std::array<board::Origin, TRIO_SIZE> solution{};
  std::array<int, TRIO_SIZE> line_counts{};
  board::BoardMask final_mask = 0;
  std::array<board::Shape, TRIO_SIZE> shapes{};
  int forced = 0;
  int initial_options = 0;
  int lines = 0;
  bool all_clear = false;
  BoardFeatures end{};
  double difficulty = 0.0;
  int cells = 0;
  double diversity = 1.0;
  double quality = 0.0;
  bool continuation = false;
  std::optional<CleanupRoute> route;
  bool fallback = false;
  std::optional<int> unlock_target;
  std::optional<int> unlock_after;
  std::optional<HumanProfile> human_profile;
  std::optional<ChoiceProfile> choice_profile;
  // Tray order of the witness-ordered shapes; the pipeline sets it.
  std::array<int, TRIO_SIZE> display_order{0, 1, 2};
  // Keys of derived dealers (their profiles and marks), written after the keys above.
  engine::Json extra = engine::Json::object();
};

inline constexpr const char* NATURAL_GENERATOR = "natural-v1.4";
inline constexpr const char* NATURAL_GENERATOR_FAILED = "natural-v1.3";

// Which of the report's forms the deal ended in; each writes its own keys.
enum class ReportKind {
  Planned,       // the full report below
  Cancelled,     // only `cancelled` = true
  NoLegalMove,   // `proof_valid` false, `no_legal_catalog_move` true, generator "natural-v1.3"
  ProofInvalid,  // `proof_valid` false, generator "natural-v1.3"
};

struct DealReport {
  ReportKind kind = ReportKind::Planned;
  std::string generator = NATURAL_GENERATOR;
  std::optional<HumanProfile> human_profile;
  double generator_score = 0.0;
  std::string phase;
  double help = 0.0;
  double difficulty_target = 0.0;
  double difficulty_measured = 0.0;
  int free = 0;
  double pressure = 0.0;
  double mobility = 0.0;
  int small_regions = 0;
  bool all_clear_offered = false;
  int cleanup_route_length = 0;
  bool continuation = false;
  int forced_order_pieces = 0;
  int initial_options = 0;
  int cells = 0;
  int candidates = 0;
  int candidate_attempts = 0;
  int solver_nodes = 0;
  int rejected_unknown = 0;
  int rejected_infeasible = 0;
  int cleanup_scans = 0;
  dealing::BoardTopologyMetrics topology_before{};
  BoardFeatures topology_after{};
  std::optional<ChoiceProfile> choice_profile;
  bool goal_window = false;
  int goal_sets_left = 0;
  int guided_seats = 0;
  int tiling_nodes = 0;
  bool proof_valid = true;
  bool fallback = false;
  double generation_ms = 0.0;
  // Keys the worker job and derived dealers add (timings, profiles, replay inputs); written
  // after the dealer's keys, replacing keys of the same name.
  engine::Json extra = engine::Json::object();

  bool cancelled() const { return kind == ReportKind::Cancelled; }
  bool no_legal_catalog_move() const { return kind == ReportKind::NoLegalMove; }
};

struct DealResult {
  std::optional<TrioPlan> plan;  // empty: adopt neither `state` nor the random state
  dealing::NaturalState state;
  DealReport report;
  // Added by the worker job.
  std::optional<std::uint64_t> rng_after;
  std::optional<std::string> error;
  // What the failure itself said, when it said anything (the text of an exception).
  std::optional<std::string> error_detail;
};

// What a dealer measured of its own deal, for the deal job's report. Clock values are
// engine::ticks_usec readings; 0 where the dealer did not note them.
struct DealerMeasures {
  std::uint64_t configured_us = 0;
  std::uint64_t scoring_started_us = 0;  // 0: candidate scoring never began
  double simulation_ms = 0.0;            // time spent in board simulation
  int evaluated_sequences = 0;           // profiler probe nodes
  int geometry_cache_hits = 0;
};

// Base of the dealer chain. One object serves one deal: configure, then generate once.
class Dealer {
 public:
  virtual ~Dealer() = default;
  // Binds the source (its generator is the deal's random source) and deep-copies the memory.
  virtual void configure(dealing::DealerSource& source, const dealing::NaturalState& state) = 0;
  // Plans one trio for the board; callers pass the source's `director_moves` and `combo_level`.
  virtual DealResult generate(board::BoardMask mask, int moves, int combo) = 0;
  // The figures of the deal generate() just made; a dealer that measures nothing gives zeros.
  virtual DealerMeasures measures() const { return {}; }
};

}  // namespace dealers
