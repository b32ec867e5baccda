#pragma once
// `ButterHomeDrift`: nine slowly floating squares on the default home page, four of them real
// game tiles in the look's own material, the others soft squares drawn by one shared shader.
// They rest under reduced motion. The home page adds it as "ButterDrift" and configures it once.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/shader.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

class ButterHomeDrift : public engine::Control {
 public:
  static constexpr int ITEM_COUNT = 9;
  static constexpr double STEP_CAP = 0.05;
  // Rest points of the items (their top-left corners, which they turn about), in page units.
  static constexpr std::array<engine::Vector2, ITEM_COUNT> REST_POINTS{
      engine::Vector2{32, 100},  engine::Vector2{640, 82},  engine::Vector2{614, 400},
      engine::Vector2{35, 594},  engine::Vector2{638, 640}, engine::Vector2{18, 886},
      engine::Vector2{650, 902}, engine::Vector2{60, 280},  engine::Vector2{605, 238}};

  // A solid game tile in the tint, shaped without neighbours and styled for the current look.
  using TileMaker = std::function<std::unique_ptr<engine::Control>(engine::Color tint)>;

  ButterHomeDrift();

  void configure(const BoardLook& look, int look_id, bool reduce, const TileMaker& make_tile);

  // The tint of item i.
  static engine::Color item_tint(const BoardLook& look, int look_id, int i);
  static bool is_game_tile(int i) { return i == 0 || i == 1 || i == 2 || i == 5; }
  static const std::shared_ptr<engine::Shader>& soft_shader();

  double clock() const { return clock_; }
  bool reduced() const { return reduced_; }
  const std::vector<engine::Control*>& tiles() const { return tiles_; }

 protected:
  void _process(double delta) override;

 private:
  void place(int i);

  double clock_ = 0.0;
  bool reduced_ = false;
  std::vector<engine::Control*> tiles_;
  std::vector<engine::Vector2> points_;
  std::vector<float> scales_;
};

}  // namespace themes
