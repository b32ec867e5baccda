#pragma once
// How the current look dresses the play screen's heads-up display: the score and best labels,
// the crown, the gear and the score display's pool of flights. The game restyles it on every
// heads-up refresh and hands it the nodes to restyle, not the tree; the score display asks it
// for the look's accents while points count in.

#include "game/hud/score_accents.hpp"
#include "play/game_events.hpp"
#include "play/play_view.hpp"

namespace play {

class HudPresentation : public GameEvents, public game::ScoreAccents {
 public:
  // On every heads-up refresh: colours, fonts and skins of the current look.
  virtual void restyle(const HudNodes& nodes) = 0;
  // The pencil look's interface art follows a switch into or out of it (and, while the look is
  // Bleistift, the multiplier badge's sync every frame).
  virtual void resync_pencil_hud() = 0;
  // The pencil kit's ink material and hand lettering on a control of another screen (result
  // labels, skins) in the Bleistift look.
  virtual void apply_paper_lettering(engine::Control& control) = 0;
};

// The null form, for tests without the look layers: the display keeps its plain colours. The
// game installs the look styling at start-up.
class NullHudPresentation final : public HudPresentation {
 public:
  void restyle(const HudNodes&) override {}
  void resync_pencil_hud() override {}
  void apply_paper_lettering(engine::Control&) override {}
  void score_gain(int, bool) override {}
  bool animate_points(engine::Tween&, engine::Label&, engine::Vector2, engine::Vector2,
                      bool) override {
    return false;
  }
};

}  // namespace play
