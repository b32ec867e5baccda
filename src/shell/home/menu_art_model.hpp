#pragma once
// The per-pixel steps of the home menu art, in C++: the sculpted key-cap surface behind home
// buttons and the recolouring of the home wordmark. The shaders of `BrandMenuArt` do the same
// work on the GPU; the drawing tests compare the two.

#include "engine/core/math.hpp"

namespace shell {

struct MenuSurfaceParams {
  engine::Vector2 shape_size{196, 154};  // the control's size; the skin is 56 larger
  float radius = 32.0f;
  float pressed = 0.0f;  // 0 to 1
  float hovered = 0.0f;  // 0 or 1
  float opacity = 1.0f;
  int surface_kind = 0;  // 0 soft, 1 mineral, 2 optical
  float roughness = 0.3f;
  engine::Color base_tint{1.0f, 0.95f, 0.78f, 1.0f};
  engine::Color edge_tint{0.7f, 0.4f, 0.3f, 1.0f};
};

// The skin's colour (straight alpha) at `local`, a point of the skin rectangle in control units
// (0 to shape_size + 56, y down).
engine::Color menu_surface_pixel(const MenuSurfaceParams& params, engine::Vector2 local);

struct WordmarkParams {
  float adaptation = 1.0f;  // 0 keeps the image's own colours
  engine::Color face_tint{1, 1, 1, 1};
  engine::Color outline_tint{0.1f, 0.05f, 0.1f, 1.0f};
  engine::Color dot_tint{1.0f, 0.4f, 0.3f, 1.0f};
};

// The recoloured wordmark pixel for the image's pixel `source`; the alpha stays.
engine::Color wordmark_pixel(const WordmarkParams& params, engine::Color source);

}  // namespace shell
