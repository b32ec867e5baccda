/*
 * Dresses the play screen's HUD in the toybox look: crown and gear pictures, a heart of blocks, a
 * gear that sinks when pressed, kicks of the score and plates under flying points. prepare() adds
 * the pictures, hidden, to the HUD's own nodes, and show() swaps them with what those nodes
 * usually draw; presses and score kicks do nothing unless show(true) came last. The gear and the
 * score each keep one tween, killed before another starts or the resting pose is restored. Point
 * labels have their own path: animate_points() marks a label, restyle_points() follows a change of
 * look on marked ones, and release_points() takes off the mark and hides the plate.
 */
#include "themes/graphit/toybox/toybox_hud.hpp"

#include <array>
#include <cmath>

#include "engine/render/shader_material.hpp"
#include "engine/time/tween.hpp"
#include "feedback/juice_fx.hpp"
#include "game/hud/score_display.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"

namespace themes::toybox {

namespace {

// The child name by which plate_of() finds a label's plate again, so a label gets one plate
// however often it is styled.
constexpr const char* kPlate = "ToyboxPlate";
// Metadata on a label from animate_points() to release_points(); restyle_points() leaves labels
// without it alone.
constexpr const char* kRewardFlag = "toybox_reward";
constexpr float kDegrees = float(engine::kPi) / 180.0f;
constexpr float kShadowMargin = 8.0f;
constexpr engine::Vector2 kGearShadowOffset{4, 7};
constexpr float kScoreChipReach = 85.0f;
const engine::Color kScoreChip = engine::Color::hex_rgb(0xFFBF3E);
const engine::Color kDigitFlash = engine::Color::hex_rgb(0xFFC452);
// The block heart: three yellow blocks turned 45 degrees, two side by side above and one below
// between them, centred 7 units above the score's centre.
constexpr float kHeartBlock = 80.0f;
constexpr engine::Vector2 kHeartRaise{0, -7};
// Neighbouring blocks overlap a little, so no gap shows: (0, 26) and (54, -26) lie about 75 units
// apart along the turned blocks' side, and a block is 80 wide.
constexpr std::array<engine::Vector2, 3> kHeartBlocks{
    engine::Vector2{0, 26}, engine::Vector2{-54, -26}, engine::Vector2{54, -26}};

void set_alpha(engine::CanvasItem& item, float a) {
  item.set_modulate(item.get_modulate().with_alpha(a));
}

// Null for a label that was never given a plate.
engine::Panel* plate_of(engine::Label& label) {
  return dynamic_cast<engine::Panel*>(label.get_node_or_null(kPlate));
}

}  // namespace

ToyboxHud::ToyboxHud(const play::PlayContext& context, const Tuning& tuning)
    : view_(context.view), components_(context.components), host_(context.host), tuning_(tuning) {}

// May be null; score_gain() then leaves out its chips and still moves the digits.
feedback::JuiceSink* ToyboxHud::juice() const {
  return components_.drop_feedback.get().juice();
}

void ToyboxHud::prepare() {
  const play::HudNodes hud = view_.hud_nodes();
  // Without a gear nothing is built, crown and heart included, so a later call can still do the
  // whole job.
  if (prepared() || hud.gear == nullptr) return;
  if (hud.crown != nullptr) {
    crown_art_ = ToyboxArt::sprite(*hud.crown, "crown");
    crown_art_->set_position({2, 3});
    crown_art_->set_size({43, 44});
    crown_art_->hide();
  }
  gear_art_ = ToyboxArt::sprite(*hud.gear, "gear");
  gear_art_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
  gear_light_ = ToyboxArt::lighting(ToyboxArt::Surface::Gear);
  gear_light_->set_shader_parameter("button_press", 0.0f);
  gear_art_->set_material(gear_light_);
  auto shadow_style = std::make_shared<engine::StyleBoxFlat>();
  // The box itself is transparent: only its shadow is seen.
  shadow_style->bg_color = {0, 0, 0, 0};
  shadow_style->set_corner_radius_all(31);
  shadow_style->shadow_color = {0.45f, 0.21f, 0.07f, 0.27f};
  shadow_style->shadow_offset = kGearShadowOffset;
  shadow_style->shadow_size = 14;
  auto panel = std::make_unique<engine::Panel>();
  panel->set_name("CastShadow");
  panel->set_mouse_filter(engine::MouseFilter::Ignore);
  // As a child of the gear art the shadow sinks with it, and this flag keeps it underneath
  // although children normally draw on top.
  panel->set_draw_behind_parent(true);
  panel->set_style(shadow_style);
  engine::Panel* shadow = gear_art_->add_child(std::move(panel));
  shadow->set_anchors_preset(engine::LayoutPreset::FullRect);
  shadow->set_offset(engine::SIDE_LEFT, kShadowMargin);
  shadow->set_offset(engine::SIDE_TOP, kShadowMargin);
  shadow->set_offset(engine::SIDE_RIGHT, -kShadowMargin);
  shadow->set_offset(engine::SIDE_BOTTOM, -kShadowMargin);
  // The style given to the panel is kept so that set_gear_depth() can move and resize the shadow
  // during a press.
  gear_shadow_ = shadow_style;
  gear_art_->hide();
  // Inside the score heart, which carries it to the score, scales it with its beat and lights it.
  if (engine::Control* score_heart = components_.combo_energy.get().score_heart_node()) {
    auto heart = std::make_unique<engine::Node2D>("ToyboxBlockHeart");
    // In the score heart's own coordinates: a heart of 200 x 180 puts the blocks' origin at (100,
    // 83). Without a score heart heart_ stays null, which its users check.
    heart->set_position(score_heart->get_size() * 0.5f + kHeartRaise);
    heart_ = score_heart->add_child(std::move(heart));
    for (const engine::Vector2 centre : kHeartBlocks) {
      engine::TextureRect* block = ToyboxArt::sprite(*heart_, "yellow");
      block->set_size({kHeartBlock, kHeartBlock});
      // The pivot is the block's middle, so the turn leaves its centre in place. The position is
      // the top left corner before turning: the lower block, centred on (0, 26), goes to (-40,
      // -14).
      block->set_pivot_offset({kHeartBlock / 2, kHeartBlock / 2});
      block->set_position(centre - Vector2{kHeartBlock / 2, kHeartBlock / 2});
      block->set_rotation(0.25f * float(engine::kPi));
    }
    heart_->hide();
  }
  if (auto* button = dynamic_cast<shell::MenuPressButton*>(hud.gear)) {
    // The callback holds this object, so it may run only while the HUD is alive.
    button->press_art = [this](bool down) { return press_gear(down); };
  }
}

void ToyboxHud::show(bool active) {
  showing_ = active;
  // Stops running tweens and puts gear and score back to rest before the pictures are hidden, so
  // the next show starts from a still pose.
  if (!active) rest();
  if (crown_art_ != nullptr) crown_art_->set_visible(active);
  if (gear_art_ != nullptr) gear_art_->set_visible(active);
  if (heart_ != nullptr) heart_->set_visible(active);
  // The plush stage takes the crown and the gear glyph over from here.
  if (!active && view_.board_look().plush) return;
  const play::HudNodes hud = view_.hud_nodes();
  // Self modulate fades only the crown node's own drawing. The toybox crown is its child and would
  // vanish too if the ordinary modulate were used.
  if (hud.crown != nullptr)
    hud.crown->set_self_modulate(hud.crown->get_self_modulate().with_alpha(active ? 0.0f : 1.0f));
  if (hud.gear != nullptr) {
    if (auto* glyph =
            dynamic_cast<engine::CanvasItem*>(hud.gear->get_node_or_null("SculptedGlyph"))) {
      // Leaving this look brings the glyph back, except under the paper look, where it stays
      // hidden.
      glyph->set_visible(!active && view_.look_id() != PaperTheme::ID);
    }
  }
}

void ToyboxHud::rest() {
  reset_score();
  reset_gear();
}

// --- the gear ---

float ToyboxHud::gear_depth() const {
  // The art's height is the only record of the depth, 0 at rest and 1 fully down, so a press cut
  // short can go on from where it stopped.
  return gear_art_ != nullptr ? gear_art_->get_position().y / BUTTON_TRAVEL : 0.0f;
}

// Position, shadow and light all follow from this one depth; change them here together or the gear
// and its shadow drift apart.
void ToyboxHud::set_gear_depth(float depth) {
  if (gear_art_ == nullptr) return;
  gear_art_->set_position({0, depth * BUTTON_TRAVEL});
  gear_shadow_->shadow_offset = gear_shadow_offset(depth);
  gear_shadow_->shadow_size = gear_shadow_size(depth);
  gear_light_->set_shader_parameter("button_press", depth);
  gear_art_->queue_redraw();
}

void ToyboxHud::reset_gear() {
  // The tween goes first: left running, it would write its own depth over the zero set below.
  if (gear_press_) {
    gear_press_->kill();
    gear_press_.reset();
  }
  set_gear_depth(0.0f);
}

// Returns false only while the toybox gear is not in use; every other path returns true, even when
// nothing moves.
bool ToyboxHud::press_gear(bool down) {
  if (!showing_ || gear_art_ == nullptr) return false;
  // The gear does not travel under reduced motion, and a press already under way is dropped to
  // rest.
  if (view_.reduced_motion()) {
    reset_gear();
    return true;
  }
  if (gear_press_) gear_press_->kill();
  gear_press_ = engine::create_tween(*gear_art_);
  if (!gear_press_) return true;
  // The settings page the gear opens pauses the game: the press still comes up.
  gear_press_->set_pause_mode(engine::TweenPauseMode::Process);
  // Starts at the present depth: a finger lifted at 0.5 sends the gear from 0.5 to 0, with no jump
  // to the bottom first. The full BUTTON_UP time is used even for that shorter way.
  gear_press_
      ->tween_method<float>([this](float depth) { set_gear_depth(depth); }, gear_depth(),
                            down ? 1.0f : 0.0f, down ? BUTTON_DOWN : BUTTON_UP)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  return true;
}

// --- the score ---

void ToyboxHud::reset_score() {
  if (score_press_) {
    score_press_->kill();
    score_press_.reset();
  }
  if (heart_ != nullptr) heart_->set_scale({1, 1});
  if (engine::Label* score = view_.hud_nodes().score_label) {
    score->set_scale({1, 1});
    // Only the tint goes back to white; the alpha is kept, so a fade set elsewhere on the label is
    // not undone.
    score->set_modulate(engine::Color(1, 1, 1, score->get_modulate().a));
  }
}

void ToyboxHud::score_gain(int combo, bool from_clear) {
  engine::Label* score = view_.hud_nodes().score_label;
  if (!showing_ || score == nullptr || view_.reduced_motion() || view_.is_game_over() ||
      view_.shell_mode() != "play") {
    return;
  }
  // Each gain starts from scale 1 and white, so gains in quick succession do not add up their
  // squashes.
  reset_score();
  score->set_pivot_offset(score->get_size() * 0.5f);
  score_press_ = engine::create_tween(*score);
  if (!score_press_) return;
  // The tween runs on after this function returns, so its callbacks hold copies of the pointers,
  // not references to locals.
  engine::Node2D* heart = heart_;
  const auto heart_to = [heart](Vector2 s) {
    if (heart != nullptr) heart->set_scale(s);
  };
  const auto heart_of = [heart] { return heart != nullptr ? heart->get_scale() : Vector2{1, 1}; };
  const float pop = heart_pop(combo, from_clear);
  const auto scale_to = [score](Vector2 s) { score->set_scale(s); };
  const auto scale_of = [score] { return score->get_scale(); };
  const auto tint_to = [score](engine::Color c) {
    // The alpha of the target colour is ignored in favour of the label's own, so the flash cannot
    // make a faded score visible.
    score->set_modulate(c.with_alpha(score->get_modulate().a));
  };
  const auto tint_of = [score] { return score->get_modulate(); };
  auto& tween = *score_press_;
  // Every step of the heart runs alongside the digits' step.
  const auto heart_along = [&](Vector2 to, double seconds) {
    // Joins the step added just before it, so each call must directly follow the digits' step it
    // belongs to.
    tween.parallel()
        .tween_property<Vector2>(heart_of, heart_to, to, seconds)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::Out);
  };
  // A gain without a clear is just a press and a return, with no chips and no flash.
  if (!from_clear) {
    tween.tween_property<Vector2>(scale_of, scale_to, digit_squash(combo), SCORE_PRESS)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::Out);
    heart_along({pop, pop}, SCORE_PRESS);
    tween.tween_property<Vector2>(scale_of, scale_to, Vector2{1, 1}, SCORE_RETURN)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::Out);
    heart_along({1, 1}, SCORE_RETURN);
    return;
  }
  if (feedback::JuiceSink* sink = juice()) {
    const Vector2 centre = score->get_position() + score->get_size() * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
      const Vector2 out{side, -0.42f};
      feedback::BurstRequest burst;
      // One burst on each side, starting 85 units out and about 36 up from the score's centre. The
      // vector is made unit length only for the direction.
      burst.origin = centre + out * kScoreChipReach;
      burst.tint = kScoreChip;
      burst.count = score_chip_count(tuning_.particle_amount);
      burst.power = 1.18f;
      burst.delay = 0.025f;
      burst.direction = out.normalized();
      burst.chip = ToyboxArt::texture("yellow");
      burst.chip_life = 0.30f;
      // A low particle amount can bring the count to zero, and then no burst is sent.
      if (burst.count > 0) sink->burst(burst);
    }
  }
  tween.tween_property<Vector2>(scale_of, scale_to, Vector2{1.09f, 0.83f}, 0.042)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  heart_along({1.073f, 0.88f}, 0.042);
  tween.parallel()
      .tween_property<engine::Color>(tint_of, tint_to, kDigitFlash, 0.042)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween.tween_property<Vector2>(scale_of, scale_to, Vector2{1.11f, 1.16f}, 0.083)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  heart_along({pop, pop}, 0.083);
  // The colour takes 0.105 s against 0.083 s for the stretch, so the digits are still slightly
  // golden at their tallest.
  tween.parallel()
      .tween_property<engine::Color>(tint_of, tint_to, engine::Color(1, 1, 1, 1), 0.105)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween.tween_property<Vector2>(scale_of, scale_to, Vector2{1, 1}, 0.25)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  heart_along({1, 1}, 0.25);
}

