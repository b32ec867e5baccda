#include "engine/render/collect_workers.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
// Waking a worker and handing back its chunk costs some tens of microseconds on a busy
// machine: below this much work (commands, weighted by their points) the game thread alone is
// quicker than sharing.
constexpr int kDefaultMinWork = 1500;
std::atomic<int> g_min_work{-1};
}  // namespace

namespace {
// One call of run(): its jobs and how far they have got. Each worker drains the run it woke
// for; one that wakes late finds that run's jobs all taken, and never a later run's indices.
struct CollectRun {
  CollectRun(const std::function<void(std::size_t)>& j, std::size_t n) : job(&j), count(n) {}
  const std::function<void(std::size_t)>* job;
  std::size_t count;
  std::atomic<std::size_t> next{0};
  std::size_t finished = 0;  // under State::mutex

  // Takes jobs until none are left; returns how many it ran.
  std::size_t drain() {
    std::size_t ran = 0;
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      (*job)(i);
      ++ran;
    }
    return ran;
  }
};
}  // namespace

struct CollectWorkers::State {
  std::mutex mutex;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  std::shared_ptr<CollectRun> current;
  std::uint64_t generation = 0;
  bool stopping = false;

  void loop() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      const std::shared_ptr<CollectRun> run = current;
      lock.unlock();
      const std::size_t ran = run->drain();
      lock.lock();
      // The caller waits for the jobs alone, not for workers the machine has not run yet.
      run->finished += ran;
      if (ran > 0 && run->finished == run->count) done.notify_all();
    }
  }
};

CollectWorkers& CollectWorkers::instance() {
  static CollectWorkers workers;
  return workers;
}

CollectWorkers::CollectWorkers() : state_(new State) {
  // Two or three helpers: the rasteriser's own threads are idle while the frame is collected,
  // and more chunks than that make the merge and the wake-ups cost what they save.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int n = static_cast<int>(std::clamp(cores / 2, 1u, 3u));
  for (int i = 0; i < n; ++i) state_->threads.emplace_back([s = state_] { s->loop(); });
}

CollectWorkers::~CollectWorkers() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  for (std::thread& t : state_->threads) t.join();
  delete state_;
}

int CollectWorkers::workers() const {
  return static_cast<int>(state_->threads.size());
}

void CollectWorkers::run(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  State& s = *state_;
  const auto run = std::make_shared<CollectRun>(job, count);
  {
    std::lock_guard lock(s.mutex);
    s.current = run;
    ++s.generation;
  }
  s.wake.notify_all();
  const std::size_t ran = run->drain();
  std::unique_lock lock(s.mutex);
  run->finished += ran;
  s.done.wait(lock, [&] { return run->finished == run->count; });
}

void CollectWorkers::set_min_work_for_test(int work) {
  g_min_work.store(work);
}

int CollectWorkers::min_work() {
  const int w = g_min_work.load();
  return w < 0 ? kDefaultMinWork : w;
}

}  // namespace engine
