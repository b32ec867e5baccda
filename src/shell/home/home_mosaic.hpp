#pragma once
// `HomeMosaic`: the home page's heart of three board tiles turned 45 degrees, floating gently
// with its upper-right block hovering apart. `land` drops that block into place: the impact
// comes at 0.105 s on the heart's own clock (which advances at most 0.05 s a frame), then a
// squash bounce and a burst of rays. Under reduced motion it stands still, lands without squash
// or burst, and still fires the impact on time.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/home/landing_heart.hpp"
#include "themes/shared/board_look.hpp"

namespace shell {

class HomeMosaic : public engine::Control, public LandingHeart {
 public:
  static constexpr float SIDE = 112.0f;
  static constexpr double IMPACT_TIME = 0.105;
  static constexpr double STEP_CAP = 0.05;
  static constexpr engine::Vector2 CENTER{264, 138};
  static constexpr engine::Vector2 FLOAT_AWAY{13, -24};
  static constexpr engine::Vector2 PAPER_HEART_SIZE{312, 246};

  // A solid board tile in the tint, made by the game's tile routines (72 units square).
  using TileMaker = std::function<std::unique_ptr<engine::Control>(engine::Color tint)>;

  HomeMosaic();

  // `pencil_style` picks the pencil look's heart: the drawn heart in the pencil style, the
  // blocks in ballpoint ink in the ballpoint style.
  void configure(const themes::BoardLook& look, int look_id, bool reduce,
                 const TileMaker& make_tile, std::function<void()> impact, int pencil_style = 1);

  void land() override;
  bool landing() const { return landing_; }
  double landing_age() const override { return landing_age_; }
  bool impact_fired() const { return impact_fired_; }
  double clock() const { return clock_; }
  bool reduced() const { return reduced_; }
  engine::Color accent() const { return accent_; }

  // The block colours of a look: palette 0, 1, 2 (repeating a short palette); the butter looks
  // take colour 1 three times, Chrome its three silvers, the ballpoint its ink.
  static std::array<engine::Color, 3> block_tints(const themes::BoardLook& look, int look_id,
                                                  bool ballpoint);
  // Whether the heart copies the screen behind it for its tiles' shaders (opal, chrome, holo,
  // water).
  static bool copies_screen(int look_id);

  const std::vector<engine::Control*>& groups() const { return groups_; }
  // The pencil look's drawn heart (pencil style only), 312 by 246.
  engine::TextureRect* paper_heart() const { return paper_heart_; }
  const std::vector<std::shared_ptr<engine::ShaderMaterial>>& paints() const { return paints_; }
  engine::ScreenCopy* screen_copy() const { return screen_copy_; }

 protected:
  void _process(double delta) override;
  void _draw() override;
  void _visibility_changed() override;

 private:
  void update_pose();
  void sync_processing();

  bool reduced_ = false;
  double clock_ = 0.0;
  bool landing_ = false;
  double landing_age_ = 0.0;
  bool impact_fired_ = false;
  float tile_rotation_ = 0.785398163f;
  engine::Color accent_{1, 1, 1, 1};
  std::function<void()> impact_;
  std::vector<engine::Control*> groups_;
  std::vector<std::shared_ptr<engine::ShaderMaterial>> paints_;
  std::vector<std::set<std::string>> parameters_;
  engine::ScreenCopy* screen_copy_ = nullptr;
  engine::TextureRect* paper_heart_ = nullptr;
};

}  // namespace shell
