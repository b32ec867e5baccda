#include "engine/time/flow.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/time/time_system.hpp"

namespace engine {

FlowState::FlowState(Task<> root, Node* owner)
    : root_(std::move(root)), owner_(owner), has_owner_(owner != nullptr) {
  if (root_.valid()) root_.handle().promise().flow = this;
}

FlowState::~FlowState() {
  if (Node* owner = owner_.get(); owner != nullptr && exit_connection_ != 0) {
    owner->tree_exiting.disconnect(exit_connection_);
  }
}

bool FlowState::start() {
  if (!root_.valid() || state_ != State::Created) {
    end(State::Finished);
    return false;
  }
  if (has_owner_) {
    // Cancel the moment the owner starts leaving, before anything of it is torn down.
    std::weak_ptr<FlowState> weak = weak_from_this();
    exit_connection_ = owner_.get()->tree_exiting.connect(
        [weak] {
          if (auto flow = weak.lock()) flow->cancel();
        },
        CONNECT_ONE_SHOT);
  }
  run(root_.handle());
  return !is_finished();
}

bool FlowState::owner_present() const {
  if (!has_owner_) return true;
  const Node* owner = owner_.get();
  return owner != nullptr && owner->is_inside_tree();
}

void FlowState::resume(std::coroutine_handle<> leaf, std::uint64_t serial) {
  if (!is_waiting_on(serial)) return;
  if (!owner_present()) {
    cancel();
    return;
  }
  run(leaf);
}

void FlowState::run(std::coroutine_handle<> handle) {
  // Keeps this state alive if the coroutine drops the last outside reference while it runs.
  std::shared_ptr<FlowState> keep_alive = weak_from_this().lock();
  state_ = State::Running;
  handle.resume();
  if (cancel_requested_) {
    end(State::Cancelled);
  } else if (root_.done()) {
    if (std::exception_ptr error = root_.handle().promise().error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      push_error("coroutine ended with an exception", what);
    }
    end(State::Finished);
  } else {
    state_ = State::Suspended;
  }
}

void FlowState::cancel() {
  if (is_finished()) return;
  if (state_ == State::Running) {
    // Destroying a frame that is executing is undefined; finish the job when it suspends.
    cancel_requested_ = true;
    return;
  }
  end(State::Cancelled);
}

void FlowState::end(State final_state) {
  state_ = final_state;
  ++wait_serial_;  // stale waiters see a serial that no longer matches
  if (Node* owner = owner_.get(); owner != nullptr && exit_connection_ != 0) {
    owner->tree_exiting.disconnect(exit_connection_);
  }
  exit_connection_ = 0;
  Task<> frames = std::move(root_);  // destroyed here, with every task it was awaiting
}

bool FlowHandle::is_running() const {
  auto flow = flow_.lock();
  return flow && !flow->is_finished();
}

bool FlowHandle::was_cancelled() const {
  auto flow = flow_.lock();
  return flow && flow->was_cancelled();
}

void FlowHandle::cancel() {
  if (auto flow = flow_.lock()) flow->cancel();
}

namespace {
FlowHandle launch(TimeSystem& system, Task<> task, Node* owner) {
  auto flow = std::make_shared<FlowState>(std::move(task), owner);
  FlowHandle handle(flow);
  // Registered first so a flow that awaits at once already belongs to the system.
  system.add_flow(flow);
  flow->start();
  return handle;
}
}  // namespace

FlowHandle start_flow(Node& owner, Task<> task) {
  SceneTree* tree = owner.get_tree();
  if (tree == nullptr) {
    push_warning("coroutine not started",
                 "its owner \"" + owner.get_name() + "\" is not inside a scene tree");
    return {};
  }
  return launch(TimeSystem::of(*tree), std::move(task), &owner);
}

FlowHandle start_flow(SceneTree& tree, Task<> task) {
  return launch(TimeSystem::of(tree), std::move(task), nullptr);
}

namespace detail {
Waiter make_waiter_for(FlowState* flow, std::coroutine_handle<> handle) {
  if (flow == nullptr) {
    push_error("await outside a flow", "start the coroutine with start_flow()");
    return {};
  }
  return Waiter{flow->weak_from_this(), handle, flow->begin_wait()};
}
}  // namespace detail

}  // namespace engine
