#include "engine/core/deferred_calls.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/thread.hpp"

namespace engine::detail {

DeferredCalls& DeferredCalls::instance() {
  static DeferredCalls* calls = new DeferredCalls();  // nodes may queue during static exit
  return *calls;
}

void DeferredCalls::push(ObjectId target, bool bound, std::function<void()> call) {
  if (!call) return;
  if (!is_main_thread()) {
    // From a worker: hop to the main thread first, then run at the end of that frame.
    post_to_main([target, bound, call = std::move(call)]() mutable {
      instance().push(target, bound, std::move(call));
    });
    return;
  }
  queue_.push_back(Call{target, bound, std::move(call)});
}

std::size_t DeferredCalls::flush(int max_rounds) {
  if (flushing_) return 0;
  flushing_ = true;
  std::size_t ran = 0;
  for (int round = 0; round < max_rounds && !queue_.empty(); ++round) {
    running_.swap(queue_);
    for (Call& call : running_) {
      if (call.bound && !is_instance_valid(call.target)) continue;
      std::function<void()> fn = std::move(call.fn);
      fn();
      ++ran;
    }
    running_.clear();
  }
  if (!queue_.empty()) {
    push_warning("Deferred calls keep queuing more deferred calls",
                 std::to_string(queue_.size()) + " left for the next frame");
  }
  flushing_ = false;
  return ran;
}

void DeferredCalls::flush_frees() {
  while (!free_queue_.empty()) {
    freeing_.swap(free_queue_);
    for (ObjectId id : freeing_) {
      Node* node = instance_from_id_as<Node>(id);
      if (node == nullptr) continue;
      Node* parent = node->get_parent();
      if (parent == nullptr) continue;  // taken out meanwhile: its new owner decides
      parent->remove_child(node);       // the returned owner frees it here
    }
    freeing_.clear();
  }
}

}  // namespace engine::detail
