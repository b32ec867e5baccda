#pragma once
// The Lumen look's home page, built by the home-page seam in place of the default page: a dark
// page with the wordmark, a large lit heart, the best score under its crown, a warm play button,
// three icon tiles (high scores, achievements, settings) and the updates button, on the Lumen
// home backdrop that the front end shows behind it. In page units (720 × 1280):
//
//   HomeMosaic     (-16, 145) 752 × 644   the heart, behind everything, ignoring the pointer
//   HomeWordmark   (68, 107) 584 × 250
//   best score     (172, 620) 376 × 58, the crown 18 units left of the centred number
//   StartGame      (117, 710) 486 × 132   "Spielen"
//   Highscores, Challenges, Settings      124 × 124 tiles at y 910, captions under them
//   HomeUpdates    (251, 1120) 218 × 65   "Updates"; the settings tile carries "UpdateBadge"
//
// Pressing play lands the heart: it pulls, locks and settles in 0.31 s of its own clock, fires
// the game's start impact at 0.17 s (0.10 s under reduced motion) and the front end starts the
// round once the landing has run 0.29 s (0.14 s). Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/button.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/home/home_page.hpp"
#include "shell/home/landing_heart.hpp"

namespace themes::lumen {

// The page's heart: one rectangle drawn by the Lumen heart shader on a copy of its material. It
// stretches a white texel over itself, so the shader gets texture coordinates across it.
class HomeHeart : public engine::TextureRect, public shell::LandingHeart {
 public:
  static constexpr double IMPACT = 0.17;
  static constexpr double REDUCED_IMPACT = 0.10;
  static constexpr double DURATION = 0.31;
  static constexpr double STEP_CAP = 0.05;
  static constexpr float GLOW = 1.88f;
  static constexpr float BREATHING = 0.10f;

  // `reduced` answers the motion setting at each frame; `impact` is the game's start impact,
  // handed the play button.
  HomeHeart(std::function<bool()> reduced, std::function<void(engine::Control*)> impact);

  void land() override;
  double landing_age() const override { return landing_age_; }

  engine::Control* start_button = nullptr;
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  int impacts() const { return impacts_; }

  // The launch pose at landing age `a`: the spread and the glow of the heart's lamps.
  static float launch_spread(double a);
  static float launch_glow(double a);

 protected:
  void _process(double delta) override;

 private:
  std::function<bool()> reduced_;
  std::function<void(engine::Control*)> impact_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
  double landing_age_ = 0.0;
  int impacts_ = 0;
};

class LumenHome : public engine::Control {
 public:
  static constexpr engine::Color INK = engine::Color::hex_rgb(0xFFF4DF);
  static constexpr engine::Color MUTED = engine::Color::hex_rgb(0xCDBCA6);
  static constexpr engine::Color PRIMARY_BASE = engine::Color::hex_rgb(0xF7D9A5);
  static constexpr engine::Color PRIMARY_RIM = engine::Color::hex_rgb(0xFFF0CD);
  static constexpr engine::Color PRIMARY_INK = engine::Color::hex_rgb(0x302219);
  static constexpr engine::Color BASE = engine::Color::hex_rgb(0x202023);
  static constexpr engine::Color RIM = engine::Color::hex_rgb(0x63574A);

  LumenHome();

  // Builds the page into itself; the caller has added it to the front-end page.
  void setup(const shell::HomeServices& services);

  HomeHeart* heart() const { return heart_; }

  // The state fills of a button: normal, hover (13 % toward white), pressed and disabled (78 %).
  static engine::Color hover_fill(engine::Color base) { return base.lightened(0.13f); }
  static engine::Color pressed_fill(engine::Color base) { return base.darkened(0.22f); }

 private:
  engine::Button* _button(const shell::HomeServices& services, std::string_view title,
                          std::string_view node_name, engine::Rect2 rect,
                          std::function<void()> action, bool primary = false);

  HomeHeart* heart_ = nullptr;
};

// The seam's Lumen entry: builds the page when Lumen is the current look and answers whether it
// did.
bool build_lumen_home(const shell::HomeServices& services);

}  // namespace themes::lumen
