#pragma once
// The live objects of one class, counted by a member of it (so every constructor counts, copies
// included). Lets a search for nodes of a rare type skip the tree while none exists.

#include <atomic>

namespace engine {

template <class Counted>
class LiveCount {
 public:
  LiveCount() { count().fetch_add(1, std::memory_order_relaxed); }
  LiveCount(const LiveCount&) : LiveCount() {}
  LiveCount& operator=(const LiveCount&) { return *this; }
  ~LiveCount() { count().fetch_sub(1, std::memory_order_relaxed); }

  static int live() { return count().load(std::memory_order_relaxed); }

 private:
  static std::atomic<int>& count() {
    static std::atomic<int> n{0};
    return n;
  }
};

}  // namespace engine
