#pragma once
// `AchievementToast`: the short banner under the board that announces the levels one placement
// reached. Hidden when idle; a showing fades in over 0.08 s, holds 2.03 s and fades out over
// 0.25 s (2.36 s in all); a new showing restarts it with the new texts. It takes the current
// look's reward colours and the feedback's caption lettering at every showing and again when the
// look changes while it shows.

#include <string>
#include <vector>

#include "board/achievements.hpp"
#include "engine/render/glyphs_ahead.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/components.hpp"
#include "play/play_view.hpp"

namespace shell {

class AchievementToast : public engine::Panel {
 public:
  static constexpr float WIDTH = 500.0f;
  static constexpr float HEIGHT = 74.0f;
  static constexpr int Z_INDEX = 30 + 5;  // above the heads-up display
  static constexpr double FADE_IN = 0.08;
  static constexpr double HOLD = 2.03;
  static constexpr double FADE_OUT = 0.25;
  static constexpr double SHOWN = FADE_IN + HOLD + FADE_OUT;

  // The caption lettering comes from `components`' combo feedback.
  AchievementToast(const play::PlayView& view, play::Components& components);

  // `_show_achievement_feedback`; `unlocked` in category order.
  void show_unlocks(const std::vector<board::AchievementUnlock>& unlocked);
  // `_reset_achievement_feedback`: hidden at once.
  void reset();
  // `_style_achievement_feedback`.
  void restyle();
  // `_layout_achievement_feedback`: 20 units under the board, centred on it.
  void layout();
  // The look changed: restyled at once while it shows, else before its letters are made ahead.
  void look_changed();

  // The fade by one frame (its own frame processing calls this).
  void advance(double delta);

  engine::Label* title_label() const { return title_; }
  engine::Label* name_label() const { return name_; }
  // The opacity the fade gives at `age` seconds into a showing.
  static float opacity_at(double age);

 protected:
  void _process(double delta) override;

 private:
  // While hidden, a few of the next showing's glyphs a frame go into the atlas (the title and
  // every category's name with the digits), in the current look's lettering: stroking them all
  // in the frame it appears took that frame two milliseconds.
  void make_letters_ahead();

  const play::PlayView& view_;
  play::Components& components_;
  engine::Label* title_ = nullptr;
  engine::Label* name_ = nullptr;
  double age_ = -1.0;  // below 0 while idle
  engine::GlyphsAhead letters_ahead_;
  std::string letters_planned_for_;  // the title and scale the plan was made for; empty: stale
};

}  // namespace shell
