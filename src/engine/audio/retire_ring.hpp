#pragma once
// Hands buffers the audio thread is done with back to the main thread, so their memory is never
// freed inside the audio callback. Single producer (audio thread), single consumer (main).

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace engine {

template <std::size_t Capacity>
class RetireRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

 public:
  // Audio thread. When the main thread has fallen far behind, the last reference is dropped
  // here after all: a rare deallocation beats an unbounded queue.
  void push(std::shared_ptr<const void> item) {
    if (!item) return;
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == Capacity) return;
    slots_[head & (Capacity - 1)] = std::move(item);
    head_.store(head + 1, std::memory_order_release);
  }

  // Main thread: releases everything handed back so far.
  void drain() {
    const std::size_t head = head_.load(std::memory_order_acquire);
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    while (tail != head) {
      slots_[tail & (Capacity - 1)].reset();
      ++tail;
    }
    tail_.store(tail, std::memory_order_release);
  }

 private:
  std::array<std::shared_ptr<const void>, Capacity> slots_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace engine
