#pragma once
// The paper effect's numbers: when the word is written on and rubbed out, the small pencil
// marks round it (the same for a tier every time) and how many scribbled sites a tier shows.
// Pure: the effect node draws what these say.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::paper {

using engine::Color;
using engine::Vector2;

inline constexpr Color GRAPHITE = Color::hex_rgb(0x3C3730);
inline constexpr Color BLUE = Color::hex_rgb(0x192874);
inline constexpr Color BLACK = Color::hex_rgb(0x1A1A22);

// Delay between the mark clusters, and the sites the combined motifs use, by tier 1 to 8
// (entry tier - 1).
inline constexpr std::array<double, 8> CUE_SPREAD = {0.07, 0.11, 0.14, 0.10,
                                                     0.085, 0.071, 0.058, 0.045};
inline constexpr std::array<int, 8> COMBINED_SITES = {1, 2, 2, 3, 4, 4, 5, 6};
// Motif sites, in units of (caption half-width, 94) from the word's centre.
inline constexpr std::array<Vector2, 6> SITES = {
    Vector2{-0.76f, 0.79f}, Vector2{0.72f, -0.66f}, Vector2{0.28f, 0.88f},
    Vector2{-0.88f, -0.51f}, Vector2{0.80f, 0.63f}, Vector2{-0.35f, -0.47f}};
inline constexpr float SITE_HEIGHT = 94.0f;
inline constexpr int COMBINED_OPTION = 3;

int clamp_tier(int tier);
double cue_spread(int tier);
// How many sites show: the tier's share with the combined motifs, four otherwise.
int site_count(int tier, int option);
// Crumbs of one site with the combined motifs.
int site_crumbs(int tier, int option);

// One small pencil mark round the word.
struct Mark {
  float rank = 0.0f;  // along the word: 0 its left edge, 1 its right
  int side = 1;       // -1 above the word, +1 below
  float slip = 0.0f;  // -1..1
  double delay = 0.0; // after the word time
  double life = 0.0;
  float length = 0.0f;
  float grain = 0.0f;   // wobble phase, the pen loop's angle
  float amount = 0.0f;  // opacity
};

// The marks of a tier, from a generator seeded by the tier: `tier` clusters of five graphite
// marks, or of three ballpoint loops.
std::vector<Mark> paper_marks(int tier, bool pen);

// The reveal of the captions at a moment of the effect.
struct InkReveal {
  float writing = 0.0f;  // 0..1, the title written on from the left
  float erase = 0.0f;    // 0..1, all captions rubbed out from the left
  float title_reveal_x = 0.0f;
  float combo_reveal_x = 0.0f;
  float erase_x = 0.0f;
};
// `time` is the age less the word time, `end` the effect's end; `span` the caption half-width
// times 1.33 times the effect's horizontal scale on screen.
InkReveal ink_reveal(int tier, double time, double age, double end, float span);

// Where a mark stands and how strongly it shows, relative to the title's position, with `w` the
// caption half-width; nothing outside its life.
struct MarkPose {
  Vector2 point;
  float opacity = 0.0f;
  float phase = 0.0f;
};
std::optional<MarkPose> mark_pose(const Mark& mark, int tier, double time, double age, double end,
                                  float w);
// The seven points of a ballpoint loop round the mark's point.
std::array<Vector2, 7> pen_loop(const Mark& mark, const MarkPose& pose);

// The palette of the captions: fresh, then four times the pigment, then fresh.
struct InkColors {
  Color dark;
  Color fresh;
  Color combo_number;  // the pigment of the combo number
};
InkColors ink_colors(bool pen);

}  // namespace line_clears::paper
