#pragma once
// `MinimalIcon`: the crown beside every best score, drawn in code in icon space (icon_space.hpp),
// or a drawn crown image in its place (the pencil look's). The kinds "gear" and "tools" and an
// arrow for any other kind exist too; nothing selects them today. Ignores the mouse.

#include <memory>
#include <string>

#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"

namespace shell {

inline constexpr engine::Color CROWN_TINT = engine::Color::hex_rgb(0xFFD57A);

class MinimalIcon : public engine::Control {
 public:
  explicit MinimalIcon(std::string kind = "crown");

  void set_kind(std::string kind);
  const std::string& kind() const { return kind_; }
  void set_tint(engine::Color tint);
  engine::Color tint() const { return tint_; }
  // Replaces the code-drawn crown: drawn alone, fitted by the smaller ratio and centred. Null
  // draws the crown again.
  void set_drawn_crown(std::shared_ptr<engine::Texture> texture);
  const std::shared_ptr<engine::Texture>& drawn_crown() const { return drawn_crown_; }
  // Where the drawn crown lands in the control.
  engine::Rect2 drawn_crown_rect() const;

 protected:
  void _draw() override;

 private:
  std::string kind_;
  engine::Color tint_ = CROWN_TINT;
  std::shared_ptr<engine::Texture> drawn_crown_;
};

}  // namespace shell
