/*
 * Draws a list of rectangles in one colour through the node's material, asking for a redraw only
 * when colour or list changes.
 */
#include "themes/retro-handheld/home/home_stage_windows.hpp"

#include <utility>

namespace themes::retro {

HomeStageWindows::HomeStageWindows() {
  set_name("StageWindows");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void HomeStageWindows::show_through(std::shared_ptr<engine::Material> material,
                                    engine::Color colour, std::vector<engine::Rect2> windows) {
  if (get_material() != material) set_material(std::move(material));
  // The material is set before this return, so a new one takes hold even when the windows stay the
  // same.
  if (colour == colour_ && windows == windows_) return;
  colour_ = colour;
  windows_ = std::move(windows);
  queue_redraw();
}

void HomeStageWindows::_draw() {
  for (const engine::Rect2& window : windows_) draw_rect(window, colour_);
}

}  // namespace themes::retro
