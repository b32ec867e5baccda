#pragma once
// One look drawn as a small board: backdrop gradient, framed cells in the palette, chips for
// the accent and the light flag, and the look's id and name.

#include "engine/render/control.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/shared/board_look.hpp"

namespace dev {

inline constexpr float LOOK_SWATCH_WIDTH = 249.0f;
inline constexpr float LOOK_SWATCH_HEIGHT = 272.0f;

class LookSwatch : public engine::Control {
 public:
  LookSwatch(int look_id, const themes::BoardLook& look, bool switched_off);

  const themes::BoardLook& look() const { return look_; }
  const themes::FrameStyle& frame_style() const { return frame_; }

 protected:
  void _draw() override;

 private:
  void draw_backdrop();
  void draw_board(const engine::Rect2& frame_rect);
  void draw_chips(float top);

  int look_id_;
  themes::BoardLook look_;
  themes::FrameStyle frame_;
  bool switched_off_;
};

}  // namespace dev
