#pragma once
// What a second copy of the game shows when another copy already runs on the same user-data
// folder: one plain line in the window and on the console, then it quits. It touches no file:
// the first copy's records, diagnostics and unclean-exit marker are that copy's alone.

#include <string>
#include <string_view>

#include "engine/render/control.hpp"

namespace game {

// The interface text (German source) of the line.
inline constexpr std::string_view ALREADY_RUNNING_NOTICE =
    "Plinvor läuft bereits. Dieses zweite Fenster schließt sich gleich.";

class SecondCopyNotice : public engine::Control {
 public:
  // Long enough to read; a key or a click ends it sooner.
  static constexpr double SHOW_SECONDS = 5.0;

  // `size`: the play layout it covers, in logical units.
  explicit SecondCopyNotice(engine::Vector2 size);
  // The line in the interface language.
  const std::string& text() const { return text_; }

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _input(engine::InputEvent& event) override;

 private:
  void _quit();

  std::string text_;
  double shown_ = 0.0;
};

}  // namespace game
