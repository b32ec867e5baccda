#pragma once
// The Porzellan and Glasierte Keramik clears as plain data: their colours per tier, the flower
// sites around the word and the blossoms that grow out of its letters, and the pure rules that
// open, sway and fade them. The effect nodes only draw what these describe.

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::porcelain {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;
inline constexpr Color IVORY = Color::hex_rgb(0xFFF7EE);
inline constexpr Color DEPTH = Color::hex_rgb(0x54425D);
inline constexpr Color HEART = Color::hex_rgb(0xD49D50);
inline constexpr std::array<Color, TIERS> PASTELS = {
    Color::hex_rgb(0xCA4475), Color::hex_rgb(0x4797B1), Color::hex_rgb(0xB784C8),
    Color::hex_rgb(0xDD8665), Color::hex_rgb(0x549783), Color::hex_rgb(0x7161BB),
    Color::hex_rgb(0xBD4F91), Color::hex_rgb(0xCB5184)};

// A petal in its own frame, tip down at (0, 6), its blade reaching up to y = -24.
inline constexpr std::array<Vector2, 9> PETAL_OUTLINE = {
    Vector2(0, 6),    Vector2(-6, 1),  Vector2(-12, -8), Vector2(-10, -19), Vector2(-4, -24),
    Vector2(4, -24),  Vector2(12, -18), Vector2(11, -7), Vector2(6, 1)};

// The flower sites of a tier as fractions: x times the caption edge beside the title, y times 64
// to 112 units below it (above for a negative y).
std::span<const Vector2> curves(int tier);

// ivory, the pastel, the pastel a little deeper, its deep shade, the plum depth, a pale pastel.
std::array<Color, 6> palette(int tier);

// One flower to paint at word time t: its site, index (which sets its colour and rhythm), how
// long it has been under way and its size.
struct FlowerCue {
  Vector2 site;
  int index = 0;
  float cue = 0;
  float size = 1;
};
// Every site of the tier, 0.13 s apart (0.087 s from five lines); from five lines each site has
// a second, smaller flower a little nearer the word and 0.26 s later.
std::vector<FlowerCue> flower_cues(int tier, float t);

// A painted flower's pose: where it stands relative to the title, its opacity and scale, its
// pigment, how far it has opened and its spin. Not shown outside its life.
struct FlowerPose {
  bool shown = false;
  Vector2 offset;
  float alpha = 0;
  float scale = 0;
  float opening = 0;
  float spin = 0;
  Color pigment;
};
// Life of flower `index` at `tier`: 1.05 + 0.092 tier + 0.094 (index mod 3) seconds.
float flower_life(int tier, int index);
FlowerPose painted_flower(int tier, const FlowerCue& cue, float edge, float exit);

// Petal j's scale (across, along) for a flower of scale k that has opened by `opening`.
Vector2 petal_scale(int j, int index, float k, float opening);
// Petal j's lightening of the pigment.
float petal_light(int j, int index);

}  // namespace line_clears::porcelain

namespace line_clears::ceramic {

using engine::Color;
using engine::Vector2;

inline constexpr Color IVORY = Color::hex_rgb(0xFFF2D7);
inline constexpr Color PORCELAIN = Color::hex_rgb(0xFFFAEC);
inline constexpr Color PETAL_BLUE = Color::hex_rgb(0x709CD4);
inline constexpr Color DEPTH = Color::hex_rgb(0x483524);
inline constexpr std::array<Color, porcelain::TIERS> COBALT = {
    Color::hex_rgb(0x365B9F), Color::hex_rgb(0x234A94), Color::hex_rgb(0x4777AF),
    Color::hex_rgb(0x273D84), Color::hex_rgb(0x3F649E), Color::hex_rgb(0x245C92),
    Color::hex_rgb(0x254789), Color::hex_rgb(0x325AA6)};

// A blossom of a tier: where along the word it grows (0 the first letter, 1 the last), how far
// and which way it emerges (positive downwards), and its start after the word time.
struct Bloom {
  float anchor;
  float direction;
  float cue;
};
std::span<const Bloom> blooms(int tier);

// porcelain white, the cobalt, lighter, deeper, the night-blue depth, ivory.
std::array<Color, 6> palette(int tier);

// The letter a blossom at `anchor` grows from in a word of `letters` letters.
int anchor_letter(float anchor, int letters);

// One blossom or bud to place: anchor, direction, index and how long it has been growing.
struct Sprout {
  float anchor = 0;
  float direction = 0;
  int index = 0;
  float life = 0;
  bool bud = false;
};
// The tier's blossoms at word time t, each followed by its bud where it has one: the first
// blossom always, every blossom from five lines on. A bud sits a little nearer the middle of the
// word, emerges a little less far and starts 0.186 s after its blossom.
std::vector<Sprout> sprouts(int tier, float t);

// The fade that closes every blossom 0.05 s before the lifetime `end`.
float blossom_fade(float end, float age);

// A placed blossom, relative to the centre of its letter: the square that carries it, turned by
// `angle`, squashed by `scale`, in `color` at its opacity. Not shown outside its life.
struct BlossomPose {
  bool shown = false;
  Vector2 offset;
  float angle = 0;
  float diameter = 0;
  Color color;
  Vector2 scale{1, 1};
};
BlossomPose blossom_pose(int tier, const Sprout& sprout, float fade);

}  // namespace line_clears::ceramic
