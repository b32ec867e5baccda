/*
 * Shows a short notice for newly unlocked achievements, fading it in, holding it and fading it
 * out. One clock drives everything: a negative age means idle, and from zero upwards advance moves
 * it on each frame until reset ends the notice. While idle, the same labels serve to prepare
 * glyphs a few at a time, so the first notice does not have to stroke them all at once.
 */
#include "shell/achievements/achievement_toast.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/while_drawing.hpp"
#include "shell/achievements/achievement_toast_text.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/reward_colors.hpp"

namespace shell {
namespace {

// Glyphs stroked ahead per frame, alongside the rasteriser: about a tenth of a millisecond.
constexpr int kLettersAheadPerFrame = 3;

}  // namespace

AchievementToast::AchievementToast(const play::PlayView& view, play::Components& components)
    : view_(view), components_(components) {
  set_name("AchievementToast");
  set_size({WIDTH, HEIGHT});
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(Z_INDEX);
  title_ = make_label(*this, "", {{16, 7}, {468, 24}}, 15);
  title_->set_name("AchievementToastTitle");
  name_ = make_label(*this, "", {{16, 28}, {468, 38}}, 25);
  name_->set_name("AchievementToastName");
  make_child<engine::WhileDrawing>("LettersAhead", [this] { make_letters_ahead(); });
  hide();
}

// Opacity rises linearly, stays at 1, then falls linearly: halfway through FADE_IN it is 0.5. Ages
// outside the shown span, including the idle -1, give 0.
float AchievementToast::opacity_at(double age) {
  if (age < 0.0 || age >= SHOWN) return 0.0f;
  if (age < FADE_IN) return float(age / FADE_IN);
  if (age < FADE_IN + HOLD) return 1.0f;
  return float(std::max(0.0, (SHOWN - age) / FADE_OUT));
}

void AchievementToast::show_unlocks(const std::vector<board::AchievementUnlock>& unlocked) {
  // An empty list leaves a notice already on screen untouched; any other list replaces it and
  // restarts the clock.
  if (unlocked.empty()) return;
  const AchievementToastText text = achievement_toast_text(unlocked);
  title_->set_text(text.title);
  name_->set_text(text.name);
  restyle();
  layout();
  age_ = 0.0;
  // Made transparent before it is shown, so no frame appears at full opacity ahead of the fade.
  set_modulate({1, 1, 1, 0});
  show();
}

void AchievementToast::reset() {
  age_ = -1.0;
  hide();
}

void AchievementToast::restyle() {
  const themes::RewardColors colors = themes::_reward_colors(view_.look_id(), view_.board_look());
  if (view_.look_id() == themes::PENCIL_THEME) {
    // The pencil look's sketched paper panel, in the paper's colours with an ink edge.
    set_style(themes::PencilHud::panel(colors.rim, colors.edge));
  } else {
    set_style(style_box(colors.edge, 18, colors.bottom));
  }
  // Both lines in the feedback's caption lettering, flat: the panel is their outline. The
  // title stands apart in the rim colour, except on the pencil paper.
  play::ComboFeedback& feedback = components_.combo_feedback.get();
  feedback.style_caption(*title_, 0);
  feedback.style_caption(*name_, 0);
  // Set after style_caption so that the rim colour is the one that stays.
  if (view_.look_id() != themes::PENCIL_THEME) title_->set_font_color(colors.rim);
}

void AchievementToast::layout() {
  set_position(view_.board_rect().position + engine::Vector2{45, 610});
}

// A visible notice is restyled at once. Clearing the plan makes the next idle pass restyle and
// queue the glyphs again for the new look.
void AchievementToast::look_changed() {
  if (is_visible()) restyle();
  letters_planned_for_.clear();
}

void AchievementToast::make_letters_ahead() {
  if (age_ >= 0.0) return;  // showing: its letters are in the atlas
  // A made-up unlock yields the title in the current language. Title and scale together form the
  // key, so a changed title text or display size starts a new plan.
  const std::string title = achievement_toast_text({{0, 1, 1}}).title;
  const float scale = title_->get_global_transform_with_canvas().length_scale();
  const std::string plan = title + '|' + std::to_string(scale);
  if (plan != letters_planned_for_) {
    letters_planned_for_ = plan;
    // Styling has to precede the queueing, since the glyphs are prepared from the labels as they
    // look now.
    restyle();
    letters_ahead_.clear();
    letters_ahead_.add(*title_, title);
    // Each translated name is joined by the separator, all digits and the combo sign, which covers
    // changing numbers without knowing them.
    for (const board::AchievementCategory& category : board::ACHIEVEMENTS)
      letters_ahead_.add(*name_, ui_text(category.name) + " · 0123456789×");
  }
  letters_ahead_.step(kLettersAheadPerFrame);
}

void AchievementToast::_process(double delta) { advance(delta); }

void AchievementToast::advance(double delta) {
  if (age_ < 0.0) return;
  // A long frame counts for at most 0.05 s, so a 0.4 s stall cannot swallow the fade.
  age_ += std::min(delta, 0.05);
  if (age_ >= SHOWN) {
    reset();
    return;
  }
  set_modulate({1, 1, 1, opacity_at(age_)});
}

}  // namespace shell
