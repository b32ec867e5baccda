/*
 * Builds one of the two confirmation dialogs and reports the player's answer through the confirmed
 * and canceled signals; it deletes no progress itself. The constructor fixes the stage, prepare
 * creates the controls and layout sizes them, so layout has an effect only after prepare. The
 * controls belong to the node tree, and the members are plain pointers to them.
 */
#include "shell/settings/progress_reset_modal.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/kit/panels.hpp"

namespace shell {
namespace {

constexpr ProgressResetTexts kStageOne{
    "1 VON 2 · FORTSCHRITT", "Fortschritt\nzurücksetzen?",
    "Highscore, Bestenliste und Erfolge\nwerden gelöscht. Die Partie endet.\n\nDeine "
    "Einstellungen bleiben erhalten.",
    "Weiter"};
constexpr ProgressResetTexts kStageTwo{
    "2 VON 2 · LETZTE BESTÄTIGUNG", "Endgültig\nzurücksetzen?",
    "Dein lokaler Fortschritt wird\nendgültig gelöscht.\n\nDas kann nicht rückgängig\ngemacht "
    "werden.",
    "Jetzt zurücksetzen"};

// The secondary action keeps a visible outline on every look.
std::shared_ptr<engine::StyleBoxFlat> outlined(engine::Color fill, engine::Color ink) {
  auto box = style_box(fill, 28);
  box->set_border_width_all(2);
  box->border_color = ink.with_alpha(0.22f);
  return box;
}

}  // namespace

const ProgressResetTexts& progress_reset_texts(int stage) {
  // A stage other than 2 gets the texts of the first dialog.
  return stage == 2 ? kStageTwo : kStageOne;
}

ProgressResetModal::ProgressResetModal(int stage)
    : engine::CanvasLayer("ResetProgressConfirm" + std::to_string(stage)), stage_(stage) {
  set_layer(PROGRESS_RESET_LAYER);
  set_keep_running_while_paused(true);
  // The process ticks add up shown_for_, the time the confirm handler compares with its delay.
  set_process(true);
}

void ProgressResetModal::prepare(const ButtonKit& buttons) {
  const game::ShellColors& colors = buttons.colors;
  const ProgressResetTexts& texts = progress_reset_texts(stage_);

  auto cover = std::make_unique<engine::Control>("ResetCover");
  cover->set_mouse_filter(engine::MouseFilter::Stop);
  cover_ = add_child(std::move(cover));
  auto shade = std::make_unique<engine::ColorRect>();
  shade->set_name("ResetShade");
  shade->set_color(engine::Color::hex_rgb(0x101025).with_alpha(0.72f));
  // The shade only darkens; the touches are left to the cover that holds it.
  shade->set_mouse_filter(engine::MouseFilter::Ignore);
  shade_ = cover_->add_child(std::move(shade));

  auto content = std::make_unique<engine::Control>("ResetContent");
  // The content keeps this size in page units. Layout changes only its scale and position, so the
  // coordinates below hold for every window.
  content->set_size(PROGRESS_RESET_CONTENT_SIZE);
  content->set_mouse_filter(engine::MouseFilter::Ignore);
  content_ = cover_->add_child(std::move(content));

  auto card = std::make_unique<engine::Panel>();
  card->set_name("ResetCard");
  card->set_style(style_box(colors.card, 36, colors.accent.with_alpha(0.55f), 24));
  card->set_position({40, 0});
  card->set_size({640, 704});
  card->set_mouse_filter(engine::MouseFilter::Ignore);
  content_->add_child(std::move(card));

  // Outside the menu page: no minimum text size applies.
  make_label(*content_, texts.caption, {{88, 30}, {544, 40}}, 23, colors.accent)
      ->set_name("ResetCaption");
  make_label(*content_, texts.title, {{88, 80}, {544, 112}}, 38, colors.ink)
      ->set_name("ResetTitle");
  engine::Label* description =
      make_label(*content_, texts.description, {{88, 202}, {544, 190}}, 26, colors.ink);
  description->set_name("ResetDescription");
  description->set_autowrap(true);
  description->set_clip_contents(true);

  confirm_ = shell_button(*content_, texts.confirm, {{88, 424}, {544, 108}},
                          [this] {
                            // An early press is dropped, not stored: at 0.2 s nothing happens and
                            // the player must press again, from 0.3 s on the signal goes out. The
                            // cancel button has no such wait.
                            if (shown_for_ >= PROGRESS_RESET_CONFIRM_DELAY) confirmed.emit();
                          },
                          buttons, true, 29);
  confirm_->set_name("ConfirmReset");
  cancel_ = shell_button(*content_, "Abbrechen", {{88, 550}, {544, 108}},
                         [this] { canceled.emit(); }, buttons, false, 29);
  cancel_->set_name("CancelReset");
  // The button already has the kit's look; these outlined boxes replace it state by state.
  engine::ButtonStyles& styles = cancel_->styles();
  styles.normal = outlined(colors.card, colors.ink);
  styles.hover = outlined(colors.card.lightened(0.05f), colors.ink);
  styles.pressed = outlined(colors.card, colors.ink);
  styles.hover_pressed = styles.pressed;
  // With the focus here, a keyboard press right after opening cancels instead of confirming.
  cancel_->grab_focus();
}

void ProgressResetModal::layout(engine::Rect2 safe, engine::Vector2 viewport) {
  // Before prepare there is nothing to size, and the pointers used below are still null.
  if (cover_ == nullptr) return;
  cover_->set_position({0, 0});
  cover_->set_size(viewport);
  shade_->set_size(viewport);
  // The tighter direction decides. A safe area of 1080 x 1560 gives min(1.5, 2.0) = 1.5. The lower
  // bound keeps the scale above zero when the area is empty.
  const float scale = std::max(
      0.01f, std::min(safe.size.x / PROGRESS_RESET_CONTENT_SIZE.x,
                      safe.size.y / PROGRESS_RESET_FIT_HEIGHT));
  content_->set_scale({scale, scale});
  // Centring uses the real height of 704, not the fit height. In an area of 1440 x 780 the scale
  // is 1, which leaves 38 above and below the content.
  content_->set_position(safe.position + (safe.size - PROGRESS_RESET_CONTENT_SIZE * scale) * 0.5f);
}

}  // namespace shell
