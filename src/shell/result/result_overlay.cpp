/*
 * Builds the controls once, in the constructor, and afterwards only moves, fades and scales them.
 * Layout stacks the items from their current heights, records the crown's centre and then starts
 * the entrance, whose pulse and bursts need that centre. From there one clock, age_, drives both
 * the entrance and the replay button's idle bounce, while the times, curves and gaps come from the
 * result rules. The children are handed over to the control tree and kept here as plain pointers,
 * so they have to stay in the tree as long as the overlay uses them.
 */
#include "shell/result/result_overlay.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "game/hud/score_format.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr float kTitleHeight = 72.0f;
constexpr engine::Vector2 kScoreSize{720, 152};
constexpr engine::Vector2 kBestSize{520, 62};
constexpr engine::Vector2 kRecordCrownSize{118, 100};
constexpr float kReplaySide = 116.0f;
constexpr float kRowCrownSide = 47.0f;
constexpr float kRowGap = 12.0f;
constexpr float kPaperReplaySide = 135.0f;
constexpr engine::Vector2 kPaperRecordArt{492, 120};
constexpr std::uint64_t kBurstSeed = 0x5E5C0DE;

// White has a contrast of 21 against black, and 21 * 0.05 - 0.05 gives 1; black has a contrast of
// 1 and gives 0.
float luminance(engine::Color c) {
  // The contrast's own luminance: the ratio against black is (L + 0.05) / 0.05.
  return themes::ui_contrast(c, {0, 0, 0, 1}) * 0.05f - 0.05f;
}

engine::Color mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Only the alpha is replaced, so a colour already set in the item's modulate survives the fade. A
// null item is ignored.
void set_alpha(engine::CanvasItem* item, double alpha) {
  if (item == nullptr) return;
  engine::Color modulate = item->get_modulate();
  modulate.a = float(alpha);
  item->set_modulate(modulate);
}

}  // namespace

engine::Color result_record_tint(engine::Color button, engine::Color background) {
  const engine::Color readable = themes::ui_readable(background, button);
  const bool white = readable.r >= 1.0f && readable.g >= 1.0f && readable.b >= 1.0f;
  if (white || luminance(readable) < 0.07f) {
    const engine::Color softened = mix(button, readable, 0.5f);
    // The halfway colour is measured again, because moving back towards the button colour can lose
    // the contrast just won; below 4.5 the unsoftened colour is returned.
    if (themes::ui_contrast(softened, background) >= 4.5f) return softened;
  }
  return readable;
}

bool _retro_supports(const engine::Font* font, std::string_view text) {
  if (font == nullptr) return false;
  // Decoded to code points first, since a glyph is looked up per character and an umlaut takes two
  // bytes in UTF-8. One missing glyph is enough to refuse the whole text.
  for (char32_t c : engine::utf8_to_utf32(text)) {
    if (!font->has_glyph(c)) return false;
  }
  return true;
}

// The button needs its final size before this call, because the art's rectangle and its pivot are
// taken from the size here.
void _apply_paper_result_button(MenuPressButton& button, std::string_view icon, bool ballpoint,
                                engine::Color ink) {
  for (const char* hidden : {"ButterSurface", "SculptedGlyph"}) {
    if (auto* child = dynamic_cast<engine::CanvasItem*>(button.find_child(hidden, false))) {
      child->hide();
    }
  }
  // Works on a copy of the current styles, so whatever is not emptied below keeps its value when
  // the set is handed back.
  engine::ButtonStyles styles = button.styles();
  styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.disabled = nullptr;
  styles.focus = style_box({0, 0, 0, 0}, 28, ink);
  const engine::Color clear{0, 0, 0, 0};
  styles.font_color = styles.font_hover_color = styles.font_pressed_color =
      styles.font_hover_pressed_color = styles.font_focus_color = clear;
  button.set_styles(std::move(styles));
  // The drawn button over the whole of it, cut out of the paper; it gives a little under the
  // finger.
  engine::TextureRect* art =
      themes::PencilHud::add_result_art(button, icon, ballpoint, {{0, 0}, button.get_size()});
  art->set_material(themes::PencilHud::result_button_paint());
  // The pivot in the middle makes the 0.95 press scale shrink the art evenly from all sides.
  art->set_pivot_offset(button.get_size() * 0.5f);
  // Both handlers hold a bare pointer to the art, so the art has to exist for as long as the
  // button can send these signals.
  button.button_down.connect([art] { art->set_scale({0.95f, 0.95f}); });
  button.button_up.connect([art] { art->set_scale({1.0f, 1.0f}); });
}

