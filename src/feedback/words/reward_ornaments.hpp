#pragma once
// The ornament burst behind a feedback word: side streaks and a flattened ring of motif tokens
// that fly out, fall and fade, in the look's reward colours. A child of the word it decorates,
// so it moves, scales and fades with it. `draw_token` is shared with the board-clear finale.

#include "engine/render/canvas_drawing.hpp"
#include "engine/render/control.hpp"
#include "themes/shared/reward_colors.hpp"

namespace feedback::words {

// Motifs: 0 block, 1 star, 2 blossom, 3 bubble, 4 shard, 5 bar, 6 crumb, 7 pencil tick.
int reward_motif(int look_id, const themes::BoardLook& look);

// One token of motif `kind` at the origin of the canvas's current draw transform.
void draw_token(engine::CanvasDrawing& canvas, int kind, float size, engine::Color tint,
                engine::Color shine);
// The filter of the items that draw tokens: the plush star's picture shows at a fraction of its
// size, which only its mipmaps keep from breaking up.
inline constexpr engine::TextureFilter TOKEN_FILTER = engine::TextureFilter::LinearMipmap;

// What one burst is made of.
struct OrnamentBurst {
  int intensity = 1;
  double life = 1.0;
  int amount = 12;
  float reach = 150.0f;
  engine::Color highlight;
};
OrnamentBurst ornament_burst(const themes::RewardColors& palette, int motif, int tier);

class RewardOrnaments final : public engine::Control {
 public:
  RewardOrnaments();

  void fire(const themes::RewardColors& palette, int kind, int tier, bool large, bool quiet,
            double delay);

  double age() const { return age_; }
  double life() const { return burst_.life; }
  int amount() const { return burst_.amount; }
  float reach() const { return burst_.reach; }
  int intensity() const { return burst_.intensity; }
  engine::Color highlight() const { return burst_.highlight; }
  bool reduced() const { return reduced_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  double age_ = 2.0;
  OrnamentBurst burst_;
  themes::RewardColors colors_;
  bool has_colors_ = false;
  int motif_ = 0;
  bool reduced_ = false;
};

}  // namespace feedback::words
