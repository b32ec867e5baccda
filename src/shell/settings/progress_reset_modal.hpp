#pragma once
// One of the two confirmations before the progress is wiped, on its own drawing layer (100)
// above the pages and the result screen, working while the game is paused:
//
//   ResetCover        the whole screen; stops every touch meant for the page beneath
//     shade           #101025 at 0.72
//   ResetContent      720 x 704 page units, scaled and centred in the safe area
//     card, caption ("1 VON 2 …"), title, ResetDescription, ConfirmReset, CancelReset
//
// Its texts have no entry in the text table: the dialog reads in German in every language.

#include "engine/core/signal.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/menu_press_button.hpp"

namespace shell {

inline constexpr int PROGRESS_RESET_LAYER = 100;
inline constexpr engine::Vector2 PROGRESS_RESET_CONTENT_SIZE{720, 704};
// The content is fitted as if it were this tall, which leaves a margin above and below.
inline constexpr float PROGRESS_RESET_FIT_HEIGHT = 780;
// The confirm button lies where the reset button (and the first confirm) was: a double or
// triple tap would otherwise run through both confirmations. It takes presses only once the
// dialog has shown this long.
inline constexpr double PROGRESS_RESET_CONFIRM_DELAY = 0.3;

struct ProgressResetTexts {
  const char* caption;
  const char* title;
  const char* description;
  const char* confirm;
};
// The texts of stage 1 or 2.
const ProgressResetTexts& progress_reset_texts(int stage);

class ProgressResetModal final : public engine::CanvasLayer {
 public:
  explicit ProgressResetModal(int stage);

  // Builds the dialog in the page colours; the keyboard focus goes to the cancel button.
  void prepare(const ButtonKit& buttons);
  // Scales and centres the content in `safe` (window pixels) over the whole `viewport`.
  void layout(engine::Rect2 safe, engine::Vector2 viewport);

  int stage() const { return stage_; }
  engine::Control* content() const { return content_; }
  MenuPressButton* confirm_button() const { return confirm_; }
  MenuPressButton* cancel_button() const { return cancel_; }

  engine::Signal<> confirmed;
  engine::Signal<> canceled;

 protected:
  void _process(double delta) override { shown_for_ += delta; }

 private:
  int stage_;
  double shown_for_ = 0;
  engine::Control* cover_ = nullptr;
  engine::Control* shade_ = nullptr;
  engine::Control* content_ = nullptr;
  MenuPressButton* confirm_ = nullptr;
  MenuPressButton* cancel_ = nullptr;
};

}  // namespace shell
