/*
 * Plays the base caption effect: play() fills the words and resets the clock, _process() advances
 * it until the lifetime is over, and _update_pose() turns the age into poses for the title, the
 * combo word and the number. The three steps share age_, lines_ and reduced_, so these must be set
 * before the first pose. One-line runs leave the combo captions hidden and unposed.
 */
#include "feedback/line_clears/lettering/clear_lettering.hpp"

#include "feedback/line_clears/lettering/lettering_glow.hpp"

namespace line_clears {
namespace {

// The two-line title's purple: cream, peach, coral, side tint, depth.
constexpr Color kTwoLineTitle[5] = {Color::hex_rgb(0xF8E6FF), Color::hex_rgb(0xBF81EC),
                                    Color::hex_rgb(0x8850CB), Color::hex_rgb(0x62338E),
                                    Color::hex_rgb(0x331650)};

}  // namespace

Vector2 letter_point(const Caption& title, int index, Vector2 local) {
  return (title.get_transform() * title.glyph(index).transform()).xform(local);
}

void ClearLettering::_enter_tree() {
  Node2D::_enter_tree();
  if (title_ == nullptr) {
    title_ = make_child<Caption>();
    combo_ = make_child<Caption>();
    combo_number_ = make_child<Caption>();
    glow_ = lettering_glow();
  }
  stop();
}

void ClearLettering::play(std::string_view caption, std::string_view combo_caption, int line_count,
                          bool reduced_motion, Color combo_tint) {
  if (title_ == nullptr) return;  // not in the tree yet
  lines_ = line_count;
  reduced_ = reduced_motion;
  const bool two = line_count == 2;
  title_->set_caption(caption, two ? 1.07f : 1.0f, 472.0f, !two);
  combo_->set_visible(two);
  // Hidden first, because an earlier run may have left it showing; it comes back only if the combo
  // text has a number part.
  combo_number_->hide();
  if (two) {
    title_->set_colors(kTwoLineTitle[0], kTwoLineTitle[1], kTwoLineTitle[2], kTwoLineTitle[3],
                       kTwoLineTitle[4]);
    const ComboCaption parts = split_combo_caption(combo_caption);
    if (!parts.number.empty()) {
      combo_->set_caption(parts.word, 0.58f, 220.0f);
      combo_number_->set_caption(parts.number, 0.68f, 160.0f);
      // Centred as a pair with an 18-unit gap.
      combo_->set_position(
          {-combo_number_->scaled_width() / 2.0f - 9.0f, combo_->get_position().y});
      // Each half moves by the other's width, so both words must be set before either is placed.
      // With widths 100 and 40 the word sits at -29 and the number at 59, spanning -79 to 21 and
      // 39 to 79.
      combo_number_->set_position(
          {combo_->scaled_width() / 2.0f + 9.0f, combo_number_->get_position().y});
      combo_number_->tint(combo_tint);
      combo_number_->show();
    } else {
      combo_->set_caption(parts.word, 0.55f, 362.0f);
      combo_->set_position({0.0f, combo_->get_position().y});
    }
    combo_->tint(combo_tint);
  }
  age_ = 0.0;
  show();
  set_process(true);
  _update_pose();
}

void ClearLettering::stop() {
  hide();
  set_process(false);
}

void ClearLettering::_process(double delta) {
  age_ += delta;
  if (age_ >= lifetime(lines_)) {
    stop();
    return;
  }
  _update_pose();
}

void ClearLettering::_update_pose() {
  const LetteringTimes t = lettering_times(lines_, float(age_), reduced_);
  title_->pose(t.title_elapsed, t.title_fade, t.title_y, false, reduced_);
  if (lines_ == 2) {
    combo_->pose(t.combo_elapsed, t.combo_fade, -62.0f - t.lift, true, reduced_);
    combo_number_->pose(t.number_elapsed, t.combo_fade, -70.0f - t.lift, true, reduced_);
    combo_number_->set_rotation(t.number_turn);
    // Has to come last, since it measures the ink as posed and turned. pose() writes y afresh each
    // frame, so this shift does not add up.
    keep_combo_above(*title_, *combo_, *combo_number_);
  }
  queue_redraw();
}

}  // namespace line_clears
