#pragma once
// The toybox dress of the heads-up display: the crown and gear drawn from their art (the gear
// presses down under the finger, also while the game is paused behind the settings page), the
// heart of three yellow blocks behind the score, which pops with the digits' squash on every
// score gain, and the yellow plate that carries a clear's points up from
// the board and flies them in a bent path into the score. The stage shows and hides it with
// play; the score display asks it through its score accents.

#include <memory>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "game/hud/score_accents.hpp"
#include "play/play_context.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace engine {
class ShaderMaterial;
class Tween;
}  // namespace engine

namespace themes::toybox {

class ToyboxHud final : public game::ScoreAccents {
 public:
  ToyboxHud(const play::PlayContext& context, const Tuning& tuning);

  // Once the gear button exists: the crown and gear art, hidden, and the gear's press hook.
  void prepare();
  bool prepared() const { return gear_art_ != nullptr; }
  // Shows or takes down the dress; taken down, the score motion and the gear rest.
  void show(bool active);
  bool showing() const { return showing_; }
  // The score motion and the gear back at rest.
  void rest();

  // The gear button's press hook: true when it animated the press itself.
  bool press_gear(bool down);

  // --- score accents ---
  void score_gain(int combo, bool from_clear) override;
  bool animate_points(engine::Tween& flight, engine::Label& label, engine::Vector2 start,
                      engine::Vector2 arrival, bool plastic) override;
  void release_points(engine::Label& label) override;
  // In the toybox look a plate in the air stays a score plate; in any other look it flies on as
  // plain points.
  void restyle_points(engine::Label& label) override;

  // A label restyled as a toybox plate: the yellow score plate, or the blue combo plate.
  static void style_reward_plate(engine::Label& label, bool combo);

  // --- for tests and tools ---
  engine::TextureRect* crown_art() const { return crown_art_; }
  engine::TextureRect* gear_art() const { return gear_art_; }
  engine::Node2D* heart() const { return heart_; }
  const engine::StyleBoxFlat* gear_shadow() const { return gear_shadow_.get(); }
  float gear_depth() const;

 private:
  void set_gear_depth(float depth);
  void reset_gear();
  void reset_score();
  feedback::JuiceSink* juice() const;

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  const Tuning& tuning_;
  engine::TextureRect* crown_art_ = nullptr;
  engine::TextureRect* gear_art_ = nullptr;
  engine::Node2D* heart_ = nullptr;
  std::shared_ptr<engine::StyleBoxFlat> gear_shadow_;
  std::shared_ptr<engine::ShaderMaterial> gear_light_;
  std::shared_ptr<engine::Tween> gear_press_;
  std::shared_ptr<engine::Tween> score_press_;
  bool showing_ = false;
};

}  // namespace themes::toybox
