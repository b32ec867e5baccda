#pragma once
// `UpdateScreenPoll`: refreshes the update status every half second while its page lives.

#include <functional>
#include <utility>

#include "engine/core/node.hpp"

namespace shell {

inline constexpr double UPDATE_POLL_SECONDS = 0.5;

class UpdateScreenPoll final : public engine::Node {
 public:
  explicit UpdateScreenPoll(std::function<void()> refresh)
      : engine::Node("UpdateScreenPoll"), refresh_(std::move(refresh)) {
    set_process(true);
  }

 protected:
  void _process(double delta) override {
    left_ -= delta;
    if (left_ > 0.0) return;
    left_ = UPDATE_POLL_SECONDS;
    if (refresh_) refresh_();
  }

 private:
  std::function<void()> refresh_;
  double left_ = UPDATE_POLL_SECONDS;
};

}  // namespace shell
