/*
 * Keeps the state of the pencil look's erasing and sketching, and moves it on in `tick`.
 * `start_clear` turns each cleared cell into a ghost and lets some cells throw debris,
 * `draw_placed_outlines` starts outline tweens, and `scatter_placement` adds grains. Ghosts are
 * timed against one shared erase clock, whereas particles and tweens carry their own age, negative
 * while they wait. `tick` does nothing unless `processing_` is set, so whatever adds work must set
 * or refresh it. The free functions work out poses and stages from that state without changing it.
 */
#include "themes/bleistift/eraser_model.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace themes::pencil {
namespace {

// Added to the stroke number in a ghost's packed value to mark a board clear: strokes 1 and 2
// become 6 and 7, and `ghost_stage` takes it off again.
constexpr int kBoardClearStrokeOffset = 5;
constexpr float kPi = std::numbers::pi_v<float>;

// Eases from 0 at `a` to 1 at `b`, flat at both ends and clamped outside them. `a` and `b` must
// differ, as their difference is the divisor.
float smoothstep(double a, double b, double x) {
  const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return static_cast<float>(u * u * (3.0 - 2.0 * u));
}

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

float uniform(engine::Rng& rng, double a, double b) {
  return static_cast<float>(rng.randf_range(a, b));
}

// New items are appended, so the front of the list holds the oldest ones.
template <typename T>
void drop_oldest(std::vector<T>& list, int cap) {
  if (static_cast<int>(list.size()) > cap) {
    list.erase(list.begin(), list.end() - cap);
  }
}

}  // namespace

// Cell 10 is column 2, row 1, so its centre is (184, 110).
Vector2 cell_center(int cell) {
  return {static_cast<float>(cell % GRID) * STEP + CELL / 2.0f,
          static_cast<float>(cell / GRID) * STEP + CELL / 2.0f};
}

int erase_lanes(int cell, const std::vector<int>& rows, const std::vector<int>& columns) {
  const bool across = contains(rows, cell / GRID);
  const bool down = contains(columns, cell % GRID) && static_cast<int>(rows.size()) < GRID;
  return (across ? 1 : 0) + (down ? 2 : 0);
}

int crumb_stride(int cleared_cells) {
  // Division rounded up: 16 cells give 1, 17 give 2 (nine cells throw) and 64 give 4 (sixteen
  // throw). An empty clear still gives 1, so the result can be used as a divisor.
  return std::max(1, (cleared_cells + MAX_THROWING_CELLS - 1) / MAX_THROWING_CELLS);
}

bool ghost_gone(double clock, double start, double speed) {
  // Speed scales the elapsed time: at the board clear's 3.25 the 0.878 second lifetime passes in
  // about 0.27 seconds.
  return (clock - start) * speed >= ERASE_LIFETIME;
}

