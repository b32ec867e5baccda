#pragma once
// The felt clear's timing and layout without its node: when the word comes, how long the
// effect lives and when the bonus flies, the squashy spring of the title, the soft beads that
// open along each cleared line, the puffs of fluff and the motifs that pop out of them. The
// effect node draws what these return; everything follows from the tier and the age.

#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::felt {

inline constexpr double WORD_ADVANCE = 0.12;  // the title starts this much before the delay
inline constexpr int BEADS_PER_LINE = 7;
inline constexpr double BEAD_LINE_STAGGER = 0.037;  // each further cleared line starts later

int clamp_tier(int tier);
double word_time(int tier);     // FELT_DELAYS less the word advance
double lifetime(int tier);      // FELT_DURATIONS
double bonus_time(int tier);    // FELT_BONUSES
double remaining(int tier, double age);  // what the dispatcher counts down
bool shows_combo(int tier);     // combo word and number from two lines on

// The tier's six colours: the five felt colours and the first lightened by 0.64.
std::vector<engine::Color> palette(int tier);

// The title lettering's base scale and width limit.
float title_scale(int tier);
float title_width_limit(int tier);

// sin(21u)·e^(−7.7u) of u = max(t, 0), t the age less the word time, and what it does to the
// title: a wider, flatter word that sinks, more for more lines.
double spring(double t);
struct SpringPose {
  engine::Vector2 scale;  // multiplies the posed scale
  float baseline_drop = 0.0f;
};
SpringPose spring_pose(int tier, double t);

// One cleared line from end to end in effect space (rows first, then columns).
struct LineAxis {
  engine::Vector2 from;
  engine::Vector2 to;
  bool vertical = false;
};

// A soft spot: the radial glow stretched over `size`, centred on `center`.
struct SoftSpot {
  engine::Vector2 center;
  engine::Vector2 size;
  int palette_index = 0;  // 0-based into `palette`
  float opacity = 0.0f;
};

// The beads of every axis at this age: seven per shown line opening from its middle.
std::vector<SoftSpot> beads(const std::vector<LineAxis>& axes, double age);
// When the beads of axis i begin: 0.024 s after launch, each further line 0.037 s later.
double bead_start(int axis_index);

// A puff's centre for the caption edge.
struct PuffSite {
  engine::Vector2 center;
  double start = 0.0;
  float strength = 0.0f;
  std::string_view motif;  // empty: no motif
};
std::vector<PuffSite> puff_sites(int tier, float caption_edge);

// The puff's body and tufts at τ since its start (nothing outside 0 < τ < 1.28).
struct Tuft {
  SoftSpot glow;
  engine::Vector2 center;
  float radius = 0.0f;
  float opacity = 0.0f;  // the filled circle, in palette 2
};
struct PuffDrawing {
  bool shown = false;
  SoftSpot body;
  std::vector<Tuft> tufts;
};
PuffDrawing puff(int tier, int index, engine::Vector2 center, double tau, float fade);

// A motif popping from its puff: drifting away from the word's centre and springing.
struct MotifPose {
  bool shown = false;
  engine::Vector2 point;
  engine::Vector2 size;
  float rotation = 0.0f;
  float opacity = 0.0f;
};
MotifPose motif(int tier, engine::Vector2 root, double tau, float fade, float strength,
                float aspect);

}  // namespace line_clears::felt
