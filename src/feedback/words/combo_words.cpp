/*
 * Decides how a line clear is announced, and runs the popup word, the combo badge, the hops of
 * hovered cells and the delayed praise for a solution. show_combo_popup() hands a clear to the
 * milestone celebration, the lettering, the line-clear effect or the popup. present() sets up the
 * popup's texts and timing, and frame() then advances age_ and lets apply_pose() place it. The
 * solution praise goes from trio_dealt() and note_solution_drop() through
 * flush_solution_feedback() to a timer, which ends in present() as well. Without calls to frame()
 * the popup stays at its first pose.
 */
#include "feedback/words/combo_words.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/text_translation.hpp"
#include "engine/time/scene_tree_timer.hpp"
#include "feedback/clear_feedback_profile.hpp"
#include "feedback/combo_caption_color.hpp"
#include "feedback/line_clears/celebration_rules.hpp"
#include "game/hud/score_display.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/style/interface_font.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/catalog/score_heart_tint.hpp"
#include "themes/graphit/toybox/toybox_hud.hpp"

namespace feedback::words {

namespace {

constexpr int kApricotLook = 2;
constexpr float kComboHueShift = 1.0f / 3.0f;
constexpr int kBadgeFontSize = 22;
constexpr int kBadgeRetroFontSize = 24;
constexpr float kBadgeOffset = 107.0f;
const engine::Color kApricotComboTitle = engine::Color::hex_rgb(0xBF81EC);
const engine::Vector2 kApricotLetteringOffset{295.0f, 196.0f};
// A popup scale this close to 1 has settled: the faces are drawn directly again.
constexpr float kSettledScale = 1e-3f;

// The root of the absolute determinant, so rotation and mirroring do not count: a quarter turn at
// scale 2 has axes (0, 2) and (−2, 0), which give √4 = 2.
float transform_scale(const engine::Transform2D& t) {
  return std::sqrt(std::abs(t.x.x * t.y.y - t.x.y * t.y.x));
}

engine::Label* add_label(engine::Node& parent, engine::Rect2 rect, float font_size) {
  auto label = std::make_unique<engine::Label>("");
  label->set_position(rect.position);
  label->set_size(rect.size);
  label->set_font_size(font_size);
  label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  label->set_vertical_alignment(engine::VerticalAlignment::Center);
  label->set_mouse_filter(engine::MouseFilter::Ignore);
  return parent.add_child(std::move(label));
}

void set_alpha(engine::CanvasItem& item, float alpha) {
  engine::Color c = item.get_modulate();
  c.a = alpha;
  item.set_modulate(c);
}

}  // namespace

ComboWords::ComboWords(const play::PlayContext& context, int z_hud)
    : view_(context.view),
      components_(context.components),
      host_(context.host),
      z_hud_(z_hud),
      style_(context),
      alive_(std::make_shared<bool>(true)) {
  create_popup();
  auto readout = std::make_unique<ComboReadout>();
  // The layers above the heads-up display are: readout and pulse at +1, popup and badge at +2,
  // lettering at +3.
  readout->set_z_index(z_hud_ + 1);
  readout_ = host_.add_child(std::move(readout));
}

// Destroying alive_ releases the strong reference made in the constructor, so a solution timer
// that fires later finds its weak pointer expired and returns before it touches this object.
ComboWords::~ComboWords() = default;

void ComboWords::create_popup() {
  auto group = std::make_unique<engine::CanvasGroup>();
  group->set_name("ComboPopupGroup");
  group->set_z_index(z_hud_ + 2);
  // Its raised faces and ornaments only blend over: they need the picture only to fade as one.
  group->set_direct_while_opaque(true);
  group_ = host_.add_child(std::move(group));
  auto popup = std::make_unique<engine::Control>();
  popup->set_name("ComboPopup");
  popup->set_size(POPUP_SIZE);
  popup->set_pivot_offset(POPUP_SIZE * 0.5f);
  popup->set_mouse_filter(engine::MouseFilter::Ignore);
  popup->set_position(view_.combo_popup_origin());
  popup_ = group_->add_child(std::move(popup));
  show_popup(false);
  auto pulse = std::make_unique<line_clears::ClearPulse>();
  pulse->set_name("LineClearPulse");
  pulse->set_z_index(z_hud_ + 1);
  pulse_ = host_.add_child(std::move(pulse));
  // Under the faces: it stands in for the seven below the front one while the word grows in.
  stamp_ = popup_->add_child(std::make_unique<FaceStamp>());
  // The combo halo belongs to the combo energy; until it lands the popup has none.
  for (engine::Label*& face : faces_) face = add_label(*popup_, {{0, 0}, {560, 108}}, 64);
  auto title = std::make_unique<line_clears::LineTitle>();
  title->set_position({280, 52});
  title->set_face(line_clears::ClearPulse::font());
  title_ = popup_->add_child(std::move(title));
  title_->set_process(false);
  title_->hide();
  number_ = add_label(*popup_, {{100, 87}, {360, 46}}, 29);
  number_->set_name("ComboNumber");
  number_->set_pivot_offset({180, 23});
  number_->hide();
  combo_reward_font_ = line_clears::ClearPulse::font();
}

// --- routing --------------------------------------------------------------------------------

double ComboWords::show_combo_popup(int previous_combo, const board::ClearResult& result) {
  // The order of the tests decides who presents the clear: a milestone first, then a celebration
  // still running, the lettering, the line-clear effect and last the popup. The lettering and the
  // line-clear effect return a delay of their own; −1 stands for every other case.
  const int combo = view_.combo_level();
  // 1.
  if (combo <= 0) return -1.0;
  play::RewardFeedback& rewards = components_.rewards.get();
  // 2.
  if (line_clears::is_milestone(combo)) {
    // Both calls clear the stage for the celebration: the first ends whatever word or effect is
    // showing, and without a staged count the badge changes to the new level at once.
    hide_combo_popup();
    cancel_staged_combo();
    rewards.celebrate(previous_combo, combo, false);
    return -1.0;
  }
  // 3.
  if (rewards.is_celebrating()) return -1.0;
  // 4.
  const int lines = view_.feedback_last_lines();
  const ClearFeedbackProfile profile =
      clear_feedback_profile(lines, combo, view_.model().empty());
  const std::string title = engine::translate_text(profile.word);
  const std::string combo_text = fill_count(engine::translate_text("Combo %d"), combo);
  const bool reduced = view_.reduced_motion();
  const bool apricot = view_.look_id() == kApricotLook;
  // 5.
  if (apricot && !view_.board_look().aqua && (lines == 1 || lines == 2) &&
      line_clears::ClearLettering::supports(title) &&
      line_clears::ClearLettering::supports(combo_text)) {
    // Must come before play(): hide_combo_popup() also stops the lettering and would cut off the
    // word just started.
    hide_combo_popup();
    if (lettering_ == nullptr) {
      auto lettering = std::make_unique<line_clears::ClearLettering>();
      lettering->set_z_index(z_hud_ + 3);
      lettering_ = host_.add_child(std::move(lettering));
    }
    lettering_->set_position(view_.board_rect().position + kApricotLetteringOffset);
    lettering_->play(title, combo_text, lines, reduced,
                     combo_caption_color(kApricotComboTitle));
    return line_clears::ClearLettering::bonus_delay(lines);
  }
  // 6.
  if (!reduced && (!apricot || lines >= 3)) {
    // Also stops the line-clear effect, so it has to come before that effect's play(). A negative
    // delay means that no effect took the clear, and the popup below presents it.
    hide_combo_popup();
    const double delay = components_.line_clear_effects.get().play(result, combo);
    if (delay >= 0.0) return delay;
  }
  // 7.
  hide_combo_popup();
  // combo is at least 1 here, so present() takes its staged form, with a number line. The title is
  // already translated; present() translates only plain words.
  present(title, "", profile.tier, PRIORITY_CLEAR, {previous_combo, combo}, lines >= 5);
  return -1.0;
}

// Ends the lettering, the line-clear effect, the pulse and the popup, but leaves the priority
// hold: a word of lower priority is still refused until feedback_until_ms_.
void ComboWords::hide_combo_popup() {
  if (lettering_ != nullptr) lettering_->stop();
  components_.line_clear_effects.get().stop();
  pulse_->cancel();
  pulse_pending_ = false;
  presenting_ = false;
  show_popup(false);
}

void ComboWords::hud_updated() {
  if (view_.combo_level() == 0) hide_combo_popup();
}

void ComboWords::round_reset() {
  hide_combo_popup();
  cancel_staged_combo();
  solution_.reset();
  solution_timer_.reset();
  // The reward visuals end with the round: the ornaments go and stop updating.
  if (RewardOrnaments* ornaments = this->ornaments()) {
    ornaments->hide();
    ornaments->set_process(false);
  }
}

// --- the staged combo counter ---------------------------------------------------------------

void ComboWords::stage_combo_counter(int previous, double delay) {
  // Keeps the old count on the badge for `delay` seconds. The cancel comes before the
  // reduced-motion test, so under reduced motion an earlier staging ends too and the badge changes
  // at once.
  cancel_staged_combo();
  if (view_.reduced_motion()) return;
  combo_hud_before_ = previous;
  combo_hud_left_ = delay;
}

void ComboWords::cancel_staged_combo() {
  // −1 means that nothing is staged, because 0 is a real count: staging 0 keeps the badge hidden
  // until the delay has passed.
  combo_hud_before_ = -1;
  combo_hud_left_ = 0.0;
}

int ComboWords::shown_combo() const {
  return combo_hud_before_ >= 0 ? combo_hud_before_ : view_.combo_level();
}

// --- presenting a word ----------------------------------------------------------------------

void ComboWords::present_feedback(std::string_view word, int tier, int priority) {
  present(word, "", tier, priority);
}

// clock_ grows only in frame(), so the priority holds stand still whenever the frames do.
long long ComboWords::now_ms() const { return std::llround(clock_ * 1000.0); }

bool ComboWords::retro_supports(std::string_view text) {
  // Tests the upper-case form, because present() draws retro words that way. Spaces need no glyph,
  // and without an LCD font nothing is supported.
  const std::shared_ptr<engine::Font> lcd = style_.lcd_font();
  if (!lcd) return false;
  const std::string upper = engine::to_upper(text);
  for (std::size_t i = 0; i < upper.size();) {
    // Decodes one UTF-8 character.
    const unsigned char lead = static_cast<unsigned char>(upper[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shifted mask strips the length bits from the lead byte. É is C3 89: length 2 and mask
    // 0x1F give 3, and then 3 × 64 + 9 = 201, its code point.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + std::size_t(k) < upper.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(upper[i + std::size_t(k)]) & 0x3F);
    if (code != U' ' && !lcd->has_glyph(code)) return false;
    i += std::size_t(length);
  }
  return true;
}

// Shows one word in the popup. A positive combo_change.second makes it staged: the title line and
// the number then take the place of the raised faces. A word refused by a gate is dropped, not
// queued.
void ComboWords::present(std::string_view word, std::string_view subtitle, int tier, int priority,
                         std::pair<int, int> combo_change, bool big_clear, int lines_given) {
  // Gates.
  const bool lettering = lettering_ != nullptr && lettering_->is_playing();
  // A priority of 3 may show beside the lettering or the line-clear effect, but only 4 or more
  // beside a celebration.
  if (priority < 3 && (lettering || components_.line_clear_effects.get().is_playing())) return;
  if (priority < 4 && components_.rewards.get().is_celebrating()) return;
  const long long now = now_ms();
  // Only a lower priority has to wait for the hold; an equal one replaces the word at once.
  if (priority < feedback_priority_ && now < feedback_until_ms_) return;

  const bool staged = combo_change.second > 0;
  const bool reduced = view_.reduced_motion();
  const bool is_retro = retro();
  const bool is_toybox = toybox();
  const int lines = std::max(1, lines_given > 0 ? lines_given : view_.feedback_last_lines());
  // 1.
  double life = staged ? staged_life(lines) : plain_life(tier);
  feedback_priority_ = priority;
  feedback_until_ms_ = hold_until_ms(now, life);
  presenting_ = false;
  pulse_pending_ = false;
  // 2.
  number_->set_visible(staged);
  title_->set_visible(staged);
  // 3.
  std::string text = staged ? std::string(word) : engine::translate_text(word);
  const std::shared_ptr<engine::Font> font = style_.feedback_font();
  int size = staged ? staged_word_size(lines) : plain_word_size(tier);
  size = fitted_word_size(size, font->measure_width(text, float(size)));
  // 4.
  if (staged) {
    number_->set_text(fill_count(engine::translate_text("Combo %d"), combo_change.second));
    // Both boxes are centred on x = 280, the middle of the 560-wide faces: 174 + 212 / 2 and 100 +
    // 360 / 2.
    const float width = is_toybox ? 212.0f : 360.0f;
    number_->set_position({is_toybox ? 174.0f : 100.0f, 1.0f});
    number_->set_size({width, 46});
    number_->set_pivot_offset({width / 2, 23});
    number_->set_font_size(is_retro ? 40 : big_clear ? 49 : 43);
    number_->set_scale({1, 1});
    set_alpha(*number_, reduced ? 1.0f : 0.0f);
  }
  // 5.
  if (is_retro) {
    // Upper case has to come before the fit, which is given this text. 490 units leave 35 on each
    // side of the 560-wide faces.
    text = engine::to_upper(text);
    if (const std::shared_ptr<engine::Font> lcd = style_.lcd_font()) {
      size = int(themes::retro_fitted_font_size(*lcd, text, 490.0f, float(std::min(size, 64))));
    }
  }
  // 6.
  for (engine::Label* face : faces_) {
    face->set_text(text);
    face->set_font_size(float(size));
  }
  // 7.
  if (staged) {
    // One character missing from the LCD font moves the entire word to the game font, so the word
    // is not split between two fonts.
    title_->set_face(is_retro && !retro_supports(text) ? engine::game_font() : font);
    title_->set_position({280, 104});
    const double delay = is_toybox ? TOYBOX_WORD_DELAY : CLEAR_WORD_DELAY;
    title_->start(text, size, style_.reward_colors(), reduced, is_retro, delay, lines);
  }
  // 8.
  style_popup();
  // 9.
  if (subtitle_ == nullptr) {
    subtitle_ = add_label(*popup_, {{0, 104}, {560, 34}}, 24);
    subtitle_->set_name("FeedbackSubtitle");
  }
  const themes::BoardLook& look = view_.board_look();
  subtitle_->set_font_color(look.light ? look.ink : engine::Color{1, 1, 1, 1});
  subtitle_->set_text(subtitle);
  subtitle_->set_visible(!subtitle.empty());
  subtitle_->set_font_size(big_clear ? 30 : view_.look_id() == PENCIL_LOOK ? 24 : 21);
  set_alpha(*subtitle_, staged && !reduced ? 0.0f : 1.0f);
  style_subtitle();
  // 10. The combo halo comes with the combo energy.
  // 11.
  origin_ = staged ? clear_feedback_anchor() - engine::Vector2{280, 55} : view_.combo_popup_origin();
  // 12. The satisfaction burst of a plain word comes with the combo energy.
  // 13.
  if (staged && is_toybox && !reduced) life = std::max(life, TOYBOX_STAGED_LIFE);
  // 14.
  if (staged || is_retro) {
    if (RewardOrnaments* ornaments = this->ornaments()) ornaments->hide();
  } else {
    RewardOrnaments* ornaments = this->ornaments();
    if (ornaments == nullptr) {
      ornaments = popup_->add_child(std::make_unique<RewardOrnaments>());
    }
    ornaments->set_position({POPUP_SIZE.x / 2, 53});
    ornaments->fire(style_.reward_colors(), reward_motif(view_.look_id(), look), tier, false,
                    reduced, 0.0);
  }
  // The animation, posed from its own clock.
  timing_ = {staged, reduced, is_retro, is_toybox, life};
  lines_ = lines;
  age_ = 0.0;
  presenting_ = true;
  // Armed here and played by apply_pose() when age_ reaches LINE_PULSE_DELAY; clears of one or two
  // lines get no pulse.
  pulse_pending_ = staged && !reduced && lines >= 3 && !is_retro && !is_toybox;
  popup_->set_rotation(0);
  show_popup(true);
  // Poses the popup at age 0 now, so it is not shown at the place and scale the word before left
  // behind.
  apply_pose();
}

void ComboWords::show_popup(bool shown) {
  popup_->set_visible(shown);
  // A visible group is drawn into a picture of its own even when it holds nothing: the
  // rasteriser then finishes the screen's work so far twice a frame, for an empty picture.
  group_->set_visible(shown);
}

RewardOrnaments* ComboWords::ornaments() const {
  return dynamic_cast<RewardOrnaments*>(popup_->find_child("RewardOrnaments"));
}

void ComboWords::apply_pose() {
  // The pose follows from timing_ and age_, not from the last frame, so a long frame skips part of
  // the motion but does not distort the rest. The first invisible pose ends the presentation.
  const PopupPose pose = popup_pose(timing_, age_);
  set_alpha(*group_, pose.group_alpha);
  if (!pose.visible) {
    presenting_ = false;
    show_popup(false);
    return;
  }
  popup_->set_position(origin_ - engine::Vector2{0, pose.rise});
  popup_->set_scale({pose.popup_scale, pose.popup_scale});
  // The grow's frames draw the outline faces from the stamp; the pose of a word just presented
  // is drawn directly, as are the settled word's.
  use_face_stamp(
      !timing_.staged && age_ > 0.0 && std::fabs(pose.popup_scale - 1.0f) > kSettledScale,
      pose.popup_scale);
  if (timing_.staged) {
    // The same left edges as in present(). The shift is added to this fixed edge, so it does not
    // pile up from frame to frame.
    const float x = timing_.toybox ? 174.0f : 100.0f;
    number_->set_position({x + pose.number_shift, 1.0f});
    number_->set_scale(pose.number_scale);
    set_alpha(*number_, pose.number_alpha);
  }
  if (pulse_pending_ && age_ >= LINE_PULSE_DELAY) {
    // Cleared so that the pulse starts once per word; the test is >= because a frame can step over
    // the exact delay.
    pulse_pending_ = false;
    const themes::RewardColors colors = style_.reward_colors();
    // A staged origin_ is the anchor less (280, 55), so this point lies 30 units below the anchor:
    // an anchor at (300, 400) gives origin (20, 345) and pulse (300, 430).
    pulse_->play(origin_ + engine::Vector2{280, 85}, lines_, colors.bottom, colors.rim,
                 clear_pulse_kind());
  }
}

engine::Vector2 ComboWords::clear_feedback_anchor() const {
  return words::clear_feedback_anchor(components_.drop_feedback.get().last_clear_origin(),
                                      view_.board_rect().position);
}

// --- styling --------------------------------------------------------------------------------

engine::Color ComboWords::combo_caption_color(engine::Color title) const {
  return feedback::combo_caption_color(title, view_.board_look());
}

int ComboWords::clear_pulse_kind() const {
  // The first match wins, so a water look gives 1 whatever its id. 0 is the kind for looks that
  // match no test.
  const themes::BoardLook& look = view_.board_look();
  if (look.water) return 1;
  if (view_.look_id() == PENCIL_LOOK) return 2;
  if (look.plush) return 3;
  if (view_.look_id() == 7) return 4;
  if (look.grayscale) return 5;
  return 0;
}

void ComboWords::style_popup() {
  style_.style_letters(faces_);
  if (title_->is_visible()) {
    for (engine::Label* face : faces_) face->hide();
  }
  // Read after a visible title has hidden the faces and before the block below hides seven of
  // them; read later, a showing stamp would pass for a look without raised faces.
  raised_faces_ = faces_[0]->is_visible();
  stamp_stale_ = true;
  // Restyled while the stamp shows: the stamp is made again and keeps drawing those faces.
  if (stamp_->is_visible()) {
    for (std::size_t i = 0; i < 7; ++i) faces_[i]->hide();
    if (!raised_faces_) stamp_->hide();
  }
  if (number_->is_visible()) style_number(*number_);
}

void ComboWords::use_face_stamp(bool growing, float popup_scale) {
  // The test for a scale above 0 guards the division below.
  const bool stamped = growing && raised_faces_ && popup_scale > 0.0f;
  if (stamped) {
    stamp_->show();
    // Divides out the popup's own growth: a total of 0.75 at popup scale 0.5 gives 1.5, and a
    // total of 1.2 at 0.8 gives 1.5 too. One stamp can thus serve the entire grow, and a new one
    // is made only after a restyle or when the outer scale no longer fits.
    const float screen = transform_scale(popup_->get_global_transform_with_canvas()) / popup_scale;
    if (stamp_stale_ || !stamp_->made_for(screen)) {
      style_.style_letters(stamp_->faces());
      stamp_->make(faces_, screen);
      stamp_stale_ = false;
    }
  } else {
    stamp_->hide();
  }
  if (!raised_faces_) return;
  for (std::size_t i = 0; i < 7; ++i) faces_[i]->set_visible(!stamped);
}

void ComboWords::style_number(engine::Label& label) {
  style_.style_caption(label, 4);
  const bool is_toybox = toybox();
  if (is_toybox) {
    themes::toybox::ToyboxHud::style_reward_plate(label, true);
  } else if (auto* plate = dynamic_cast<engine::CanvasItem*>(label.get_node_or_null("ToyboxPlate"))) {
    plate->hide();
  }
  const int look = view_.look_id();
  if (look != RETRO_LOOK && look != PENCIL_LOOK) label.set_font_override(combo_reward_font_);
  const engine::Color tint = combo_caption_color(style_.reward_colors().bottom);
  label.set_font_color(tint);
  label.set_outline(label.get_outline_size(), line_clears::contrasting_ink(tint));
}

void ComboWords::style_subtitle() {
  if (subtitle_ == nullptr) return;
  style_.style_caption(*subtitle_, 4);
  if (!subtitle_->get_text().empty() && !retro()) {
    const engine::Color heart =
        themes::score_heart_tint(view_.look_id(), view_.board_look(), view_.pencil_style());
    // The tint is derived from the font and outline colours now on the label, so style_caption()
    // has to run first.
    subtitle_->set_font_color(line_clears::praise_tint(heart, subtitle_->get_font_color(),
                                                       subtitle_->get_outline_color()));
  }
}

void ComboWords::restyle_texts() {
  // Clearing badge_inputs_ below makes the next sync rebuild the badge even when no input differs;
  // the translated text, for one, is not among the inputs.
  if (popup_->is_visible()) {
    style_popup();
    style_subtitle();
  }
  // The score flights and the toast restyle themselves with the heads-up display.
  badge_inputs_.reset();
}

// --- every frame ----------------------------------------------------------------------------

void ComboWords::frame(double delta) {
  // The order matters: an ended staging must reach the badge in the same frame, and
  // keep_text_clear() needs the popup where apply_pose() has just put it.
  clock_ += delta;
  if (combo_hud_before_ >= 0) {
    combo_hud_left_ -= delta;
    // The small margin takes up the rounding left by many subtractions, which could otherwise hold
    // the old count one frame longer.
    if (combo_hud_left_ <= 1e-9) cancel_staged_combo();
  }
  if (presenting_) {
    age_ += delta;
    apply_pose();
  }
  std::vector<engine::Label*> flights;
  if (game::ScoreDisplay* display = view_.hud_nodes().score_display) flights = display->flight_labels();
  keep_text_clear(flights);
  sync_multiplier_badge();
  tick_clear_hover(delta);
  readout_->sync(false);
}

float ComboWords::hover_lift(int cell) const {
  const auto found = hover_lift_.find(cell);
  return found == hover_lift_.end() ? 0.0f : found->second;
}

void ComboWords::tick_clear_hover(double delta) {
  // hover_lift_ holds the cells lifted by the last call, which is how this one knows what to put
  // back.
  hover_clock_ += delta;
  const play::HeldPiece held = view_.held_piece();
  const themes::BoardLook& look = view_.board_look();
  HoverInput input;
  input.held = held.slot >= 0;
  input.target_valid = held.target_valid;
  input.reduced = view_.reduced_motion();
  input.lumen = view_.look_id() == 9;
  input.toybox = look.toybox;
  const std::vector<int> wanted =
      hover_cells(input, view_.completion_highlight_indices(), view_.model().occupied);
  if (wanted.empty() && hover_lift_.empty()) return;
  const play::BoardNodes board = view_.board_nodes();
  play::DropFeedback& drop = components_.drop_feedback.get();
  auto tile = [&board](int i) -> game::BoardTile* {
    return std::size_t(i) < board.cells.size() ? board.cells[std::size_t(i)] : nullptr;
  };
  for (auto it = hover_lift_.begin(); it != hover_lift_.end();) {
    if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
      // Back to the drop feedback's offset and not to zero, since a shock may be moving the same
      // tile.
      if (game::BoardTile* t = tile(it->first)) t->set_position(drop.shock_offset(it->first));
      it = hover_lift_.erase(it);
    } else {
      ++it;
    }
  }
  const float amplitude = hover_amplitude(look.clay, look.relief);
  for (const int i : wanted) {
    const float hop = hover_hop(hover_clock_, i, amplitude);
    hover_lift_[i] = hop;
    // The hop is laid over the shock: offset (2, 1) and hop 3 put the tile at (2, −2), higher on
    // the board.
    if (game::BoardTile* t = tile(i)) t->set_position(drop.shock_offset(i) - engine::Vector2{0, hop});
  }
}

// Bounds the drawn text, not the label's box, in the parent's coordinates. It takes the text to be
// centred in the box, as add_label() and the badge set it up: a 360 by 46 box with 200 by 30 of
// ink has its text start at (80, 8).
engine::Rect2 ComboWords::feedback_label_ink(const engine::Label& label) {
  const std::shared_ptr<engine::Font> font = label.get_theme_font();
  const float size = label.get_font_size();
  const std::string text = label.get_display_text();
  const engine::Vector2 ink{font ? font->measure_width(text, size) : 0.0f,
                            font ? font->line_height(size) : size};
  const engine::Vector2 box = label.get_size();
  const engine::Vector2 local = (box - ink) * 0.5f;
  // The label's own transform within its parent: pivot, scale, rotation, position.
  const engine::Vector2 pivot = label.get_pivot_offset();
  const engine::Vector2 scale = label.get_scale();
  const float angle = label.get_rotation();
  const float c = std::cos(angle), s = std::sin(angle);
  engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const engine::Vector2 corner : {local, local + engine::Vector2{ink.x, 0},
                                       local + engine::Vector2{0, ink.y}, local + ink}) {
    const engine::Vector2 d = (corner - pivot) * scale;
    const engine::Vector2 p = label.get_position() + pivot +
                              engine::Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo - engine::Vector2{5, 5}, hi - lo + engine::Vector2{10, 10}};
}

// Hides the score flights that would cross other text. What comes first has the place: the
// caption, the score and badge, then the flights in list order, each shown one blocking those
// after it.
void ComboWords::keep_text_clear(const std::vector<engine::Label*>& flights) {
  const engine::Vector2 board = view_.board_rect().position;
  const float board_width = view_.board_rect().size.x;
  std::optional<engine::Rect2> caption;
  const bool lettering = lettering_ != nullptr && lettering_->is_playing();
  if (components_.rewards.get().is_celebrating()) {
    caption = engine::Rect2{board + engine::Vector2{0, 80}, {board_width, 430}};
  } else if (lettering || components_.line_clear_effects.get().is_playing()) {
    caption = engine::Rect2{board + engine::Vector2{0, 35}, {board_width, 310}};
  } else if (popup_->is_visible()) {
    caption = engine::Rect2{popup_->get_position() - engine::Vector2{12, 12}, {584, 224}};
  }
  std::vector<engine::Rect2> occupied;
  if (caption) occupied.push_back(*caption);
  const play::HudNodes hud = view_.hud_nodes();
  for (engine::Label* label : {hud.score_label, badge_}) {
    if (label != nullptr && label->is_visible() && !label->get_text().empty())
      occupied.push_back(feedback_label_ink(*label));
  }
  for (engine::Label* flight : flights) {
    if (flight == nullptr || !flight->is_visible() || flight->get_modulate().a <= 0.01f) continue;
    const engine::Rect2 ink = feedback_label_ink(*flight);
    const bool covered = std::any_of(occupied.begin(), occupied.end(),
                                     [&](const engine::Rect2& r) { return r.intersects(ink); });
    // Covering uses the self modulate, because the test above reads the modulate: a covered flight
    // still passes that test and returns when its way is clear.
    engine::Color own = flight->get_self_modulate();
    own.a = covered ? 0.0f : 1.0f;
    flight->set_self_modulate(own);
    if (!covered) occupied.push_back(ink);
  }
}

void ComboWords::sync_multiplier_badge() {
  const play::HudNodes hud = view_.hud_nodes();
  if (hud.score_label == nullptr) return;
  const int shown = shown_combo();
  const themes::BoardLook& look = view_.board_look();
  const engine::Vector2 size = view_.logical_size();
  // Rebuilt when any input differs (compared whole, so no two inputs can be mistaken).
  const BadgeInputs inputs{view_.shell_mode(), shown, size.x, size.y,
                           hud.score_label->get_position().y, view_.look_id(), look.accent.r,
                           look.accent.g, look.accent.b, look.accent.a, kComboHueShift};
  if (badge_ != nullptr && badge_inputs_ == inputs) return;
  badge_inputs_ = inputs;
  if (badge_ == nullptr) {
    auto badge = std::make_unique<engine::Label>("");
    badge->set_name("CurrentMultiplier");
    badge->set_font_size(kBadgeFontSize);
    badge->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    badge->set_vertical_alignment(engine::VerticalAlignment::Center);
    badge->set_mouse_filter(engine::MouseFilter::Ignore);
    badge->set_font_override(game::interface_font());
    badge->set_z_index(z_hud_ + 2);
    badge_ = host_.add_child(std::move(badge));
  }
  badge_->set_visible(view_.shell_mode() == "play" && shown > 0);
  badge_->set_position(hud.score_label->get_position() + engine::Vector2{0, kBadgeOffset});
  badge_->set_size({size.x, 42});
  badge_->set_text(shown > 0 ? fill_count(engine::translate_text("Combo %d"), shown) : "");
  badge_->set_font_color(combo_caption_color(look.accent));
  if (view_.look_id() == RETRO_LOOK) {
    if (std::shared_ptr<engine::Font> lcd = style_.lcd_font()) {
      badge_->set_uppercase(true);
      badge_->set_font_override(lcd);
      badge_->set_font_size(kBadgeRetroFontSize);
      badge_->set_texture_filter(engine::TextureFilter::Nearest);
    }
  } else if (badge_->get_texture_filter() == engine::TextureFilter::Nearest) {
    // The Nearest filter, set in the retro branch, marks a badge that still wears the retro style;
    // this branch undoes all four settings.
    badge_->set_uppercase(false);
    badge_->set_font_override(game::interface_font());
    badge_->set_font_size(kBadgeFontSize);
    badge_->set_texture_filter(engine::TextureFilter::Inherit);
  }
  if (view_.look_id() == PENCIL_LOOK) components_.hud.get().resync_pencil_hud();
}

// --- the solution reward --------------------------------------------------------------------

void ComboWords::trio_dealt(const play::TrioDealt& dealt) {
  // arm() is called even without a solution, so that the one from the trio before does not stay
  // armed.
  if (dealt.solution != nullptr) {
    solution_.arm(*dealt.solution, view_.board_mask(), sim_);
  } else {
    solution_.arm({}, view_.board_mask(), sim_);
  }
}

void ComboWords::note_solution_drop(const board::Shape& shape, board::Cell origin,
                                    board::BoardMask before, board::BoardMask after) {
  solution_.note_drop(shape, {origin.x, origin.y}, before, after);
}

void ComboWords::flush_solution_feedback() {
  if (!solution_.take_queued()) return;
  // The praise is shown later, so it takes along the serials that tell the timer whether the round
  // or the solution has moved on. It counts as a board clear when the last reward came on the
  // current move.
  show_solution_feedback(solution_.solution_reward_serial(), view_.result_serial(),
                         view_.last_reward_move() == view_.director_moves());
}

void ComboWords::show_solution_feedback(int token, int round_token, bool board_clear) {
  // 1.
  const int serial = view_.feedback_serial();
  // 2.
  const int lines = view_.feedback_last_lines();
  // The praise waits for what is on screen. Two lines with no lettering start from 0.90; if the
  // line-clear effect still has 1.20 seconds left, the wait becomes 1.20. A playing lettering
  // replaces the first value with its own lifetime.
  double delay = board_clear ? 1.10 : lines >= 5 ? 1.48 : 0.90;
  if (lettering_ != nullptr && lettering_->is_playing())
    delay = line_clears::ClearLettering::lifetime(lines);
  delay = std::max(delay, components_.line_clear_effects.get().remaining_time());
  // 3. A timer that also runs while the game is paused.
  engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) return;
  solution_timer_ = engine::create_timer(*tree, delay, true);
  // The callback can outlive this object; the weak pointer lets it find out before it touches a
  // member.
  std::weak_ptr<bool> alive = alive_;
  solution_timer_->timeout.connect([this, alive, token, round_token, serial, board_clear] {
    if (alive.expired()) return;
    // 4.
    if (token != solution_.solution_reward_serial() || round_token != view_.result_serial() ||
        serial != view_.feedback_serial() || view_.is_game_over() || view_.shell_mode() != "play" ||
        components_.developer_tools.get().is_open() || view_.is_settings_from_game())
      return;
    // 5.
    if (!board_clear) hide_combo_popup();
    // 6.
    const int combo = view_.combo_level();
    // The combo is read when the timer fires. At 0 the subtitle is empty, and present() hides that
    // line.
    const std::string subtitle =
        combo > 0 ? fill_count(engine::translate_text("Combo ×%d"), combo) : std::string();
    present("Clever!", subtitle, 2, PRIORITY_SOLUTION);
  });
}

std::optional<double> ComboWords::solution_wait_left() const {
  if (!solution_timer_ || solution_timer_->is_stopped()) return std::nullopt;
  return solution_timer_->get_time_left();
}

}  // namespace feedback::words
