#include "feedback/rewards/board_radiance.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "themes/art/shared/clarity_band_end.hpp"

namespace feedback::rewards {

namespace {

std::uint32_t white_at(float alpha) {
  const auto a = std::uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  return 0xFFFFFF00u | a;
}

void put(engine::Image& image, int x, int y, float alpha) {
  const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
  const std::uint32_t rgba = white_at(alpha);
  image.pixels[at + 0] = std::uint8_t(rgba >> 24);
  image.pixels[at + 1] = std::uint8_t(rgba >> 16);
  image.pixels[at + 2] = std::uint8_t(rgba >> 8);
  image.pixels[at + 3] = std::uint8_t(rgba);
}

// Radially from the centre to the edge.
engine::Image corner_image() {
  const auto stops = gaussian_stops(RADIANCE_PEAK, RADIANCE_SIGMA);
  const int side = CORNER_TEXTURE_SIDE;
  engine::Image image = engine::Image::filled(side, side, 0xFFFFFF00u);
  const float half = float(side) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
      put(image, x, y, gradient_alpha(stops, std::sqrt(dx * dx + dy * dy) / half));
    }
  }
  return image;
}

engine::Image band_image(bool across) {
  const int w = across ? BAND_TEXTURE_LENGTH : BAND_TEXTURE_THICKNESS;
  const int h = across ? BAND_TEXTURE_THICKNESS : BAND_TEXTURE_LENGTH;
  engine::Image image = engine::Image::filled(w, h, 0xFFFFFF00u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put(image, x, y, float(band_texel_alpha(across ? x : y)) / 255.0f);
  }
  return image;
}

// The three gradients side by side in one picture, so that every piece of every wave goes
// to the screen in one draw (three textures would break it into three a wave). Each keeps a
// border of its own edge texels, which filtering at its edge reads as it would clamp to
// the edge of a texture of its own.
constexpr int kBorder = 1;
constexpr engine::Vector2 kCornerAt{kBorder, kBorder};
constexpr engine::Vector2 kVerticalAt{CORNER_TEXTURE_SIDE + 3 * kBorder, kBorder};
constexpr engine::Vector2 kHorizontalAt{kBorder, CORNER_TEXTURE_SIDE + 3 * kBorder};

// `from` into `to` at `at`, with a border of its edge texels.
void place_bordered(const engine::Image& from, engine::Image& to, engine::Vector2 at) {
  for (int y = -kBorder; y < from.height + kBorder; ++y) {
    for (int x = -kBorder; x < from.width + kBorder; ++x) {
      const int sx = std::clamp(x, 0, from.width - 1), sy = std::clamp(y, 0, from.height - 1);
      const std::size_t src = (std::size_t(sy) * std::size_t(from.width) + std::size_t(sx)) * 4;
      const std::size_t dst = (std::size_t(int(at.y) + y) * std::size_t(to.width) +
                               std::size_t(int(at.x) + x)) * 4;
      std::copy_n(&from.pixels[src], 4, &to.pixels[dst]);
    }
  }
}

// Built once, on first use, and shared by every radiance.
const std::shared_ptr<engine::Texture>& glow_texture() {
  static const std::shared_ptr<engine::Texture> texture = [] {
    const int side = CORNER_TEXTURE_SIDE + BAND_TEXTURE_THICKNESS + 4 * kBorder;
    engine::Image image = engine::Image::filled(side, side, 0xFFFFFF00u);
    place_bordered(corner_image(), image, kCornerAt);
    place_bordered(band_image(false), image, kVerticalAt);
    place_bordered(band_image(true), image, kHorizontalAt);
    return engine::Texture::from_image(std::move(image));
  }();
  return texture;
}

// Where a gradient lies in the shared picture.
engine::Vector2 origin_of(GlowTexture texture) {
  switch (texture) {
    case GlowTexture::Corner:
      return kCornerAt;
    case GlowTexture::HorizontalBand:
      return kHorizontalAt;
    case GlowTexture::VerticalBand:
      break;
  }
  return kVerticalAt;
}

}  // namespace

const std::shared_ptr<engine::Texture>& BoardRadiance::glow_picture() {
  return glow_texture();
}

BoardRadiance::BoardRadiance() : engine::Node2D("BoardRadiance") {
  set_z_index(Z_INDEX);
  set_texture_filter(FILTER);
  texture_ = glow_texture();
  set_process(false);
  hide();
}

void BoardRadiance::set_shown_on_look(bool shown) {
  shown_on_look_ = shown;
  sync_visibility();
}

// Shown only while it holds waves, so an idle radiance costs nothing.
void BoardRadiance::sync_visibility() {
  set_visible(shown_on_look_ && !waves_.empty());
}

void BoardRadiance::pulse(engine::Color tint, bool light_theme, bool reward, int lines,
                          int stage) {
  waves_.pulse(tint, light_theme, reward, lines, stage);
  sync_visibility();
  set_process(true);
  queue_redraw();
}

void BoardRadiance::clear() {
  waves_.clear();
  sync_visibility();
  set_process(false);
  queue_redraw();
}

void BoardRadiance::advance(float dt) {
  waves_.tick(dt);
  queue_redraw();
  if (waves_.empty()) {
    set_process(false);
    sync_visibility();
  }
}

void BoardRadiance::_process(double delta) {
  advance(float(delta));
}

std::optional<float> BoardRadiance::shown_above() const {
  const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(get_material().get());
  const engine::SceneTree* tree = get_tree();
  if (paint == nullptr || tree == nullptr) return std::nullopt;
  const std::optional<float> end =
      themes::clarity_band_end(*paint, float(tree->get_viewport_size().y));
  if (!end) return std::nullopt;
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || !(to_screen.y.y > 0.0f)) {
    return std::nullopt;
  }
  return (*end - to_screen.origin.y) / to_screen.y.y;
}

void BoardRadiance::_draw() {
  // The fade material shows nothing from the clarity band's end down (toward the tray, where
  // the waves' lower parts spread): the pieces stop there. Redrawn every frame while it holds
  // waves, so the band of this frame is the one that counts.
  const std::optional<float> above = shown_above();
  for (const RadianceWave& wave : waves_.waves()) {
    const std::optional<SoftFrame> frame = wave_frame(wave);
    if (!frame || frame->color.a <= 0.0f) continue;
    // A wave whose bands show no texel has an alpha that rounds to none: its corners too.
    if (unseen_band_texels(frame->color.a) >= BAND_TEXTURE_LENGTH / 2) continue;
    for (const GlowPiece& whole : soft_frame_pieces(frame->rect, frame->radius, frame->color.a)) {
      const std::optional<GlowPiece> piece = above ? piece_above(whole, *above) : whole;
      if (!piece || !piece->rect.has_area()) continue;
      const engine::Rect2 source(piece->source.position + origin_of(piece->texture),
                                 piece->source.size);
      draw_texture_rect_region(texture_, piece->rect, source, frame->color);
    }
  }
}

}  // namespace feedback::rewards
