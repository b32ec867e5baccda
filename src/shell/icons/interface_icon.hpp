#pragma once
// `InterfaceIcon`: line icons drawn in code in icon space (icon_space.hpp): "sound",
// "vibration", "motion", "home", "play", "replay", "back" and "close" for any other kind, with
// a `crossed` state (the muted speaker, vibration off). The menus show the menu glyphs
// instead; the set stays for pages that want a plain line icon. Ignores the mouse.

#include <string>

#include "engine/render/control.hpp"

namespace shell {

class InterfaceIcon : public engine::Control {
 public:
  static constexpr float WIDTH = 2.4f;  // stroke width, icon units

  explicit InterfaceIcon(std::string kind = "close");

  void set_kind(std::string kind);
  const std::string& kind() const { return kind_; }
  void set_tint(engine::Color tint);
  engine::Color tint() const { return tint_; }
  // Drawn at 68 % of the tint's opacity; the sound and vibration icons change their marks.
  void set_crossed(bool crossed);
  bool crossed() const { return crossed_; }

 protected:
  void _draw() override;

 private:
  std::string kind_;
  engine::Color tint_{1, 1, 1, 1};
  bool crossed_ = false;
};

}  // namespace shell
