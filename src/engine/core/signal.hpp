#pragma once
// Signal<Args...>: a list of handlers called in connection order by emit().
//
// - connect() returns a ConnectionId for disconnect(); handlers may take all the arguments or
//   none of them.
// - Bound arguments: capture them in the handler lambda, e.g.
//     button.pressed.connect([this, slot] { on_slot_pressed(slot); });
// - A connection bound to a target Object is dropped as soon as that object is destroyed, so
//   handlers never run against freed nodes.
// - One-shot connections disconnect themselves before their first call.
// - Deferred connections do not run inside emit(): the call (with copies of the arguments) is
//   posted to the main thread and runs at the start of the next frame; use this to hand a
//   worker's emission over to the main thread.
// - Safe against handlers that connect, disconnect, emit again or destroy the signal's owner
//   during emit: handlers connected during an emit are first called by the next one.
// - Thread-safe: connect/disconnect/emit may be called from any thread; handlers run on the
//   emitting thread (deferred ones on the main thread).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

using ConnectionId = std::uint64_t;  // 0 is never a valid connection

enum ConnectFlags : unsigned {
  CONNECT_DEFAULT = 0,
  CONNECT_ONE_SHOT = 1u << 0,
  CONNECT_DEFERRED = 1u << 1,
};

namespace detail {
ConnectionId next_connection_id();
// Posts to the main-thread queue (thread.hpp); kept out of this header's includes.
void post_deferred_signal_call(std::function<void()> call);
void report_uncopyable_deferred_call();
}  // namespace detail

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  Signal(Signal&&) = delete;
  Signal& operator=(Signal&&) = delete;
  ~Signal() {
    if (auto state = state_.load()) {
      std::lock_guard lock(state->mutex);
      for (auto& slot : state->slots) slot->cancel();
    }
  }

  // `handler` is callable with (Args...) or with no arguments.
  template <class F>
  ConnectionId connect(F&& handler, unsigned flags = CONNECT_DEFAULT) {
    return add_slot(make_handler(std::forward<F>(handler)), ObjectId{}, flags);
  }
  // Dropped automatically once `target` is destroyed.
  template <class F>
  ConnectionId connect(const Object* target, F&& handler, unsigned flags = CONNECT_DEFAULT) {
    return add_slot(make_handler(std::forward<F>(handler)),
                    target ? target->get_instance_id() : ObjectId{}, flags,
                    /*requires_target=*/true);
  }
  // Member function of the target, e.g. connect(this, &Game::on_size_changed).
  template <class T, class R, class... MArgs>
  ConnectionId connect(T* target, R (T::*method)(MArgs...), unsigned flags = CONNECT_DEFAULT) {
    return connect(
        static_cast<const Object*>(target),
        [target, method](auto&&... a) { (target->*method)(a...); }, flags);
  }
  template <class T, class R, class... MArgs>
  ConnectionId connect(const T* target, R (T::*method)(MArgs...) const,
                       unsigned flags = CONNECT_DEFAULT) {
    return connect(
        static_cast<const Object*>(target),
        [target, method](auto&&... a) { (target->*method)(a...); }, flags);
  }

  // False when the id is unknown or already gone.
  bool disconnect(ConnectionId id) {
    auto state = state_.load();
    if (!state || id == 0) return false;
    std::lock_guard lock(state->mutex);
    for (auto& slot : state->slots) {
      if (slot->id == id && slot->alive) {
        slot->cancel();
        state->dirty = true;
        compact_locked(*state);
        return true;
      }
    }
    return false;
  }
  void disconnect_all() {
    auto state = state_.load();
    if (!state) return;
    std::lock_guard lock(state->mutex);
    for (auto& slot : state->slots) slot->cancel();
    state->dirty = true;
    compact_locked(*state);
  }
  bool is_connected(ConnectionId id) const {
    auto state = state_.load();
    if (!state || id == 0) return false;
    std::lock_guard lock(state->mutex);
    for (auto& slot : state->slots)
      if (slot->id == id) return slot->alive && target_alive(*slot);
    return false;
  }
  std::size_t connection_count() const {
    auto state = state_.load();
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    std::size_t n = 0;
    for (auto& slot : state->slots) n += (slot->alive && target_alive(*slot)) ? 1 : 0;
    return n;
  }

  void emit(Args... args) {
    // A local reference keeps the handlers alive if a handler destroys the signal's owner.
    std::shared_ptr<State> state = state_.load(std::memory_order_acquire);
    if (!state) return;
    std::size_t count;
    {
      std::lock_guard lock(state->mutex);
      ++state->emitting;
      count = state->slots.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Slot> slot;
      {
        std::lock_guard lock(state->mutex);
        if (i >= state->slots.size()) break;
        slot = state->slots[i];
        if (!slot->alive) continue;
        if (!target_alive(*slot)) {
          slot->alive = false;
          state->dirty = true;
          continue;
        }
        if (slot->flags & CONNECT_ONE_SHOT) {
          slot->alive = false;
          state->dirty = true;
        }
      }
      if (slot->flags & CONNECT_DEFERRED) {
        if constexpr (kArgsCopyable) {
          // A disconnect before delivery (or the signal's end) cancels the queued call.
          detail::post_deferred_signal_call([slot, tuple = std::make_tuple(args...)]() mutable {
            if (slot->cancelled.load(std::memory_order_acquire) || !target_alive(*slot)) return;
            std::apply(slot->handler, tuple);
          });
        } else {
          detail::report_uncopyable_deferred_call();
        }
      } else {
        slot->handler(args...);
      }
    }
    std::lock_guard lock(state->mutex);
    --state->emitting;
    compact_locked(*state);
  }

 private:
  // Deferred calls keep copies of the arguments; signals of e.g. an abstract event reference
  // cannot be deferred.
  static constexpr bool kArgsCopyable = (std::is_copy_constructible_v<std::decay_t<Args>> && ...);

  struct Slot {
    ConnectionId id = 0;
    Handler handler;
    ObjectId target;
    bool requires_target = false;
    unsigned flags = 0;
    bool alive = true;                   // still in the list (guarded by the state's mutex)
    std::atomic<bool> cancelled{false};  // disconnected by hand or by the signal's end

    void cancel() {
      alive = false;
      cancelled.store(true, std::memory_order_release);
    }
  };
  struct State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;
    bool dirty = false;
  };

  template <class F>
  static Handler make_handler(F&& f) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
      return Handler(std::forward<F>(f));
    } else {
      static_assert(std::is_invocable_v<F&>, "handler must take the signal's arguments or none");
      return [fn = std::forward<F>(f)](Args...) mutable { fn(); };
    }
  }
  static bool target_alive(const Slot& slot) {
    return !slot.requires_target || is_instance_valid(slot.target);
  }
  ConnectionId add_slot(Handler handler, ObjectId target, unsigned flags,
                        bool requires_target = false) {
    auto state = state_.load(std::memory_order_acquire);
    if (!state) {
      auto fresh = std::make_shared<State>();
      if (state_.compare_exchange_strong(state, fresh)) state = std::move(fresh);
    }
    auto slot = std::make_shared<Slot>();
    slot->id = detail::next_connection_id();
    slot->handler = std::move(handler);
    slot->target = target;
    slot->requires_target = requires_target;
    slot->flags = flags;
    const ConnectionId id = slot->id;
    std::lock_guard lock(state->mutex);
    state->slots.push_back(std::move(slot));
    return id;
  }
  static void compact_locked(State& state) {
    if (state.emitting > 0 || !state.dirty) return;
    std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    state.dirty = false;
  }

  std::atomic<std::shared_ptr<State>> state_;
};

}  // namespace engine
