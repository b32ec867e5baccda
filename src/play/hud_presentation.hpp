#pragma once
// How the current look dresses the play screen's heads-up display: the score and best labels,
// the crown, the gear and the score display's pool of flights. The game restyles it on every
// heads-up refresh and hands it the nodes to restyle, not the tree; the score display asks it
// for the look's accents while points count in.

#include "game/hud/score_accents.hpp"
#include "play/game_events.hpp"

namespace engine {
class Control;
class Label;
}  // namespace engine
namespace game {
class ScoreDisplay;
}

namespace play {

struct HudNodes {
  game::ScoreDisplay* score_display = nullptr;  // score and best labels, crown, flights
  engine::Label* score_label = nullptr;
  engine::Label* best_label = nullptr;
  engine::Control* best_group = nullptr;  // the crown and the best score
  engine::Control* gear = nullptr;        // the in-game settings button
};

class HudPresentation : public GameEvents, public game::ScoreAccents {
 public:
  // On every heads-up refresh: colours, fonts and skins of the current look.
  virtual void restyle(const HudNodes& nodes) = 0;
  // The pencil look's interface art follows a switch into or out of it.
  virtual void resync_pencil_hud() = 0;
};

// STAND-IN until the HUD look styling lands: the display keeps its plain colours.
class NullHudPresentation final : public HudPresentation {
 public:
  void restyle(const HudNodes&) override {}
  void resync_pencil_hud() override {}
  void score_gain(int, bool) override {}
  bool animate_points(engine::Tween&, engine::Label&, engine::Vector2, engine::Vector2,
                      bool) override {
    return false;
  }
};

}  // namespace play
