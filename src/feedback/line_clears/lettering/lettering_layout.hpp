#pragma once
// How a caption lays out and poses its letters, as plain numbers: the two lettering styles (the
// main atlas and the single-line atlas of a one-line title), the pen positions of a word, its
// resting scale, and the pose of the word and of each letter at a time since its entrance.
// The caption only applies these to its letters.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/glyph_table.hpp"

namespace line_clears {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

// Resting tilt and vertical offset (caption units, positive is lower) of letter i, by i mod 7.
inline constexpr std::array<float, 7> LETTER_TILT = {-0.066f, -0.029f, 0.039f, -0.040f,
                                                     0.027f,  -0.014f, 0.062f};
inline constexpr std::array<float, 7> LETTER_BASELINE = {-2.5f, 1.0f,  3.0f, -3.0f,
                                                         2.0f,  -0.5f, -3.0f};

struct LetteringStyle {
  feedback::GlyphTable table;
  const char* atlas;
  float margin;    // atlas pixels between a cell's edge and its ink
  float tracking;  // atlas pixels added to every advance
  float slant;     // of the glint band: it runs along global x + slant * y
};

// The main atlas (every caption but a one-line title) or the single-line atlas.
const LetteringStyle& lettering_style(bool single);

// True when every character of the UTF-8 text has a cell in the lettering tables.
bool supports(std::string_view text);

// One letter's advance in caption units: its ink width plus the tracking, at half scale.
constexpr float letter_advance(float cell_width, float margin, float tracking) {
  return (cell_width - 2.0f * margin + tracking) / 2.0f;
}

// The base scale, shrunk so that the word is no wider than `limit` units.
float type_scale_for(float width, float base_scale, float limit);

struct WordLayout {
  std::vector<feedback::GlyphRegion> cells;  // one per letter set
  std::vector<float> rest;                   // pen position of each letter's ink start
  float width = 0.0f;                        // total advance, caption units
  std::vector<char32_t> missing;             // characters without a cell, left out
};

// The letters of a UTF-8 word in `style`; a character without a cell is left out.
WordLayout lay_out_word(std::string_view utf8, const LetteringStyle& style);

// The whole word at one moment of its entrance or exit.
struct WordPose {
  float scale = 1.0f;       // uniform scale of the caption
  float y = 0.0f;           // vertical position of the caption
  bool glint = false;       // false: no glint (the static pose)
  float sweep = 0.0f;       // 0 to 1: how far the glint has crossed the word
  float side_depth = 1.0f;  // depth of the lettering material's side walls
};

// `elapsed`: seconds since the entrance began (negative before); `fade` 0 to 1 of the exit;
// `compact`: the calmer motion of combo parts; `static_pose`: reduced motion.
WordPose word_pose(float type_scale, float elapsed, float fade, float y, bool compact,
                   bool static_pose);

// The glint's place in global x + slant * y, for a caption whose origin lies at `origin` (global)
// and whose word is `span` global units wide on either side; -2000 keeps it off the word.
float glint_position(const WordPose& pose, Vector2 origin, float slant, float span);

struct LetterPose {
  Vector2 position;  // caption units, the word centred on the caption's origin
  float rotation = 0.0f;
  Vector2 scale{0.5f, 0.5f};
  float opacity = 0.0f;
};

LetterPose letter_pose(int index, float rest, float width, float elapsed, float fade, bool compact,
                       bool classic);

}  // namespace line_clears
