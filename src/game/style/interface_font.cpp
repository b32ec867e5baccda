#include "game/style/interface_font.hpp"

#include "engine/render/button.hpp"
#include "engine/render/control.hpp"
#include "engine/render/font.hpp"
#include "engine/render/label.hpp"

namespace game {

std::shared_ptr<engine::Font> interface_font() {
  // The renderer owns the embedded face and its 600 / 100 variation, caches it once built and
  // reports a damaged embedding itself.
  return engine::game_font();
}

void apply_font_children(engine::Node& node) {
  const std::shared_ptr<engine::Font> font = interface_font();
  if (!font) return;
  auto apply = [&font](engine::Node& n, auto& self) -> void {
    if (dynamic_cast<engine::Label*>(&n) != nullptr ||
        dynamic_cast<engine::BaseButton*>(&n) != nullptr) {
      static_cast<engine::Control&>(n).set_font_override(font);
    }
    for (engine::Node* child : n.get_children()) self(*child, self);
  };
  apply(node, apply);
}

void apply_interface_font(engine::Control& root) {
  if (const std::shared_ptr<engine::Font> font = interface_font()) {
    root.set_theme_default_font(font);
  }
  apply_font_children(root);
}

}  // namespace game
