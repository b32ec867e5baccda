/*
 * Flattens the game's state into one record and writes that record as a JSON object.
 * make_snapshot() does all conversion and fills in for absent values, so to_json() only copies and
 * the same keys appear in every snapshot.
 */
#include "diagnostics/diagnostic_snapshot.hpp"

#include <cmath>

namespace diagnostics {

Json DiagnosticSnapshot::to_json() const {
  return {{"theme", theme},
          {"clay_variant", clay_variant},
          {"clay_particles", clay_particles},
          {"mode", mode},
          {"moves", moves},
          {"score", score},
          {"combo", combo},
          {"board", board},
          {"tray", tray},
          {"rng_seed", rng_seed},
          {"rng_state", rng_state},
          {"epoch", epoch},
          {"combo_gap", combo_gap},
          {"combo_window", combo_window},
          {"drag", drag},
          {"pointer", pointer},
          {"preview", preview},
          {"valid", valid},
          {"placing", placing},
          {"generating", generating},
          {"prefetch", prefetch},
          {"busy", busy},
          {"over", over},
          {"restart", restart},
          {"result_pending", result_pending},
          {"nodes", nodes},
          {"tweens", tweens},
          {"paused", paused},
          {"memory_mb", memory_mb},
          {"fps", fps},
          {"cpu_ms", cpu_ms},
          {"draw_calls", draw_calls},
          {"debugger", debugger},
          {"worker_error_count", worker_error_count}};
}

std::string cell_text(const Cell& cell) {
  return "(" + std::to_string(cell.first) + ", " + std::to_string(cell.second) + ")";
}

// Two cells give "[(0, 0), (1, 0)]", no cells "[]".
std::string shape_text(const ShapeCells& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i > 0) text += ", ";
    text += cell_text(shape[i]);
  }
  return text + "]";
}

// Reads the same 64 bits as a signed number, so all bits set gives "-1". Text keeps every digit,
// where a JSON reader using doubles would lose some above 2^53.
std::string signed_decimal(std::uint64_t bits) {
  return std::to_string(static_cast<std::int64_t>(bits));
}

double round_one_decimal(double value) {
  // JSON has no form for NaN or infinity, so they become 0.0. Otherwise 12.36 becomes 12.4.
  if (!std::isfinite(value)) return 0.0;
  return std::round(value * 10.0) / 10.0;
}

DiagnosticSnapshot make_snapshot(const GameState& state) {
  DiagnosticSnapshot s;
  s.theme = state.board_look_index;
  s.clay_variant = state.session_clay_variant;
  s.clay_particles = state.clay_particles;
  s.mode = state.shell_mode;
  s.moves = state.director_moves;
  s.score = state.score;
  s.combo = state.combo_level;
  // Until a mask exists the field holds a word, so an empty board, "0", stays distinct from one
  // not yet there.
  s.board = state.board_mask ? signed_decimal(*state.board_mask) : "initializing";
  // A placed slot has no piece node left; slots beyond the dealt shapes have nothing to show.
  for (std::size_t slot = 0; slot < state.tray_piece_alive.size(); ++slot) {
    // The bounds check must hold before shapes is read. Slot numbers are not kept: with slots 0
    // and 2 alive, tray holds two texts side by side.
    if (state.tray_piece_alive[slot] && slot < state.shapes.size()) {
      s.tray.push_back(shape_text(state.shapes[slot]));
    }
  }
  s.rng_seed = signed_decimal(state.rng_seed);
  s.rng_state = signed_decimal(state.rng_state);
  s.epoch = state.offer_epoch;
  s.combo_gap = state.moves_without_clear;
  s.combo_window = state.combo_window;
  s.drag = state.active_piece;
  s.pointer = state.active_pointer;
  // Without a target the text is "(-1000, -1000)", so the field still reads as a cell.
  s.preview = cell_text(state.preview_cache_target.value_or(Cell{-1000, -1000}));
  s.valid = state.preview_is_valid;
  s.placing = state.placement_animating;
  s.generating = state.generating_pieces;
  s.prefetch = state.offer_running;
  s.busy = state.shell_busy;
  s.over = state.game_over;
  s.restart = state.restarting;
  s.result_pending = state.result_pending;
  s.nodes = state.child_count;
  s.tweens = state.effect_tweens;
  s.paused = state.paused;
  // Bytes to units of 1024 * 1024: 157286400 gives 150.0, and an absent reading gives 0.0.
  s.memory_mb = round_one_decimal(static_cast<double>(state.memory_bytes.value_or(0)) / 1048576.0);
  s.fps = state.fps.value_or(0.0);
  // The frame rate is not rounded, so it needs its own check for NaN and infinity.
  if (!std::isfinite(s.fps)) s.fps = 0.0;
  // Seconds to milliseconds before rounding: 0.00834 gives 8.3, where rounding first would leave
  // 0.
  s.cpu_ms = round_one_decimal(state.frame_process_seconds.value_or(0.0) * 1000.0);
  s.draw_calls = state.draw_calls.value_or(0);
  s.debugger = state.debugger.value_or(false);
  s.worker_error_count = state.worker_error_count;
  return s;
}

}  // namespace diagnostics
