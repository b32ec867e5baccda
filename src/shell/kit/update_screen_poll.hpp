#pragma once
// Refreshes the update status every half second while its page lives (it is the page's child,
// so it ends with it). The updates page keeps it running while the game is paused; a home page
// has no reason to.

#include <functional>
#include <utility>

#include "engine/core/node.hpp"

namespace shell {

inline constexpr double UPDATE_POLL_SECONDS = 0.5;

class UpdateScreenPoll final : public engine::Node {
 public:
  enum class WhilePaused { Rest, Run };

  explicit UpdateScreenPoll(std::function<void()> refresh,
                            WhilePaused while_paused = WhilePaused::Rest)
      : engine::Node("UpdateScreenPoll"), refresh_(std::move(refresh)) {
    if (while_paused == WhilePaused::Run) set_process_mode(engine::ProcessMode::Always);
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
