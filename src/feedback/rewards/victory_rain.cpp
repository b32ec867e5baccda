/*
 * Runs the falling tiles of the victory rain: the model computes the drops, and the nodes here
 * show the result. play() makes the drops and restyles the pooled tiles, then update() advances
 * the age and poses them each frame until the life runs out. panels_[n] belongs to drops_[n], so
 * the pool must hold at least as many tiles as there are drops. The trails and twinkles are not
 * nodes; _draw() paints them from the same drops and age.
 */
#include "feedback/rewards/victory_rain.hpp"

#include <cmath>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "play/play_view.hpp"

namespace feedback::rewards {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kCell = 72.0f;
constexpr float kStep = 74.0f;
constexpr float kGap = 2.0f;

std::shared_ptr<engine::Texture> trail_texture() {
  // Built on the first call and shared after that. The texels are white and only the fourth byte,
  // the alpha, is written, so the draw colour tints the streak.
  static const std::shared_ptr<engine::Texture> texture = [] {
    engine::Image image = engine::Image::filled(TRAIL_WIDTH, TRAIL_HEIGHT, 0xFFFFFF00u);
    for (int y = 0; y < TRAIL_HEIGHT; ++y) {
      for (int x = 0; x < TRAIL_WIDTH; ++x) {
        const std::size_t at = (std::size_t(y) * TRAIL_WIDTH + std::size_t(x)) * 4 + 3;
        image.pixels[at] = std::uint8_t(std::lround(trail_alpha(x, y) * 255.0f));
      }
    }
    return engine::Texture::from_image(std::move(image));
  }();
  return texture;
}

}  // namespace

VictoryRain::VictoryRain() : engine::Control("VictoryRain") {
  set_z_index(Z_INDEX);
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_clip_contents(true);
  set_texture_filter(engine::TextureFilter::Linear);
  set_size({590.0f + 2 * RAIN_MARGIN, 590.0f + 2 * RAIN_MARGIN});
  set_process(false);
  hide();
}

// Tiles that exist are kept, so repeated calls add none; their style may be old, which play() puts
// right. It ends in stop(), so a call during a rain cuts it off.
void VictoryRain::prepare(const play::PlayView& view) {
  trail_ = trail_texture();
  const game::TileLook tiles = game::TileLook::from(view.board_look(), view.look_id());
  for (game::BoardTile*& panel : panels_) {
    if (panel != nullptr) continue;
    panel = add_child(game::make_square(Color(1, 1, 1, 1), true, tiles));
    panel->set_mouse_filter(engine::MouseFilter::Ignore);
    panel->set_pivot_offset({kCell / 2, kCell / 2});
  }
  stop();
}

void VictoryRain::stop() {
  age_ = RAIN_LIFE;
  drops_.clear();
  hide();
  set_process(false);
  for (game::BoardTile* panel : panels_) {
    if (panel != nullptr) panel->hide();
  }
  // playing() is false by now, so this redraw wipes the last trails.
  queue_redraw();
}

void VictoryRain::play(const play::PlayView& view, bool force) {
  // 1.
  if (view.reduced_motion() && !force) {
    stop();
    return;
  }
  // Must come before the age is zeroed, because prepare() ends in stop(), which sets the age back
  // to RAIN_LIFE.
  if (panels_[0] == nullptr) prepare(view);
  // 2. The rain covers the board grown by its margin, so tiles are cut off just outside it.
  age_ = 0.0f;
  tile_size_ = kCell;
  // Eight steps less the last gap: 8 × 74 − 2 = 590.
  field_size_ = 8 * kStep - kGap;
  const engine::Rect2 board = view.board_rect();
  set_position(board.position - Vector2{RAIN_MARGIN, RAIN_MARGIN});
  set_size({field_size_ + 2 * RAIN_MARGIN, field_size_ + 2 * RAIN_MARGIN});
  matte_ = view.board_look().clay;
  // 3 and 4. The tiles take the style of the look showing now.
  drops_ = rain_drops(tile_size_, field_size_);
  const game::TileLook tiles = game::TileLook::from(view.board_look(), view.look_id());
  for (std::size_t n = 0; n < drops_.size(); ++n) {
    game::BoardTile& tile = *panels_[n];
    const Color tint = drops_[n].tint;
    game::set_square_geometry(tile, true, 0, tiles);
    game::set_square_visual(tile, tint, true, tiles);
    tile.set_modulate(tint.lerp(Color(1, 1, 1, 1), 0.52f));
    tile.set_scale({1, 1});
    tile.set_rotation(0.0f);
    tile.hide();
  }
  // 5.
  show();
  set_process(true);
  // Poses the drops at age 0 at once rather than a frame later.
  update(0.0f);
}

void VictoryRain::_process(double delta) {
  update(float(delta));
}

void VictoryRain::update(float dt) {
  // 1.
  age_ += dt;
  if (age_ >= RAIN_LIFE) {
    stop();
    return;
  }
  // 2 and 3.
  pose_rain(drops_, age_);
  for (std::size_t n = 0; n < drops_.size(); ++n) {
    const RainDrop& d = drops_[n];
    game::BoardTile& tile = *panels_[n];
    if (!d.visible) {
      tile.hide();
      continue;
    }
    tile.set_position(d.center - Vector2{kCell / 2, kCell / 2});
    tile.set_scale({d.scale, d.scale});
    tile.set_rotation(d.rotation);
    // Only the alpha changes: play() set the tint mixed with white, and that has to last for the
    // whole fall.
    Color modulate = tile.get_modulate();
    modulate.a = d.alpha;
    tile.set_modulate(modulate);
    tile.show();
  }
  // 4.
  queue_redraw();
}

void VictoryRain::_draw() {
  if (!playing() || !trail_) return;
  // The control draws before its children: the trails lie behind the tiles.
  std::vector<RainTrail> trails;
  std::vector<RainTwinkle> twinkles;
  for (std::size_t n = 0; n < drops_.size(); ++n)
    rain_glow(drops_[n], int(n), age_, matte_, trails, twinkles);
  for (const RainTrail& trail : trails) draw_texture_rect(trail_, trail.rect, false, trail.color);
  for (const RainTwinkle& t : twinkles) {
    draw_line(t.center - Vector2{8, 0}, t.center + Vector2{8, 0}, t.across, 2.0f, true);
    draw_line(t.center - Vector2{0, 12}, t.center + Vector2{0, 12}, t.up, 2.0f, true);
  }
}

}  // namespace feedback::rewards
