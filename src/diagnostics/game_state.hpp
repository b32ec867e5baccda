#pragma once
// What the game node lets diagnostics read about its current state. The game node implements
// GameStateSource; every field starts at the game's own initial value, so a state read before the
// board exists is still a complete record.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace diagnostics {

// A cell as (x, y): column, row.
using Cell = std::pair<int, int>;
// A shape's cells in its own order (sorted by y * 8 + x).
using ShapeCells = std::vector<Cell>;

struct GameState {
  int board_look_index = -1;
  int session_clay_variant = 0;
  int clay_particles = 0;  // 0 while the clay crumb pool does not exist
  std::string shell_mode = "home";
  int director_moves = 0;
  int score = 0;
  int combo_level = 0;
  // The occupancy mask; empty while the occupancy list does not hold all 64 cells.
  std::optional<std::uint64_t> board_mask;
  // Tray slots in order: whether the slot's piece node still exists, and the dealt shapes.
  std::vector<bool> tray_piece_alive;
  std::vector<ShapeCells> shapes;
  std::uint64_t rng_seed = 0;
  std::uint64_t rng_state = 0;
  int offer_epoch = 0;
  int moves_without_clear = 4;
  int combo_window = 4;
  int active_piece = -1;
  int active_pointer = -1;  // -1 none, -2 the mouse, 0 and up a touch
  std::optional<Cell> preview_cache_target;
  bool preview_is_valid = false;
  bool placement_animating = false;
  bool generating_pieces = false;
  bool offer_running = false;
  int worker_error_count = 0;  // deal jobs that ended in an error, direct and speculative
  bool shell_busy = false;
  bool game_over = false;
  bool restarting = false;
  bool result_pending = false;
  int child_count = 0;
  int effect_tweens = 0;
  bool paused = false;
  // Performance figures; empty where the engine does not measure them (yet).
  std::optional<std::uint64_t> memory_bytes;
  std::optional<double> fps;
  std::optional<double> frame_process_seconds;
  std::optional<int> draw_calls;
  std::optional<bool> debugger;
};

class GameStateSource {
 public:
  virtual ~GameStateSource() = default;
  // Main thread only.
  virtual GameState diagnostic_game_state() const = 0;
};

}  // namespace diagnostics
