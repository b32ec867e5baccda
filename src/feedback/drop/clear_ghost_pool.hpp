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
#include "feedback/drop/ghost_glows.hpp"
#include "feedback/drop/ghost_pictures.hpp"
#include "game/tiles/board_tile.hpp"

namespace engine {
class TextureRect;
class Tween;
}  // namespace engine

namespace feedback {

class ClearGhostPool {
 public:
  static constexpr int START_SIZE = 64;
  static constexpr int Z_CLEAR_GHOST = 10;

  explicit ClearGhostPool(engine::Node& host) : host_(host), pictures_(host) {}
  ~ClearGhostPool();
  ClearGhostPool(const ClearGhostPool&) = delete;
  ClearGhostPool& operator=(const ClearGhostPool&) = delete;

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
  // A ghost in picture form does neither: its outline is part of its picture, and the core of
  // its glow is never drawn (the picture covers it as the plate did).
  void lighten_for_fade(game::BoardTile* tile);
  // A taken ghost of a look with plain blocks shows its block as one picture (GhostPictures)
  // over its glow, which the glows' item below the ghosts draws (GhostGlows), until it is
  // released; false (the ghost stays whole) when no picture is free.
  bool show_picture(game::BoardTile* tile, engine::Color color, const game::TileLook& look);
  bool shows_picture(const game::BoardTile* tile) const;
  // The ghost's fade, 1 to 0. A whole ghost fades its colour multiplier. A ghost in picture form
  // fades its glow by it, and its picture as the whole block's stacked parts faded together
  // (plate, face and gradient over each other let (1 - a)^3 of what lies below through, where
  // one picture would let 1 - a), so the block is as faint as before at every moment.
  float alpha(const game::BoardTile* tile) const;
  void set_alpha(game::BoardTile* tile, float alpha);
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
    // Its picture's slot while it shows one (-1: whole), and what showing it changed.
    int picture = -1;
    engine::Color plate_color;
    engine::Color glow_color;
    float fade = 1.0f;
    engine::ClipChildren clip = engine::ClipChildren::Off;
    engine::WeakRef<engine::TextureRect> picture_rect;
  };
  Ghost* find(const game::BoardTile* tile);
  const Ghost* find(const game::BoardTile* tile) const;
  void leave_picture(Ghost& ghost, game::BoardTile& tile);
  GhostGlows& glows();
  bool draw_glows(engine::CanvasDrawing& canvas) const;
  game::BoardTile* make(engine::Color color, const game::TileLook& look);

  engine::Node& host_;
  GhostPictures pictures_;
  engine::WeakRef<GhostGlows> glows_;
  engine::WeakRef<engine::Node> anchor_;
  bool filled_ = false;
  std::vector<Ghost> ghosts_;           // every ghost ever made, in making order
  std::vector<std::size_t> free_;       // indices into `ghosts_`, used last in, first out
  int made_ = 0;
};

}  // namespace feedback
