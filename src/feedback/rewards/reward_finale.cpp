/*
 * Runs the finale on a single clock, age_. Firing makes the tokens and turns on per-frame updates;
 * each update advances the clock and requests a redraw, which recomputes every pose from it.
 * Reaching FINALE_LIFE returns the node to its idle state.
 */
#include "feedback/rewards/reward_finale.hpp"

#include "feedback/words/reward_ornaments.hpp"

namespace feedback::rewards {

RewardFinale::RewardFinale(std::uint64_t seed) : engine::Node2D("BoardClearFinale") {
  set_z_index(Z_INDEX);
  set_texture_filter(words::TOKEN_FILTER);
  random_.seed(seed);
  clear();
}

void RewardFinale::fire(engine::Vector2 at, engine::Vector2, const themes::RewardColors& palette,
                        int kind, bool) {
  center_ = at;
  board_bottom_ = at.y + 295.0f;
  colors_ = palette;
  motif_ = kind;
  age_ = 0.0f;
  // The generator is not reseeded here, so successive finales differ, while the same seed and
  // sequence of calls repeat them.
  tokens_ = finale_tokens(center_, motif_, random_);
  show();
  set_process(true);
  queue_redraw();
}

void RewardFinale::clear() {
  tokens_.clear();
  age_ = FINALE_LIFE;
  hide();
  set_process(false);
  queue_redraw();
}

void RewardFinale::set_age(float age) {
  // fire resets the age to 0, so a delay must be set after it; at negative ages the finale counts
  // as playing but shows no tokens.
  age_ = age;
  queue_redraw();
}

int RewardFinale::visible_tokens() const {
  if (!playing()) return 0;
  int n = 0;
  for (const FinaleToken& t : tokens_) n += token_pose(t, age_, motif_, board_bottom_, colors_).visible;
  return n;
}

void RewardFinale::_process(double delta) {
  age_ += float(delta);
  if (age_ >= FINALE_LIFE) {
    clear();
    return;
  }
  queue_redraw();
}

void RewardFinale::_draw() {
  if (age_ >= FINALE_LIFE) return;
  for (const FinaleToken& t : tokens_) {
    const TokenPose pose = token_pose(t, age_, motif_, board_bottom_, colors_);
    if (!pose.visible) continue;
    draw_set_transform(pose.position, pose.angle);
    words::draw_token(*this, motif_, pose.size, pose.tint, pose.shine);
  }
  // Restores the origin, so the last token's transform does not carry over to later drawing.
  draw_set_transform({0, 0});
}

}  // namespace feedback::rewards