// --- plates ---

void ToyboxHud::style_reward_plate(engine::Label& label, bool combo) {
  engine::Panel* plate = plate_of(label);
  if (plate == nullptr) {
    auto panel = std::make_unique<engine::Panel>();
    panel->set_name(kPlate);
    panel->set_mouse_filter(engine::MouseFilter::Ignore);
    panel->set_draw_behind_parent(true);
    // Each plate has a style of its own, so recolouring one label's plate leaves the others as
    // they are.
    panel->set_style(std::make_shared<engine::StyleBoxFlat>());
    plate = label.add_child(std::move(panel));
    plate->set_anchors_preset(engine::LayoutPreset::FullRect);
    // The box reaches one unit past the label on each side.
    plate->set_offset(engine::SIDE_LEFT, -1);
    plate->set_offset(engine::SIDE_TOP, 0);
    plate->set_offset(engine::SIDE_RIGHT, 1);
    plate->set_offset(engine::SIDE_BOTTOM, 0);
  }
  // Counts on the plate still having the flat style it was made with. Everything below is set on
  // each call, because one plate may change between combo and points colours.
  auto* style = dynamic_cast<engine::StyleBoxFlat*>(plate->get_style().get());
  style->set_border_width_all(3);
  style->shadow_color = engine::Color::hex_rgba(0x5132148A);
  style->shadow_size = 7;
  style->shadow_offset = {0, 4};
  style->set_corner_radius_all(combo ? 16 : 20);
  style->bg_color = engine::Color::hex_rgb(combo ? 0x2E648C : 0xFFD263);
  style->border_color = engine::Color::hex_rgb(combo ? 0xA5D7F5 : 0xFFF0B3);
  plate->show();
  plate->queue_redraw();
  label.set_font_color(engine::Color::hex_rgb(combo ? 0xFFFAE9 : 0x663513));
  label.set_outline(0, label.get_outline_color());
  label.set_shadow(engine::Color::hex_rgb(combo ? 0x183E61 : 0xFFF1AD), {0, 2}, 0);
}

