#pragma once
// `VictoryRain`: twenty pooled tiles of the current look falling through the board in eight
// lanes, with light trails (one generated texture shared by all rains) and twinkles, cut off 8
// units outside the board. Idle (hidden) until played; it stops itself after 1.6 seconds, and a
// new play restarts all drops with the tiles restyled for the look then showing. Under reduced
// motion a play only stops it.

#include <array>
#include <memory>
#include <vector>

#include "engine/render/control.hpp"
#include "feedback/rewards/victory_rain_model.hpp"

namespace engine {
class Texture;
}
namespace game {
class BoardTile;
}
namespace play {
class PlayView;
}

namespace feedback::rewards {

class VictoryRain final : public engine::Control {
 public:
  static constexpr int Z_INDEX = 19;  // one below the held piece

  VictoryRain();
  // Makes the twenty tiles once (the first round start or the first rain), then stops.
  void prepare(const play::PlayView& view);
  void stop();
  // `force` plays even under reduced motion.
  void play(const play::PlayView& view, bool force = false);

  bool playing() const { return age_ < RAIN_LIFE; }
  float age() const { return age_; }
  const std::vector<RainDrop>& drops() const { return drops_; }
  const std::array<game::BoardTile*, RAIN_COUNT>& panels() const { return panels_; }
  bool matte() const { return matte_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  void update(float dt);

  std::shared_ptr<engine::Texture> trail_;
  std::array<game::BoardTile*, RAIN_COUNT> panels_{};
  std::vector<RainDrop> drops_;
  float age_ = RAIN_LIFE;
  float tile_size_ = 72.0f, field_size_ = 590.0f;
  bool matte_ = false;
};

}  // namespace feedback::rewards
