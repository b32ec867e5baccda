#pragma once
// The rules of a clear's cell animation: which looks run their own clear, how each cleared cell
// of the others vanishes, when it starts (outward from the impact, in step with the line lanes),
// the ghost's colour and squash, the line-edge motif and the feedback tint of the combo. Pure.

#include <optional>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Color;
using engine::Vector2;

inline constexpr float CELL_DELAY_PER_CELL = 0.018f;  // each lane dissolves outward at this pace
inline constexpr float MISSING_COLUMN_ONSET = 0.026f;
inline constexpr float CELL_DELAY_CAP = 0.25f;
inline constexpr int DENSE_CLEAR_CELLS = 24;  // above it, one spark per ghost and no cell streaks
inline constexpr Color CERAMIC_EDGE_TINT = Color::hex_rgb(0xF9D894);
inline constexpr Vector2 ROW_SQUASH{0.90f, 0.24f};
inline constexpr Vector2 COLUMN_SQUASH{0.24f, 0.90f};

// The combo level this clear reaches in the score step, from the combo state before it.
int next_combo(int combo_level, int moves_without_clear);

// `_feedback_tint`: the look's accent, brighter from combo 4 and again from combo 8.
Color feedback_tint(const themes::BoardLook& look, int combo);

// `_clear_cell_delay`: seconds before cleared cell `index` starts to vanish. A result without
// an impact cell counts from (0, 0); a missing row onset counts 0, a missing column onset 0.026.
float clear_cell_delay(const board::ClearResult& result, int index, bool reduced_motion);

// Looks whose stage runs the whole clear itself, tested in this order; `None` for the others.
enum class OwnClear { None, Lumen, Retro, Pencil, Toybox };
OwnClear own_clear(int look_id, const themes::BoardLook& look);

// How one cleared cell of a look without its own clear vanishes.
enum class CellVanish { NeonStreak, ReliefTile, Water, GlassFragments, LuxFragments, Ghost };
CellVanish cell_vanish(int look_id, const themes::BoardLook& look, bool reduced_motion);

// The ghost's colour: the placed colour mixed 30 % toward the tint and lightened, except on the
// glazed ceramic look, whose ghost keeps the placed colour.
Color ghost_color(Color placed, Color tint, int look_id);
// A cell of a cleared column (crossings included) squashes upright, any other flat.
Vector2 ghost_squash(const board::ClearResult& result, int index);

// `_clear_particle_motif`: the plush star, an index into the combo atmosphere's motif list, or
// nothing (pencil, an empty list, an index outside it).
struct ClearMotif {
  bool plush_star = false;
  std::optional<int> index;
  bool any() const { return plush_star || index.has_value(); }
};
ClearMotif clear_particle_motif(int look_id, const themes::BoardLook& look, int motif_count);

// The mean of some points; `fallback` for none.
Vector2 mean_point(const std::vector<Vector2>& points, Vector2 fallback);

}  // namespace feedback
