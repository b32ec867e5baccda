#pragma once
// The clear ghosts: spare board tiles, children of the game node at the clear ghosts' drawing
// order, used last in, first out. A clear (or the game-over fill) takes one and shapes it for
// the current look; the end of its removal animation, the round reset and the result teardown
// give it back. Its first 64 are made at the first round start (or the first take), not with the
// game node, in the place among the host's children they always had. An empty pool never stops a
// clear: a new tile is made and joins the pool when it comes back, so the pool is as large as the
// most ghosts ever alive at once.

#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/object.hpp"
#include "game/tiles/board_tile.hpp"

namespace engine {
class Tween;
}

namespace feedback {

class ClearGhostPool {
 public:
  static constexpr int START_SIZE = 64;
  static constexpr int Z_CLEAR_GHOST = 10;

  explicit ClearGhostPool(engine::Node& host) : host_(host) {}

  // The first 64 ghosts go right after `anchor` among the host's children (their drawing order
  // among items of the same z).
  void set_anchor(engine::Node* anchor) { anchor_ = anchor; }
  // The first 64 ghosts, solid white tiles, hidden; nothing once they are made.
  void fill(const game::TileLook& look);
  bool filled() const { return filled_; }
  // The last pooled tile (or a new one), shaped as a free-standing solid tile of the look in
  // `color`, at rest: white multiplier, scale 1, no rotation, its pivot at its centre, hidden.
  game::BoardTile* take(engine::Color color, const game::TileLook& look);
  // `_release_ghost`: hidden, at rest, its running removal animation forgotten, back in the
  // pool once (a tile already pooled is not added again). A freed tile is ignored.
  void release(game::BoardTile* tile);
  // A ghost of a dense clear fades and squashes without its outline and without the solid core
  // of its glow: the 1-unit ring is a third of a ghost's triangles and the core a whole tile of
  // blended pixels under its own plate, while 64 fading ghosts at once cost the rasteriser more
  // than a frame can spare. On a tile that shrinks away in a sixth of a second the ring shows
  // nothing, and the core, under the fading plate, bevels and face, a few levels at most.
  // Only what the ghost shows is left out; the release puts it back, before any look's styling.
  void lighten_for_fade(game::BoardTile* tile);
  // The ghost's running removal animation (`clear_tween`).
  void set_clear_tween(game::BoardTile* tile, std::shared_ptr<engine::Tween> tween);
  // The round reset: every ghost with a running removal animation stops and comes back.
  void release_running();

  int pooled() const;
  int made() const { return made_; }
  int in_use() const;

 private:
  struct Ghost {
    engine::WeakRef<game::BoardTile> tile;
    std::shared_ptr<engine::Tween> clear_tween;
    bool pooled = false;
    bool outline_dropped = false;
    bool glow_core_dropped = false;
  };
  Ghost* find(const game::BoardTile* tile);
  game::BoardTile* make(engine::Color color, const game::TileLook& look);

  engine::Node& host_;
  engine::WeakRef<engine::Node> anchor_;
  bool filled_ = false;
  std::vector<Ghost> ghosts_;           // every ghost ever made, in making order
  std::vector<std::size_t> free_;       // indices into `ghosts_`, used last in, first out
  int made_ = 0;
};

}  // namespace feedback
