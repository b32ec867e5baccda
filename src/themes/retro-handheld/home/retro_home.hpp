#pragma once
// The Retro look's home page, "RetroHome": the face of the handheld console in layered
// pictures laid out in a 941 x 1672 design space scaled by 720 / 941 onto the page, the exact
// best score in the LCD font on the crown's label, and five picture buttons. Play starts the
// round on its first press: there is no heart to land, only the interface tick sounds. The
// settings button carries the update badge at "RetroHome/Settings/UpdateBadge".

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/home/home_page.hpp"
#include "themes/retro-handheld/home/console_face_layers.hpp"

namespace themes::retro {

inline constexpr float HOME_SCALE = 720.0f / 941.0f;
inline constexpr std::string_view HOME_DIRECTORY = "themes/retro-handheld/home/";
inline constexpr float BEST_MAXIMUM = 40.0f;  // the best score's largest LCD size

// A rectangle of the design space (x, y, width, height) on the page.
engine::Rect2 home_rect(float x, float y, float width, float height);

class RetroHome : public engine::Control {
 public:
  RetroHome();
  // Builds the page; called once the page node stands in the front-end page.
  void setup(const shell::HomeServices& services);

  // A layer picture of `key` (a file of the home folder, ".png" added) stretched to `design`.
  engine::TextureRect* picture(std::string_view key, engine::Rect2 design);
  // A picture button showing "<key>__cropped.png" over its whole rectangle.
  shell::MenuPressButton* action(const shell::HomeServices& services, std::string_view key,
                                 engine::Rect2 design, std::string_view label,
                                 std::function<void()> callback);

  engine::Label* best_score() const { return best_; }
  // The still console face, when its pictures allow one (console_face_layers.hpp).
  const std::optional<StillFaceNodes>& still_face() const { return still_; }

 protected:
  // The still face or the five pictures, as the backdrop under the page allows.
  void _process(double delta) override;

 private:
  // The front end's backdrop under the page: a sibling of one of the page's ancestors.
  shell::HomeAtmosphere* stage();

  engine::Label* best_ = nullptr;
  std::optional<StillFaceNodes> still_;
  engine::WeakRef<shell::HomeAtmosphere> stage_;
};

// The home page seam's answer for the Retro look: builds "RetroHome" into the emptied page and
// says true while the Retro look is current, false (nothing built) otherwise.
bool build_retro_home(const shell::HomeServices& services);

}  // namespace themes::retro
