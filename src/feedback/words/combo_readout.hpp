#pragma once
// The persistent combo readout: made at start-up and synced every frame as inactive, so it stays
// hidden with its pulse stopped. The multiplier badge is the combo counter players see.

#include "engine/render/control.hpp"

namespace feedback::words {

class ComboReadout final : public engine::Control {
 public:
  ComboReadout() {
    set_name("PersistentCombo");
    set_size({420, 58});
    set_mouse_filter(engine::MouseFilter::Ignore);
    hide();
  }
  // `_sync_combo_readout`: only the inactive form is ever asked for.
  void sync(bool playing) {
    if (!playing) {
      hide();
      pulse_ = 0.0;
    }
  }
  double pulse() const { return pulse_; }

 private:
  double pulse_ = 0.0;
};

}  // namespace feedback::words
