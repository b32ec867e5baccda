#pragma once
// The relief look's pressed tiles: every cleared tile keeps its cross and pin and sinks into the
// floor where it stood, then fades. A fixed pool of 128 records (one clear of a full board needs
// 64), aged by the frame time; the pool node uploads what this holds. Pure.

#include <vector>

#include "engine/core/math.hpp"

namespace themes::relief {

struct PressedTile {
  engine::Vector2 p;     // cell centre, game-node units
  engine::Color color;   // the tile's render colour (accent orange included), with alpha
  double t = 0.0;        // age in seconds; starts at minus the start delay
  double life = 0.34;
};

class PressedTilePool {
 public:
  static constexpr int LIMIT = 128;
  static constexpr double LIFE = 0.34;
  static constexpr double REDUCED_LIFE = 0.17;
  static constexpr double STEP_CAP = 0.1;

  // Adds one tile; at `LIMIT` the tile in the first slot gives way to the last one first.
  // Returns true when that happened (slot 0 needs uploading again).
  bool emit(engine::Vector2 point, engine::Color tint, double delay, bool reduced);
  // Ages every tile by the frame time (at most 0.1 s), from the last to the first; a tile whose
  // age reaches its life goes, the others keep their order.
  void advance(double delta);
  void clear() { tiles_.clear(); }

  const std::vector<PressedTile>& tiles() const { return tiles_; }
  bool empty() const { return tiles_.empty(); }

  // The shader's life fraction: 0 while the tile waits out its delay.
  static float life_fraction(const PressedTile& tile);

 private:
  std::vector<PressedTile> tiles_;
};

// What a pressed tile's shader takes from its age: how far it has sunk (its lift, 1 raised to
// 0.08), how much it has shrunk in pressing (1 to 0.955) and its fade (1 to 0).
struct PressedLook {
  float lift = 1.0f;
  float shrink = 1.0f;
  float fade = 1.0f;
};
PressedLook pressed_look(const PressedTile& tile);

// How far out a pressed tile still shows, as a share of its quad's half width (the quad is a
// third wider than the tile, room for the shadow of a raised tile): as the tile sinks and fades,
// its shadow, the light it bounces and an accent tile's glow fall under half a level ever closer
// to it, and the pixels beyond need not be shaded. 1 until the tile has sunk well in.
float pressed_reach(const PressedTile& tile);

// Every relief shader calls a tile orange when its red exceeds its blue by 0.35 or more: every
// accent tile, none of the palette whites.
bool is_orange_tile(engine::Color color);

// The inks a pressed tile's cross and pin move toward: slate cross and orange pin on a white
// tile, both dark on an orange one (the CPU form of the pressed-tile shader's choice).
struct PressedMarkInks {
  engine::Color cross;
  float cross_amount = 0.46f;
  engine::Color pin;
  float pin_amount = 0.85f;
};
PressedMarkInks pressed_mark_inks(engine::Color tile);

}  // namespace themes::relief
