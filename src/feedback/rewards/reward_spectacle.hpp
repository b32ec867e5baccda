#pragma once
// The rewards component: the milestone and board-clear celebration, and around a board clear
// the board-wide pattern in the cleared look's colour, then on the new look the victory rain or
// the reward finale, the accent rim's flash, the radiance waves and the frame's bounce. The
// radiance also answers the placement juice's line clears. A round reset (new round, progress
// reset) ends every reward visual at once. Its nodes are children of the game node, made once
// and reused. Main thread only.

#include <cstdint>
#include <memory>

#include "feedback/line_clears/major_clear_feedback.hpp"
#include "play/play_context.hpp"
#include "play/reward_feedback.hpp"

namespace engine {
class Tween;
}

namespace feedback::rewards {

class BoardClearFX;
class BoardRadiance;
class RewardFinale;
class VictoryRain;

class RewardSpectacle final : public play::RewardFeedback {
 public:
  // `celebration` is what the milestone and board-clear celebration needs of the game; `seed`
  // draws the finale's tokens (a seeded run throws the same tokens every time).
  RewardSpectacle(const play::PlayContext& context,
                  line_clears::MajorClearFeedback::Services celebration, std::uint64_t seed);
  ~RewardSpectacle() override;

  // --- the rewards seam ---
  void celebrate(int previous, int level, bool all_clear) override;
  bool is_celebrating() const override;
  void break_streak() override;
  void board_clear_pattern(play::BoardClearPattern pattern, engine::Color tint) override;
  void all_clear_spectacle(int cleared_look_id) override;
  void board_radiance_pulse(engine::Color tint, bool light_theme, bool reward, int lines,
                            int stage) override;
  void round_reset() override;
  void look_changed(const play::LookChanged&) override { sync_look(); }
  void viewport_changed() override { relayout(); }

  // The sequence after the look switch: finale or rain, rim flash, waves, frame bounce.
  void start_all_clear_spectacle();
  // The rain (after a tiles look) and the finale (but on Holo and the glazed ceramic).
  void start_reward_finale();
  // Ends every reward visual at once: no token, tile, pattern or ornament left.
  void reset_reward_visuals();

  // --- for tests, the tool and the benchmark ---
  line_clears::MajorClearFeedback& celebration() const { return *celebration_; }
  BoardClearFX& pattern() const { return *pattern_; }
  BoardRadiance& radiance() const { return *radiance_; }
  VictoryRain& rain() const { return *rain_; }
  RewardFinale& finale() const { return *finale_; }
  bool frame_bouncing() const;

 private:
  void relayout();
  void sync_look();
  void bounce_frame();
  void stop_frame_bounce();

  const play::PlayView& view_;
  play::Components& components_;
  line_clears::MajorClearFeedback* celebration_ = nullptr;
  BoardClearFX* pattern_ = nullptr;
  BoardRadiance* radiance_ = nullptr;
  VictoryRain* rain_ = nullptr;
  RewardFinale* finale_ = nullptr;
  std::shared_ptr<engine::Tween> frame_burst_tween_;
};

}  // namespace feedback::rewards
