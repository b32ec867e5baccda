#pragma once
// What the stage shows for each look: whether the full-screen stage backdrop is visible and
// which material it wears, whether the board frame draws itself, which background material a
// look id selects and which parameters the stage sync feeds it, and the ambient clock. Pure:
// the stage layers read these decisions every frame.

#include "themes/shared/board_look.hpp"

namespace themes {

// Retro, Plüsch and the toybox look paint their board and its surroundings themselves.
bool has_textured_board(int look_id, const BoardLook& look);
// The stage backdrop shows unless a textured board or the relief studio takes its place.
bool stage_backdrop_visible(int look_id, const BoardLook& look);
// The board frame's own drawing is transparent where a stage draws the frame (Wasser,
// Bleistift, the textured boards) or the wall carries the board (clay).
bool board_frame_transparent(int look_id, const BoardLook& look);

// Which material the visible stage backdrop wears, first match wins.
enum class StageBackdrop { Hidden, PencilPaper, Lumen, Ceramic, Living };
StageBackdrop stage_backdrop_kind(int look_id, const BoardLook& look);

// The background material a look id selects (`LivingStageArt.select`).
enum class LivingMaterial {
  Shared,
  Neon,
  Apricot,
  Holo,
  Water,
  Lumen,
  Relief,
  Clay,
  Vezodarer,
  Ceramic
};
LivingMaterial living_material(int look_id);

// The parameters the stage sync sets on a living backdrop material, by look id.
struct LivingParams {
  bool lux_clock = false;          // `clock` from the lux clock (else the ambient clock)
  bool reflection_energy = false;  // `energy` from the smoothed reflection energy (else the heat)
  bool extent = false;
  bool blended_tints = false;  // `top_tint`, `bottom_tint` from the blended backdrop colours
  bool own_tints = false;      // `top_tint`, `bottom_tint` from the record itself
  bool accent = false;
  bool light_board = false;
  bool theme = false;
  bool graphite_light = false;
  bool cool = false;
  bool hand = false;
  bool impulses = false;  // surface impulses, after `extent`
  constexpr bool operator==(const LivingParams&) const = default;
};
LivingParams living_params(int look_id);

// The backdrop time of most looks: while moving it grows by the frame time (capped at 0.1 s)
// times 1 + 2.6 heat², heat being the combo visual energy; otherwise it stands still.
double advance_ambient_clock(double clock, double delta, float heat, bool moving);

}  // namespace themes
