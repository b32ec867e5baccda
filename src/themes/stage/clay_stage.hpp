#pragma once
// The clay look's share of the stage layers in 2D: the pebble layer and the crumb pool (made at
// every start, whatever the look; the clay materials wait until clay first shows), the wall and
// floor materials fed every frame while the look carries `clay`, the board's well drawn with the
// sculpting wall program over the stage backdrop's hole, the lift of the held piece's
// clay tiles, and the placement's crumbs and press and the board clear's crumbs.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "play/play_view.hpp"

namespace themes {

class ClayCrumbs;
class ClayGround;
class ClayWellRect;
class ClayWellSculpt;

class ClayStage {
 public:
  static constexpr int MAX_SPRAY = 22;
  static constexpr int BOARD_CLEAR_CRUMBS = 24;
  // The wall's lamp drifts a few thousandths a second. The wall's shading moves by at most 0.24
  // per unit the lamp moves, so a move shorter than this changes no pixel by half a level: the
  // wall keeps its lamp until the drift has gone this far, and rests (drawn from a picture)
  // in between.
  static constexpr float LAMP_STEP = 0.008f;
  // Frames the board must stand at a new place before the resting well follows it: the board's
  // shake carries it about and back within a few frames, standing still for a frame or two on
  // the way. Meanwhile a second well is drawn where the board is, over the resting one, whose
  // picture then still holds when the board is back.
  static constexpr int BOARD_REST_FRAMES = 6;

  // Makes the pebble layer, then the crumb pool, as children of `host`, and the board's well
  // as a child of the stage backdrop `stage`, in the backdrop's own units.
  ClayStage(const play::PlayView& view, engine::Node& host, engine::CanvasItem& stage);
  ~ClayStage();

  // The pebbles, every frame while they are in use (`use_clay_ground_2d`).
  void configure_ground(bool moving);
  // The wall and the floor, every frame while the look carries `clay`, once the stage backdrop
  // stands where it draws: backdrop rectangle in the host's units, the ambient clock, the combo
  // heat and the blended backdrop tints.
  void feed_wall(engine::Rect2 backdrop, double clock, bool moving, float heat, engine::Color top,
                 engine::Color bottom);
  // Where the stage backdrop need not draw the wall, in its own units: the board's well where the
  // board rests, which the well layer draws with the sculpting program. Empty while the look is
  // not clay.
  std::optional<engine::Rect2> wall_hole() const;
  // `_sync_clay_height`.
  void sync_clay_height();

  // `_clay_spray`: min(22, 6 + 2n) crumbs out of the n placed cells, crumb i from cell i mod n.
  void spray(const std::vector<int>& cells, engine::Color tint);
  // `_clay_press`: a placed cell's clay pressed in and let go within 0.345 s.
  void press(int cell);
  // The board clear's burst of crumbs at the board's centre in the look's accent.
  void board_clear_stamp();

  // The clay game node retires the 2D pebbles for good once its 3D board shows.
  void retire_ground();

  ClayGround* ground() const { return ground_; }
  ClayCrumbs* crumbs() const { return crumbs_; }
  bool uses_ground() const { return use_ground_; }

 private:
  const play::PlayView& view_;
  ClayGround* ground_ = nullptr;
  ClayCrumbs* crumbs_ = nullptr;
  // Counts the frames the board has stood where it is; the resting well follows it after
  // BOARD_REST_FRAMES of them.
  void follow_board(engine::Vector2 corner);

  engine::Node& host_;
  engine::CanvasItem& stage_;
  ClayWellRect* well_ = nullptr;         // where the board rests, in ClayArt::backdrop()
  ClayWellRect* shaken_well_ = nullptr;  // where the board is while it is away from there
  std::shared_ptr<engine::ShaderMaterial> shaken_material_;
  std::unique_ptr<ClayWellSculpt> sculpt_, shaken_sculpt_;  // what the two wells read
  bool use_ground_ = true;  // `use_clay_ground_2d`
  std::optional<engine::ShaderVec3> lamp_;  // the lamp the wall is lit by
  // The board's corner in the backdrop's units: where the resting well lies, and where the
  // board stood at the last sync, for how many frames (of the tree, or syncs outside one).
  std::optional<engine::Vector2> rest_board_, last_board_;
  int board_quiet_ = 0;
  std::uint64_t frame_ = 0, syncs_outside_tree_ = 0;
  // The tile materials `sync_clay_height` lifted last.
  std::vector<std::weak_ptr<engine::ShaderMaterial>> lifted_;
};

}  // namespace themes
