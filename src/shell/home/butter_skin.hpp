#pragma once
// The sculpted surface skin: a rectangle `ButterSurface` behind a control, 28 units larger on
// every side (room for the cap's depth and shadow), drawn by the menu surface shader (the pencil
// look's paper surface in that look) and following the control's size, press and hover. On the
// front-end page only the home page's own buttons are skinned; every other menu keeps its flat
// styles.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/control.hpp"
#include "engine/render/material.hpp"
#include "game/style/ui_tokens.hpp"

namespace shell {

inline constexpr float SKIN_MARGIN = 28.0f;

struct SkinPlace {
  const engine::Node* menu_page = nullptr;  // the front-end page
  std::string route;                        // its route
  game::UiTokens tokens;
  int look_id = -1;
  bool ballpoint = false;
  // The pencil look's paint on a control, and what gives a control the interface typeface back.
  std::shared_ptr<engine::Material> pencil_paint;
  std::function<void(engine::Control&)> paper_lettering;
  std::function<void(engine::Control&)> interface_font;
};

// Puts or refreshes the skin behind `control`; false when the control is left unskinned.
bool butter_skin(engine::Control& control, const SkinPlace& place,
                 engine::Color tint = engine::Color::hex_rgb(0xFFF1C7), float radius = 30.0f,
                 float opacity = 1.0f);

// The skin's "radius": a button is a pill or a circle (half its shorter side) whatever the
// caller asked; another control takes `radius`. The pencil paper clamps its own to 8..23.
float skin_radius(engine::Vector2 size, bool is_button, bool paper, float radius);

}  // namespace shell
