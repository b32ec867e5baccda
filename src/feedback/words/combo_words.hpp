#pragma once
// The combo popup and its words behind the combo-feedback seam: the router that answers each
// clearing move (the celebration, the Apricot lettering, the look's effect or a word), the
// popup's nodes, the presentation of a word with its priority and hold, the staged combo counter
// and the multiplier badge it holds back, the solution reward, and the per-frame rule that keeps
// the score flights clear of captions.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "board/solution_reward.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/label.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "feedback/line_clears/pulse/line_title.hpp"
#include "feedback/words/combo_readout.hpp"
#include "feedback/words/face_stamp.hpp"
#include "feedback/words/reward_lettering.hpp"
#include "feedback/words/reward_ornaments.hpp"
#include "feedback/words/word_rules.hpp"
#include "play/combo_feedback.hpp"
#include "play/play_context.hpp"

namespace engine {
class SceneTreeTimer;
}

namespace feedback::words {

class ComboWords final : public play::ComboFeedback {
 public:
  // `z_hud` is the heads-up display's z (30): the pulse and readout sit one above it, the popup
  // and badge two, the Apricot lettering three.
  ComboWords(const play::PlayContext& context, int z_hud);
  ~ComboWords() override;

  // --- the seam ---
  void stage_combo_counter(int previous, double delay) override;
  void cancel_staged_combo() override;
  double show_combo_popup(int previous_combo, const board::ClearResult& result) override;
  void present_feedback(std::string_view word, int tier, int priority) override;
  void note_solution_drop(const board::Shape& shape, board::Cell origin, board::BoardMask before,
                          board::BoardMask after) override;
  void flush_solution_feedback() override;
  void hud_updated() override;
  void frame(double delta) override;
  void restyle_texts() override;
  void hide_combo_popup() override;
  engine::Label* multiplier_badge() const override { return badge_; }
  engine::CanvasItem* popup_combo_number() const override { return number_; }
  engine::CanvasItem* popup_line_title() const override { return title_; }
  void style_caption(engine::Label& label, float outline) override {
    style_.style_caption(label, outline);
  }
  float hover_lift(int cell) const override;
  void clear_hover() override { hover_lift_.clear(); }
  void trio_dealt(const play::TrioDealt& dealt) override;
  void round_reset() override;
  void look_changed(const play::LookChanged&) override { restyle_texts(); }

  // `_present_feedback` in full: a staged word when `combo_change.second` is above 0. A staged
  // word is laid out for the latest placement's lines, or for `lines` when a preview gives them.
  void present(std::string_view word, std::string_view subtitle, int tier, int priority,
               std::pair<int, int> combo_change = {-1, -1}, bool big_clear = false,
               int lines = 0);

  // --- state read by tests and tools ---
  int combo_hud_before() const { return combo_hud_before_; }
  int shown_combo() const;
  int feedback_priority() const { return feedback_priority_; }
  long long feedback_until_ms() const { return feedback_until_ms_; }
  long long now_ms() const;
  bool popup_visible() const { return popup_ != nullptr && popup_->is_visible(); }
  double presentation_age() const { return age_; }
  double presentation_life() const { return timing_.life; }
  bool staged() const { return timing_.staged; }
  engine::CanvasGroup* popup_group() const { return group_; }
  engine::Control* popup() const { return popup_; }
  const std::array<engine::Label*, 8>& faces() const { return faces_; }
  line_clears::LineTitle* line_title() const { return title_; }
  engine::Label* combo_number() const { return number_; }
  engine::Label* subtitle() const { return subtitle_; }
  line_clears::ClearPulse* line_pulse() const { return pulse_; }
  line_clears::ClearLettering* clear_lettering() const { return lettering_; }
  FaceStamp* face_stamp() const { return stamp_; }
  ComboReadout* readout() const { return readout_; }
  RewardOrnaments* ornaments() const;
  RewardLettering& lettering() { return style_; }
  const board::SolutionReward& solution() const { return solution_; }
  // Seconds the pending "Clever!" still waits; nullopt when none waits.
  std::optional<double> solution_wait_left() const;
  // The staged anchor of the latest clear.
  engine::Vector2 clear_feedback_anchor() const;
  // `_feedback_label_ink`: the rectangle a label's text covers, grown by 5, in the game node's
  // frame.
  static engine::Rect2 feedback_label_ink(const engine::Label& label);
  // `_keep_score_text_clear` over the given flights (the score display's pool in play).
  void keep_text_clear(const std::vector<engine::Label*>& flights);
  int clear_pulse_kind() const;
  // `_tick_clear_hover`: the lift of the tiles in the lines a held piece would complete.
  void tick_clear_hover(double delta);
  engine::Color combo_caption_color(engine::Color title) const;

 private:
  void create_popup();
  void style_popup();
  void style_number(engine::Label& label);
  void style_subtitle();
  void sync_multiplier_badge();
  void show_solution_feedback(int token, int round_token, bool board_clear);
  void apply_pose();
  // While the plain word grows in, its outline faces are drawn from the stamp.
  void use_face_stamp(bool growing, float popup_scale);
  // The popup and the group that fades it, shown and hidden together.
  void show_popup(bool shown);
  bool retro() const { return view_.look_id() == RETRO_LOOK; }
  bool toybox() const { return view_.board_look().toybox; }
  bool retro_supports(std::string_view text);

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  int z_hud_;
  RewardLettering style_;

  // The popup's nodes.
  engine::CanvasGroup* group_ = nullptr;
  engine::Control* popup_ = nullptr;
  line_clears::ClearPulse* pulse_ = nullptr;
  std::array<engine::Label*, 8> faces_{};
  FaceStamp* stamp_ = nullptr;
  bool raised_faces_ = false;  // the style shows the seven faces under the front one
  bool stamp_stale_ = true;    // the faces changed since the stamp was made
  line_clears::LineTitle* title_ = nullptr;
  engine::Label* number_ = nullptr;
  engine::Label* subtitle_ = nullptr;
  line_clears::ClearLettering* lettering_ = nullptr;
  ComboReadout* readout_ = nullptr;
  std::shared_ptr<engine::Font> combo_reward_font_;

  // The running presentation.
  bool presenting_ = false;
  double age_ = 0.0;
  PresentationTiming timing_;
  engine::Vector2 origin_;
  int lines_ = 1;
  bool pulse_pending_ = false;
  int feedback_priority_ = 0;
  long long feedback_until_ms_ = 0;
  double clock_ = 0.0;  // seconds of frames seen, the holds' monotonic clock

  // The staged combo counter.
  int combo_hud_before_ = -1;
  double combo_hud_left_ = 0.0;

  // The multiplier badge and what it was last built from.
  using BadgeInputs =
      std::tuple<std::string, int, float, float, float, int, float, float, float, float, float>;
  engine::Label* badge_ = nullptr;
  std::optional<BadgeInputs> badge_inputs_;

  // The completion hover: lifted cells and their lift in units.
  std::map<int, float> hover_lift_;
  double hover_clock_ = 0.0;

  // The solution reward.
  board::SolutionReward solution_;
  board::BoardSim sim_;
  std::shared_ptr<bool> alive_;
  std::shared_ptr<engine::SceneTreeTimer> solution_timer_;
};

}  // namespace feedback::words
