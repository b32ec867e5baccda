/*
 * The two threads take turns through turn_, which mutex_ guards and turn_changed_ announces.
 * start() leaves the helper parked until resume() or finish() passes it the turn, and yield()
 * passes the turn back from inside the body. finish() ends the exchange by waiting for ended_
 * instead of a turn, and then joins.
 */
#include "dealing/baton_runner.hpp"

namespace dealing {

BatonRunner::~BatonRunner() {
  finish();
}

bool BatonRunner::start(std::function<void()> body) {
  ended_ = false;
  finishing_ = false;
  turn_ = Turn::Main;
  const auto result = thread_.start(
      [this, body = std::move(body)] {
        {
          std::unique_lock lock(mutex_);
          turn_changed_.wait(lock, [this] { return turn_ == Turn::Body; });
        }
        body();
        std::lock_guard lock(mutex_);
        ended_ = true;
        turn_ = Turn::Main;
        turn_changed_.notify_all();
      },
      "deal-fallback");
  started_ = result == engine::ThreadStartResult::Ok;
  return started_;
}

bool BatonRunner::resume() {
  std::unique_lock lock(mutex_);
  if (!started_ || ended_) return true;
  turn_ = Turn::Body;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return turn_ == Turn::Main; });
  return ended_;
}

void BatonRunner::yield() {
  std::unique_lock lock(mutex_);
  // finish() waits for ended_ and takes no turn back, so giving it the turn here would leave both
  // threads asleep.
  if (finishing_) return;
  turn_ = Turn::Main;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return turn_ == Turn::Body; });
}

void BatonRunner::finish() {
  if (!started_) return;
  {
    std::unique_lock lock(mutex_);
    finishing_ = true;
    if (!ended_) {
      turn_ = Turn::Body;
      turn_changed_.notify_all();
      turn_changed_.wait(lock, [this] { return ended_; });
    }
  }
  thread_.join();
  started_ = false;
}

bool BatonRunner::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

}  // namespace dealing
