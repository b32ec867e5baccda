#pragma once
// The two helpers every page, overlay, dialog and heads-up element builds on: `style_box`, the
// flat background of a panel or of one button state, and `make_label`, a text label in the
// interface typeface that knows the menu pages' minimum text size and the pencil look's paper
// lettering on the result screen.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/label.hpp"
#include "engine/render/style_box.hpp"

namespace shell {

// Page labels are never smaller than this.
inline constexpr float MENU_LABEL_MIN_SIZE = 24.0f;

// Where a label goes: the front-end page (labels anywhere inside it get the minimum size), the
// result overlay (labels put right on it get the minimum size and, in the pencil look, the paper
// lettering).
struct LabelPlace {
  const engine::Node* menu_page = nullptr;
  const engine::Node* result_overlay = nullptr;
  bool pencil_look = false;
  std::function<void(engine::Control&)> paper_lettering;
};

// A fresh flat box: fill `tint`, all corners rounded by `radius`, a 1-unit border in `edge`
// when its alpha is above 0, and with `shadow` above 0 a black shadow at alpha 0.45 of that
// size, `shadow` × 0.35 down.
std::shared_ptr<engine::StyleBoxFlat> style_box(engine::Color tint, int radius = 18,
                                                engine::Color edge = {0, 0, 0, 0},
                                                float shadow = 0);

// A label added to `parent`: the translated `value` in the interface font at `font_size`
// (raised to the minimum where `place` says so) in `tint`, placed at `rect` (a zero size is
// fine in containers), centred or left-aligned, vertically centred, ignoring the pointer.
engine::Label* make_label(engine::Control& parent, std::string_view value, engine::Rect2 rect,
                          float font_size, engine::Color tint = {1, 1, 1, 1}, bool centered = true,
                          const LabelPlace& place = {});

}  // namespace shell
