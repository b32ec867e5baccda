#pragma once
// What the player sees right after a piece lands, in the drop's order: the contact marks and
// line lanes, the cleared cells vanishing in the look's way, the placement impact and ring shock,
// the placement juice; and the round's ends: the grey of the pieces left at game over and the
// game-over fill. The drop calls it with the board model already final. It also keeps the
// board's shared juice layer, which the other components add their sparks and rings to.

#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "engine/time/task.hpp"
#include "play/game_events.hpp"

namespace feedback {
class JuiceSink;
}

namespace play {

// What the placement juice needs of a drop; the look and the toybox voice are those of the drop,
// noted before the score step, so a look switch by this very move changes neither.
struct PlacementJuice {
  const std::vector<int>& placed;
  const std::vector<int>& cleared;
  int lines = 0;
  engine::Color tint;        // the piece colour
  int event_look_id = -100;  // the look at the drop
  bool toybox_sound = false;
};

class DropFeedback : public GameEvents {
 public:
  // Before the score step: landing marks or line lanes from the impact point; writes the impact
  // cell and the lanes' onsets into `result`.
  virtual void contact(const std::vector<int>& placed, board::ClearResult& result,
                       engine::Color tint) = 0;
  // The cleared cells vanish in the current look's way; they are already empty in the model.
  virtual void animate_line_clear(const board::ClearResult& result) = 0;
  // After the score step: the impact flash and, when `shock`, the ring shock.
  virtual void placement_impact(const std::vector<int>& placed, const std::vector<int>& cleared,
                                bool shock) = 0;
  // The look's accents, sparks, settle and, for a move that clears, the clear sound.
  virtual void placement_juice(const PlacementJuice& juice) = 0;
  // A look switch tells the particles which look family they draw for.
  virtual void set_particle_flags(bool plush, bool rounded, bool glass) = 0;
  // A new trio stands in the tray at its tray scale: it grows in (the first trio of a round) or
  // pops (a refill).
  virtual void animate_tray_entry() = 0;
  // A piece is picked up: its entry stops where it is (the game sets its resting scale).
  virtual void stop_tray_entry(int slot) = 0;
  // At game over: the pieces left in the tray turn grey.
  virtual void finish_tray_feedback() = 0;
  // The game-over fill after game over; the result screen follows once it ends (or at its
  // deadline). Ends early when the round's result serial moves on.
  virtual engine::Task<> animate_gameover_fill() = 0;
  // The result screen goes: the fill's tiles go with it.
  virtual void clear_gameover_fill() = 0;
  // The home page shows: the landing marks and lanes go.
  virtual void home_shown() = 0;
  // Every running settle of a placed cell stops, its cell back at scale 1.
  virtual void reset_settles() = 0;

  // The shared juice layer of sparks, chips, rings, line edges and motifs; null while none
  // exists.
  virtual feedback::JuiceSink* juice() = 0;
  // The mean centre of the latest clear's cells, where the combo popup anchors.
  virtual engine::Vector2 last_clear_origin() const = 0;
  // Where the ring shock holds a board cell's tile now (zero when no shock runs); the
  // completion hover lifts a tile from there.
  virtual engine::Vector2 shock_offset(int /*cell*/) const { return {}; }
  // A look that draws its clear itself says where the clear was.
  virtual void note_clear_origin(engine::Vector2) {}
};

// No feedback at all (tests that leave the seam empty).
class NullDropFeedback final : public DropFeedback {
 public:
  void contact(const std::vector<int>&, board::ClearResult&, engine::Color) override {}
  void animate_line_clear(const board::ClearResult&) override {}
  void placement_impact(const std::vector<int>&, const std::vector<int>&, bool) override {}
  void placement_juice(const PlacementJuice&) override {}
  void set_particle_flags(bool, bool, bool) override {}
  void finish_tray_feedback() override {}
  void animate_tray_entry() override {}
  void stop_tray_entry(int) override {}
  engine::Task<> animate_gameover_fill() override { co_return; }
  void clear_gameover_fill() override {}
  void home_shown() override {}
  void reset_settles() override {}
  feedback::JuiceSink* juice() override { return nullptr; }
  engine::Vector2 last_clear_origin() const override { return {360, 520}; }
};

}  // namespace play
