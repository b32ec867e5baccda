#pragma once
// The flat record of the game's current state that log entries carry and that serves as the main
// thread's heartbeat. 64-bit values are written as signed decimal texts, not JSON numbers.

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/game_state.hpp"
#include "diagnostics/json_text.hpp"

namespace diagnostics {

struct DiagnosticSnapshot {
  int theme = -1;
  int clay_variant = 0;
  int clay_particles = 0;
  std::string mode = "home";
  int moves = 0;
  int score = 0;
  int combo = 0;
  std::string board = "initializing";
  std::vector<std::string> tray;
  std::string rng_seed = "0";
  std::string rng_state = "0";
  int epoch = 0;
  int combo_gap = 4;
  int combo_window = 4;
  int drag = -1;
  int pointer = -1;
  std::string preview = "(-1000, -1000)";
  bool valid = false;
  bool placing = false;
  bool generating = false;
  bool prefetch = false;
  bool busy = false;
  bool over = false;
  bool restart = false;
  bool result_pending = false;
  int nodes = 0;
  int tweens = 0;
  bool paused = false;
  double memory_mb = 0.0;
  double fps = 0.0;
  double cpu_ms = 0.0;
  int draw_calls = 0;
  bool debugger = false;
  int worker_error_count = 0;

  Json to_json() const;
};

DiagnosticSnapshot make_snapshot(const GameState& state);

// Text forms shared with the game's checkpoint messages: "(1, 0)" and "[(0, 0), (1, 0)]".
std::string cell_text(const Cell& cell);
std::string shape_text(const ShapeCells& shape);
// The decimal text of the value read as a signed 64-bit number.
std::string signed_decimal(std::uint64_t bits);
// Rounded to one decimal, halves away from zero.
double round_one_decimal(double value);

}  // namespace diagnostics
