#pragma once
// A few threads that expand a frame's drawing in chunks while the game thread does one too.
// Started on first use and joined when the program ends: no thread is made per frame.

#include <cstddef>
#include <functional>

namespace engine {

class CollectWorkers {
 public:
  static CollectWorkers& instance();
  // Runs job(0) .. job(count - 1), the calling thread taking its share, and returns when all
  // are done. Jobs must not call run() themselves.
  void run(std::size_t count, const std::function<void(std::size_t)>& job);
  int workers() const;

  // Tests: 0 forces every run of drawing through the chunked path (-1: the default threshold).
  static void set_min_work_for_test(int work);
  static int min_work();

  CollectWorkers(const CollectWorkers&) = delete;
  CollectWorkers& operator=(const CollectWorkers&) = delete;
  ~CollectWorkers();

 private:
  CollectWorkers();
  struct State;
  State* state_;
};

}  // namespace engine
