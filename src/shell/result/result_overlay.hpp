#pragma once
// The result screen's root (`end_overlay`): the look's themed background, the title, the score
// counting up, the best score or the record's gain, and the circular replay button that nudges
// the player every few seconds. A record enters on its own: the crown shrinks into place with a
// ring pulse and two bursts while the other items fade in one after another. The entrance and
// the idle loop run on this control's clock, which keeps going while the game is paused.
//
//   ResultOverlay        stops the pointer; meta "fullscreen_result"
//     ResultsBackground  the backdrop in result mode
//       ThemeBackground  the look's themed background
//     RecordPulse        (record) the ring pulse behind the crown
//     ResultTitle, FinalScore, ResultBest (ResultCrown and BestScore side by side, or the
//                        record's gain alone), RecordCrown (record),
//     PlayAgain
//     RecordBursts       (record) the celebration particles, above everything

#include <functional>
#include <memory>

#include "engine/render/bitmap_font.hpp"
#include "engine/render/label.hpp"
#include "play/front_end.hpp"
#include "shell/home/butter_skin.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/result/result_rules.hpp"
#include "shell/kit/shell_backdrop.hpp"
#include "themes/catalog/result_palette.hpp"

namespace feedback {
class JuiceLayer;
}
namespace line_clears {
class ClearPulse;
}

namespace shell {

class MinimalIcon;

inline constexpr int RESULT_PENCIL_LOOK = 14;
inline constexpr int RESULT_RETRO_LOOK = 15;

// What the result screen is built from.
struct ResultDress {
  play::ResultScreen result;
  themes::ResultPalette palette;
  themes::BoardLook look;
  int look_id = -1;
  int pencil_style = 1;
  bool ballpoint = false;
  bool reduced_motion = false;
  ButtonKit buttons;
  GlyphPlace glyphs;
  SkinPlace skin;
  LabelPlace labels;
  // The retro look's liquid-crystal font; null in other looks or when it failed to load.
  std::shared_ptr<engine::BitmapFont> lcd;
  std::function<void()> restart;
  // The looks' own pictures behind the result (Retro, plush).
  ThemedResultArt result_art;
};

// The button colour where it reads on the background, else black or white; white or a very dark
// colour is softened halfway towards the button colour when that still reads.
engine::Color result_record_tint(engine::Color button, engine::Color background);

// True when every character of `text` is in `font` (an empty text is); false without a font.
bool _retro_supports(const engine::Font* font, std::string_view text);

// The pencil look's drawn result button: the skin and glyph hidden, the states and text colours
// empty, a thin ink focus ring, and the drawn art of `icon` over the whole button, cut out of the
// paper, giving a little while held.
void _apply_paper_result_button(MenuPressButton& button, std::string_view icon, bool ballpoint,
                                engine::Color ink);

class ResultOverlay final : public engine::Control {
 public:
  explicit ResultOverlay(ResultDress dress);
  ~ResultOverlay() override;

  // `_layout_fullscreen_result`: the root on the layout, the background over the whole visible
  // window, the items stacked in the middle of the logical height.
  void layout_fullscreen(const play::FrontEndLayout& layout);

  bool is_record() const { return record_; }
  double age() const { return age_; }
  const ResultEntrance& entrance() const { return entrance_; }
  MenuPressButton* replay() const { return replay_; }
  engine::Label* title() const { return title_; }
  engine::Label* score_label() const { return score_; }
  engine::Label* best_label() const { return best_; }
  engine::Control* best_row() const { return best_row_; }
  MinimalIcon* crown() const { return crown_; }
  ShellBackdrop* background() const { return background_; }
  HomeAtmosphere* theme_background() const { return theme_background_; }
  line_clears::ClearPulse* pulse() const { return pulse_; }
  feedback::JuiceLayer* bursts() const { return bursts_; }
  // A play-again request is under way.
  void disable_replay();

 protected:
  void _process(double delta) override;

 private:
  void build();
  void layout_best_row();
  void start_entrance();
  void apply_entrance(double t);
  void step_idle(double t);
  void fit(engine::Label& label, std::string_view text, float width, float maximum,
           bool lcd_font);

  ResultDress dress_;
  bool record_ = false;
  ResultEntrance entrance_;
  double age_ = 0;
  bool entrance_running_ = false;
  bool bursts_fired_[2] = {false, false};
  bool restart_asked_ = false;
  engine::Vector2 crown_center_;

  ShellBackdrop* background_ = nullptr;
  HomeAtmosphere* theme_background_ = nullptr;
  engine::Label* title_ = nullptr;
  engine::Label* score_ = nullptr;
  engine::Control* best_row_ = nullptr;
  engine::Label* best_ = nullptr;
  MinimalIcon* crown_ = nullptr;
  MenuPressButton* replay_ = nullptr;
  line_clears::ClearPulse* pulse_ = nullptr;
  feedback::JuiceLayer* bursts_ = nullptr;
};

}  // namespace shell
