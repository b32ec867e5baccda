#pragma once
// The Retro LCD animation of clears and placements, in LCD ticks: which tick is showing, when
// it ends, and the squares each tick draws (tiles blinking hot and sweeping away along their
// line, afterimages, hot pixels, and the corner sparks closing in on a placed cell). The
// animation node turns the squares into quads; nothing here draws.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace themes::retro {

// One square of a tick, in board units from the board's top-left corner.
struct LcdSquare {
  enum class Kind : std::uint8_t {
    Tile,        // the cell's pixel-art tile, `color` picks the tile
    Flash,       // LCD_HOT at `alpha`
    Afterimage,  // the tile tinted #526235 at `alpha`
    HotPixel,    // LCD_HOT, opaque
    Spark,       // LCD_HOT at `alpha`
  };
  Kind kind = Kind::Tile;
  engine::Rect2 rect;
  engine::Color color;  // the cell's colour (tiles and afterimages)
  float alpha = 1.0f;
};

// The clear continues a combo the pixel overload already shows: the sparks are left to it.
bool overload_takes_sparks(bool clearing, int combo_before, int placements_since_clear,
                           int combo_window);

class LcdEffects {
 public:
  // Restarts from tick 0, dropping any animation still running.
  void begin(std::span<const int> indices, std::span<const engine::Color> colors,
             std::span<const int> cleared_rows, bool clearing, bool combo_pixels,
             double strength);
  // Returns true when the tick changed and the node must redraw; the animation ends (not
  // running) after its last tick.
  bool advance(double delta);
  void stop() { running_ = false; }

  bool running() const { return running_; }
  int frame() const { return frame_; }
  // The last tick shown: 10 to 18 for a clear (growing with the afterimage), 4 for a placement.
  int last_frame() const;
  double afterimage() const { return afterimage_; }

  // The squares of the current tick, back to front.
  std::vector<LcdSquare> squares() const;

 private:
  void clear_squares(std::vector<LcdSquare>& out) const;
  void placement_squares(std::vector<LcdSquare>& out) const;

  std::vector<int> cells_;
  std::vector<engine::Color> colors_;
  std::vector<int> rows_;
  bool clearing_ = false;
  bool combo_pixels_ = false;
  double afterimage_ = 0.0;
  double age_ = 0.0;
  int frame_ = -1;
  bool running_ = false;
};

}  // namespace themes::retro
