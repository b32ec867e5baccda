#pragma once
// The records the playtest recorder queues: every one is a `PlaytestEnvelope` whose "data" is a
// set (one dealt trio, written in parts), a loading timing or a technical diagnostic. Fixed keys,
// written in the order the recorder builds them; readers parse them, so the order means nothing.
// Board masks are the decimal texts of the signed 64-bit values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "engine/os/json.hpp"

namespace dev::playtest {

inline constexpr int ENVELOPE_SCHEMA = 1;
inline constexpr std::size_t MODEL_NAME_CHARS = 96;

struct PlaytestDrop {
  int slot = -1;
  board::Cell target;
  bool valid = false;
  int move = 0;
  int pickup_ms = -1;
  int active_ms = 0;
  int drag_ms = 0;
  board::BoardMask after = 0;
  int lines = 0;
};

struct PlaytestRating {
  int move = 0;
  std::string value;  // "intuitive", "puzzle", "awkward" or "skip"
};

// What every written part of a set adds; the first write adds the keys, later ones replace them.
struct PlaytestPartStats {
  bool complete = false;
  int frames = 0;
  int frame_ms_total = 0;
  int worst_frame_ms = 0;
  int slow_frames = 0;
};

struct PlaytestSet {
  // Fixed at opening, the same in every part.
  int set = 0;
  int part = 1;
  board::BoardMask board = 0;
  std::vector<board::Shape> tray;
  int theme = -1;
  std::string generator;
  int move = 0;
  int combo = 0;
  double difficulty = -1.0;
  double target = -1.0;
  std::string phase;
  int forced = -1;
  int clear_in = 0;
  bool practice = false;
  double refill_ms = -1.0;
  double generation_ms = -1.0;
  bool cache_hit = false;
  // What happened in the current part.
  std::vector<PlaytestDrop> drops;
  int invalid = 0;
  int aborted = 0;
  std::vector<PlaytestRating> ratings;
  std::optional<PlaytestPartStats> written;
};

// A set as `begin_set` opens it: the report's and the refill record's keys, each with its
// default when absent or of another type.
PlaytestSet open_set(int ordinal, board::BoardMask board, const std::vector<board::Shape>& tray,
                     int theme, std::string generator, int move, int combo,
                     const engine::Json& report, const engine::Json& refill);

struct PlaytestTiming {
  std::string stage;
  std::int64_t ms = 0;
  int theme = -1;
};

// The eleven keys of the game-state snapshot a diagnostic carries, in this order.
inline constexpr std::array<std::string_view, 11> DIAGNOSTIC_STATE_KEYS = {
    "theme",      "mode",      "moves", "combo",  "over",      "placing",
    "generating", "memory_mb", "fps",   "cpu_ms", "draw_calls"};

struct PlaytestDiagnostic {
  std::string stage;  // "startup" or "runtime"
  engine::Json state = engine::Json::object();
  engine::Json android = engine::Json::object();
};

// The snapshot's eleven keys, null where the snapshot lacks one.
engine::Json diagnostic_state(const engine::Json& snapshot);

struct PlaytestEnvelope {
  int schema = ENVELOPE_SCHEMA;
  std::string kind;  // "set", "timing" or "diagnostic"
  std::string session;
  int round = 0;
  std::string renderer;
  std::string model;  // written cut to its first 96 characters
  engine::Json data = engine::Json::object();
};

engine::Json to_json(const PlaytestDrop& drop);
engine::Json to_json(const PlaytestRating& rating);
engine::Json to_json(const PlaytestSet& set);
engine::Json to_json(const PlaytestTiming& timing);
engine::Json to_json(const PlaytestDiagnostic& diagnostic);
engine::Json to_json(const PlaytestEnvelope& envelope);

// The one-line checkpoint the companion component takes: "version|renderer|mode|tN|mN|cN".
std::string checkpoint_text(std::string_view version, std::string_view renderer,
                            std::string_view shell_mode, int look_id, int moves, int combo);

}  // namespace dev::playtest
