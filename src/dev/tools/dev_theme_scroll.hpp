#pragma once
// The theme picker's touch list: a vertical scroll area that follows one finger once it has
// travelled more than 12 units and then keeps the lift's row press from picking. It looks at
// every input event before the controls do, while it is visible.

#include "dev/tools/touch_scroll_rule.hpp"
#include "engine/render/containers.hpp"

namespace dev::tools {

class DevThemeScroll : public engine::ScrollContainer {
 public:
  DevThemeScroll();
  const TouchScrollRule& rule() const { return rule_; }

 protected:
  void _input(engine::InputEvent& event) override;

 private:
  TouchScrollRule rule_;
};

}  // namespace dev::tools
