/*
 * Derives the offscreen picture's size and camera from the 2D layout. clay_layout() fills its
 * result in a fixed order, because clay_camera_view() reads the viewport, camera size and camera
 * from it to measure the final shift. clay_caster_reach() casts rays through that same view to
 * turn a layout area into a world box.
 */
#include "themes/zudev/view/clay_layout.hpp"

#include <algorithm>
#include <cmath>

#include "themes/zudev/view/clay_frame.hpp"

namespace themes {

float clay_pixel_scale(float layout_scale, float window_scale) {
  return std::clamp(layout_scale * window_scale, 0.5f, 2.25f);
}

engine::OrthographicView clay_camera_view(const ClayLayout& layout) {
  engine::OrthographicView view;
  view.camera = layout.camera;
  view.size = layout.camera_size;
  view.near = 0.05f;
  view.far = 24.0f;
  view.viewport = {static_cast<float>(layout.viewport.x), static_cast<float>(layout.viewport.y)};
  return view;
}

engine::AABB clay_caster_reach(const ClayLayout& layout, engine::Vector2 logical_size, float top,
                               float bottom) {
  // A cleared body sinks about a unit; a held piece with its lift stands about two high.
  constexpr float low = -1.1f, high = 2.2f;
  constexpr float bleed = ClayFrame::BLEED;
  const engine::OrthographicView view = clay_camera_view(layout);
  engine::AABB reach;
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector2 point{(corner & 1) ? logical_size.x + bleed : -bleed,
                                (corner & 2) ? bottom : top};
    // Layout points count from the layout's corner, the picture's from BLEED units further up and
    // left, hence the shift before scaling to pixels.
    const engine::Ray3 ray = view.ray((point + engine::Vector2(bleed, bleed)) * layout.render_scale);
    const float height = (corner & 4) ? high : low;
    const auto hit = engine::Plane::horizontal(height).intersect_ray(ray);
    const engine::Vector3 p = hit ? *hit : ray.origin;
    // The first corner starts the box, so its default value never counts.
    reach = corner == 0 ? engine::AABB(p, {}) : reach.expand(p);
  }
  return reach;
}

ClayLayout clay_layout(const ClayLayoutInput& input) {
  constexpr float bleed = ClayFrame::BLEED;
  ClayLayout out;
  out.render_scale = clay_pixel_scale(input.layout_scale, input.window_scale);
  out.display = {{-bleed, -bleed},
                 {input.logical_size.x + 2 * bleed, input.logical_size.y + 2 * bleed}};
  out.viewport = {std::max(1, static_cast<int>(std::lround(out.display.size.x * out.render_scale))),
                  std::max(1, static_cast<int>(std::lround(out.display.size.y * out.render_scale)))};
  out.backdrop_size = input.visible_size;
  out.camera_size = out.display.size.y / ClayFrame::PPU;
  const engine::Vector3 eye =
      engine::Vector3(0.0f, std::cos(ClayFrame::TILT), std::sin(ClayFrame::TILT)) * 16.0f;
  out.camera = engine::Transform3D::looking_at(eye, {});
  // Slide the camera in its image plane until the bottom of the board's centre well lands on
  // the 2D board's centre pixel.
  const engine::Vector2 now =
      clay_camera_view(out).project({0.0f, ClayFrame::WELL_FLOOR, 0.0f});
  // 295 is half the board: seven pitches of 74 plus one 72-unit cell make 590.
  const engine::Vector2 wanted =
      (input.board_position + engine::Vector2(295.0f + bleed, 295.0f + bleed)) * out.render_scale;
  const engine::Vector2 delta = wanted - now;
  const float per_pixel = 1.0f / (ClayFrame::PPU * out.render_scale);
  // The picture moves against the camera, so x is negated; pixel y runs down while the camera's y
  // runs up, so y is not. At render scale 1, a delta of 74 pixels shifts the camera by 1.04 world
  // units.
  out.camera.origin += out.camera.basis.x * (-delta.x * per_pixel) +
                       out.camera.basis.y * (delta.y * per_pixel);
  return out;
}

}  // namespace themes
