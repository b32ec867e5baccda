#pragma once
// The clay view's owner answered from the play screen's read-only view: the layout, the board's
// place and the scale, as the game lays them out now.

#include "play/play_view.hpp"
#include "themes/zudev/view/clay_view_game.hpp"

namespace themes {

class PlayClayViewGame final : public ClayViewGame {
 public:
  explicit PlayClayViewGame(const play::PlayView& view, engine::ResourceLoader* loader = nullptr)
      : view_(view), loader_(loader) {}

  engine::Vector2 logical_size() const override { return view_.logical_size(); }
  engine::Vector2 board_position() const override { return view_.board_rect().position; }
  float layout_scale() const override { return view_.layout_scale(); }
  // The visible viewport as the game lays itself out in it (its safe area, which is the whole
  // window on desktops).
  engine::Vector2 visible_size() const override { return view_.safe_view_rect().size; }
  engine::ResourceLoader* resource_loader() const override { return loader_; }

 private:
  const play::PlayView& view_;
  engine::ResourceLoader* loader_;
};

}  // namespace themes