ResultOverlay::ResultOverlay(ResultDress dress) : dress_(std::move(dress)) {
  set_name("ResultOverlay");
  set_mouse_filter(engine::MouseFilter::Stop);
  set_meta("fullscreen_result", true);
  // record_ and the timeline are set before build(), which reads record_ to choose the title, the
  // tint, the crown's parent and the best row's content.
  record_ = dress_.result.record;
  entrance_ = result_entrance(record_);
  build();
}

ResultOverlay::~ResultOverlay() = default;

// Chooses the font size at which `text` fits `width`, up to `maximum`. The liquid-crystal font is
// used only when the caller asks for it and it is loaded; otherwise the ordinary score fitting
// takes over, with the maximum cut to a whole number. The text itself is not set in the first
// branch, so the caller's label must already hold it.
void ResultOverlay::fit(engine::Label& label, std::string_view text, float width, float maximum,
                        bool lcd_font) {
  if (lcd_font && dress_.lcd) {
    label.set_font_override(dress_.lcd);
    label.set_font_size(themes::retro_fitted_font_size(*dress_.lcd, text, width, maximum));
    label.set_texture_filter(engine::TextureFilter::Nearest);
    return;
  }
  game::fit_score_label(label, text, width, int(maximum));
}

// Creates the items at the origin with their sizes only; layout_fullscreen() gives them their
// places. The order of creation matters for the background, which has to be the first child so
// that the record pulse can be slipped in right after it.
void ResultOverlay::build() {
  const themes::ResultPalette& colors = dress_.palette;
  const bool paper = dress_.look_id == RESULT_PENCIL_LOOK;
  const bool retro = dress_.look_id == RESULT_RETRO_LOOK;
  const engine::Vector2 area{720, 1280};
  // Set before the first make_label call, because the labels below are made with this place.
  dress_.labels.result_overlay = this;

  auto backdrop = std::make_unique<ShellBackdrop>();
  backdrop->set_name("ResultsBackground");
  backdrop->result_mode = true;
  backdrop->set_mouse_filter(engine::MouseFilter::Ignore);
  background_ = add_child(std::move(backdrop));
  // The 720 by 1280 extent is provisional; layout_fullscreen() replaces it with the size of the
  // visible window.
  background_->configure(colors.background, dress_.look.accent, dress_.look.palette.colors(),
                         area, dress_.reduced_motion);
  auto atmosphere = std::make_unique<HomeAtmosphere>();
  atmosphere->set_name("ThemeBackground");
  atmosphere->set_mouse_filter(engine::MouseFilter::Ignore);
  theme_background_ = background_->add_child(std::move(atmosphere));
  theme_background_->set_result_art(dress_.result_art);
  theme_background_->configure(dress_.look, dress_.look_id, dress_.reduced_motion,
                               dress_.pencil_style, false, true);
  theme_background_->fit_extent(area);

  const engine::Color tint =
      record_ ? result_record_tint(colors.button, colors.background) : colors.muted;
  const long long score = dress_.result.score;
  const std::string score_text = game::format_score(score);

  // The title.
  const std::string_view title_text = record_ ? "NEUER REKORD!" : "Game Over";
  title_ = make_label(*this, title_text, {{0, 0}, {area.x - 46, kTitleHeight}},
                      record_ ? 56.0f : 44.0f, record_ ? tint : colors.ink, true, dress_.labels);
  title_->set_name("ResultTitle");
  if (retro && record_) {
    // The glyph check and the fitting use the translated title, since a translation may be longer
    // or need characters that the liquid-crystal font lacks.
    const std::string shown = ui_text(title_text);
    fit(*title_, shown, area.x - 46, 48, _retro_supports(dress_.lcd.get(), shown));
  }
  if (paper && record_ && ui_text(title_text) == title_text) {
    // The German title is drawn: the lettering gives way to the record art.
    title_->set_self_modulate({1, 1, 1, 0});
    // The title grows from 72 to the art's 120, so the stack, which reads heights, leaves room for
    // it. The art is centred in the 674 wide label: (674 - 492) / 2 = 91.
    title_->set_size({area.x - 46, kPaperRecordArt.y});
    const float left = (area.x - 46 - kPaperRecordArt.x) / 2.0f;
    themes::PencilHud::add_result_art(*title_, "record", dress_.ballpoint, {{left, 0}, kPaperRecordArt});
  }

  // The score.
  score_ = make_label(*this, dress_.reduced_motion ? score_text : "0", {{0, 0}, kScoreSize},
                      118, colors.ink, true, dress_.labels);
  score_->set_name("FinalScore");
  const engine::Color shade = colors.background.darkened(0.4f).with_alpha(0.65f);
  if (paper) {
    score_->set_font_color(engine::Color::hex_rgb(0xFDF8EF));
    score_->set_outline(9, colors.ink);
    score_->set_shadow(colors.ink.darkened(0.18f), {0, 6}, 14);
  } else {
    score_->set_shadow(shade, {0, 7});
  }
  // The size is chosen for the final score, so the digits keep one size while the count gains
  // places.
  if (retro) {
    fit(*score_, score_text, 606, 112, true);
  } else {
    fit(*score_, score_text, 602, 118, false);
  }
  // Fitted to the final score, the count starts from 0.
  score_->set_text(dress_.reduced_motion ? score_text : "0");

  // The best row: crown and best score, or the record's gain.
  auto row = std::make_unique<engine::Control>("ResultBest");
  row->set_mouse_filter(engine::MouseFilter::Ignore);
  row->set_size(kBestSize);
  best_row_ = add_child(std::move(row));

  auto crown = std::make_unique<MinimalIcon>("crown");
  crown->set_tint(tint);
  crown->set_mouse_filter(engine::MouseFilter::Ignore);
  std::optional<std::string> gain;
  if (record_) {
    crown->set_name("RecordCrown");
    crown->set_size(kRecordCrownSize);
    crown->set_pivot_offset(kRecordCrownSize / 2.0f);
    // A record's crown is a child of the overlay and takes its own place in the stack; the
    // ordinary crown belongs to the best row. layout_best_row() tells the two apart by the parent.
    crown_ = add_child(std::move(crown));
    gain = result_gain_text(score, dress_.result.best_before);
    // Without an earlier best there is no gain to show, so the row gives up its height; its gap in
    // the stack remains.
    if (!gain) best_row_->set_size({kBestSize.x, 0});
  } else {
    crown->set_name("ResultCrown");
    crown->set_size({kRowCrownSide, kRowCrownSide});
    crown_ = best_row_->add_child(std::move(crown));
  }
  const std::string best_text = record_ ? gain.value_or("") : game::format_score(dress_.result.best);
  best_ = make_label(*best_row_, best_text, {}, record_ ? 31.0f : 52.0f, tint, true, dress_.labels);
  best_->set_name("BestScore");
  // For a record the accessibility name carries the final score, since the label's own text is
  // just the gain.
  best_->set_accessibility_name(record_ ? ui_text("NEUER REKORD!") + " " + score_text
                                        : ui_text("HIGHSCORE") + " " + best_text);
  if (record_ && !gain) best_->hide();
  if (paper && dress_.labels.paper_lettering) dress_.labels.paper_lettering(*best_);
  const float best_max = record_ ? (retro ? 32.0f : 31.0f) : (retro ? 48.0f : 52.0f);
  fit(*best_, best_text, 430, best_max, retro && _retro_supports(dress_.lcd.get(), best_text));
  // Has to follow the fitting, because the row is laid out from the text's width at the chosen
  // font size.
  layout_best_row();

  // The replay button.
  replay_ = shell_button(*this, "", {{0, 0}, {kReplaySide, kReplaySide}}, dress_.restart,
                         dress_.buttons, true);
  replay_->set_name("PlayAgain");
  replay_->set_size({kReplaySide, kReplaySide});
  replay_->set_custom_minimum_size({kReplaySide, kReplaySide});
  // Centred, so that the idle bounce grows the button around its middle instead of its corner.
  replay_->set_pivot_offset({kReplaySide / 2, kReplaySide / 2});
  replay_->set_tooltip_text("Neues Spiel starten");
  replay_->set_accessibility_name(ui_text("Neues Spiel starten"));
  // The glyph is 60 wide with 28 on each side, which fills the 116 of the button. It can be null,
  // and then there is nothing to colour.
  if (engine::TextureRect* glyph = butter_glyph(*replay_, "replay", {28, 28}, {60, 60},
                                                dress_.glyphs)) {
    glyph->set_self_modulate(colors.icon);
  }
  butter_skin(*replay_, dress_.skin, colors.button, 58.0f);
  // Runs after the skin, so the hidden children and emptied styles are not covered by it again,
  // and sets the larger size before the art is fitted to it.
  if (paper) {
    replay_->set_size({kPaperReplaySide, kPaperReplaySide});
    replay_->set_custom_minimum_size({kPaperReplaySide, kPaperReplaySide});
    replay_->set_pivot_offset({kPaperReplaySide / 2, kPaperReplaySide / 2});
    _apply_paper_result_button(*replay_, "replay", dress_.ballpoint, dress_.skin.tokens.ink);
  }
}