GhostStage ghost_stage(const EraseGhost& ghost, double clock, float pitch) {
  // The erase layer's shader: the front reaches along/lane = t / length, rubbing out over
  // 0.035 each side of it, moved by up to 0.025 by the contact's rag; the smudge lifts over
  // the 0.11 after the stroke's length.
  constexpr double kReach = 0.035 + 0.025 + 0.005;
  // The fraction holds a quarter of the outline progress, so flooring leaves the stroke: 7.25
  // gives 7, then stroke 2. The small addition guards against a float just under the whole number.
  const int packed = static_cast<int>(std::floor(ghost.data[3] + 0.001f));
  const int stroke = std::clamp(packed >= kBoardClearStrokeOffset ? packed - kBoardClearStrokeOffset : packed, 0,
                                static_cast<int>(ERASE_LENGTHS.size()) - 1);
  const double length = ERASE_LENGTHS[static_cast<std::size_t>(stroke)];
  const double t = (clock - ghost.data[0]) * ghost.speed;
  const double front = t / length;
  // Undoes cell × 4 + lanes: 43 is cell 10 with both lanes.
  const int code = static_cast<int>(ghost.data[2] + 0.5f);
  const int lanes = code % 4;
  const int cell = code / 4;
  const double span = double(pitch) * GRID;
  const double quad = CELL + 2.0 * TILE_BLEED;
  const bool back = stroke == 2;
  bool reached = false;
  bool passed = false;
  auto lane = [&](double lo, double hi) {  // the quad's extent along the lane, 0..1 in sweep order
    // Stroke 2 sweeps from the far end, so the extent is mirrored to keep 0 as the place where the
    // sweep begins.
    if (back) std::tie(lo, hi) = std::pair{1.0 - hi, 1.0 - lo};
    // With two lanes, either one reaching the quad starts the rubbing, and either one passing it
    // whole is enough to have rubbed it out.
    reached = reached || lo < front + kReach;
    passed = passed || hi <= front - kReach;
  };
  const double x = ((cell % GRID) * double(STEP) - TILE_BLEED) / span;
  const double y = ((cell / GRID) * double(STEP) - TILE_BLEED) / span;
  if (lanes == 1 || lanes == 3) lane(x, x + quad / span);
  // Column lanes run from the bottom of the board up, so y is turned round.
  if (lanes >= 2) lane(1.0 - y - quad / span, 1.0 - y);
  if (!reached) return GhostStage::Untouched;
  if (!passed) return GhostStage::Rubbing;
  return t >= length + 0.11 + 1e-3 ? GhostStage::Lifted : GhostStage::Smudged;
}

DebrisPose debris_pose(const DebrisParticle& p) {
  const double s = std::clamp(p.age / p.fall, 0.0, 1.0);
  // Fast at first, then slowing: halfway through the fall about 79% of the travel is done. `s`
  // stops at 1, so the particle then lies still while it fades over the second half of its life.
  const float glide = static_cast<float>(1.0 - std::pow(1.0 - s, 1.0 / 0.44));
  Vector2 position = p.start + p.travel * glide;
  // The hop is half a sine wave, zero at both start and landing; y grows downwards, so rising
  // means subtracting.
  position.y -= static_cast<float>(std::sin(s * std::numbers::pi)) * p.lift;
  const float fade = 1.0f - smoothstep(p.life * 0.5, p.life, p.age);
  return {position, p.angle + 0.62f * static_cast<float>(s), p.scale,
          Color(p.shade, p.shade, p.shade, p.alpha * fade), p.sprite};
}

GrainPose grain_pose(const Grain& g) {
  const float f = static_cast<float>(std::clamp(g.age / g.fall, 0.0, 1.0));
  // Falls from its full lift with growing speed: at half the fall it still has 75% of the height
  // but has slid half the way.
  const float height = g.lift * (1.0f - f * f);
  const Vector2 ground = g.at - g.travel * (1.0f - f);  // slides from at - travel to at
  const float a = 1.0f - smoothstep(g.life * 0.54, g.life, g.age);
  return {ground - Vector2{0.0f, height}, ground, f, a};
}

EraserModel::EraserModel(std::uint64_t seed) {
  rng_.seed(seed);
}

// Each cell has at most one ghost, so a new erase of the same cell replaces the one still running.
void EraserModel::store_ghost(const EraseGhost& ghost) {
  for (EraseGhost& g : ghosts_) {
    if (g.cell == ghost.cell) {
      g = ghost;  // keeps the place its cell was first stored at
      return;
    }
  }
  ghosts_.push_back(ghost);
}

// Ends a running outline by completing it on the tile; a cell without a tween is left untouched.
void EraserModel::stop_outline(int cell, EraserTiles& tiles) {
  for (auto it = outlines_.begin(); it != outlines_.end(); ++it) {
    if (it->cell == cell) {
      outlines_.erase(it);
      tiles.set_outline(cell, 1.0f);
      return;
    }
  }
}

