#pragma once
// `_pulse_control`: a short springy pulse of any control (the score label when points arrive,
// the home page's start button): it jumps to `amount` times its size about its centre and
// springs back to 1 with a small overshoot. A new pulse replaces the running one.

namespace engine {
class Control;
}

namespace feedback {

void pulse_control(engine::Control& control, float amount = 1.08f);

}  // namespace feedback