void ResultOverlay::layout_best_row() {
  // Crown and label side by side, 12 apart, the pair centred in the row and each centred
  // vertically.
  const engine::Vector2 row = best_row_->get_size();
  float label_width = 0;
  if (const std::shared_ptr<engine::Font> font = best_->get_theme_font()) {
    label_width = font->measure_width(best_->get_text(), best_->get_font_size());
  }
  const bool crown_in_row = crown_->get_parent() == best_row_;
  const float crown_width = crown_in_row ? crown_->get_size().x + kRowGap : 0.0f;
  // In the 520 wide row a 47 wide crown takes 59 with its gap; beside a 200 wide label the pair
  // starts at (520 - 59 - 200) / 2 = 130.5 and the label at 189.5. When the crown is outside the
  // row, the label is centred alone.
  const float x = (row.x - crown_width - label_width) / 2.0f;
  if (crown_in_row) crown_->set_position({x, (row.y - crown_->get_size().y) / 2.0f});
  best_->set_position({x + crown_width, 0});
  best_->set_size({label_width, row.y});
}

void ResultOverlay::layout_fullscreen(const play::FrontEndLayout& layout) {
  set_position(layout.origin);
  set_scale({layout.layout_scale, layout.layout_scale});
  set_size(layout.logical_size);
  // The floor keeps the divisions below from dividing by zero.
  const float scale = std::max(0.0001f, layout.layout_scale);
  // The background reaches past the play width to the whole visible window.
  const engine::Vector2 cover = layout.viewport / scale;
  // The background is a child of this moved and scaled root, so both are undone. With an origin of
  // 100, a scale of 2 and a window 1000 wide it sits at -50 with a width of 500, which covers 0 to
  // 1000 on the screen.
  background_->set_position((engine::Vector2{0, 0} - layout.origin) / scale);
  background_->set_size(cover);
  background_->extent = cover;
  theme_background_->set_position({0, 0});
  theme_background_->fit_extent(cover);
  background_->queue_redraw();

  std::vector<engine::Control*> items;
  // The order of the items has to match the gaps from result_stack_gaps(), which are paired with
  // them by index.
  if (record_) items.push_back(crown_);
  for (engine::Control* item : {static_cast<engine::Control*>(title_),
                                static_cast<engine::Control*>(score_),
                                static_cast<engine::Control*>(best_row_),
                                static_cast<engine::Control*>(replay_)}) {
    items.push_back(item);
  }
  std::vector<float> heights;
  for (engine::Control* item : items) heights.push_back(item->get_size().y);
  const std::vector<float> tops =
      result_stack_tops(heights, result_stack_gaps(record_), layout.logical_size.y);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->set_position({(layout.logical_size.x - items[i]->get_size().x) / 2.0f, tops[i]});
  }
  // The crown scales about its middle, so this point holds through the whole entrance. It must be
  // known before start_entrance() below.
  if (record_) crown_center_ = crown_->get_position() + crown_->get_size() / 2.0f;

  // entrance_running_ is not cleared once set, so a later layout moves the items without starting
  // the timeline again.
  if (!entrance_running_ && age_ == 0 && !dress_.reduced_motion) start_entrance();
}

