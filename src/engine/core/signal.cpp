/*
 * Gives the Signal templates their process-wide ids, their route to the main-thread queue and
 * their warning for arguments that cannot be copied.
 */
#include "engine/core/signal.hpp"

#include <atomic>

#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"

namespace engine::detail {

ConnectionId next_connection_id() {
  static std::atomic<ConnectionId> next{1};
  // Ids need only be unique, so relaxed order suffices.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void post_deferred_signal_call(std::function<void()> call) {
  post_to_main(std::move(call));
}

void report_uncopyable_deferred_call() {
  push_warning("Deferred signal connection dropped",
               "the signal's arguments cannot be copied for a later call");
}

}  // namespace engine::detail
