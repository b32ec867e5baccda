#pragma once
// Starting a round from a home page. A page with a heart lands it first: the five home buttons
// are disabled, the shell is held busy (every page opener and start request refuses), and the
// round is asked for once the heart's own landing clock reaches 0.29 s (0.14 s under reduced
// motion), or 1400 ms of wall time after the press at the latest. Whatever ends the wait, the
// hold ends with it: only the hand-over to the round start keeps the shell busy.

#include <memory>

#include "engine/core/node.hpp"
#include "engine/render/control.hpp"
#include "engine/time/task.hpp"
#include "play/play_view.hpp"
#include "play/shell_commands.hpp"

namespace shell {

class HomeStart {
 public:
  static constexpr double WAIT = 0.29;
  static constexpr double REDUCED_WAIT = 0.14;
  static constexpr double WALL_LIMIT_MS = 1400.0;

  // `owner` runs the wait (it outlives the page: the front end); `page` is the front-end page.
  HomeStart(engine::Node& owner, const play::PlayView& view, play::ShellCommands& shell);
  ~HomeStart();
  HomeStart(const HomeStart&) = delete;
  HomeStart& operator=(const HomeStart&) = delete;

  // `_request_home_start`: `home` is the page whose direct children are the heart (a
  // `LandingHeart` named "HomeMosaic") and the five buttons; the front-end page `page` when none
  // is given.
  void request(engine::Control* home, engine::Control& page);
  int launch_serial() const { return launch_serial_; }

 private:
  engine::Task<> wait_for_landing(engine::WeakRef<engine::Control> heart, int serial, double wait,
                                  std::uint64_t deadline_usec);

  engine::Node& owner_;
  const play::PlayView& view_;
  play::ShellCommands& shell_;
  int launch_serial_ = 0;
  // Cleared when this goes: a wait cancelled later must not reach the commands.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
