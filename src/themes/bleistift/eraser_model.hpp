#pragma once
// The pencil look's eraser: which cleared cells are rubbed out along which lanes, the stroke
// that alternates clear by clear, the crumbs and dust thrown off and how they fly, the outlines
// sketched in at a placement and the graphite grains it scatters. Pure: the pencil view uploads
// the ghosts and particles this holds and feeds the tiles' outline progress back to them.
//
// Units are board units with the origin at the board's top-left corner; a cell's centre is
// (column, row) × 74 + (36, 36).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"

namespace themes::pencil {

using engine::Color;
using engine::Vector2;

inline constexpr float TILE_BLEED = 10.0f;
inline constexpr double SWEEP_SECONDS = 0.768;
inline constexpr double ERASE_LIFETIME = SWEEP_SECONDS + 0.11;
inline constexpr double BOARD_CLEAR_SPEED = 3.25;
inline constexpr double BOARD_CLEAR_TRANSITION = 0.29;
inline constexpr double CRUMB_SECONDS = 1.10;
inline constexpr int MAX_CRUMBS = 34;
inline constexpr int MAX_ERASE_DUST = 112;
inline constexpr int MAX_GRAINS = 112;
inline constexpr int MAX_THROWING_CELLS = 16;
inline constexpr double OUTLINE_SECONDS = 0.392;
inline constexpr double OUTLINE_STAGGER = 0.014;
inline constexpr int GRAINS_PER_CELL = 11;

// The length of each eraser stroke, by stroke number; clears use strokes 1 and 2.
inline constexpr std::array<double, 5> ERASE_LENGTHS = {0.656, 0.704, 0.728, 0.704, 0.768};
// When the debris of each position of a lane sets off, as a fraction of the stroke's length.
inline constexpr std::array<std::array<double, 8>, 5> CRUMB_ARRIVALS = {{
    {0.74, 0.65, 0.58, 0.48, 0.39, 0.32, 0.23, 0.16},
    {0.03, 0.16, 0.19, 0.26, 0.29, 0.32, 0.35, 0.39},
    {0.39, 0.35, 0.32, 0.26, 0.23, 0.16, 0.13, 0.03},
    {0.03, 0.13, 0.19, 0.45, 0.52, 0.55, 0.77, 0.81},
    {0.03, 0.13, 0.23, 0.52, 0.55, 0.58, 0.81, 0.87},
}};

inline constexpr float STEP = 74.0f;
inline constexpr float CELL = 72.0f;
inline constexpr int GRID = 8;

Vector2 cell_center(int cell);

// Lanes bit 0: erased along its row; bit 1: along its column. With all eight rows cleared no
// cell counts as erased along a column, full columns or not.
int erase_lanes(int cell, const std::vector<int>& rows, const std::vector<int>& columns);
// Every how many cells of a clear's list throw debris, so at most 16 cells do.
int crumb_stride(int cleared_cells);
// Whether a ghost that began at `start` on the clock has been rubbed out at `clock`.
bool ghost_gone(double clock, double start, double speed);

// The drawing of a tile on the board as its material holds it.
struct TileDrawing {
  Color ink;
  int seed = 0;              // 0 to 31
  bool drawn_style = false;  // the drawn pencil's half of the atlas
  float outline = 1.0f;      // how far its outline is sketched in
};

// What the eraser asks of the board's tiles.
class EraserTiles {
 public:
  virtual ~EraserTiles() = default;
  // The drawing a cell's tile shows now; nothing for a cell whose face is not shown (the cells
  // of the piece that has just landed are not drawn on the board yet).
  virtual std::optional<TileDrawing> drawing(int cell) const = 0;
  virtual int tile_seed(int cell) const = 0;
  // The look palette's colour at the cell's placed palette slot.
  virtual Color placed_ink(int cell) const = 0;
  virtual bool occupied(int cell) const = 0;
  virtual void set_outline(int cell, float progress) = 0;
};

// One cell being erased, as the erase layer draws it.
struct EraseGhost {
  int cell = 0;
  std::array<float, 4> data{};  // start on the clock, atlas cell, cell × 4 + lanes, packed stroke
  double speed = 1.0;
  Color ink;
  // A piece landing on the cell ends the ghost; a cell already filled when the erase began
  // (a clear drawn over a standing board) does not.
  bool filled_at_start = false;
};

// How far the rub has got over a ghost's whole quad (its cell and bleed on a board of cells
// `pitch` apart), as the erase layer's shader works it out, with its widest ragged edge and a
// margin: not reached anywhere yet (only the drawing shows), passing over it, rubbed out
// everywhere with only the smudge left, or nothing left at all.
enum class GhostStage { Untouched, Rubbing, Smudged, Lifted };
GhostStage ghost_stage(const EraseGhost& ghost, double clock, float pitch);

// A rubber crumb or a dust speck.
struct DebrisParticle {
  Vector2 start;
  Vector2 travel;
  double age = 0.0;  // negative while waiting
  float angle = 0.0f;
  Vector2 scale;  // factors of the 24-unit sprite
  float shade = 1.0f;
  double life = 0.0;
  double fall = 0.0;
  float lift = 0.0f;
  float alpha = 1.0f;
  int sprite = 0;  // 0 to 2 crumbs, 3 dust
};

// A particle as drawn at its age.
struct DebrisPose {
  Vector2 position;
  float rotation = 0.0f;
  Vector2 scale;
  Color color;
  int sprite = 0;
};
DebrisPose debris_pose(const DebrisParticle& p);

struct Grain {
  Vector2 at;  // where it lands
  Vector2 travel;
  double age = 0.0;
  double fall = 0.0;
  double life = 0.0;
  float lift = 0.0f;
  float radius = 0.0f;
  float angle = 0.0f;
  bool chip = false;  // the two larger flakes of a cell
};

// A grain at its age: where it stands, its shadow's ground point, its height and opacity.
struct GrainPose {
  Vector2 point;
  Vector2 ground;
  float f = 0.0f;
  float opacity = 0.0f;
};
GrainPose grain_pose(const Grain& g);

// One cell throwing debris.
struct DebrisThrow {
  Vector2 center;
  double delay = 0.0;
  Vector2 direction;
  bool first = false;
};

class EraserModel {
 public:
  explicit EraserModel(std::uint64_t seed = 0xE4A5E);

