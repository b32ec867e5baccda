#pragma once
// What the score display asks of the current look while points count in: a press of the score
// on a gain, and a look's own flight for the points of a line clear. The display holds one; the
// plain one does nothing and leaves every flight to the display.

#include <string_view>

#include "engine/core/math.hpp"

namespace engine {
class Font;
class Label;
class Tween;
}  // namespace engine

namespace game {

class ScoreAccents {
 public:
  virtual ~ScoreAccents() = default;

  // The counting target rose above the shown score; `from_clear` when a clear's points arrived.
  virtual void score_gain(int combo, bool from_clear) = 0;
  // Appends the look's own flight of `label` from `start` to `arrival` (top-left corners) to
  // `flight`; false leaves the display's plain flight.
  virtual bool animate_points(engine::Tween& flight, engine::Label& label, engine::Vector2 start,
                              engine::Vector2 arrival, bool plastic) = 0;
  // A flight the look dressed (`animate_points`) is released: the dress comes off.
  virtual void release_points(engine::Label& label) { (void)label; }
  // A flight the look dressed is still in the air while the display takes new colours (a look
  // change, a blend step, any heads-up refresh): the look dresses it again, or undresses it in
  // a look that has no such dress.
  virtual void restyle_points(engine::Label& label) { (void)label; }
  // The size of the score text fitted into the header, given the plain fit; a look whose type
  // keeps its own grid (Retro's pixel font) returns its own.
  virtual float fitted_score_size(const engine::Font& font, std::string_view text, float width,
                                  float maximum, float plain) {
    (void)font;
    (void)text;
    (void)width;
    (void)maximum;
    return plain;
  }
};

}  // namespace game
