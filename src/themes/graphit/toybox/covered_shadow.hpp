#pragma once
// A cast shadow under art that is opaque over the shadow's solid core: while `core_hidden`, only
// its soft edge is drawn, as the core would be painted over whole.

#include "engine/render/simple_controls.hpp"

namespace themes::toybox {

class CoveredShadow final : public engine::Panel {
 public:
  void set_core_hidden(bool hidden);
  bool core_hidden() const { return core_hidden_; }

 protected:
  void _draw() override;

 private:
  bool core_hidden_ = false;
};

}  // namespace themes::toybox
