#include "engine/core/serial_worker.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// A job that throws loses its outcome, never the worker or the jobs behind it.
SerialWorker::Completion run_job(const SerialWorker::Job& job, const std::string& name) {
  try {
    return job();
  } catch (const std::exception& e) {
    push_warning("Background job failed", "\"" + name + "\": " + e.what());
  } catch (...) {
    push_warning("Background job failed", "\"" + name + "\"");
  }
  return {};
}

}  // namespace

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SerialWorker::post(Job job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  if (!thread_.is_started() &&
      thread_.start([this] { run(); }, name_) != ThreadStartResult::Ok) {
    // No thread to be had: the caller's thread does the work, the outcome still waits for
    // collect() as it would have.
    std::unique_lock lock(mutex_);
    while (!jobs_.empty()) {
      Job next = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      Completion completion = run_job(next, name_);
      lock.lock();
      if (completion) completions_.push_back(std::move(completion));
    }
    return;
  }
  wake_.notify_one();
}

void SerialWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    running_job_ = true;
    lock.unlock();
    Completion completion = run_job(job, name_);
    lock.lock();
    running_job_ = false;
    if (completion) completions_.push_back(std::move(completion));
    done_.notify_all();
  }
}

std::size_t SerialWorker::collect() {
  std::vector<Completion> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(completions_);
  }
  // Outside the lock: a completion may post the next job.
  for (Completion& completion : ready) completion();
  return ready.size();
}

std::size_t SerialWorker::finish() {
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return jobs_.empty() && !running_job_; });
  }
  return collect();
}

bool SerialWorker::busy() const {
  std::lock_guard lock(mutex_);
  return running_job_ || !jobs_.empty();
}

}  // namespace engine
