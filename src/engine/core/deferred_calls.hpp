#pragma once
// Internal to the core: the end-of-frame queues behind call_deferred and queue_free.
// SceneTree::process_frame flushes them. push() may be called from any thread (workers hop
// through the main-thread queue); everything else is main thread only.

#include <functional>
#include <vector>

#include "engine/core/object.hpp"

namespace engine::detail {

class DeferredCalls {
 public:
  static DeferredCalls& instance();

  // `target` empty: unbound call. Otherwise the call is dropped if the target is gone.
  void push(ObjectId target, bool bound, std::function<void()> call);
  // Runs queued calls, then calls they queued, for at most `max_rounds` rounds; what is left
  // waits for the next frame. Returns the number of calls made.
  std::size_t flush(int max_rounds);
  std::size_t pending() const { return queue_.size(); }

  void push_free(ObjectId node) { free_queue_.push_back(node); }
  // Frees queued nodes (and nodes queued while freeing).
  void flush_frees();

 private:
  struct Call {
    ObjectId target;
    bool bound = false;
    std::function<void()> fn;
  };
  std::vector<Call> queue_;
  std::vector<Call> running_;
  std::vector<ObjectId> free_queue_;
  std::vector<ObjectId> freeing_;
  bool flushing_ = false;
};

}  // namespace engine::detail
