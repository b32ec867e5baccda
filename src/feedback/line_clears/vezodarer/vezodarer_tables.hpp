#pragma once
// The Vezodarer clear as plain data: its colours per tier, the beats of each tier's rhythm (a
// letter that pops, the side its candy puffs fly to, when), the puff seeds drawn once per launch
// from a fixed seed, and the pure rules of the letter pops and the puff paths. The effect node
// applies and draws what these give.

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::vezodarer {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;
inline constexpr std::array<Color, TIERS> FACE = {
    Color::hex_rgb(0xF38CCA), Color::hex_rgb(0xFF9F70), Color::hex_rgb(0xE997E0),
    Color::hex_rgb(0xFF956D), Color::hex_rgb(0xF9D26D), Color::hex_rgb(0xDB8DD7),
    Color::hex_rgb(0xF2A2B5), Color::hex_rgb(0xFF98DD)};
inline constexpr std::array<Color, TIERS> BASE = {
    Color::hex_rgb(0x9B2B71), Color::hex_rgb(0xE34B48), Color::hex_rgb(0x8A32AB),
    Color::hex_rgb(0xD83248), Color::hex_rgb(0xAE5914), Color::hex_rgb(0x732883),
    Color::hex_rgb(0xA8244F), Color::hex_rgb(0xC62384)};
inline constexpr std::array<Color, 4> TILES = {
    Color::hex_rgb(0xFFB900), Color::hex_rgb(0xFF5C45), Color::hex_rgb(0xA51968),
    Color::hex_rgb(0xFFE3A6)};
inline constexpr Color LETTER_DEPTH = Color::hex_rgb(0x523141);
inline constexpr std::uint64_t PUFF_SEED = 44826;

// A beat: x from -1 (first letter) to 1 (last) picks the letter; its puffs fly 125 y units from
// the letter's centre (above for a negative y); it starts z seconds after the word time.
struct Beat {
  float x;
  float y;
  float z;
};
std::span<const Beat> beats(int tier);
int puffs_per_beat(int tier);  // 2 up to two lines, 3 up to seven, 4 for eight

// FACE, BASE, amber, brick, BASE darkened by 0.65, cream.
std::array<Color, 6> palette(int tier);

// The letter of a word of `letters` letters nearest to (x + 1) / 2 (letters - 1); an exact half
// goes to the higher one.
int beat_letter(float x, int letters);

// sin(2 pi t / 0.34) (1 - t / 0.34) within 0 <= t <= 0.34, else 0: up, then a smaller dip.
float kick(float t);
// The fade of the pops and puffs: 1 - smoothstep(hold - 0.60, hold - 0.05, age).
float pop_fade(float hold, float age);
// How far letter `index` of `letters` rises (positive) or squats (negative) at `time` after the
// word time: the kicks of every beat on it (full) or on a neighbour (0.30, 0.039 s later),
// faded and kept within [-0.75, 1].
float ripple(int tier, int index, int letters, float time, float fade);

// One puff of a launch.
struct PuffSeed {
  int beat = 0;
  float delay = 0;
  float life = 0;
  float turn = 0;
  float spread = 0;
  float size = 0;
  Color color;
};
// The tier's puffs, beat by beat in table order, drawn from the tier's own seed: the same at
// every launch.
std::vector<PuffSeed> puff_seeds(int tier);

// A candy tile as drawn: relative to its beat letter's centre, turned, sized, tinted (its alpha
// the opacity) and stretched. Not shown outside its life.
struct PuffPose {
  bool shown = false;
  Vector2 offset;
  float angle = 0;
  float size = 0;
  Color color;
  Vector2 stretch{1, 1};
};
PuffPose puff_pose(int tier, const PuffSeed& seed, float time, float fade);

// The bloom on a beat's letter at `time`: rises within 0.12 s of the beat (0.035 s late), gone
// by 0.56 s.
float beat_bloom(const Beat& beat, float time);

}  // namespace line_clears::vezodarer
