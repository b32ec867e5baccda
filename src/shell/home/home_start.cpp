#include "shell/home/home_start.hpp"

#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "engine/render/button.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/flow.hpp"
#include "shell/home/landing_heart.hpp"

namespace shell {
namespace {

constexpr std::string_view kHomeButtons[] = {"StartGame", "Highscores", "Challenges", "Settings",
                                            "HomeUpdates"};

// Holds the shell busy for the landing; every way out of the wait but the hand-over to the
// round start lets go again, so no page opener stays refused.
class ShellHold {
 public:
  ShellHold(play::ShellCommands& shell, std::shared_ptr<bool> alive)
      : shell_(shell), alive_(std::move(alive)) {}
  ~ShellHold() {
    if (held_ && *alive_) shell_.release_home_start();
  }
  ShellHold(const ShellHold&) = delete;
  ShellHold& operator=(const ShellHold&) = delete;
  void hand_over() {
    held_ = false;
    shell_.release_home_start();
    shell_.request_start();
  }

 private:
  play::ShellCommands& shell_;
  std::shared_ptr<bool> alive_;
  bool held_ = true;
};

}  // namespace

HomeStart::HomeStart(engine::Node& owner, const play::PlayView& view, play::ShellCommands& shell)
    : owner_(owner), view_(view), shell_(shell) {}

HomeStart::~HomeStart() {
  *alive_ = false;
}

void HomeStart::request(engine::Control* home, engine::Control& page) {
  // 1. - 3. (A round being started refuses the hold below, and the round start itself.)
  if (view_.is_shell_busy()) return;
  engine::Control& root = home != nullptr ? *home : page;
  auto* heart_node = dynamic_cast<engine::Control*>(root.find_child("HomeMosaic", false));
  auto* heart = dynamic_cast<LandingHeart*>(heart_node);
  if (heart == nullptr) {
    shell_.request_start();
    return;
  }
  if (!owner_.is_inside_tree()) return;
  // 4.
  if (!shell_.hold_for_home_start()) return;
  const int serial = ++launch_serial_;
  // 5. The heart fires its impact by itself.
  heart->land();
  // 6. Never enabled again: the round start replaces the page.
  for (std::string_view name : kHomeButtons) {
    if (auto* button = dynamic_cast<engine::BaseButton*>(root.find_child(name, false))) {
      button->set_disabled(true);
      // A disabled button takes no keys, so it shows no focus either.
      if (button->has_focus()) button->release_focus();
    }
  }
  // 7. - 9.
  const double wait = view_.reduced_motion() ? REDUCED_WAIT : WAIT;
  const std::uint64_t deadline =
      engine::ticks_usec() + static_cast<std::uint64_t>(WALL_LIMIT_MS * 1000.0);
  engine::start_flow(owner_, wait_for_landing(heart_node, serial, wait, deadline));
}

engine::Task<> HomeStart::wait_for_landing(engine::WeakRef<engine::Control> heart, int serial,
                                           double wait, std::uint64_t deadline_usec) {
  ShellHold hold(shell_, alive_);
  const auto moved_on = [this, serial] {
    return !owner_.is_inside_tree() || serial != launch_serial_;
  };
  while (true) {
    engine::Control* node = heart.get();
    auto* landing = dynamic_cast<LandingHeart*>(node);
    if (landing == nullptr || !node->is_inside_tree()) break;
    if (landing->landing_age() >= wait || engine::ticks_usec() >= deadline_usec) break;
    co_await engine::next_frame(*owner_.get_tree());
    if (moved_on()) co_return;
  }
  if (moved_on()) co_return;
  hold.hand_over();
}

}  // namespace shell
