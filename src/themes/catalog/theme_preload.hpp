#pragma once
// The idle-time preload: after 550 ms of idle play the next draw's look is worked out (without
// moving the generator) and its backdrop and materials are warmed once, before the switch.
// This is the decision half; the warm-up's rendering belongs to the renderer.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "themes/catalog/theme_draw.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr int NO_THEME_PREDICTION = -2;
inline constexpr double THEME_PRELOAD_IDLE_MS = 550.0;

// Everything that must hold for play to count as idle.
struct ThemePreloadIdleInputs {
  bool shell_mode_play = false;
  bool run_initialized = false;  // a round has started in this run
  bool tree_paused = false;
  bool game_over = false;
  bool shell_busy = false;
  bool intro_running = false;
  bool placement_animating = false;
  bool piece_held = false;
  bool puzzle_waiting_visible = false;  // the tray waits for a new trio
  bool developer_open = false;          // developer menu or theme picker
};

bool _theme_preload_idle(const ThemePreloadIdleInputs& in);

// The diagnostics record of a finished warm-up.
struct ThemePreloadRecord {
  static constexpr std::string_view TYPE = "theme_preload";
  static constexpr std::string_view MESSAGE = "Nächstes Theme vorbereitet";
  static constexpr std::string_view THEME_KEY = "theme";
  static constexpr std::string_view ELAPSED_KEY = "elapsed_ms";
  int theme = 0;
  int elapsed_ms = 0;
  bool operator==(const ThemePreloadRecord&) const = default;
};

// Caches a warm-up prepares and materials it renders, one frame each.
enum class WarmCache {
  RetroArt,
  CeramicRenderer,
  VezodarerMaterials,
  PlushFabrics,
  ReliefMaterials,
  GlassMaterials,
  ClayMaterials
};
enum class WarmMaterial {
  LumenMatte,
  LumenLamp,
  LumenFloor,
  LumenHeart,
  PencilBallpointTile,  // pencil tile shader with the ballpoint masks, PEN_INK, not drawn style
  CeramicWell,
  CeramicBoardGlaze,
  CeramicGlaze,
  CeramicBandFreeBackdrop,  // the backdrop's program for the rows above its clarity band
  VezodarerTile,
  VezodarerFloor,
  VezodarerBandFreeBackdrop,  // the backdrop's program for the rows above its clarity band
  WaterTile,
  WaterFloor,
  ReliefSurface,
  ReliefFloor,
  LuxTile,
  LuxUnderlay,
  GlassSurface,
  GlassFloor,
  ClayTile,  // a tile material of identity 0, not instanced
  ClayWall,  // the wall's sculpting program over the board's well
};

struct ThemeWarmPlan {
  std::vector<WarmCache> caches;
  std::vector<WarmMaterial> materials;
  int lux_kind = 0;  // for the lux materials
  // The backdrop frame plus one frame per material.
  int frame_count() const { return 1 + static_cast<int>(materials.size()); }
};

// The record the warm-up renders: the plain catalog record in display form (no variant).
BoardLook preload_look(int index);
// `_theme_tile_samples`, as a plan; the first matching row wins.
ThemeWarmPlan _theme_tile_samples(int index, const BoardLook& look);

class ThemePreload {
 public:
  // Once per frame with the frame time. Returns the look id whose warm-up should start,
  // deferred to the end of the frame; the caller reports back through finish_warm.
  std::optional<int> _tick_theme_preload(double delta_ms, bool idle, bool headless, ThemeDraw& draw,
                                         int current_look);
  // The look id changed: the prediction is gone and the idle wait starts again.
  void forget_prediction();
  // A waiting warm-up goes on only while its look is still the predicted one.
  bool still_predicted(int index) const { return next_theme_preload == index; }
  // End of a warm-up. A completed one marks the look ready and yields its diagnostics record.
  std::optional<ThemePreloadRecord> finish_warm(int index, bool completed, int elapsed_ms);

  int next_theme_preload = NO_THEME_PREDICTION;
  // Milliseconds of the current stretch of idle play; empty while play is not idle.
  std::optional<double> theme_idle_ms;
  bool theme_preload_running = false;
  std::map<int, int> theme_preload_ready;  // look id to warm-up milliseconds; only grows
};

}  // namespace themes
