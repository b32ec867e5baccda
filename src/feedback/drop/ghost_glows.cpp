/*
 * Redraws through the source every frame until a draw yields false, then rests until wake().
 */
#include "feedback/drop/ghost_glows.hpp"

namespace feedback {

GhostGlows::GhostGlows() : engine::Node2D("ClearGhostGlows") {
  set_process(false);
}

void GhostGlows::set_source(Source source) {
  source_ = std::move(source);
  queue_redraw();
}

void GhostGlows::wake() {
  // Set before any draw, or the next _process could still see false and stop.
  drew_any_ = true;
  set_process(true);
  queue_redraw();
}

void GhostGlows::_process(double) {
  queue_redraw();
  if (!drew_any_) set_process(false);
}

void GhostGlows::_draw() {
  drew_any_ = source_ && source_(*this);
}

}  // namespace feedback
