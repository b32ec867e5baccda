#pragma once
// Deal jobs on worker threads. Each job gets a thread of its own and a deep-copied payload;
// the only object it shares with the main thread is its stop flag. The worker's "done" crosses
// to the main thread through the engine's main-thread queue and only wakes the waiter: the
// result used is what the worker left behind, read after the join. Main thread only.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "deal_model/deal_payload.hpp"
#include "dealers/deal_contract.hpp"
#include "dealing/deal_job.hpp"
#include "engine/core/thread.hpp"

namespace dealing {

class DealJobs {
 public:
  using Done = std::function<void(dealers::DealResult)>;

  DealJobs() = default;
  DealJobs(const DealJobs&) = delete;
  DealJobs& operator=(const DealJobs&) = delete;
  // Cancels and joins whatever still runs.
  ~DealJobs();

  // Starts `dealer` on `payload` (its cancel token is set here). When no thread can start,
  // runs the job here to completion and calls `done` before returning, with thread_fallback
  // and worker_is_main_thread set in the report. A body that throws, whatever it throws,
  // gives "worker returned no dictionary" with the thrown text as the error detail. After
  // shutdown nothing starts and `done` is never called.
  void compute(DealPayload payload, std::unique_ptr<dealers::Dealer> dealer, Done done);

  // Once per frame: hands over finished jobs. A worker that ended without its "done" arriving
  // is picked up after one grace frame.
  void poll();
  // On: poll() waits for every job started before it and hands them all over, in the order
  // they started, so a result's frame does not hang on the worker's timing.
  void set_wait_at_poll(bool wait) { wait_at_poll_ = wait; }

  // Asks every speculative job whose key differs from `current_key` to stop; an empty key
  // stops them all. Direct deals are never cancelled this way.
  void cancel_speculative(const std::string& current_key);

  // Shutdown: cancels every job, joins it and drops its callback. Nothing starts afterwards.
  void join_all();

  bool shutdown() const { return shutdown_; }
  std::size_t alive() const { return jobs_.size(); }
  std::size_t speculative_alive() const;

 private:
  struct Delivery {
    bool delivered = false;
  };
  // Written by the worker just before its body returns; read by the main thread after join.
  struct ResultSlot {
    std::optional<dealers::DealResult> result;
    std::optional<std::string> failure;  // what the body threw, when it threw
  };
  struct Job {
    engine::Thread thread;
    std::shared_ptr<PuzzleCancel> cancel;
    std::shared_ptr<Delivery> delivery;
    std::shared_ptr<ResultSlot> slot;
    bool speculative = false;
    std::string key;
    int grace_frames = 0;
    Done done;
  };

  std::list<Job> jobs_;
  bool shutdown_ = false;
  bool wait_at_poll_ = false;
};

}  // namespace dealing
