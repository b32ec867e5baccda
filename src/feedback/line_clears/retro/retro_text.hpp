#pragma once
// The Retro clear's pixel lettering without its node: the upper-case word and the combo badge,
// the letters stepping in on whole font pixels over a 1.4-unit grid, and the square pixel
// bursts popping round the word at the tier's beats, moving in fifteen steps on a 5-unit grid.
// The effect node draws the letters in the LCD font and the squares as quads.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::retro {

inline constexpr float LETTER_GRID = 1.4f;
inline constexpr float BURST_GRID = 5.0f;
inline constexpr int BURST_STEPS = 15;

struct Beat {
  float x = 0.0f;  // units of the caption edge
  float y = 0.0f;  // units of 87, negative above the word
  float time = 0.0f;  // after the word time
};

// The tier's beats (as many as the tier).
std::vector<Beat> beats(int tier);

// The tier's word in upper case, umlauts included ("SAUBER!", "FÜNFFACH!").
std::string headline(int tier);
// "COMBO %d"; shown only from two lines on.
std::string badge_text(int combo);
bool shows_badge(int tier);

// One letter of pixel text.
struct PixelLetter {
  engine::Vector2 position;  // top left, on the letter grid
  float hop_pixels = 0.0f;   // whole font pixels up
  float visibility = 0.0f;
};
// Letters of a word of `count` letters centred on `center` at `unit` units per font pixel;
// hidden letters (visibility at or below 0.001) are left out.
std::vector<PixelLetter> pixel_text(int count, engine::Vector2 center, float unit, float time,
                                    float fade, bool compact);

// One burst to draw: a beat (scaled for the echoes of tiers 7 and 8), its index, its time and
// strength relative to the word time and fade.
struct BurstCue {
  Beat beat;
  int index = 0;
  float delay = 0.0f;     // subtracted from (age − word time)
  float strength = 1.0f;  // multiplies the fade
};
std::vector<BurstCue> burst_cues(int tier);

struct PixelSquare {
  engine::Vector2 center;  // on the burst grid
  float size = 0.0f;
  int palette_index = 0;   // LIT, TRAIL, AMBER
  float alpha = 0.0f;
  bool highlight = false;  // a cream highlight from tier 3 on
};
// The squares of one burst at `elapsed` around `title` with the caption edge.
std::vector<PixelSquare> pixel_burst(int tier, const Beat& beat, int index, float elapsed,
                                     float fade, engine::Vector2 title, float edge);

}  // namespace line_clears::retro
