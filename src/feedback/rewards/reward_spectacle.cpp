#include "feedback/rewards/reward_spectacle.hpp"

#include "engine/render/control.hpp"
#include "engine/time/tween.hpp"
#include "feedback/nodes/board_accent.hpp"
#include "feedback/rewards/board_clear_fx.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "feedback/rewards/reward_finale.hpp"
#include "feedback/rewards/spectacle_rules.hpp"
#include "feedback/rewards/victory_rain.hpp"
#include "feedback/words/reward_ornaments.hpp"
#include "themes/catalog/score_heart_tint.hpp"
#include "themes/shared/reward_colors.hpp"

namespace feedback::rewards {

using engine::Vector2;

namespace {

constexpr int kCelebrationZ = 34;  // four above the heads-up display
const Vector2 kToBoardCentre{295, 295};

}  // namespace

RewardSpectacle::RewardSpectacle(const play::PlayContext& context,
                                 line_clears::MajorClearFeedback::Services celebration,
                                 std::uint64_t seed)
    : view_(context.view), components_(context.components) {
  engine::Node& host = context.host;
  celebration_ = host.add_child(std::make_unique<line_clears::MajorClearFeedback>(
      context, kCelebrationZ, std::move(celebration)));
  pattern_ = host.add_child(std::make_unique<BoardClearFX>());
  radiance_ = host.add_child(std::make_unique<BoardRadiance>());
  // Both board layers give way near the tray like the other effect layers.
  if (auto fade = components_.stage.get().background_fade_material()) {
    pattern_->set_material(fade);
    radiance_->set_material(fade);
  }
  // Its tiles come with the first round (or the first rain), not with the game node.
  rain_ = host.add_child(std::make_unique<VictoryRain>());
  finale_ = host.add_child(std::make_unique<RewardFinale>(seed));
  relayout();
  sync_look();
}

RewardSpectacle::~RewardSpectacle() {
  if (frame_burst_tween_) frame_burst_tween_->kill();
}

// --- the rewards seam ---

void RewardSpectacle::celebrate(int previous, int level, bool all_clear) {
  celebration_->celebrate(previous, level, all_clear);
}

bool RewardSpectacle::is_celebrating() const {
  return celebration_->is_celebrating();
}

void RewardSpectacle::break_streak() {
  celebration_->break_streak();
}

void RewardSpectacle::board_clear_pattern(play::BoardClearPattern pattern, engine::Color tint) {
  relayout();
  pattern_->celebrate(tint, pattern);
}

void RewardSpectacle::all_clear_spectacle(int) {
  start_all_clear_spectacle();
}

void RewardSpectacle::board_radiance_pulse(engine::Color tint, bool light_theme, bool reward,
                                           int lines, int stage) {
  radiance_->pulse(tint, light_theme, reward, lines, stage);
}

// --- the spectacle ---

void RewardSpectacle::start_all_clear_spectacle() {
  const themes::BoardLook& look = view_.board_look();
  // 1.
  start_reward_finale();
  // 2. The rim flashes under reduced motion too.
  const engine::Color accent = look.accent;
  if (feedback::BoardAccent* rim = view_.board_nodes().accent) rim->celebrate(accent);
  // 3.
  if (view_.reduced_motion()) return;
  // 4.
  const Vector2 centre = view_.board_rect().position + kToBoardCentre;
  switch (spectacle_waves(look)) {
    case SpectacleWaves::WaterWave:
      components_.stage.get().water_board_clear_wave(centre, accent);
      break;
    case SpectacleWaves::ClayCrumbs:
      components_.stage.get().clay_board_clear_stamp();
      break;
    case SpectacleWaves::Radiance:
      // A reward pulse does not depend on the combo stage.
      radiance_->pulse(accent, look.light, true, 4, 0);
      break;
  }
  // 5.
  bounce_frame();
}

void RewardSpectacle::start_reward_finale() {
  const bool reduced = view_.reduced_motion();
  const SpectacleChoice choice =
      spectacle_choice(pattern_->appearance(), view_.look_id(), reduced);
  // 1. The rain shows tiles of the new look; under reduced motion it refuses by itself.
  if (choice.rain) rain_->play(view_);
  // 3.
  if (!choice.finale) {
    finale_->clear();
    return;
  }
  // 4 to 6. The first tokens fly out when the count tile's flip pops.
  const int look_id = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  const themes::RewardColors colors = themes::finale_reward_colors(
      themes::_reward_colors(look_id, look),
      themes::score_heart_tint(look_id, look, view_.pencil_style()));
  finale_->fire(view_.board_rect().position + kToBoardCentre, view_.logical_size(), colors,
                words::reward_motif(look_id, look), false);
  finale_->set_age(-line_clears::FLIP_POP / line_clears::FLIP_SPEED);
}

void RewardSpectacle::round_reset() {
  rain_->prepare(view_);
  reset_reward_visuals();
}

void RewardSpectacle::reset_reward_visuals() {
  celebration_->reset();
  components_.line_clear_effects.get().stop();
  components_.combo_feedback.get().cancel_staged_combo();
  rain_->stop();
  components_.combo_feedback.get().clear_hover();
  finale_->clear();
  pattern_->stop();
  // With the round reset: the radiance goes and the frame stands at rest.
  radiance_->clear();
  stop_frame_bounce();
}

// --- the frame bounce ---

bool RewardSpectacle::frame_bouncing() const {
  return frame_burst_tween_ && frame_burst_tween_->is_valid();
}

void RewardSpectacle::stop_frame_bounce() {
  if (frame_burst_tween_) frame_burst_tween_->kill();
  frame_burst_tween_.reset();
  if (engine::Control* frame = view_.board_nodes().frame) frame->set_scale({1, 1});
}

void RewardSpectacle::bounce_frame() {
  stop_frame_bounce();
  engine::Control* frame = view_.board_nodes().frame;
  if (frame == nullptr || !frame->is_inside_tree()) return;
  frame->set_pivot_offset(frame->get_size() / 2.0f);
  const auto get = [frame] { return frame->get_scale(); };
  const auto set = [frame](Vector2 s) { frame->set_scale(s); };
  auto tween = engine::create_tween(*frame);
  constexpr engine::Transition kTrans[] = {engine::Transition::Quad, engine::Transition::Sine,
                                           engine::Transition::Back};
  constexpr engine::Ease kEase[] = {engine::Ease::Out, engine::Ease::InOut, engine::Ease::Out};
  for (std::size_t i = 0; i < FRAME_BOUNCE.size(); ++i) {
    const BounceStep step = FRAME_BOUNCE[i];
    tween->tween_property<Vector2>(get, set, Vector2{step.scale, step.scale}, step.time)
        .set_trans(kTrans[i])
        .set_ease(kEase[i]);
  }
  frame_burst_tween_ = tween;
}

// --- layout and look ---

void RewardSpectacle::relayout() {
  const Vector2 corner = view_.board_rect().position;
  pattern_->set_position(corner + kToBoardCentre);
  radiance_->set_position(corner);
}

void RewardSpectacle::sync_look() {
  // The looks that light their own boards hide the rim and the radiance; a pulse there runs
  // unseen.
  radiance_->set_shown_on_look(!radiance_hidden_on(view_.look_id(), view_.board_look()));
}

}  // namespace feedback::rewards
