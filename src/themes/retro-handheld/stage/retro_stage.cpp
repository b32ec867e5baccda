#include "themes/retro-handheld/stage/retro_stage.hpp"

#include <map>
#include <string>

#include "board/score_rules.hpp"
#include "engine/render/texture.hpp"
#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

namespace {

constexpr std::string_view ART_DIRECTORY = "themes/retro-handheld/art/";

bool playing(const play::PlayView& view) {
  const std::string& mode = view.shell_mode();
  return mode == "play" || mode == "result" || view.is_settings_from_game();
}

engine::Color alpha(engine::Color c, float a) {
  return {c.r, c.g, c.b, a};
}

void place(engine::Control& item, engine::Rect2 rect) {
  item.set_position(rect.position);
  item.set_size(rect.size);
}

}  // namespace

LcdGrid::LcdGrid() {
  set_name("Grid");
}

void LcdGrid::set_strength(double strength) {
  if (strength == strength_) return;
  strength_ = strength;
  queue_redraw();
}

void LcdGrid::_draw() {
  const engine::Color ink = grid_ink(std::max(strength_, 0.0));
  for (int i = 1; i <= 7; ++i) {
    const float at = 74.0f * float(i) - 2.0f;
    draw_rect(engine::Rect2(at, 0.0f, 2.0f, 590.0f), ink);
    draw_rect(engine::Rect2(0.0f, at, 590.0f, 2.0f), ink);
  }
}

LcdEffectsNode::LcdEffectsNode() {
  set_name("RetroLcdEffects");
  set_texture_filter(engine::TextureFilter::Nearest);
  // Over the board, where the clear ghosts would stand.
  set_z_as_relative(false);
  set_z_index(10);
  hide();
  set_process(false);
}

void LcdEffectsNode::begin(std::span<const int> indices, std::span<const engine::Color> colors,
                           std::span<const int> rows, bool clearing, bool combo_pixels,
                           double strength) {
  model_.begin(indices, colors, rows, clearing, combo_pixels, strength);
  show();
  set_process(true);
  queue_redraw();
}

void LcdEffectsNode::finish() {
  model_.stop();
  hide();
  set_process(false);
}

void LcdEffectsNode::_process(double delta) {
  if (!is_visible()) {
    set_process(false);
    return;
  }
  if (model_.advance(delta)) queue_redraw();
  if (!model_.running()) finish();
}

void LcdEffectsNode::_draw() {
  const auto palette = RetroTheme::LOOK.palette.colors();
  constexpr std::array<std::string_view, 5> keys = {"blue", "yellow", "purple", "green", "red"};
  for (const LcdSquare& square : model_.squares()) {
    switch (square.kind) {
      case LcdSquare::Kind::Tile:
      case LcdSquare::Kind::Afterimage: {
        const int slot = nearest_tile_slot(palette, square.color);
        const auto texture = RetroStage::texture(keys[std::size_t(slot)]);
        const engine::Color tint = square.kind == LcdSquare::Kind::Tile
                                       ? engine::Color{1, 1, 1, 1}
                                       : alpha(engine::Color::hex_rgb(0x526235), square.alpha);
        if (texture) {
          draw_texture_rect(texture, square.rect, false, tint);
        } else {
          draw_rect(square.rect, alpha(square.color, tint.a));
        }
        break;
      }
      case LcdSquare::Kind::Flash:
      case LcdSquare::Kind::Spark:
        draw_rect(square.rect, alpha(LCD_HOT, square.alpha));
        break;
      case LcdSquare::Kind::HotPixel:
        draw_rect(square.rect, LCD_HOT);
        break;
    }
  }
}

RetroStage::RetroStage(const play::PlayContext& context) : view_(context.view) {
  set_name("RetroHandheldStage");
  set_z_index(Z_INDEX);
  hide();
}

std::shared_ptr<engine::Texture> RetroStage::texture(std::string_view key) {
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto loaded = engine::load_texture(std::string(ART_DIRECTORY) + std::string(key) + ".webp");
  return cache.emplace(std::string(key), std::move(loaded)).first->second;
}

engine::TextureRect* RetroStage::sprite(std::string_view key) {
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(key));
  picture->set_texture(texture(key));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Nearest);
  return add_child(std::move(picture));
}

void RetroStage::prepare() {
  case_top_ = sprite("case-top");
  case_middle_ = sprite("case-middle");
  case_bottom_ = sprite("case-bottom");
  board_art_ = sprite("lcd-board");
  tray_ = sprite("tray");
  auto grid = std::make_unique<LcdGrid>();
  grid->set_z_index(1);
  grid_ = add_child(std::move(grid));
  grid_->set_strength(0.0);
  auto effects = std::make_unique<LcdEffectsNode>();
  effects_ = add_child(std::move(effects));
}

void RetroStage::animate(const board::ClearResult& result, bool clearing) {
  if (effects_ == nullptr || view_.reduced_motion()) return;
  effects_->set_position(view_.board_rect().position);
  const bool combo_pixels = overload_takes_sparks(clearing, view_.combo_level(),
                                                  view_.moves_without_clear(), board::COMBO_WINDOW);
  const std::vector<int> no_rows;
  effects_->begin(result.indices, view_.model().placed_colors,
                  clearing ? std::span<const int>(result.rows) : std::span<const int>(no_rows),
                  clearing, combo_pixels, lcd_level(view_.combo_level()));
}

void RetroStage::sync(engine::Rect2 bounds, double delta) {
  const bool active = view_.look_id() == RetroTheme::ID;
  if (is_visible() != active) set_visible(active);
  if (!active) {
    // Leaving the look: the LCD starts dark next time.
    if (was_active_ && prepared()) {
      lcd_strength_ = 0.0;
      grid_->set_strength(0.0);
      effects_->finish();
    }
    was_active_ = false;
    return;
  }
  was_active_ = true;
  if (!prepared()) prepare();
  const bool in_play = playing(view_);
  board_art_->set_visible(in_play);
  tray_->set_visible(in_play);
  grid_->set_visible(in_play);
  if (view_.reduced_motion() || !in_play) {
    if (effects_->is_visible()) effects_->finish();
  }

  const engine::Rect2 board = view_.board_rect();
  place(*board_art_, lcd_board_rect(board));
  grid_->set_position(board.position);
  const engine::Rect2 tray = view_.tray_bounds();
  place(*tray_, tray_surface(tray));

  const CaseSlices slices = retro::case_slices(bounds, tray.end().y);
  place(*case_top_, slices.top);
  place(*case_middle_, slices.middle);
  place(*case_bottom_, slices.bottom);

  // The LCD follows the combo while the round is in play and not over.
  const bool live = view_.shell_mode() == "play" && !view_.is_game_over();
  const bool instant = view_.reduced_motion() || !live;
  const LcdStep step = step_lcd(lcd_strength_, live ? view_.combo_level() : 0, delta, instant);
  if (step.changed) {
    lcd_strength_ = step.strength;
    grid_->set_strength(lcd_strength_);
  }
}

}  // namespace themes::retro
