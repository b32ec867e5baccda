#pragma once
// STAND-IN for the combo popup and its words: a plain "Combo xN" label above the board while the
// combo is 2 or more, and of the popup's routing only the milestone celebration and the look's
// line-clear effect (every other clearing move but a board clear and the Apricot look's one- and
// two-line clears). It takes
// the combo-feedback seam until the combo popup, the feedback words and the multiplier badge
// land, which replace it.

#include "play/combo_feedback.hpp"
#include "play/play_context.hpp"

namespace engine {
class Label;
}

namespace game {

class PlainComboReadout final : public play::ComboFeedback {
 public:
  PlainComboReadout(const play::PlayContext& context, int z_index);

  engine::Label* label() const { return label_; }

  void stage_combo_counter(int, double) override {}
  void cancel_staged_combo() override {}
  double show_combo_popup(int, const board::ClearResult& result) override;
  void present_feedback(std::string_view, int, int) override {}
  void note_solution_drop(const board::Shape&, board::Cell, board::BoardMask,
                          board::BoardMask) override {}
  void flush_solution_feedback() override {}
  void hud_updated() override;
  void frame(double) override {}
  void restyle_texts() override {}
  void hide_combo_popup() override;
  void viewport_changed() override;

 private:
  const play::PlayView& view_;
  play::Components& components_;
  engine::Label* label_ = nullptr;
};

}  // namespace game