std::optional<float> EraserModel::outline_progress(int cell) const {
  for (const OutlineTween& t : outlines_) {
    if (t.cell == cell) {
      // A tween still waiting has negative elapsed time and reads as 0, which differs from the
      // empty result for a cell with no tween.
      return static_cast<float>(std::clamp(t.elapsed / OUTLINE_SECONDS, 0.0, 1.0));
    }
  }
  return std::nullopt;
}

void EraserModel::start_clear(const board::ClearResult& result, bool animate, bool board_clear,
                              int pencil_style, EraserTiles& tiles) {
  // The stroke alternates on every clear, so the clear sound alternates under reduced motion too.
  last_clear_style_ = next_erase_style_;
  next_erase_style_ = next_erase_style_ == 1 ? 2 : 1;
  last_throws_.clear();
  // Without animation no ghosts or debris are added, but the stroke has moved on and the previous
  // clear's throws are gone.
  if (!animate) return;

  const int stroke = last_clear_style_;
  const int style_offset = pencil_style == 1 ? 32 : 0;
  const int packed = stroke + (board_clear ? kBoardClearStrokeOffset : 0);
  const double speed = board_clear ? BOARD_CLEAR_SPEED : 1.0;
  const int stride = crumb_stride(static_cast<int>(result.indices.size()));

  for (std::size_t i = 0; i < result.indices.size(); ++i) {
    const int cell = result.indices[i];
    const int column = cell % GRID;
    const int row = cell / GRID;
    const int lanes = erase_lanes(cell, result.rows, result.columns);

    // Seed and placed ink serve cells whose face is not shown; a shown drawing replaces them
    // below. The second pencil style uses atlas cells 32 and up.
    int atlas = tiles.tile_seed(cell) + style_offset;
    Color ink = tiles.placed_ink(cell);
    float outline = 1.0f;
    // The drawing is read before `stop_outline`, which sets the tile's outline to 1 and would lose
    // the progress the ghost has to keep.
    if (const std::optional<TileDrawing> drawn = tiles.drawing(cell)) {
      ink = drawn->ink;
      atlas = drawn->seed + (drawn->drawn_style ? 32 : 0);
      outline = drawn->outline;
      // The ghost keeps the outline as far as it had got; the tile's own is completed.
      stop_outline(cell, tiles);
    }
    store_ghost({cell,
                 {static_cast<float>(erase_clock_), static_cast<float>(atlas),
                  static_cast<float>(cell * 4 + lanes),
                  static_cast<float>(packed) + 0.25f * outline},
                 speed,
                 ink,
                 tiles.occupied(cell)});

    // The stride counts places in the clear's list, not board cells, so the first listed cell is
    // sure to throw.
    if (static_cast<int>(i) % stride == 0) {
      // A cell erased along both lanes throws along its row.
      const bool across = (lanes & 1) != 0;
      const int lane = across ? row : column;
      // Columns are swept upwards, so row 7 is position 0, in keeping with the turned y in
      // `ghost_stage`.
      const int position = across ? column : 7 - row;
      const double delay =
          (CRUMB_ARRIVALS[stroke][position] * ERASE_LENGTHS[stroke] + lane * 0.0112) / speed;
      Vector2 direction = across ? Vector2{1.0f, 0.0f} : Vector2{0.0f, -1.0f};
      if (stroke == 2) direction = -direction;
      const DebrisThrow t{cell_center(cell), delay, direction, i == 0};
      last_throws_.push_back(t);
      throw_debris(t);
    }
  }
  // Trimmed once all cells have thrown, so debris from earlier clears goes first.
  drop_oldest(crumbs_, MAX_CRUMBS);
  drop_oldest(dust_, MAX_ERASE_DUST);
  ghosts_dirty_ = true;
  processing_ = true;
}

