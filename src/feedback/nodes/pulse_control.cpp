/*
 * Makes a control jump to a larger or smaller scale and tween back to 1, keeping the running tween
 * in the control's own metadata so that the next call can find it and callers hold nothing.
 */
#include "feedback/nodes/pulse_control.hpp"

#include <memory>

#include "engine/render/control.hpp"
#include "engine/time/tween.hpp"
#include "feedback/placement_juice_rules.hpp"

namespace feedback {

namespace {
constexpr const char* kPulseTag = "pulse";
}  // namespace

void pulse_control(engine::Control& control, float amount) {
  if (const std::any* running = control.get_meta_ptr(kPulseTag)) {
    if (const auto* tween = std::any_cast<std::shared_ptr<engine::Tween>>(running)) {
      // Without the kill, the old tween and the new one would both write the scale while they
      // overlap.
      if (*tween) (*tween)->kill();
    }
  }
  // The pivot comes from the size at this moment, so it is set again on each pulse.
  control.set_pivot_offset(control.get_size() * 0.5f);
  control.set_scale({amount, amount});
  if (!control.is_inside_tree()) return;
  engine::Control* target = &control;
  auto tween = engine::create_tween(control);
  tween
      ->tween_property<engine::Vector2>([target] { return target->get_scale(); },
                                        [target](engine::Vector2 s) { target->set_scale(s); },
                                        engine::Vector2{1, 1}, PULSE_TIME)
      .set_trans(engine::Transition::Back)
      .set_ease(engine::Ease::Out);
  control.set_meta(kPulseTag, tween);
}

}  // namespace feedback