void ResultOverlay::start_entrance() {
  entrance_running_ = true;
  if (record_) {
    auto pulse = std::make_unique<line_clears::ClearPulse>();
    pulse->set_name("RecordPulse");
    pulse_ = add_child(std::move(pulse));
    // Index 1 lies just after the background, so the ring is drawn behind the crown and the other
    // items.
    move_child(pulse_, 1);
    const engine::Color tint = result_record_tint(dress_.palette.button, dress_.palette.background);
    pulse_->play(crown_center_, 3, tint, dress_.palette.button, 0);
    // Locked until apply_entrance() reaches replay_enabled_at, so a tap cannot start a round from
    // a button that has not appeared yet.
    replay_->set_disabled(true);

    auto bursts = std::make_unique<feedback::JuiceLayer>(kBurstSeed);
    bursts->set_name("RecordBursts");
    bursts_ = add_child(std::move(bursts));
    bursts_->set_look_flags(dress_.look.plush, dress_.look_id == themes::ApricotTheme::ID, dress_.look.glass);
  }
  // Applies the starting state at once, so the finished screen does not show for a frame before
  // the first step.
  apply_entrance(0);
  set_process(true);
}

// Sets alphas, scale and score from t alone, so a skipped or repeated step does no harm. The
// bursts are the exception and are remembered in bursts_fired_. An ordinary result needs no more
// than the root's fade and the count.
void ResultOverlay::apply_entrance(double t) {
  const ResultEntrance& e = entrance_;
  set_alpha(this, e.screen_fade.progress(t));
  score_->set_text(game::format_score(counted_score(e, dress_.result.score, t)));
  if (!record_) return;
  set_alpha(crown_, e.crown_fade.progress(t));
  const float s = record_crown_scale(e, t);
  crown_->set_scale({s, s});
  set_alpha(title_, e.title_fade.progress(t));
  set_alpha(score_, e.score_fade.progress(t));
  set_alpha(best_row_, e.best_fade.progress(t));
  set_alpha(replay_, e.replay_fade.progress(t));
  const engine::Color tint = result_record_tint(dress_.palette.button, dress_.palette.background);
  struct Burst {
    double at;
    engine::Color tint;
    int count;
    float power;
  };
  const std::array<Burst, 2> bursts{{{0.12, tint, 18, 1.25f},
                                     {0.27, tint.lightened(0.42f), 12, 1.0f}}};
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    // A burst goes off at the first step at or past its time, since a frame rarely lands exactly
    // on 0.12, and its flag stops it from repeating.
    if (bursts_fired_[i] || t < bursts[i].at || bursts_ == nullptr) continue;
    bursts_fired_[i] = true;
    feedback::BurstRequest request;
    request.origin = crown_center_;
    request.tint = bursts[i].tint;
    request.count = bursts[i].count;
    request.power = bursts[i].power;
    request.celebration = true;
    bursts_->burst(request);
  }
  // restart_asked_ keeps the entrance from unlocking a button that disable_replay() has locked in
  // the meantime.
  if (t >= e.replay_enabled_at && replay_->is_disabled() && !restart_asked_) {
    replay_->set_disabled(false);
  }
}

void ResultOverlay::disable_replay() {
  restart_asked_ = true;
  replay_->set_disabled(true);
}

void ResultOverlay::step_idle(double t) {
  const std::optional<double> progress = replay_bounce_progress(t);
  // Between bounces the scale is left alone.
  if (!progress) return;
  // The button's own press and a disabled button come first.
  if (replay_->is_disabled() || replay_->is_held() || replay_->press_tween != nullptr) return;
  // After a record the first bounce, from 1.6 to 1.94 s, is skipped because the button is locked
  // until 2.30; the next begins at 3.04 + 1.6 = 4.64 s.
  const float s = replay_bounce_scale(*progress, dress_.reduced_motion);
  replay_->set_scale({s, s});
}

void ResultOverlay::_process(double delta) {
  // A long frame counts as 0.05 s at most, so a stall does not jump over the entrance.
  age_ += std::min(delta, 0.05);
  // The margin equals the largest step, so the first step at or past the end is still applied and
  // leaves full alpha, the final score and an unlocked button. For a record, 2.28 can become 2.33,
  // which is within 2.35.
  if (age_ <= entrance_.end() + 0.05) apply_entrance(age_);
  step_idle(age_);
}

}  // namespace shell
