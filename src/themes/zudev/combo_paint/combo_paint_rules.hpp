#pragma once
// The rules of the clay combo paint without any drawing: the curves of the combo level, where a
// stamp goes, how a stamp travels to the stamp shader, the paint clock and spawn timing, and the
// bookkeeping of a bake over the two ping-pong masks. The combo paint node drives this and only
// adds the offscreen targets, the materials and the waits for drawn frames.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"
#include "engine/os/rng.hpp"

namespace themes {

struct ComboPaintConstants {
  static constexpr int MASK_WIDTH = 768;
  static constexpr int MASK_HEIGHT = 1536;
  static constexpr int MAX_STAMPS = 6;
  static constexpr int MAX_RECENT = 12;
  static constexpr double FRAME_STEP_CAP = 0.08;
  static constexpr double CLOCK_WRAP = 256.0;
  static constexpr double IDLE_SECONDS = 15.0;
  // A blot's wet sheen lasts a second; the millisecond more covers the float clock's rounding.
  static constexpr double WET_SECONDS = 1.001;
  static constexpr float BOARD_SIZE = 590.0f;
  static constexpr float RIM_OFFSET = 8.0f;     // rim stamps and pushed-out centres sit this far out
  static constexpr float CRUMB_MARGIN = 38.0f;  // nearer the board than this, a stamp throws nothing
  static constexpr int CENTRE_ATTEMPTS = 32;
  static constexpr int RIM_FROM_LEVEL = 13;
  static constexpr float RIM_SHARE = 0.30f;
  static constexpr std::uint64_t DEMO_SEED = 74429;
  static constexpr int DEMO_LEVEL = 50;
  static constexpr int DEMO_BATCHES = 7;
};

// Activity of a combo level, 0 at level 1 and below, 1 from 50 on, one half at 20.
double combo_activity(int level);
// Seconds between stamps on average at a level: 5 at level 1, 0.5 from 50 on.
double combo_spawn_interval(int level);
// Seconds a stamp takes to grow in: 0.24 at level 1, 0.12 from 50 on.
double combo_morph_duration(int level);
// activity x 7 rounded, halves away from zero: 0 to 7.
int combo_activity_step(int level);

// The surfaces' display-to-mask transform: scale (x, y) and offset (z, w), so that
// mask = screen x scale + offset for a display that overhangs the layout by `bleed`.
engine::Vector4 combo_area(engine::Vector2 extent, engine::Vector2 display_size, float bleed);

// The paint clock as the surfaces and the stamp shader see it: `age` mod 256, never negative.
float combo_clock(double age);
// The paint clock as a 16-bit fraction of 256 s: 0 to 65534.
int combo_birth(double age);

// What a stamp carries to the stamp shader, one 4-vector per array.
struct ComboStamp {
  engine::Vector4 shape;   // centre x, centre y, radius, 0.995
  engine::Vector4 style;   // angle, size class, 1.0, size class x 2.17 + 0.63
  engine::Color colour;    // code / 23, birth high byte / 255, birth low byte / 255, 1
  bool operator==(const ComboStamp&) const = default;
};
// The colour of a stamp of pigment 0 to 2 at activity step 0 to 7 born at `birth`.
engine::Color combo_stamp_colour(int pigment, int step, int birth);
// What the stamp shader reads back from a stamp colour.
struct ComboStampCode {
  int pigment = 0;
  int step = 0;
  int birth = 0;
};
ComboStampCode combo_decode_colour(engine::Color colour);

// A ring of combo crumbs the view is asked for: at a centre, in the colour of a palette entry.
struct ComboCrumbRequest {
  engine::Vector2 centre;
  int pigment = 0;
};

// One batch of stamps as the stamp brush takes it: the arrays always hold MAX_STAMPS entries,
// the ones past `count` are default filler.
struct ComboBakePlan {
  int serial = 0;        // the generation the bake was started under
  int write_index = 1;   // the target it renders into
  int base = -1;         // the mask it reads: -1 the empty mask, else a target's output
  int count = 0;
  std::array<engine::Vector4, ComboPaintConstants::MAX_STAMPS> shapes{};
  std::array<engine::Vector4, ComboPaintConstants::MAX_STAMPS> styles{};
  std::array<engine::Color, ComboPaintConstants::MAX_STAMPS> colours{};
  float paint_clock = 0.0f;
  // The birth the brush gives an old blot of the mask before (one wet second before the bake),
  // so the clock cannot come round to it for another 255 s.
  int dry_birth = 0;
  double duration = 0.0;  // seconds of morph; 0 renders once
  std::vector<engine::Vector2> centres;
  std::vector<ComboCrumbRequest> crumbs;
};

// What the play around the paint says in one tick.
struct ComboPaintPlay {
  int combo_level = 0;
  bool playing = false;  // in play, not busy, no settings over the round, no developer menu
  bool reduced_motion = false;
};

struct ComboTickResult {
  float clock = 0.0f;
  bool idle_drop = false;            // the paint vanished this tick
  std::optional<bool> spawn_animate;  // a stamp is due: start a one-stamp bake, animated or not
};

enum class ComboFrameOutcome { Stale, Again, Done };

class ComboPaintRules {
 public:
  explicit ComboPaintRules(std::uint64_t seed);