  // A clear in this look: alternates the stroke always, erases only when `animate`.
  void start_clear(const board::ClearResult& result, bool animate, bool board_clear,
                   int pencil_style, EraserTiles& tiles);
  void draw_placed_outlines(const std::vector<int>& indices, EraserTiles& tiles);
  void scatter_placement(const std::vector<int>& indices);
  // Re-inks live ghosts after a switch between pencil and ballpoint.
  void set_style(int style, const EraserTiles& tiles);
  void tick(double delta, EraserTiles& tiles);
  void reset(EraserTiles& tiles);

  bool processing() const { return processing_; }
  int last_clear_style() const { return last_clear_style_; }
  int next_erase_style() const { return next_erase_style_; }
  double erase_clock() const { return erase_clock_; }
  // Ghosts in the order their cells were first stored: instances 0 to k - 1.
  const std::vector<EraseGhost>& ghosts() const { return ghosts_; }
  const std::vector<DebrisParticle>& crumbs() const { return crumbs_; }
  const std::vector<DebrisParticle>& dust() const { return dust_; }
  const std::vector<Grain>& grains() const { return grains_; }
  // Visible debris of the last tick: the dust newest first, then the crumbs newest first.
  const std::vector<DebrisPose>& debris() const { return debris_; }
  // Cells whose debris the last clear threw, with their delays (for the tests and the bench).
  const std::vector<DebrisThrow>& last_throws() const { return last_throws_; }
  std::optional<float> outline_progress(int cell) const;
  // Set when the ghosts changed and need uploading again.
  bool ghosts_dirty() const { return ghosts_dirty_; }
  void clear_ghosts_dirty() { ghosts_dirty_ = false; }

 private:
  struct OutlineTween {
    int cell = 0;
    double elapsed = 0.0;  // negative while waiting out its delay
  };
  void throw_debris(const DebrisThrow& t);
  void store_ghost(const EraseGhost& ghost);
  void stop_outline(int cell, EraserTiles& tiles);
  void refresh_processing();

  engine::Rng rng_;
  std::vector<EraseGhost> ghosts_;
  double erase_clock_ = 0.0;
  int next_erase_style_ = 1;
  int last_clear_style_ = 1;
  std::vector<DebrisParticle> crumbs_;
  std::vector<DebrisParticle> dust_;
  std::vector<Grain> grains_;
  std::vector<OutlineTween> outlines_;
  std::vector<DebrisPose> debris_;
  std::vector<DebrisThrow> last_throws_;
  bool processing_ = false;
  bool ghosts_dirty_ = false;
};

}  // namespace themes::pencil
