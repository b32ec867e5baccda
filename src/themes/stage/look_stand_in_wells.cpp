#include "themes/stage/look_stand_in_wells.hpp"

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/shader_material.hpp"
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

// The plain program every frame already uses, without blending: the canvas's texels are opaque.
const std::shared_ptr<engine::ShaderMaterial>& copy_material() {
  static const std::shared_ptr<engine::ShaderMaterial> material = [] {
    auto m = std::make_shared<engine::ShaderMaterial>();
    m->set_unshaded(true);
    m->set_blend_mode(engine::BlendMode::Opaque);
    return m;
  }();
  return material;
}
}  // namespace

bool look_leaves_empty_cells_to_layers(const game::TileLook& look) {
  // The toybox board art has pockets of its own, the clay wall sculpts its own hollows.
  const bool textured = look.is_retro() || look.plush;
  // The glass, lux 1 to 4 (water) and relief boards have underlays of their own, the Vezodarer
  // and glazed ceramic boards their material floors.
  const bool own_underlay = look.glass || (look.lux >= 1 && look.lux <= 4) || look.lux == 6;
  return !own_underlay && (textured || look.lux > 0);
}

LookStandInWells::LookStandInWells() : engine::Control("StandInStage") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size({8 * kStep - 2.0f, 8 * kStep - 2.0f});
}

void LookStandInWells::sync(const game::TileLook& look, const game::CellShading& cells) {
  const bool needed = look_leaves_empty_cells_to_layers(look);
  if (is_visible() != needed) set_visible(needed);
  if (!needed) return;
  // Sixty-four rounded wells are some 3,700 triangles, set up anew each frame on the game
  // thread; between look waves they rest, drawn from one picture of themselves. Not on large
  // screens: a picture of them much wider than 700 pixels crowds the pictures' atlas (1024
  // wide), where the board's cells and the pieces keep theirs, into starting over again and
  // again.
  const float on_screen = get_size().x * get_global_transform_with_canvas().get_scale().x;
  const bool cached = on_screen <= kMostCachedPixels && !held_;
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
  hold();
}

void LookStandInWells::set_underlay(std::shared_ptr<engine::Texture> texture, engine::Rect2 rect,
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
  hold();
}

void LookStandInWells::hold() {
  const engine::SceneTree* tree = get_tree();
  const engine::Vector2i viewport = tree != nullptr ? tree->get_viewport_size() : engine::Vector2i();
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  const bool upright = std::abs(to_screen.x.y) < 1e-6f && std::abs(to_screen.y.x) < 1e-6f;
  if (!underlay_ || !upright || viewport.x <= 0 || viewport.y <= 0) {
    if (!held_) return;
    held_ = false;
    set_material(nullptr);
    canvas_->set_size(1, 1);
    queue_redraw();
    return;
  }
  if (canvas_ == nullptr) {
    // A canvas layer of its own: the drawing takes its place from its own transform alone.
    auto* layer = add_child(std::make_unique<engine::CanvasLayer>("HeldWellsLayer"));
    auto canvas = std::make_unique<engine::OffscreenCanvas>("HeldWellsCanvas");
    canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
    canvas_ = layer->add_child(std::move(canvas));
    auto drawing = std::make_unique<engine::Node2D>();
    drawing->set_name("HeldWells");
    drawing->set_texture_filter(engine::TextureFilter::Nearest);
    drawing->set_draw_delegate([this](engine::CanvasItem& on) { paint(on); });
    drawing_ = canvas_->add_child(std::move(drawing));
  }
  // The underlay lies on whole pixels; so do the wells' texels on the canvas.
  const engine::Rect2 on_screen = to_screen.xform(underlay_rect_);
  held_pixels_ = engine::Rect2(std::round(on_screen.position.x), std::round(on_screen.position.y),
                               std::round(on_screen.size.x), std::round(on_screen.size.y));
  canvas_->set_size(viewport.x, viewport.y);
  drawing_->set_transform(to_screen);
  drawing_->queue_redraw();
  canvas_->request_update();
  set_material(copy_material());
  if (is_cached()) set_cached(false);
  held_ = true;
  queue_redraw();
}

void LookStandInWells::paint(engine::CanvasItem& on) const {
  if (underlay_)
    on.draw_texture_rect_region(underlay_, underlay_rect_, underlay_texels_, {1, 1, 1, 1}, false, false);
  const std::array<float, 4> radii{kWellRadius, kWellRadius, kWellRadius, kWellRadius};
  for (int i = 0; i < 64; ++i) {
    const engine::Vector2 at{float(i % 8) * kStep, float(i / 8) * kStep};
    on.draw_rounded_rect(engine::Rect2(at, {kCell, kCell}), radii, wells_[std::size_t(i)]);
  }
}

std::vector<engine::Rect2> LookStandInWells::opaque_rects() const {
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

void LookStandInWells::_draw() {
  if (held_) {
    // Read where the canvas holds them, wherever they stand now (a shake by whole pixels).
    draw_texture_rect_region(canvas_->texture(), underlay_rect_, held_pixels_, {1, 1, 1, 1}, false, false);
    return;
  }
  paint(*this);
}

}  // namespace themes
