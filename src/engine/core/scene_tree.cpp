/*
 * Runs the frames of a node tree from flat lists of the nodes that want processing or input, so a
 * pass need not walk the tree. A node that enters marks the lists dirty, one that leaves also
 * blanks its slots, and the next process pass rebuilds them in one walk. process_frame leaves the
 * while-drawing pass due, and either the app or the next frame runs it, once. Frame processors are
 * retired by a flag and erased when no pass over them is running.
 */
#include "engine/core/scene_tree.hpp"

#include <algorithm>

#include "engine/core/deferred_calls.hpp"
#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"

namespace engine {
namespace {

SceneTree* g_current_tree = nullptr;

// Deferred calls that keep queuing more calls get this many rounds per frame.
constexpr int kMaxDeferredRounds = 64;

}  // namespace

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
  mark_main_thread();
  g_current_tree = this;
  // The tree is made current before the root enters, so code run by entering or readying finds it
  // through current().
  root_->propagate_enter_tree(this);
  root_->propagate_ready();
}

SceneTree::~SceneTree() {
  // Leave properly first, so exit hooks still see whole nodes.
  if (root_->is_inside_tree()) root_->propagate_exit_tree();
  root_.reset();
  if (g_current_tree == this) g_current_tree = nullptr;
}

SceneTree* SceneTree::current() {
  return g_current_tree;
}

void SceneTree::process_frame(double delta) {
  // The last frame's work for while it drew, if no app handed it over.
  process_while_drawing();
  ++frame_count_;
  // Set after the leftover pass above, which hands last_delta_ to its nodes and must still see the
  // previous frame's value.
  last_delta_ = delta;
  MainThreadQueue::instance().flush();
  flush_input();
  process_frame_signal.emit();
  run_process(delta, false);
  run_frame_processors(delta);
  detail::DeferredCalls::instance().flush(kMaxDeferredRounds);
  // Frees come after the deferred calls, so calls queued during the frame run before the nodes
  // queued for deletion go.
  detail::DeferredCalls::instance().flush_frees();
  while_drawing_due_ = true;
}

void SceneTree::process_while_drawing() {
  if (!while_drawing_due_) return;
  // Cleared before the pass, so a hook that calls back in here does not start it again.
  while_drawing_due_ = false;
  run_process(last_delta_, true);
}

void SceneTree::notify_frame_drawn() {
  frame_post_draw.emit();
}

FrameProcessorId SceneTree::add_frame_processor(std::function<void(double, bool)> processor) {
  auto entry = std::make_unique<FrameProcessor>();
  entry->id = next_processor_id_++;
  entry->fn = std::move(processor);
  const FrameProcessorId id = entry->id;
  frame_processors_.push_back(std::move(entry));
  return id;
}

bool SceneTree::remove_frame_processor(FrameProcessorId id) {
  for (auto& entry : frame_processors_) {
    if (entry->id == id && entry->alive) {
      entry->alive = false;
      // During a pass the entry only loses its flag: erasing it would shift the indices the loop
      // walks and could destroy the callable that is running. run_frame_processors erases it
      // afterwards.
      if (!running_processors_) std::erase_if(frame_processors_, [](auto& e) { return !e->alive; });
      return true;
    }
  }
  return false;
}

void SceneTree::run_frame_processors(double delta) {
  running_processors_ = true;
  const std::size_t count = frame_processors_.size();  // added ones start next frame
  for (std::size_t i = 0; i < count; ++i) {
    FrameProcessor* entry = frame_processors_[i].get();
    // The flag is read just before the call, so a processor removed earlier in this pass no longer
    // runs.
    if (entry->alive && entry->fn) entry->fn(delta, paused_);
  }
  running_processors_ = false;
  std::erase_if(frame_processors_, [](auto& e) { return !e->alive; });
}

void SceneTree::set_paused(bool paused) {
  if (paused_ == paused) return;
  // Stored before the notification, so handlers that ask is_paused() see the new state.
  paused_ = paused;
  notify(paused ? NOTIFICATION_PAUSED : NOTIFICATION_UNPAUSED);
}