// Undoes the mark, plate, tilt and shadow. Position, scale, alpha and font colour stay as the
// flight left them, for the caller to set; the hidden plate is used again next time.
void ToyboxHud::release_points(engine::Label& label) {
  label.remove_meta(kRewardFlag);
  if (engine::Panel* plate = plate_of(label)) plate->hide();
  label.set_rotation(0);
  label.set_shadow({0, 0, 0, 0}, {1, 1}, 0);
}

void ToyboxHud::restyle_points(engine::Label& label) {
  if (!label.has_meta(kRewardFlag)) return;
  if (view_.board_look().toybox) {
    style_reward_plate(label, false);
    return;
  }
  // The flag stays: the flight still lands and is released as a plate's.
  if (engine::Panel* plate = plate_of(label)) plate->hide();
  label.set_shadow({0, 0, 0, 0}, {1, 1}, 0);
}

bool ToyboxHud::animate_points(engine::Tween& flight, engine::Label& label, engine::Vector2 start,
                               engine::Vector2 arrival, bool plastic) {
  // Under another look neither the tween nor the label is touched, and false tells the caller so.
  if (!view_.board_look().toybox) return false;
  // The steps keep this pointer, so the label must outlive the flight.
  engine::Label* l = &label;
  label.set_meta(kRewardFlag, true);
  label.set_pivot_offset(label.get_size() * 0.5f);
  // 1 and 2.
  if (plastic) style_reward_plate(label, false);
  // The pose held during the wait equals the start values of the reveal steps below; change both
  // together, or the label jumps when the reveal begins.
  label.set_rotation(-6.0f * kDegrees);
  label.set_position(start + Vector2{0, 12});
  label.set_scale({1.08f, 0.52f});
  const auto scale_to = [l](Vector2 s) { l->set_scale(s); };
  const auto move_to = [l](Vector2 p) { l->set_position(p); };
  const auto alpha_to = [l](float a) { set_alpha(*l, a); };
  // 3. The caption and the combo number follow the same beat.
  flight.tween_interval(REWARD_REVEAL);
  // 4. Reveal.
  flight.tween_method<float>(alpha_to, 0.0f, 1.0f, 0.055);
  // Back overshoots its target before settling, while the alpha is already full after 0.055 of
  // these 0.097 s.
  flight.parallel()
      .tween_method<Vector2>(scale_to, {1.08f, 0.52f}, {1.06f, 1.11f}, 0.097)
      .set_trans(engine::Transition::Back)
      .set_ease(engine::Ease::Out);
  flight.parallel()
      .tween_method<Vector2>(move_to, start + Vector2{0, 12}, start, 0.097)
      .set_trans(engine::Transition::Cubic)
      .set_ease(engine::Ease::Out);
  // 5.
  flight.tween_method<Vector2>(scale_to, {1.06f, 1.11f}, {1, 1}, 0.15)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  // 6. A plate from straight above bows to the right on its way in.
  const float bend = start.x >= arrival.x ? 47.0f : -47.0f;
  flight
      .tween_method<float>(
          [l, start, arrival, bend](float q) {
            // The sine is zero at both ends, so the bow changes neither start nor arrival. From
            // (300, 400) to (200, 100) the halfway point is (250, 250) plus 47 to the right, (297,
            // 250).
            l->set_position(start.lerp(arrival, q) +
                            Vector2{bend * float(std::sin(engine::kPi * q)), 0});
          },
          0.0f, 1.0f, 0.32)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::InOut);
  flight.parallel()
      .tween_method<Vector2>(scale_to, {1, 1}, {0.31f, 0.24f}, 0.32)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::In);
  // The tilt swings through 15 degrees and is done 0.03 s before the label lands.
  flight.parallel().tween_method<float>([l](float r) { l->set_rotation(r); }, -6.0f * kDegrees,
                                        9.0f * kDegrees, 0.29);
  // The fade waits 0.235 s and lasts 0.085 s, ending with the 0.32 s flight: the label is gone
  // just as it arrives.
  flight.parallel().tween_method<float>(alpha_to, 1.0f, 0.0f, 0.085).set_delay(0.235);
  return true;
}

}  // namespace themes::toybox
