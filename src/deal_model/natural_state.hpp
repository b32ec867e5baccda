#pragma once
// The dealer memory: the record one deal hands to the next. The game keeps the live copy,
// empty at the start of every round; the first dealer of the round creates it, an accepted
// deal replaces it, and the two move notes advance it after every placement. Dealers work on
// their own copy.
//
// Every key is read with its default and added when missing: the fields below carry those
// defaults, and the few keys that have none are optional. The JSON form uses the field names
// as keys, in this order.

#include <optional>
#include <string>
#include <vector>

#include "board/shape_data.hpp"
#include "deal_model/puzzle_geometry.hpp"
#include "deal_model/simulation_tables.hpp"
#include "engine/os/json.hpp"

namespace dealing {

// The promised rest of a clean-up route: the board the next deal must start from and the steps
// beyond the three already dealt. `kind` is kept only when the rhythm flag is on.
struct RoutePromise {
  BoardMask expected = 0;
  std::vector<int> ids;
  std::vector<board::Origin> solution;
  std::optional<std::string> kind;
  friend bool operator==(const RoutePromise&, const RoutePromise&) = default;
};

// Families that would empty the board at once, and for how many deals they stayed the same.
struct AnswerWindow {
  std::vector<int> families;
  int age = 0;
  friend bool operator==(const AnswerWindow&, const AnswerWindow&) = default;
};

// A finishing action owed to keep a combo alive. The action's record belongs to the dealer
// that promised it, so it is kept as that dealer wrote it.
struct ComboFinisher {
  BoardMask expected = 0;
  engine::Json action;
  friend bool operator==(const ComboFinisher&, const ComboFinisher&) = default;
};

inline constexpr int RECENT_LINES_KEPT = 12;
inline constexpr int CONSTRUCTION_HISTORY_KEPT = 3;
inline constexpr int QUICK_CLEAR_MOVES = 6;
inline constexpr double SUCCESS_CREDIT_MAX = 9.0;

struct NaturalState {
  // False for the empty memory of a new round; a dealer sets it when it creates the memory.
  // While false the notes leave the memory as it is.
  bool created = false;

  std::optional<std::string> phase;  // "opening", "build", "challenge", "breather", "recovery"
  std::optional<int> left;           // sets left in the phase
  int cycle = 0;
  std::optional<double> variation;  // per-round factor drawn at creation
  std::vector<int> history;         // family ids of the last dealt shapes
  int last_clear = 0;               // move of the last board clear
  int last_aid = -100;
  int last_combo = 0;
  std::vector<int> recent_lines;  // lines of each of the last 12 moves
  bool relief_pending = false;
  std::optional<RoutePromise> route;  // nullopt: no promise
  int goal_left = 0;
  int goal_started = -100;
  double success_credit = 0.0;  // 0 to 9
  int quick_board_clears = 1;
  int rhythm_schema = 0;  // 1 once a rhythm dealer used the memory
  std::string rhythm_phase = "opening";
  int rhythm_left = 0;
  int rhythm_rebuild_until = -1;
  int rhythm_last_relief = -100;
  bool rhythm_combo_drop = false;
  int rhythm_assist_after = 30;
  int rhythm_assist_left = 0;
  std::optional<int> rhythm_last_strong_aid;
  int rhythm_cleanup_priority_until = -1;
  int rhythm_probe_after = 36;
  std::optional<AnswerWindow> rhythm_answer_window;
  int visible_cleanup_retry_at = 0;
  int last_visible_cleanup = 0;
  int previous_square_windows = -1;
  std::optional<ComboFinisher> combo_finisher;
  int last_unlock_offer = -100;
  int earned_relief_until = -1;  // -1: no earned relief window
  int earned_tight_moves = 0;    // 0 to 12
  std::optional<PlacementFit> last_fit;
  int parking_streak = 0;
  std::vector<ConstructionStep> construction_history;  // the last 3 placements

  bool empty() const { return !created; }
  friend bool operator==(const NaturalState&, const NaturalState&) = default;
};

// The empty memory is the empty record {}; otherwise every key with a value is written.
engine::Json to_json(const NaturalState& state);
// Missing keys take their defaults; a record without keys is the empty memory.
NaturalState natural_state_from_json(const engine::Json& value);

// The memory after a committed move: `moves` and `combo` after the move, `lines` cleared,
// `board` after the clear. Pure; an empty memory stays empty.
NaturalState note_result(const NaturalState& source, int moves, int combo, int lines,
                         BoardMask board);

// The memory after the geometry of a move: boards before, with the piece placed and nothing
// cleared, and after the clear. Pure; an empty memory stays empty.
NaturalState note_geometry(const NaturalState& source, BoardMask before, BoardMask placed,
                           BoardMask after, int lines, int moves, const Popcounts& pops,
                           const LineMasks& masks);

}  // namespace dealing
