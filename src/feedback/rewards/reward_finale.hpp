#pragma once
// `RewardFinale` ("BoardClearFinale"): the board clear's burst of 88 motif tokens out of the
// board centre, drawn by the node itself in one pass with the ornaments' token drawing. Idle
// (hidden, `age` = life) until fired; it clears itself once its life has passed, and a new fire
// throws the old tokens away. In the game node's coordinates.

#include <cstdint>
#include <vector>

#include "engine/os/rng.hpp"
#include "engine/render/canvas_item.hpp"
#include "feedback/rewards/finale_model.hpp"

namespace feedback::rewards {

class RewardFinale final : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 26;  // below the score heart and the heads-up display

  explicit RewardFinale(std::uint64_t seed);
  // Restarts around `at` with the palette's `top` and `bottom` and the reward motif `kind`.
  // `size` (the layout size) is not used by the tokens; `reduced` tokens are never made.
  void fire(engine::Vector2 at, engine::Vector2 size, const themes::RewardColors& palette,
            int kind, bool reduced);
  void clear();

  float age() const { return age_; }
  // Set negative after a fire, to start the tokens later.
  void set_age(float age);
  bool playing() const { return age_ < FINALE_LIFE; }
  const std::vector<FinaleToken>& tokens() const { return tokens_; }
  int motif() const { return motif_; }
  float board_bottom() const { return board_bottom_; }
  // Tokens drawn at the current age.
  int visible_tokens() const;

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  float age_ = FINALE_LIFE;
  std::vector<FinaleToken> tokens_;
  int motif_ = 0;
  themes::RewardColors colors_{};
  engine::Vector2 center_;
  float board_bottom_ = 0.0f;
  engine::Rng random_;
};

}  // namespace feedback::rewards
