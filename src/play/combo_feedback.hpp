#pragma once
// How the game answers a clearing move in words: the combo popup and its router (the look's
// lettering or line-clear effect, or a feedback word), the staged combo readout and badge, the
// solution reward for a trio placed as its proof, and the feedback words of the dealing
// ("Sauber!").

#include <string_view>

#include "board/board_model.hpp"
#include "board/shape.hpp"
#include "play/game_events.hpp"

namespace engine {
class CanvasItem;
class Label;
}

namespace play {

class ComboFeedback : public GameEvents {
 public:
  // The score step of a clearing move: hold the readout at `previous` for `delay` seconds.
  virtual void stage_combo_counter(int previous, double delay) = 0;
  // A placement without a clear that leaves the combo at 0 ends a held readout.
  virtual void cancel_staged_combo() = 0;
  // Shows what answers the clear; returns the seconds until the bonus points may fly, or -1.
  virtual double show_combo_popup(int previous_combo, const board::ClearResult& result) = 0;
  // A feedback word in the popup, by priority (the clean-fit praise is "Sauber!", tier 1,
  // priority 1).
  virtual void present_feedback(std::string_view word, int tier, int priority) = 0;
  // The drop as the solution reward follows it: shape, origin and the boards before and after.
  virtual void note_solution_drop(const board::Shape& shape, board::Cell origin,
                                  board::BoardMask before, board::BoardMask after) = 0;
  // After the score step: a queued solution reward is shown.
  virtual void flush_solution_feedback() = 0;
  // On every heads-up refresh: the readout follows the combo.
  virtual void hud_updated() = 0;
  // Every frame: the score lettering kept readable, the multiplier badge, the hover of the
  // cells a held piece would complete.
  virtual void frame(double delta) = 0;
  // A look switch restyles the feedback texts.
  virtual void restyle_texts() = 0;
  // The popup goes at once (its lettering, the look's line-clear effect and the pulse stop):
  // the board-clear count takes its place.
  virtual void hide_combo_popup() = 0;
  // How far the completion hover lifts a board cell's tile now (the ring shock adds it to its
  // own offset), and the end of every lift when a placement impact puts the tiles back.
  virtual float hover_lift(int /*cell*/) const { return 0.0f; }
  virtual void clear_hover() {}
  // The combo badge under the score ("Combo %d"), once made; the looks restyle and show it.
  virtual engine::Label* multiplier_badge() const { return nullptr; }
  // The combo popup's number and its line-clear title, once the popup is made; a look's
  // lettering material goes on them.
  virtual engine::CanvasItem* popup_combo_number() const { return nullptr; }
  virtual engine::CanvasItem* popup_line_title() const { return nullptr; }
  // The look's feedback caption lettering (typeface, fill, outline of `outline` units and
  // shadow) on a label of another part, such as the achievement toast; without feedback words
  // the label keeps its own style.
  virtual void style_caption(engine::Label& /*label*/, float /*outline*/) {}
};

// No words at all (what a test that needs none keeps).
class NullComboFeedback final : public ComboFeedback {
 public:
  void stage_combo_counter(int, double) override {}
  void cancel_staged_combo() override {}
  double show_combo_popup(int, const board::ClearResult&) override { return -1.0; }
  void present_feedback(std::string_view, int, int) override {}
  void note_solution_drop(const board::Shape&, board::Cell, board::BoardMask,
                          board::BoardMask) override {}
  void flush_solution_feedback() override {}
  void hud_updated() override {}
  void frame(double) override {}
  void restyle_texts() override {}
  void hide_combo_popup() override {}
};

}  // namespace play
