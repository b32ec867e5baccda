#pragma once
// The records the dealing pipeline writes to the diagnostics log: one per deal, one per drop,
// one when a new trio is first drawn, plus the geometry note of a move and worker errors.
// Each record is a struct with its keys as field names, written out in its keys' order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/shape_data.hpp"
#include "deal_model/board_topology.hpp"
#include "deal_model/worker_flags.hpp"
#include "dealers/deal_contract.hpp"
#include "engine/os/json.hpp"

namespace dealing {

// Where records go; the diagnostics recorder fills it. Unset: nothing is written.
using DealLog =
    std::function<void(std::string_view kind, std::string_view message, const engine::Json& data)>;

inline constexpr const char* KIND_GENERATION = "generation";
inline constexpr const char* MESSAGE_GENERATION = "Geprueftes Teileangebot";
inline constexpr const char* KIND_BOARD_QUALITY = "board_quality";
inline constexpr const char* MESSAGE_BOARD_QUALITY = "Brettstruktur nach Platzierung";
inline constexpr const char* KIND_REFILL_LATENCY = "refill_latency";
inline constexpr const char* MESSAGE_REFILL_LATENCY = "Neue Teile erstmals gezeichnet";
inline constexpr const char* KIND_PUZZLE_MOVE = "puzzle_move";
inline constexpr const char* MESSAGE_PUZZLE_MOVE = "Geometrischer Anschluss";
inline constexpr const char* KIND_WORKER_ERROR = "puzzle_worker_error";

inline constexpr std::size_t RECORD_HISTORY_LIMIT = 180;

// The report as the records carry it: the dealer's keys, then the keys the job and the tray
// filler added.
engine::Json report_to_json(const dealers::DealReport& report);

// Row 0 first; "#" an occupied cell, "." an empty one.
std::vector<std::string> flow_board_rows(BoardMask mask);

struct WitnessStep {
  int id = -1;
  board::Origin origin{};
};

struct GenerationRecord {
  engine::Json report = engine::Json::object();  // deep copy of the adopted deal's report
  std::string set_id;                            // "<process id>:<deal serial>"
  std::string mode = "Standard 3.02";
  FlowFlags flow_flags;
  std::vector<std::string> board_rows;
  BoardMask board = 0;
  int moves = 0;
  int combo = 0;
  std::uint64_t rng_seed = 0;
  std::uint64_t rng_state_after = 0;
  std::vector<int> ids;
  std::vector<int> display_order;
  std::vector<WitnessStep> witness;
  BoardMask witness_final_board = 0;
};
// The report's keys, then the record's, replacing report keys of the same name.
engine::Json to_json(const GenerationRecord& record);

struct MeasuredBoard {
  BoardTopologyMetrics metrics;
  int legal_moves = 0;
};

struct RemainingWindow {
  int slot = 0;
  int id = -1;  // -1 when the shape is not in the catalog
  int legal_placements = 0;
};

struct BoardQualityRecord {
  int moves = 0;
  int combo_streak = 0;
  int lines_cleared = 0;
  MeasuredBoard before;
  MeasuredBoard after_placing;
  MeasuredBoard after_clear;
  double generator_time_ms = 0.0;
  BoardMask board_before = 0;
  BoardMask board_after_placing = 0;
  int shape_id = -1;
  board::Origin origin{-1, -1};
  BoardMask board_after = 0;
  std::vector<int> selected_ids;
  std::string set_id;
  std::vector<RemainingWindow> remaining_shape_windows_before_clear;
  std::vector<RemainingWindow> remaining_shape_windows_after_clear;
};
engine::Json to_json(const BoardQualityRecord& record);

struct RefillLatencyRecord {
  std::string set_id;
  int moves = 0;
  int clear_lines = 0;
  std::string visibility_method = "frame_post_draw";  // "process_frame_proxy" without a display
  double last_drop_committed_to_new_set_visible_ms = -1.0;  // -1: first trio of a round
  double worst_frame_time_ms = 0.0;
  bool cache_hit = false;
  double generator_total_ms = 0.0;
  double candidate_generation_ms = -1.0;
  double candidate_scoring_ms = -1.0;
  double simulation_ms = -1.0;
  double deal_ms = -1.0;
  double piece_build_ms = -1.0;
  double commit_to_deal_start_ms = -1.0;
  int theme = -1;
};
engine::Json to_json(const RefillLatencyRecord& record);

// Fills the refill record's deal fields from the adopted report, with the defaults for keys
// it lacks.
void take_report_timings(const engine::Json& report, RefillLatencyRecord& record);

}  // namespace dealing