void EraserModel::throw_debris(const DebrisThrow& t) {
  const Vector2 u = t.direction;
  const Vector2 v{-u.y, u.x};
  int crumbs = rng_.randf() < 0.75 ? static_cast<int>(rng_.randi_range(1, 3)) : 0;
  // A throw has no crumbs a quarter of the time, but the clear's first thrower gets at least one.
  if (t.first) crumbs = std::max(crumbs, 1);
  constexpr int kDust = 7;
  for (int k = 0; k < crumbs + kDust; ++k) {
    const bool crumb = k < crumbs;
    const float side = rng_.randf() < 0.5 ? -1.0f : 1.0f;
    DebrisParticle p;
    p.start = t.center + u * uniform(rng_, -23, 17) + v * (uniform(rng_, 9, 27) * side);
    p.travel = u * uniform(rng_, -11, 22) + v * (uniform(rng_, 10, 42) * side);
    // The negative age holds the particle back for its delay plus up to 0.07 seconds. Life is
    // measured from age 0, so waiting does not shorten it.
    p.age = -t.delay - rng_.randf_range(0.0, 0.07);
    p.angle = u.angle() + uniform(rng_, -1.25, 1.25);
    p.shade = uniform(rng_, 0.62, 1.0);
    p.fall = rng_.randf_range(0.12, 0.25);
    if (crumb) {
      p.scale = {uniform(rng_, 0.58, 1.60), uniform(rng_, 0.44, 1.16)};
      p.life = CRUMB_SECONDS;
      p.lift = uniform(rng_, 4.0, 9.0);
      p.alpha = 0.98f;
      p.sprite = static_cast<int>(rng_.randi_range(0, 2));
      crumbs_.push_back(p);
    } else {
      p.scale = {uniform(rng_, 0.13, 0.42), uniform(rng_, 0.09, 0.25)};
      p.life = rng_.randf_range(0.63, 1.02);
      p.lift = uniform(rng_, 3.0, 7.5);
      p.alpha = uniform(rng_, 0.56, 0.88);
      p.sprite = 3;
      dust_.push_back(p);
    }
  }
}

void EraserModel::draw_placed_outlines(const std::vector<int>& indices, EraserTiles& tiles) {
  int surviving = 0;
  for (int cell : indices) {
    if (!tiles.occupied(cell)) continue;  // cleared by this very move
    // Drops any tween left on this cell, as the lookups by cell stop at the first match and expect
    // just one.
    stop_outline(cell, tiles);
    tiles.set_outline(cell, 0.0f);
    // Only occupied cells take a turn in the stagger: three of them start after 0, 0.014 and 0.028
    // seconds.
    outlines_.push_back({cell, -OUTLINE_STAGGER * surviving});
    ++surviving;
  }
  refresh_processing();
}

void EraserModel::scatter_placement(const std::vector<int>& indices) {
  for (int cell : indices) {
    const Vector2 p = cell_center(cell);
    const float base = uniform(rng_, 0.0, 2.0 * std::numbers::pi);
    for (int k = 0; k < GRAINS_PER_CELL; ++k) {
      float turn = base + uniform(rng_, -0.95, 0.95);
      if (k % 2 == 1) turn += kPi;  // both sides of the cell
      const Vector2 ray{std::cos(turn), std::sin(turn)};
      // Where the ray leaves a square of half side 33.12 round the centre.
      const Vector2 edge = ray * (CELL * 0.46f / std::max(std::fabs(ray.x), std::fabs(ray.y)));
      Grain g;
      g.chip = k == 0 || k == 3;
      g.at = (p + edge + ray * uniform(rng_, 3, 19))
                 .clamp({2.0f, 2.0f}, {590.0f, 590.0f});
      g.travel = ray * uniform(rng_, 7, 17);
      g.age = -rng_.randf_range(0.0, 0.055);
      g.fall = rng_.randf_range(0.12, 0.21);
      g.life = rng_.randf_range(0.53, 0.90);
      g.lift = uniform(rng_, 10, 22);
      g.radius = g.chip ? uniform(rng_, 1.65, 3.05) : uniform(rng_, 0.48, 1.23);
      g.angle = ray.angle();
      grains_.push_back(g);
    }
  }
  drop_oldest(grains_, MAX_GRAINS);
  refresh_processing();
}

