#include "themes/graphit/toybox/covered_shadow.hpp"

#include <variant>

#include "engine/render/style_box.hpp"

namespace themes::toybox {

void CoveredShadow::set_core_hidden(bool hidden) {
  if (hidden == core_hidden_) return;
  core_hidden_ = hidden;
  queue_redraw();
}

void CoveredShadow::_draw() {
  const std::shared_ptr<engine::StyleBox>& style = get_style();
  if (!style) return;
  if (!core_hidden_) {
    Panel::_draw();
    return;
  }
  // The style's own drawing, with its feathered shapes told that their core is covered.
  draw_style_box_adjusted(*style, {{}, get_size()}, [](engine::RoundedRectCommand& rounded) {
    if (rounded.feather > 0) rounded.core_covered = true;
  });
}

}  // namespace themes::toybox
