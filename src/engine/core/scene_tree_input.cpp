// Input routing of the scene tree: buffering, accumulation and the three routing stages.
#include "engine/core/scene_tree.hpp"

namespace engine {

// A null event is dropped here, so the later steps can dereference queue entries unchecked.
void SceneTree::push_input(std::unique_ptr<InputEvent> event) {
  if (event) pending_input_.push_back(std::move(event));
}

void SceneTree::accumulate_pending() {
  routing_input_.clear();
  for (auto& event : pending_input_) {
    // An event can merge only into the newest one kept, so order across a break survives: if A1
    // and A2 merge but B does not, A1 A2 B A3 is routed as A, B, A3.
    if (accumulate_input_ && !routing_input_.empty() && routing_input_.back()->accumulate(*event))
      continue;
    routing_input_.push_back(std::move(event));
  }
  pending_input_.clear();
}

void SceneTree::flush_input() {
  // Events pushed by handlers, or a flush requested from inside a pass, wait for the next one.
  if (routing_ || iterating_ || pending_input_.empty()) return;
  // Set before any handler runs, so a nested flush returns early and routing_input_ is not rebuilt
  // under the loop below.
  routing_ = true;
  accumulate_pending();
  for (auto& event : routing_input_) route_input(*event);
  routing_input_.clear();
  routing_ = false;
}

void SceneTree::set_input_as_handled() {
  // Works only during route_input(), which sets the pointer; at other times the call does nothing.
  if (current_event_ != nullptr) current_event_->set_handled(true);
}

bool SceneTree::is_input_handled() const {
  return current_event_ != nullptr && current_event_->is_handled();
}

void SceneTree::route_input(InputEvent& event) {
  current_event_ = &event;
  const auto pass = [&](std::vector<Node*>& list, auto enabled, auto call) {
    // Checked for each pass, so lists dirtied by an earlier stage are rebuilt before the unhandled
    // stage.
    if (lists_dirty_) rebuild_lists();
    iterating_ = true;
    // The count is fixed here, so entries appended during the pass are not visited by it.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && !event.is_handled(); ++i) {
      Node* node = list[i];
      if (node == nullptr || !enabled(*node) || !node->can_process()) continue;
      call(*node);
    }
    iterating_ = false;
  };
  pass(
      input_list_, [](Node& n) { return n.input_enabled_ && !n.input_hook_empty_; },
      [&](Node& n) { n._input(event); });
  if (!event.is_handled() && gui_stage_ != nullptr) gui_stage_->gui_input(event);
  if (!event.is_handled()) {
    pass(
        unhandled_input_list_,
        [](Node& n) { return n.unhandled_input_enabled_ && !n.unhandled_input_hook_empty_; },
        [&](Node& n) { n._unhandled_input(event); });
  }
  current_event_ = nullptr;
}

}  // namespace engine
