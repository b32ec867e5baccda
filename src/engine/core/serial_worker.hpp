#pragma once
// Jobs that must not hold up a frame, run one after another in the order they were posted, on a
// thread of their own (file writes that sync to disk, say). Each job hands back a completion that
// runs on the thread that collects: the game thread takes a job's outcome there, between
// frames, never while the job runs. When the system gives no thread, a job runs at once on the
// caller's thread and its completion still waits for the next collect.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/thread.hpp"

namespace engine {

class SerialWorker {
 public:
  // What a job hands back; may be empty.
  using Completion = std::function<void()>;
  using Job = std::function<Completion()>;

  explicit SerialWorker(std::string name) : name_(std::move(name)) {}
  // Runs the jobs still queued to their end and joins; their completions are dropped, so they
  // may refer to the owner being destroyed.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Queues `job` behind the jobs posted before it. The thread starts with the first job.
  void post(Job job);
  // Runs the completions of the jobs done so far, in their order; returns how many ran.
  std::size_t collect();
  // Waits until every job posted so far is done, then collects.
  std::size_t finish();
  // True while a posted job has not run to its end.
  bool busy() const;

 private:
  void run();

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job came, or the worker is to stop
  std::condition_variable done_;  // a job ended
  std::deque<Job> jobs_;
  std::vector<Completion> completions_;
  bool running_job_ = false;
  bool stopping_ = false;
  Thread thread_;
};

}  // namespace engine
