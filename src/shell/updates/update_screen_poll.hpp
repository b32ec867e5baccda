#pragma once
// Refreshes the update status every half second while its page lives (it is the page's child,
// so it ends with it); on the updates page it keeps running while the game is paused.

#include <functional>
#include <utility>

#include "engine/core/node.hpp"

namespace shell {

inline constexpr double UPDATE_POLL_SECONDS = 0.5;

class UpdateScreenPoll final : public engine::Node {
 public:
  explicit UpdateScreenPoll(std::function<void()> refresh)
      : engine::Node("UpdateScreenPoll"), refresh_(std::move(refresh)) {
    set_process_mode(engine::ProcessMode::Always);
    set_process(true);
  }

 protected:
  void _process(double delta) override {
    elapsed_ += delta;
    if (elapsed_ < UPDATE_POLL_SECONDS) return;
    elapsed_ = 0;
    if (refresh_) refresh_();
  }

 private:
  std::function<void()> refresh_;
  double elapsed_ = 0;
};

}  // namespace shell
