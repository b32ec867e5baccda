#pragma once
// The few facts about the current board look that tiles, cell colours and glows depend on,
// taken from the look record plus its catalog id, so the tile code never reads the game node.

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace game {

// Catalog ids the tile code tells apart (-1 is the default toybox look).
inline constexpr int LOOK_ID_DEFAULT = -1;
inline constexpr int LOOK_ID_PORZELLAN = 0;
inline constexpr int LOOK_ID_NEON = 1;
inline constexpr int LOOK_ID_LUMEN = 9;
inline constexpr int LOOK_ID_CERAMIC = 13;
inline constexpr int LOOK_ID_PENCIL = 14;
inline constexpr int LOOK_ID_RETRO = 15;

struct TileLook {
  int look_id = LOOK_ID_DEFAULT;
  bool toybox = false;
  bool plush = false;
  bool glass = false;
  bool butter = false;
  bool clay = false;
  bool relief = false;
  bool light = false;
  int lux = 0;  // 0 to 6
  engine::Color accent{1, 1, 1, 1};
  // Halfway between the look's top and bottom colours: the base of its receiver shadows.
  engine::Color middle{0, 0, 0, 1};

  static TileLook from(const themes::BoardLook& look, int look_id);

  bool is_pencil() const { return look_id == LOOK_ID_PENCIL; }
  bool is_retro() const { return look_id == LOOK_ID_RETRO; }
  bool is_lumen() const { return look_id == LOOK_ID_LUMEN; }
  bool is_ceramic() const { return look_id == LOOK_ID_CERAMIC; }
  bool is_porzellan() const { return look_id == LOOK_ID_PORZELLAN; }
  bool is_neon() const { return look_id == LOOK_ID_NEON; }
  // Pencil, Retro and Lumen tiles never join their neighbours.
  bool never_joins() const { return is_pencil() || is_retro() || is_lumen(); }

  bool operator==(const TileLook&) const = default;
};

}  // namespace game