void EraserModel::set_style(int style, const EraserTiles& tiles) {
  if (ghosts_.empty()) return;
  for (EraseGhost& g : ghosts_) {
    // The remainder strips the old style's half of the atlas before the new one is added: 37
    // becomes 5, then 5 or 37.
    const int cell = static_cast<int>(g.data[1]) % 32;
    g.data[1] = static_cast<float>(cell + (style == 1 ? 32 : 0));
    g.ink = tiles.placed_ink(g.cell);
  }
  ghosts_dirty_ = true;
}

void EraserModel::tick(double delta, EraserTiles& tiles) {
  if (!processing_) return;
  if (!ghosts_.empty()) {
    erase_clock_ += delta;
    const auto gone = std::remove_if(ghosts_.begin(), ghosts_.end(), [&](const EraseGhost& g) {
      // A ghost goes when its time is up, or when a piece fills a cell that was empty at the
      // start. `remove_if` keeps the others in order.
      return ghost_gone(erase_clock_, g.data[0], g.speed) ||
             (!g.filled_at_start && tiles.occupied(g.cell));
    });
    if (gone != ghosts_.end()) {
      ghosts_.erase(gone, ghosts_.end());
      ghosts_dirty_ = true;
    }
    // The clock returns to zero once no ghost refers to it, which keeps the start times, stored as
    // floats, small and precise.
    if (ghosts_.empty()) erase_clock_ = 0.0;
  }

  debris_.clear();
  for (std::vector<DebrisParticle>* list : {&dust_, &crumbs_}) {
    std::vector<DebrisParticle>& particles = *list;
    for (auto it = particles.rbegin(); it != particles.rend(); ++it) it->age += delta;
    std::erase_if(particles, [](const DebrisParticle& p) { return p.age >= p.life; });
    for (auto it = particles.rbegin(); it != particles.rend(); ++it) {
      // Particles still waiting have a negative age and get no pose.
      if (it->age >= 0.0) debris_.push_back(debris_pose(*it));
    }
  }

  if (!grains_.empty()) {
    for (Grain& g : grains_) g.age += delta;
    std::erase_if(grains_, [](const Grain& g) { return g.age >= g.life; });
  }

  for (OutlineTween& t : outlines_) {
    t.elapsed += delta;
    if (t.elapsed >= 0.0) {
      // Capped at 1 and written before the finished tweens are removed below, so each tile is left
      // with a complete outline.
      tiles.set_outline(t.cell, static_cast<float>(std::min(t.elapsed / OUTLINE_SECONDS, 1.0)));
    }
  }
  std::erase_if(outlines_, [](const OutlineTween& t) { return t.elapsed >= OUTLINE_SECONDS; });
  refresh_processing();
}

void EraserModel::refresh_processing() {
  processing_ = !ghosts_.empty() || !crumbs_.empty() || !dust_.empty() || !grains_.empty() ||
                !outlines_.empty();
}

void EraserModel::reset(EraserTiles& tiles) {
  // Outlines are completed before their tweens are dropped; otherwise those tiles would stay
  // partly sketched.
  for (const OutlineTween& t : outlines_) tiles.set_outline(t.cell, 1.0f);
  outlines_.clear();
  ghosts_.clear();
  // Marks the now empty list for upload too, so that the erased ghosts leave the view.
  ghosts_dirty_ = true;
  erase_clock_ = 0.0;
  crumbs_.clear();
  dust_.clear();
  grains_.clear();
  debris_.clear();
  processing_ = false;
  // The stroke alternation carries on where it stood.
}

}  // namespace themes::pencil
