#pragma once
// The drop ghost's state between frames. The preview update calls `project` every frame while
// a piece is held; the projection is rebuilt only when its inputs (target cell, board origin,
// shape, colour, look) differ from the last build, and the count of rebuilds is kept so the
// drag can be checked for needless work.

#include <optional>

#include "board/shape.hpp"
#include "feedback/ghost_projection.hpp"

namespace feedback {

class PlacementGhostModel {
 public:
  // Shows `shape` landing with its top-left at `target` on the board at `board_origin`.
  // Returns whether the projection was rebuilt.
  bool project(const board::Shape& shape, board::Cell target, Vector2 board_origin, Color color,
               const GhostLook& look);
  // `clear_projection`: hides and stops; the next `project` builds again.
  void clear_projection();
  // Advances the animation clock while a moving projection shows.
  void tick(double delta);

  bool visible() const { return visible_; }
  bool animating() const { return visible_ && projection_.animated; }
  const GhostProjection& projection() const { return projection_; }
  const GhostLook& look() const { return look_; }
  double clock() const { return clock_; }
  int rebuild_count() const { return rebuilds_; }

 private:
  struct Inputs {
    board::Shape shape;
    board::Cell target;
    Vector2 board_origin;
    Color color;
    GhostLook look;
    bool operator==(const Inputs&) const = default;
  };

  std::optional<Inputs> last_;
  GhostProjection projection_;
  GhostLook look_;
  bool visible_ = false;
  double clock_ = 0.0;  // never reset, so the sparks keep running across targets
  int rebuilds_ = 0;
};

}  // namespace feedback
