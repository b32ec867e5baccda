#pragma once
// The play screen's Lumen hooks: the light stage and the clear's flash tiles made the first
// time the look shows in play and kept for the run, the board frame and stage backdrop taking the Lumen lights while the
// look is selected, the heads-up lettering in the wet-lettering material with the crown and
// gear kept unlit, the clear sweep of every Lumen line clear timed from its clear sound's note
// ladder, and the reset when the look, the play mode or the round ends. The stage layers own
// them and hand them the drop's cues.

#include <memory>
#include <vector>

#include "board/board_model.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "play/play_view.hpp"
#include "themes/lumen/clear_sweep.hpp"

namespace themes::lumen {

class LumenClear;
class LumenLighting;

class LumenHooks {
 public:
  // `host` is the game node the stage hangs under; `clear_transition` is where the board-clear
  // reward reads how long the last sweep takes to settle.
  LumenHooks(const play::PlayView& view, engine::Node& host, double& clear_transition);

  // `_sync_lumen`: every stage sync, right after the play-screen visibility step (0 when the
  // sync runs without a time step).
  void sync(double delta, engine::CanvasItem* stage_backdrop);
  // `_sync_lumen_hud`.
  void sync_hud(bool selected);
  // `_play_lumen_clear`: from the clear sound of a Lumen line clear, before it starts.
  void play_clear(bool reward, int notes, double beat);
  // `_reset_lumen`.
  void reset();

  // The line-clear animation stores each Lumen clear for the sweep of its clear sound.
  void store_pending_clear(const board::ClearResult& clear) { pending_clear_ = clear; }
  // A legal drop in the Lumen look, after its lines were cleared: the impulse at the placed
  // cells' mean centre and their fade-in.
  void placement(const std::vector<int>& cells);
  // A Lumen landing that ran: the held light passes to the board's lamps.
  void begin_light_handoff(const std::vector<int>& cells);

  LumenLighting* stage() const { return stage_; }
  LumenClear* clear_tiles() const { return clear_; }
  const std::optional<board::ClearResult>& pending_clear() const { return pending_clear_; }
  double clear_transition() const { return clear_transition_; }
  const std::shared_ptr<engine::ShaderMaterial>& unshaded_hud() const { return unshaded_hud_; }

 private:
  bool selected() const;
  bool playing() const;

  const play::PlayView& view_;
  engine::Node& host_;
  double& clear_transition_;
  LumenLighting* stage_ = nullptr;
  LumenClear* clear_ = nullptr;
  std::optional<board::ClearResult> pending_clear_;
  std::shared_ptr<engine::ShaderMaterial> unshaded_hud_;
  std::shared_ptr<engine::ShaderMaterial> lettering_;
  float text_wetness_ = -1.0f;
  bool text_animate_ = true;
};

}  // namespace themes::lumen
