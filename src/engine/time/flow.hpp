#pragma once
// Flows: top-level coroutines run by the scene tree's time system.
//
// start_flow(owner, task) runs the task at once up to its first await. From then on it is
// resumed only at defined points of the frame, in the order the awaits were made: next_frame
// at the frame's start before the nodes' _process, timers and tweens after it, frame_drawn
// after drawing, and a signal when it is emitted. When the owner leaves the tree (moving it to
// another parent counts) or is freed, the flow is cancelled: its coroutine frames are destroyed and
// never resumed again. Flows are not paused with the tree; await a timer that stops while paused
// for that. Main thread only.

#include <coroutine>
#include <cstdint>
#include <memory>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/time/task.hpp"

namespace engine {

class SceneTree;

// The state of one running flow. Held by the time system; awaiters keep weak references.
class FlowState : public std::enable_shared_from_this<FlowState> {
 public:
  FlowState(Task<> root, Node* owner);
  ~FlowState();
  FlowState(const FlowState&) = delete;
  FlowState& operator=(const FlowState&) = delete;

  // Starts the root task; returns false when it already ended (finished or failed).
  bool start();
  // Resumes `leaf` if the flow still waits on the wait `serial` and its owner is still there.
  void resume(std::coroutine_handle<> leaf, std::uint64_t serial);
  // Destroys the coroutine frames now, or right after the flow suspends if it is running.
  void cancel();

  // A new wait begins; resumptions carrying an older serial are ignored.
  std::uint64_t begin_wait() { return ++wait_serial_; }
  bool is_waiting_on(std::uint64_t serial) const {
    return state_ == State::Suspended && serial == wait_serial_;
  }
  bool is_finished() const { return state_ == State::Finished || state_ == State::Cancelled; }
  bool was_cancelled() const { return state_ == State::Cancelled; }
  // True for tree-owned flows, and while the owner exists and is inside the tree.
  bool owner_present() const;

 private:
  enum class State { Created, Running, Suspended, Finished, Cancelled };

  void run(std::coroutine_handle<> handle);
  void end(State final_state);

  Task<> root_;
  WeakRef<Node> owner_;
  bool has_owner_ = false;
  ConnectionId exit_connection_ = 0;
  State state_ = State::Created;
  bool cancel_requested_ = false;
  std::uint64_t wait_serial_ = 0;
};

// A handle to a started flow; it does not keep the flow alive.
class FlowHandle {
 public:
  FlowHandle() = default;
  explicit FlowHandle(std::weak_ptr<FlowState> flow) : flow_(std::move(flow)) {}
  // True until the flow returns or is cancelled.
  bool is_running() const;
  bool was_cancelled() const;
  void cancel();

 private:
  std::weak_ptr<FlowState> flow_;
};

// Runs `task` as a flow owned by `owner`, which must be inside a tree (else a warning and the
// task is dropped without running).
FlowHandle start_flow(Node& owner, Task<> task);
// A flow owned by the tree itself: it ends with the tree.
FlowHandle start_flow(SceneTree& tree, Task<> task);

namespace detail {

// A suspended coroutine waiting for something; resuming it after its flow ended does nothing.
struct Waiter {
  std::weak_ptr<FlowState> flow;
  std::coroutine_handle<> handle;
  std::uint64_t serial = 0;

  bool is_current() const {
    auto state = flow.lock();
    return state && state->is_waiting_on(serial);
  }
  void resume() const {
    if (auto state = flow.lock()) state->resume(handle, serial);
  }
};

// The waiter for the awaiting coroutine, or an empty one (reported) outside any flow.
Waiter make_waiter_for(FlowState* flow, std::coroutine_handle<> handle);

template <FlowPromise Promise>
Waiter make_waiter(std::coroutine_handle<Promise> handle) {
  return make_waiter_for(handle.promise().flow, handle);
}

}  // namespace detail
}  // namespace engine