  // The layout size and the board's top-left corner, in layout units.
  void layout(engine::Vector2 logical_size, engine::Vector2 board_position);
  // One frame of active play. The caller starts the bake when `spawn_animate` is set.
  ComboTickResult tick(double delta, const ComboPaintPlay& play);

  // A stamp centre, never inside the board.
  engine::Vector2 centre(bool rim);
  // Draws the stamps of one bake and books them; marks the paint busy.
  ComboBakePlan begin_bake(int level, const std::vector<engine::Vector2>& forced, bool animate, int count,
                           bool reduced_motion);
  // The morph amount of a render made `seconds` after the bake started; also kept as
  // `morph_progress`.
  float morph_at(const ComboBakePlan& plan, double seconds);
  // A render of the bake has been drawn at `progress`: Stale when a reset came in between
  // (nothing is touched), else the write target's output is now shown at opacity 1; Done ends
  // the bake and swaps the targets.
  ComboFrameOutcome frame_drawn(const ComboBakePlan& plan, float progress);

  // The paint clock the surfaces see: the running clock while a blot is wet or a bake runs,
  // else the value it had when the last blot dried. A dry blot looks the same at any clock, so
  // the surfaces' values (and the pictures kept from them) stand until the paint changes.
  float surface_clock() const { return held_clock ? *held_clock : combo_clock(age); }

  // Where the paint clock or a bake can change what the surfaces show (layout units): around
  // every blot still wet, those being grown in included. Elsewhere the paint stands.
  std::vector<engine::Rect2> wet_areas() const;

  // Raises the generation and forgets every stamp and the shown mask.
  void reset();
  // The demo: reset, seeded for a repeatable picture, spawning held off. Returns its generation.
  int begin_demo();
  struct DemoBatch {
    int count = 4;
    std::vector<engine::Vector2> forced;
    bool animate = false;
  };
  DemoBatch demo_batch(int index, bool reduced_motion) const;
  void end_demo();

  // Sets the opacity; false when it already had that value (nothing to send).
  bool set_opacity(float value);
  void roll_interval();

  // --- state, named as the paint's report shows it ---
  engine::Vector2 extent{664.0f, 1230.0f};
  engine::Rect2 board_rect{37.0f, 320.0f, 590.0f, 590.0f};
  int current = -1;  // -1: the empty mask; else the output of that target
  int read_index = 0;
  bool busy = false;
  int generation = 0;
  double spawn_elapsed = 0.0;
  double interval_jitter = 1.0;
  bool previewing = false;
  float morph_progress = 1.0f;
  float opacity = 0.0f;
  double age = 0.0;
  double last_paint_age = -1000.0;
  int debug_stamps = 0;
  int debug_large_stamps = 0;
  int debug_bakes = 0;
  std::vector<engine::Vector2> recent_centres;
  // The blots of the last wet second: where they reach and the age they were stamped at.
  struct WetBlot {
    engine::Rect2 reach;
    double born = 0.0;
  };
  std::vector<WetBlot> wet_blots;
  std::optional<float> held_clock;  // set while every blot is dry and no bake runs
  engine::Rng random;
};

}  // namespace themes
