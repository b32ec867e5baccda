#pragma once
// Hand-drawn strokes as SVG: lines that bow and overshoot, outlines traced twice, circles that
// do not quite close, hatching clipped to a shape; the seeded jitter makes every drawing the
// same on every run. A pencil sketch is grey graphite with the paper's tooth showing through;
// a ballpoint sketch is an even line of blue ink.

#include <string>
#include <vector>

#include "paint/canvas.hpp"
#include "paint/noise.hpp"
#include "paint/shapes.hpp"

namespace assetgen {

enum class Pen { Pencil, Ballpoint };

class Sketch {
 public:
  Sketch(int width, int height, Pen pen, unsigned seed);

  Pen pen() const { return pen_; }
  paint::Random& random() { return random_; }

  // A line from a to b that bows a little and runs past its ends.
  void line(paint::Vec2 a, paint::Vec2 b, float width, float opacity = 1.0f);
  // Each edge of a closed polygon drawn as its own stroke, corners crossing.
  void polygon(const std::vector<paint::Vec2>& points, float width, float opacity = 1.0f);
  // A rounded box outline, drawn in one go and traced a second time a little off.
  void round_box(float x, float y, float w, float h, float r, float width, float opacity = 1.0f);
  // A circle of one and a bit turns that wobbles.
  void circle(float cx, float cy, float r, float width, float opacity = 1.0f);
  // Any SVG path data, stroked twice with a small offset; `transform` is SVG's, applied to it.
  void trace(const std::string& path, float width, float opacity = 1.0f, const std::string& transform = "");
  // Parallel strokes at `angle` (radians) `spacing` apart, clipped to the SVG path data.
  void hatch(const std::string& clip_path, float angle, float spacing, float width, float opacity = 1.0f,
             const std::string& transform = "");
  // A filled SVG path (light washes, ink blots).
  void fill(const std::string& path, float opacity, const std::string& transform = "");

  // The drawing as ink coverage in the alpha of `ink`, paper tooth worked in for pencil.
  paint::Canvas render(paint::Color ink) const;
  // Only the strokes' coverage 0..1, without colour or tooth.
  paint::Canvas coverage() const;

 private:
  std::string stroke(const std::string& d, float width, float opacity) const;
  float wobble(float amount);

  int width_, height_;
  Pen pen_;
  paint::Random random_;
  std::string body_;
  std::string defs_;
  int clips_ = 0;
};

// Pencil graphite and ballpoint ink.
inline const paint::Color kGraphite = paint::hex(0x36322E);
inline const paint::Color kPenInk = paint::hex(0x172AA8);

// The paper's tooth at a pixel: how much graphite it takes, 0..1.
float paper_tooth(float x, float y);

}  // namespace assetgen
