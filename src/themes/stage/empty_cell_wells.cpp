#include "themes/stage/empty_cell_wells.hpp"

#include "themes/catalog/look_switcher.hpp"

namespace themes {

namespace {
constexpr float kCell = 72.0f;
constexpr float kStep = 74.0f;
constexpr float kWellRadius = 9.0f;
// The square inside a well's corners reaches to r (1 - 1/sqrt 2) of its edge; the half pixel
// of the antialiased edge inside the contour comes on top.
constexpr float kOpaqueInset = 4.0f;
constexpr float kMostCachedPixels = 720.0f;
}  // namespace

bool look_leaves_empty_cells_to_layers(const game::TileLook& look) {
  // The toybox board art has pockets of its own, the clay wall sculpts its own hollows.
  const bool textured = look.is_retro() || look.plush;
  // The glass, lux 1 to 4 (water) and relief boards have underlays of their own, the Vezodarer
  // and glazed ceramic boards their material floors.
  const bool own_underlay = look.glass || (look.lux >= 1 && look.lux <= 4) || look.lux == 6;
  return !own_underlay && (textured || look.lux > 0);
}

EmptyCellWells::EmptyCellWells() : engine::Control("EmptyCellWells") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size({8 * kStep - 2.0f, 8 * kStep - 2.0f});
}

void EmptyCellWells::sync(const game::TileLook& look, const game::CellShading& cells) {
  const bool needed = look_leaves_empty_cells_to_layers(look);
  if (is_visible() != needed) set_visible(needed);
  if (!needed) return;
  // Sixty-four rounded wells are some 3,700 triangles, set up anew each frame on the game
  // thread; between look waves they rest, drawn from one picture of themselves. Not on large
  // screens: a picture of them much wider than 700 pixels crowds the pictures' atlas (1024
  // wide), where the board's cells and the pieces keep theirs, into starting over again and
  // again.
  const float on_screen = get_size().x * get_global_transform_with_canvas().get_scale().x;
  const bool cached = on_screen <= kMostCachedPixels;
  if (is_cached() != cached) set_cached(cached);
  std::array<engine::Color, 64> next{};
  for (int i = 0; i < 64; ++i) {
    next[std::size_t(i)] =
        cells.look_wave_progress < 1.0f
            ? look_wave_cell_color(cells.look_wave_from, cells.look_wave_to,
                                   cells.look_wave_progress, i % 8, i / 8)
            : cells.empty_color;
  }
  if (next == wells_) return;
  wells_ = next;
  queue_redraw();
}

void EmptyCellWells::set_underlay(std::shared_ptr<engine::Texture> texture, engine::Rect2 rect,
                                    engine::Rect2 texels) {
  // Transforms leave the same place a few millionths apart from frame to frame: only a real
  // change draws the wells' picture again.
  const auto same = [](engine::Rect2 a, engine::Rect2 b) {
    return a.position.distance_to(b.position) < 1e-3f && a.size.distance_to(b.size) < 1e-3f;
  };
  if (texture == underlay_ && (!texture || (same(rect, underlay_rect_) && texels == underlay_texels_)))
    return;
  underlay_ = std::move(texture);
  underlay_rect_ = rect;
  underlay_texels_ = texels;
  set_texture_filter(underlay_ ? engine::TextureFilter::Nearest : engine::TextureFilter::Inherit);
  queue_redraw();
}

std::vector<engine::Rect2> EmptyCellWells::opaque_rects() const {
  std::vector<engine::Rect2> rects;
  if (!is_visible()) return rects;
  if (underlay_) return {underlay_rect_};
  for (int i = 0; i < 64; ++i) {
    if (wells_[std::size_t(i)].a < 1.0f) continue;
    const engine::Vector2 at{float(i % 8) * kStep, float(i / 8) * kStep};
    rects.push_back(engine::Rect2(at, {kCell, kCell}).grow(-kOpaqueInset));
  }
  return rects;
}

void EmptyCellWells::_draw() {
  if (underlay_) draw_texture_rect_region(underlay_, underlay_rect_, underlay_texels_, {1, 1, 1, 1}, false, false);
  const std::array<float, 4> radii{kWellRadius, kWellRadius, kWellRadius, kWellRadius};
  for (int i = 0; i < 64; ++i) {
    const engine::Vector2 at{float(i % 8) * kStep, float(i / 8) * kStep};
    draw_rounded_rect(engine::Rect2(at, {kCell, kCell}), radii, wells_[std::size_t(i)]);
  }
}

}  // namespace themes
