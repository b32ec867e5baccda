/*
 * Paints the base colour, drifting glows and rising tiles as pure functions of one clock.
 * `configure` stores the colours and prepares a style for each palette entry; `_process` advances
 * the clock and asks for a redraw; `_draw` works out every position afresh from the clock. No tile
 * or glow keeps a position of its own, so stopping the clock freezes the picture and restarting it
 * carries on from there.
 */
#include "shell/kit/shell_backdrop.hpp"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

// Glow centres are fractions of the extent, so they follow the screen's size, while radii and tile
// edges are fixed units. The three glow tables share one index and must stay equally long.
constexpr float kGlowX[] = {0.14f, 0.88f, 0.44f};
constexpr float kGlowY[] = {0.12f, 0.53f, 0.96f};
constexpr float kGlowRadius[] = {340, 260, 380};
constexpr float kTileEdge[] = {30, 54, 82};

}  // namespace

ShellBackdrop::ShellBackdrop() : engine::Control("ShellBackdrop") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_process(false);
}

std::shared_ptr<engine::Texture> ShellBackdrop::glow_texture() {
  // A function-local static is built on the first call and kept until the program ends, so later
  // calls just copy the pointer.
  static std::shared_ptr<engine::Texture> glow = [] {
    constexpr int kSide = 256;
    engine::Image image = engine::Image::filled(kSide, kSide, 0);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // White, from alpha 0.60 in the centre to 0 at the middle of the edges.
        const float d = std::hypot(float(x) + 0.5f - kSide / 2.0f, float(y) + 0.5f - kSide / 2.0f);
        // The corners lie about 180 from the centre, past the radius of 128. Without the clamp
        // their alpha would be negative and wrap to a wrong byte. Halfway out, at 64, alpha is
        // 0.30.
        const float alpha = 0.60f * std::max(0.0f, 1.0f - d / (kSide / 2.0f));
        std::uint8_t* p = &image.pixels[std::size_t(y * kSide + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = std::uint8_t(std::lround(alpha * 255.0f));
      }
    }
    return engine::Texture::from_image(std::move(image));
  }();
  return glow;
}

void ShellBackdrop::configure(engine::Color background, engine::Color color,
                              std::span<const engine::Color> colors, engine::Vector2 area,
                              bool reduce) {
  base_ = background;
  accent_ = color;
  palette_.assign(colors.begin(), colors.end());
  extent = area;
  reduced_ = reduce;
  // Old styles go first, so configuring again does not pile them up. An empty palette leaves none,
  // which means no tiles. The clock is not reset, so the drift continues without a jump.
  styles_.clear();
  for (const engine::Color c : palette_) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = c.with_alpha(0.16f);
    box->set_corner_radius_all(15);
    box->set_border_width_all(1);
    box->border_color = c.lightened(0.40f).with_alpha(0.18f);
    styles_.push_back(std::move(box));
  }
  set_animating(!reduce);
  queue_redraw();
}

// `reduced_` is not consulted here, so a caller that resumes the motion has to check `reduced()`
// itself.
void ShellBackdrop::set_animating(bool animating) {
  animating_ = animating;
  set_process(animating);
}

void ShellBackdrop::_process(double delta) {
  // After a 2-second stall the clock moves on by 0.1, so the tiles do not leap.
  clock_ += std::min(delta, MAX_STEP);
  queue_redraw();
}

void ShellBackdrop::_draw() {
  draw_rect({{0, 0}, extent}, base_);
  if (find_child("ThemeBackground", false) != nullptr) return;
  const float t = float(clock_);
  const std::shared_ptr<engine::Texture> glow = glow_texture();
  for (int i = 0; i < 3; ++i) {
    // At time 0 on a 720 by 1280 extent, the first glow sits at x = 720 × 0.14 = 100.8 and y =
    // 1280 × 0.12 + 24 = 177.6. The index shifts the phase, so the glows do not sway in step.
    const engine::Vector2 centre{extent.x * kGlowX[i] + 30.0f * std::sin(0.17f * t + float(i)),
                                 extent.y * kGlowY[i] + 24.0f * std::cos(0.13f * t + float(i))};
    const float r = kGlowRadius[i];
    const engine::Color tint =
        palette_.empty() ? accent_ : palette_[std::size_t(i) % palette_.size()];
    draw_texture_rect(glow, {centre - engine::Vector2{r, r}, {2 * r, 2 * r}}, false,
                      tint.with_alpha(0.30f));
  }
  // This also guards the `% styles_.size()` below against a division by zero.
  if (styles_.empty()) return;
  for (int i = 0; i < 14; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Even tiles go left and odd ones right, at least 230 from the middle before the sway of 22,
    // which keeps the centre clear for content. Tile 5 gets 185 % 150 = 35 and so rests 265 to the
    // right.
    const float x = extent.x / 2 + side * (230.0f + float((37 * i) % 150)) +
                    22.0f * std::sin(0.25f * t + float(i));
    const float span = extent.y + 180.0f;
    // `fmod` keeps the sign of its input, hence the correction below. Tile 1 at 20 s with a height
    // of 1280: 173 - 20 × 13 = -87, plus 1460 is 1373, less 90 is 1283, just under the bottom
    // edge.
    float y = std::fmod(173.0f * float(i) - t * (8.0f + 5.0f * float(i % 3)), span);
    if (y < 0) y += span;
    // Centres run from 90 above the top to 90 below the bottom. The largest tile reaches 58 from
    // its centre when turned, so the wrap happens out of sight.
    y -= 90.0f;
    const float edge = kTileEdge[i % 3];
    const float rotation = 0.43f * float(i) + 0.15f * std::sin(0.15f * t + float(i));
    draw_set_transform({x, y}, rotation);
    draw_style_box(*styles_[std::size_t(i) % styles_.size()],
                   {{-edge / 2, -edge / 2}, {edge, edge}});
  }
  // Clears the last tile's offset and rotation, so anything drawn after this is not placed by
  // them.
  draw_set_transform({0, 0});
}

}  // namespace shell
