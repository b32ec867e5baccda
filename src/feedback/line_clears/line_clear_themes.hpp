#pragma once
// The line-clear dispatcher: starts the current look's line-clear effect for one clear. It
// makes each look's effect once, on that look's first clear, as its own child and keeps it for
// later clears (hidden in between); before every launch it sets the look's options on it, then
// launches it for the clear's lines, re-tints the combo word and number against the word's face
// and, every frame after the effect's own step, keeps them above the word. It reports whether
// an effect plays and how long it has left, and stops it when asked.
//
// A child of the game node over the heads-up display, its origin on the board's middle line
// 176 units below its top: every effect draws relative to that point. Main thread only.

#include <array>
#include <map>
#include <memory>
#include <set>

#include "engine/render/canvas_item.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "play/line_clear_effects.hpp"
#include "play/play_context.hpp"

namespace line_clears {

class LineClearThemes final : public engine::Node2D, public play::LineClearEffects {
 public:
  static constexpr engine::Vector2 ORIGIN_ON_BOARD{295.0f, 176.0f};
  // After the effects' own step (they keep priority 0), so the lift sees this frame's pose.
  static constexpr int PROCESS_PRIORITY = 5;
  static constexpr int RETRO_LOOK = 15;
  static constexpr int WATER_LOOK = 8;

  LineClearThemes(const play::PlayContext& context, int z_index,
                  EffectTable table = effect_table());

  // The current look's effect for `result` at `combo_level`: its bonus time, or -1 when none
  // starts (no effect for the look, reduced motion, an effect that could not be made).
  double play(const board::ClearResult& result, int combo_level) override;
  bool is_playing() const override;
  // The family's lifetime for the running tier less the effect's age; 0 when none plays.
  double remaining_time() const override;
  // Stops a playing effect and forgets the active one; safe at any time.
  void stop() override;
  void viewport_changed() override;
  // The round's first clear may show a word: its lettering is decoded meanwhile, and a look
  // that comes in play has its own decoded before its first clear.
  void round_started() override;
  void look_changed(const play::LookChanged& change) override;

  // The instance made for `look_id`, or null.
  LineClearEffect* effect_for(int look_id) const;
  LineClearEffect* active_effect() const { return active_; }
  int instance_count() const { return int(effects_.size()); }

 protected:
  void _process(double delta) override;

 private:
  LineClearEffect* instance(int look_id, const EffectEntry& entry);
  void place_on_board();
  void warm_lettering_for(int look_id);

  const play::PlayView& view_;
  play::Components& components_;
  const EffectTable table_;
  std::map<int, LineClearEffect*> effects_;  // children, kept for the dispatcher's life
  std::set<int> unavailable_;                // looks whose effect could not be made, told once
  LineClearEffect* active_ = nullptr;
  EffectFamily active_family_ = EffectFamily::Opal;
  // Every lettering atlas a clear of this game has used, for the rest of its life.
  std::array<std::shared_ptr<engine::Texture>, LETTERING_ATLAS_COUNT> lettering_kept_;
};

}  // namespace line_clears