void SceneTree::notify(int what) {
  root_->propagate_notification(what);
}

void SceneTree::set_viewport_size(Vector2i size) {
  if (size == viewport_size_) return;
  viewport_size_ = size;
  size_changed.emit();
  notify(NOTIFICATION_WM_SIZE_CHANGED);
}

void SceneTree::quit(int exit_code) {
  quit_requested_ = true;
  exit_code_ = exit_code;
}

// --- node bookkeeping ------------------------------------------------------------------------

void SceneTree::node_entered(Node*) {
  ++node_count_;
  lists_dirty_ = true;
}

void SceneTree::node_exiting(Node* node) {
  // Listeners run while the node still holds its slots and is still counted.
  node_removed.emit(node);
  forget_node(node);
}

void SceneTree::forget_node(Node* node) {
  // A pass may be walking the lists right now: leave a hole instead of a dangling pointer.
  if (node->process_slot_ >= 0) process_list_[std::size_t(node->process_slot_)] = nullptr;
  if (node->input_slot_ >= 0) input_list_[std::size_t(node->input_slot_)] = nullptr;
  if (node->unhandled_input_slot_ >= 0)
    unhandled_input_list_[std::size_t(node->unhandled_input_slot_)] = nullptr;
  node->process_slot_ = node->input_slot_ = node->unhandled_input_slot_ = -1;
  --node_count_;
  lists_dirty_ = true;
}

void SceneTree::rebuild_lists() {
  lists_dirty_ = false;
  ++list_rebuilds_;
  process_list_.clear();
  input_list_.clear();
  unhandled_input_list_.clear();
  // Pre-order walk without recursion, so deep trees cannot exhaust the stack.
  std::uint64_t order = 0;
  walk_stack_.clear();
  walk_stack_.push_back(root_.get());
  while (!walk_stack_.empty()) {
    Node* node = walk_stack_.back();
    walk_stack_.pop_back();
    node->tree_order_ = order++;
    node->process_slot_ = node->input_slot_ = node->unhandled_input_slot_ = -1;
    if (node->process_enabled_ && !node->process_hook_empty_) process_list_.push_back(node);
    if (node->input_enabled_ && !node->input_hook_empty_) input_list_.push_back(node);
    if (node->unhandled_input_enabled_ && !node->unhandled_input_hook_empty_)
      unhandled_input_list_.push_back(node);
    // Pushed last to first, so the first child is popped next: for children A and B, all of A's
    // subtree is visited before B.
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it)
      walk_stack_.push_back(it->get());
  }
  // The sort is stable, so equal priorities keep tree order: A, B, C with priorities 0, -1, 0 run
  // as B, A, C.
  std::stable_sort(process_list_.begin(), process_list_.end(), [](const Node* a, const Node* b) {
    return a->process_priority_ < b->process_priority_;
  });
  // Input goes to what is drawn on top first: reverse tree order.
  std::reverse(input_list_.begin(), input_list_.end());
  std::reverse(unhandled_input_list_.begin(), unhandled_input_list_.end());
  // Slots are written only after sorting and reversing, because forget_node uses them as indices
  // into the finished lists.
  for (std::size_t i = 0; i < process_list_.size(); ++i) process_list_[i]->process_slot_ = int(i);
  for (std::size_t i = 0; i < input_list_.size(); ++i) input_list_[i]->input_slot_ = int(i);
  for (std::size_t i = 0; i < unhandled_input_list_.size(); ++i)
    unhandled_input_list_[i]->unhandled_input_slot_ = int(i);
}

void SceneTree::run_process(double delta, bool while_drawing) {
  if (lists_dirty_) rebuild_lists();
  iterating_ = true;
  // Nodes added during the pass first run next frame; removed ones leave a null hole.
  const std::size_t count = process_list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Node* node = process_list_[i];
    // The flags are tested again because an earlier hook in this pass may have switched the node
    // off since the lists were built.
    if (node == nullptr || !node->process_enabled_ || node->process_hook_empty_) continue;
    if (node->process_while_drawing_ != while_drawing || !node->can_process()) continue;
    node->_process(delta);
  }
  iterating_ = false;
}

}  // namespace engine
