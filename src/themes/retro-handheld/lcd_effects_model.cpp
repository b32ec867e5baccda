/*
 * Turns a clear or a placement on an 8-wide board into a list of squares for the current LCD tick.
 * begin copies its input and starts at tick 0, advance adds up time and moves the tick, and
 * squares reads that state without changing it. begin sets tick 0 itself, so advance first answers
 * true at a later tick.
 */
#include "themes/retro-handheld/lcd_effects_model.hpp"

#include <algorithm>
#include <cmath>

#include "themes/retro-handheld/retro_rules.hpp"

namespace themes::retro {

namespace {

// Tiles are 72 wide, so neighbours stand 2 units apart.
constexpr float STEP = 74.0f;

float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

}  // namespace

bool overload_takes_sparks(bool clearing, int combo_before, int placements_since_clear,
                           int combo_window) {
  return clearing && combo_before >= 4 && placements_since_clear < combo_window;
}

void LcdEffects::begin(std::span<const int> indices, std::span<const engine::Color> colors,
                       std::span<const int> cleared_rows, bool clearing, bool combo_pixels,
                       double strength) {
  cells_.assign(indices.begin(), indices.end());
  colors_.clear();
  colors_.reserve(cells_.size());
  for (int index : cells_) {
    // Colours are looked up by cell index, not by list position. An index out of range gets a
    // default colour, which keeps colors_ as long as cells_.
    const bool known = index >= 0 && static_cast<std::size_t>(index) < colors.size();
    colors_.push_back(known ? colors[static_cast<std::size_t>(index)] : engine::Color{});
  }
  rows_.assign(cleared_rows.begin(), cleared_rows.end());
  clearing_ = clearing;
  combo_pixels_ = combo_pixels;
  afterimage_ = clearing ? std::clamp(strength, 0.0, 1.0) : 0.0;
  age_ = 0.0;
  frame_ = 0;
  running_ = true;
}

int LcdEffects::last_frame() const {
  // The last cell of a line (s = 7) shows hot pixels at ticks 9 and 10, so a clear needs at least
  // 10. Strength 0.5 adds 4, giving 14.
  return clearing_ ? 10 + static_cast<int>(std::lround(8.0 * afterimage_)) : 4;
}

bool LcdEffects::advance(double delta) {
  if (!running_) return false;
  age_ += std::max(delta, 0.0);
  // Taken from the total age, so a long frame skips ticks without drift. Passing the last tick
  // also answers false; running() tells the end apart from an unchanged tick.
  const int tick = static_cast<int>(std::floor(age_ / TICK));
  if (tick == frame_) return false;
  if (tick > last_frame()) {
    running_ = false;
    return false;
  }
  frame_ = tick;
  return true;
}

std::vector<LcdSquare> LcdEffects::squares() const {
  std::vector<LcdSquare> out;
  if (!running_) return out;
  if (clearing_) {
    clear_squares(out);
  } else {
    placement_squares(out);
  }
  return out;
}

void LcdEffects::clear_squares(std::vector<LcdSquare>& out) const {
  const float after = static_cast<float>(afterimage_);
  for (std::size_t n = 0; n < cells_.size(); ++n) {
    const int index = cells_[n];
    const int x = index % 8;
    const int y = index / 8;
    const bool in_row = std::find(rows_.begin(), rows_.end(), y) != rows_.end();
    // Cell 19 (x 3, y 2) in a cleared row has s = 3: its tile shows through tick 4, it flashes at
    // 0 and 4, and hot pixels follow at 5 and 6. A cell where a cleared row and column cross goes
    // with the row.
    const int s = in_row ? x : y;  // rows sweep left to right, columns top to bottom
    const engine::Vector2 origin{STEP * static_cast<float>(x), STEP * static_cast<float>(y)};
    const engine::Color color = colors_[n];
    if (frame_ <= s + 1) {
      out.push_back({LcdSquare::Kind::Tile, {origin, {72.0f, 72.0f}}, color, 1.0f});
      if (frame_ == 0 || frame_ == s + 1) {
        out.push_back({LcdSquare::Kind::Flash,
                       {origin + engine::Vector2{3.0f, 3.0f}, {66.0f, 66.0f}}, color, 0.46f});
      }
    } else {
      // The upper edge lies between 4 and 11, so smoothstep never divides by zero.
      const float linger =
          after * (1.0f - smoothstep(1.0f, 4.0f + 7.0f * after, float(frame_ - s - 1)));
      if (linger > 0.005f) {
        out.push_back({LcdSquare::Kind::Afterimage,
                       {origin + engine::Vector2{2.0f, 2.0f}, {68.0f, 68.0f}}, color,
                       0.55f * linger});
      }
    }
    if (!combo_pixels_ && (frame_ == s + 2 || frame_ == s + 3)) {
      for (int j = 0; j < 4; ++j) {
        const float px = 10.0f + 15.0f * float(j);
        const float py = 30.0f + 11.0f * float((j + index) % 2);
        out.push_back({LcdSquare::Kind::HotPixel,
                       {origin + engine::Vector2{px, py}, {7.0f, 7.0f}}, color, 1.0f});
      }
    }
  }
}

void LcdEffects::placement_squares(std::vector<LcdSquare>& out) const {
  // Ticks 0 to 2 use insets 3, 7 and 11 with alpha 0.78, 0.55 and 0.32. From tick 3 the list is
  // empty, so the redraw wipes the sparks.
  if (frame_ >= 3) return;
  const float inset = 3.0f + 4.0f * float(frame_);
  const float alpha = 0.78f - 0.23f * float(frame_);
  const engine::Vector2 corners[4] = {
      {inset, inset}, {66.0f - inset, inset}, {inset, 66.0f - inset}, {66.0f - inset, 66.0f - inset}};
  for (std::size_t n = 0; n < cells_.size(); ++n) {
    const int index = cells_[n];
    const engine::Vector2 origin{STEP * float(index % 8), STEP * float(index / 8)};
    for (const engine::Vector2& c : corners) {
      out.push_back({LcdSquare::Kind::Spark, {origin + c, {6.0f, 6.0f}}, colors_[n], alpha});
    }
  }
}

}  // namespace themes::retro
