#pragma once
// The developer test actions behind the menu's buttons and boxes and the quick bar: a staged
// one-line clear, a whole-board clear scored like a move, the combo and move counters and a
// test round in the look in force. Each refuses silently when the round may not change now;
// a refused box setting puts its box back to the current value. The board tests, the settings
// and the test round make the round a developer round, which keeps it out of the records.

#include <functional>

#include "engine/time/task.hpp"
#include "play/developer_commands.hpp"
#include "play/play_context.hpp"

namespace engine {
class NumberBox;
class Node;
}  // namespace engine

namespace dev::tools {

class DeveloperTestActions {
 public:
  struct Hooks {
    std::function<bool()> can_mutate;       // the round may change now
    std::function<void()> refresh_status;   // the status line and the selectors
    std::function<void()> hide_menu;
  };

  DeveloperTestActions(const play::PlayContext& context, play::DeveloperCommands& commands,
                       engine::Node& owner, Hooks hooks);

  // A board test waits between staging and clearing: play input and further tests wait too.
  bool busy() const { return busy_; }
  // The menu's counters, once it is built: they show the round's values from now on, and a
  // refused change puts them back.
  void attach_boxes(engine::NumberBox* combo_box, engine::NumberBox* moves_box);

  engine::Task<> preview_line_clear();
  engine::Task<> fill_and_clear();
  engine::Task<> new_round();
  void bump_combo();
  void set_combo(double value);
  void set_moves(double value);

 private:
  void show_combo_in_box();
  void show_moves_in_box();

  const play::PlayView& view_;
  play::LookCommands& looks_;
  play::Components& components_;
  play::DeveloperCommands& commands_;
  engine::Node& owner_;
  Hooks hooks_;
  engine::NumberBox* combo_box_ = nullptr;
  engine::NumberBox* moves_box_ = nullptr;
  bool busy_ = false;
};

}  // namespace dev::tools
