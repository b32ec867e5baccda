/*
 * Builds and drives the pictures that turn the play area into a handheld console: case slices, LCD
 * panel, seam grid, tray bed, pixel overload and a short cell animation. The frame's entry point
 * is `sync`; it builds the nodes on the first frame the look is current, then places them,
 * recomputes the cut-outs and steps the LCD strength and the overload. One strength value feeds
 * the panel mask, the shared tile material and the grid, so they change together. `animate` and
 * `clear_burst` arrive between frames and do nothing until the nodes exist. When the look changes,
 * `leave_look` undoes what reaches outside the stage.
 */
#include "themes/retro-handheld/stage/retro_stage.hpp"

#include <map>
#include <string>

#include "board/score_rules.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "play/combo_energy.hpp"
#include "themes/art/opaque_picture.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

namespace {

constexpr std::string_view ART_DIRECTORY = "themes/retro-handheld/art/";
constexpr const char* PANEL_MASK = "themes/retro-handheld/panel_mask";
constexpr const char* GLYPH = "SculptedGlyph";
// The board is 590 units wide: eight 72-unit cells and seven 2-unit seams (576 + 14).
constexpr float HALF_BOARD = 295.0f;

// The shader is loaded once and shared, but each call makes its own material, because the panel
// and the tray need different insets and radii. `lcd_pitch` and `lcd_extent` are not set here;
// `set_lcd_resolution` and `sync` write them.
std::shared_ptr<engine::ShaderMaterial> panel_mask(engine::Vector2 inset, engine::Vector2 inset_end,
                                                   engine::Vector2 radius) {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(PANEL_MASK);
  auto mask = std::make_shared<engine::ShaderMaterial>(shader);
  mask->set_shader_parameter("inset", inset);
  mask->set_shader_parameter("inset_end", inset_end);
  mask->set_shader_parameter("radius", radius);
  mask->set_shader_parameter("lcd_strength", 0.0f);
  return mask;
}

// A missing button or glyph is passed over quietly: a null lookup stays null through the cast.
void show_gear_glyph(const play::HudNodes& hud, bool shown) {
  if (hud.gear == nullptr) return;
  if (auto* glyph = dynamic_cast<engine::CanvasItem*>(hud.gear->get_node_or_null(GLYPH)))
    glyph->set_visible(shown);
}

// Wider than the test in `update_lcd`: the pictures stay up on the result screen and in settings
// opened from a game, while the LCD itself already counts as out of play there.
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

// The field starts at −1, so the first call with 0 still counts as a change and queues the first
// redraw.
void LcdGrid::set_strength(double strength) {
  if (strength == strength_) return;
  strength_ = strength;
  queue_redraw();
}

void LcdGrid::_draw() {
  const engine::Color ink = grid_ink(std::max(strength_, 0.0));
  // Seam i starts 2 units before the next cell: the first covers 72 to 74 and the seventh 516 to
  // 518, which leaves 518 to 590 for the last cell.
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
  // The stage sits at z −18, so a relative 10 would end up at −8, below the board.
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

// Shared by the animation's own end, by `sync` when play stops or motion is reduced, and by
// `leave_look`.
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
  // Checked after the advance, so the node hides in the same frame in which the model ends.
  if (!model_.running()) finish();
}

void LcdEffectsNode::_draw() {
  const auto palette = RetroTheme::LOOK.palette.colors();
  // The slot found in the palette indexes this list directly, so both need the same order and
  // length; slot 3 must be green in each. `TILE_KEYS` in retro_tiles.cpp follows the same order.
  constexpr std::array<std::string_view, 5> keys = {"blue", "yellow", "purple", "green", "red"};
  for (const LcdSquare& square : model_.squares()) {
    switch (square.kind) {
      case LcdSquare::Kind::Tile:
      case LcdSquare::Kind::Afterimage: {
        const int slot = nearest_tile_slot(palette, square.color);
        const auto texture = RetroStage::texture(keys[std::size_t(slot)]);
        // White leaves a tile's picture as it is; an afterimage is multiplied by a dark green and
        // fades with the square's alpha.
        const engine::Color tint = square.kind == LcdSquare::Kind::Tile
                                       ? engine::Color{1, 1, 1, 1}
                                       : alpha(engine::Color::hex_rgb(0x526235), square.alpha);
        if (texture) {
          draw_texture_rect(texture, square.rect, false, tint);
        } else {
          // Without a picture the square keeps its own colour at the tint's opacity: 1 for a tile,
          // the fading alpha for an afterimage.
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

PixelOverloadNode::PixelOverloadNode() {
  set_name("PixelOverload");
  engine::ParticleSettings settings;
  settings.amount = OVERLOAD_PARTICLES;
  settings.lifetime = float(OVERLOAD_LIFETIME);
  settings.step = 1.0f / 60.0f;
  // Half extents around the node's origin, so the pool covers the board only because `sync` puts
  // that origin at the board's centre.
  settings.emission_extents = {HALF_BOARD, HALF_BOARD};
  settings.direction = {0.0f, -1.0f};
  settings.spread = engine::kPi;
  settings.speed_min = 2.0f;
  // At 14 units a second over 1.42 seconds a pixel drifts at most about 20 units, well under one
  // 72-unit cell.
  settings.speed_max = 14.0f;
  settings.gravity = {0.0f, 0.0f};
  settings.fade_out = false;  // the shader fades each pixel over its life
  settings.seed = 15;
  configure(settings);
  set_texture_filter(engine::TextureFilter::Nearest);
  set_custom_cull_rect(engine::Rect2(-HALF_BOARD, -HALF_BOARD, 2 * HALF_BOARD, 2 * HALF_BOARD));
  // The material has to exist before `set_lcd_pitch` and `reset` below, since both write to it.
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(OVERLOAD_SHADER));
  set_material(paint_);
  set_lcd_pitch(lcd_pitch(DEFAULT_LCD_DOTS));
  reset();
}

// Only the values that change with the model's state go here; the pitch and the clear origin are
// written where they are set.
void PixelOverloadNode::write_uniforms() {
  paint_->set_shader_parameter("opacity", float(model_.opacity()));
  paint_->set_shader_parameter("energy", float(model_.energy()));
  paint_->set_shader_parameter("burst", float(model_.burst()));
}

// The uniforms are written last so that the shader receives the cleared model and no old burst
// shows at the next start.
void PixelOverloadNode::reset() {
  model_.reset();
  set_emitting(false);
  hide();
  set_process(false);
  write_uniforms();
}

// This does not show the node; that happens only in `update_energy`, when the model reports a
// restart.
void PixelOverloadNode::flash(engine::Vector2 origin, int combo, int lines) {
  model_.flash(origin, combo, lines);
  paint_->set_shader_parameter("clear_origin", origin);
  write_uniforms();
}

void PixelOverloadNode::set_lcd_pitch(double pitch) {
  model_.set_lcd_pitch(pitch);
  paint_->set_shader_parameter("lcd_pitch", float(pitch));
  // Each particle is one LCD pixel.
  set_quad_size({float(pitch), float(pitch)});
}

void PixelOverloadNode::update_energy(double delta, int combo, double strength) {
  // Read before the model moves on, so that the step from visible to hidden resets the node once;
  // later hidden frames return without touching the shader.
  const bool was_visible = model_.visible();
  model_.update_energy(delta, combo, strength);
  if (!model_.visible()) {
    if (was_visible) reset();
    return;
  }
  if (model_.restarted()) {
    show();
    restart();
    set_process(true);
  }
  set_emitting(model_.emitting());
  write_uniforms();
}

void PixelOverloadNode::_process(double delta) {
  advance(float(delta));
  // Only the model's share of the pool lives.
  const int alive = alive_count();
  // With 150 particles alive and a share of 0.3, 45 are shown. The minimum keeps the count within
  // the living ones if the share exceeds 1.
  set_visible_instance_count(std::min(alive, int(std::lround(model_.live_share() * alive))));
}

RetroHeart::RetroHeart() {
  set_name("RetroScoreHeart");
  set_texture_filter(engine::TextureFilter::Nearest);
}

void RetroHeart::_draw() {
  const auto red = RetroStage::texture("red");
  // Each upper diamond lies 46 units across and 46 down from the lower one, about 65 along the
  // tilted side. The tiles are 69 wide, so they overlap by about 4 units and leave no gap.
  for (const engine::Vector2 at : {engine::Vector2{-46, -22}, engine::Vector2{46, -22},
                                   engine::Vector2{0, 24}}) {
    draw_set_transform(at, engine::kPi / 4.0f);
    draw_texture_rect(red, engine::Rect2(-34.5f, -34.5f, 69.0f, 69.0f));
  }
  draw_set_transform({0.0f, 0.0f});
}

RetroStage::RetroStage(const play::PlayContext& context)
    : view_(context.view), components_(context.components) {
  set_name("RetroHandheldStage");
  set_z_index(Z_INDEX);
  hide();
}

// The cache outlives any one stage, and whatever the loader returns is stored, so a failed load is
// not tried again. The transparent comparator finds a key without building a string.
std::shared_ptr<engine::Texture> RetroStage::texture(std::string_view key) {
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> cache;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto loaded = engine::load_texture(std::string(ART_DIRECTORY) + std::string(key) + ".webp");
  return cache.emplace(std::string(key), std::move(loaded)).first->second;
}

// The results are dropped here because the cache keeps them. A picture newly used by `prepare` or
// `dress_hud` needs its key here too, or it loads on the look's first frame.
void RetroStage::warm() {
  for (const std::string_view key :
       {"case-top", "case-middle", "case-bottom", "lcd-board", "settings", "tray"}) {
    texture(key);
  }
  for (const std::string_view key : {"blue", "yellow", "purple", "green", "red"}) texture(key);
}

// The key serves as both node name and file name. The tree takes ownership and the returned
// pointer only refers to the child, the same object that was passed in, which is why callers may
// cast it back to `CutOutPicture`.
engine::TextureRect* RetroStage::sprite(std::string_view key,
                                        std::unique_ptr<engine::TextureRect> picture) {
  if (!picture) picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(key));
  picture->set_texture(texture(key));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Nearest);
  return add_child(std::move(picture));
}

// Runs once, as `prepared` turns true with the first slice. Order matters: covers need the
// pictures they refer to, and `set_lcd_resolution` needs both masks and the overload.
void RetroStage::prepare() {
  case_top_ = sprite("case-top");
  case_middle_ =
      static_cast<CutOutPicture*>(sprite("case-middle", std::make_unique<CutOutPicture>()));
  case_bottom_ = sprite("case-bottom");
  for (std::size_t i = 0; i < opaque_slices_.size(); ++i) {
    const std::shared_ptr<engine::Texture>& picture = case_slices()[i]->get_texture();
    // Tested once here because the pictures do not change later; a missing one counts as not
    // opaque.
    opaque_slices_[i] = picture && fully_opaque(*picture);
  }
  board_art_ = static_cast<CutOutPicture*>(sprite("lcd-board", std::make_unique<CutOutPicture>()));
  // The only place the cover is read, so one registered after this has no effect.
  if (board_cover_ != nullptr) board_art_->add_cover(board_cover_, board_cover_opaque_);
  tray_ = sprite("tray");
  board_mask_ = panel_mask({0.004f, 0.004f}, {0.004f, 0.006f}, {0.041f, 0.041f});
  board_art_->set_material(board_mask_);
  tray_mask_ = panel_mask({0.014f, 0.088f}, {0.014f, 0.016f}, {0.051f, 0.154f});
  tray_->set_material(tray_mask_);
  case_middle_->add_cover(board_art_);
  case_middle_->add_cover(tray_);
  auto grid = std::make_unique<LcdGrid>();
  grid->set_z_index(1);
  grid_ = add_child(std::move(grid));
  grid_->set_strength(0.0);
  auto overload = std::make_unique<PixelOverloadNode>();
  overload->set_z_index(2);
  overload_ = add_child(std::move(overload));
  set_lcd_resolution(DEFAULT_LCD_DOTS);
  dress_hud();
  auto effects = std::make_unique<LcdEffectsNode>();
  effects_ = add_child(std::move(effects));
}

void RetroStage::add_board_cover(const engine::CanvasItem& cover,
                                 std::function<std::vector<engine::Rect2>()> opaque) {
  board_cover_ = &cover;
  board_cover_opaque_ = std::move(opaque);
}

void RetroStage::update_board_holes() {
  if (prepared() && is_visible()) board_art_->update_holes();
}

// Either HUD node may be absent; then `heart_` or `gear_` stays null, so each use checks for it.
void RetroStage::dress_hud() {
  if (engine::Control* score_heart = components_.combo_energy.get().score_heart_node()) {
    auto heart = std::make_unique<RetroHeart>();
    heart->set_position(score_heart->get_size() / 2.0f - engine::Vector2(0.0f, 5.0f));
    heart_ = score_heart->add_child(std::move(heart));
  }
  if (engine::Control* button = view_.hud_nodes().gear) {
    auto gear = std::make_unique<engine::TextureRect>();
    gear->set_name("RetroGear");
    gear->set_texture(texture("settings"));
    gear->set_expand_mode(engine::ExpandMode::IgnoreSize);
    gear->set_stretch_mode(engine::StretchMode::Scale);
    gear->set_mouse_filter(engine::MouseFilter::Ignore);
    gear->set_texture_filter(engine::TextureFilter::Nearest);
    gear->set_anchors_preset(engine::LayoutPreset::FullRect);
    gear->set_size(button->get_size());
    gear_ = button->add_child(std::move(gear));
  }
}

// Panel, tray, board cells and overload all take the same pitch, so their dots have one size.
void RetroStage::set_lcd_resolution(int dots_per_block) {
  const float pitch = float(lcd_pitch(dots_per_block));
  board_mask_->set_shader_parameter("lcd_pitch", pitch);
  tray_mask_->set_shader_parameter("lcd_pitch", pitch);
  lcd_material()->set_shader_parameter("lcd_pitch", pitch);
  overload_->set_lcd_pitch(pitch);
}

// The heart and gear are children of HUD nodes and the tile material is shared, so hiding the
// stage does not reach them. The uniforms are zeroed along with `lcd_strength_`; otherwise the
// next `update_lcd` could find 0 already reached and write nothing.
void RetroStage::leave_look() {
  if (heart_ != nullptr) heart_->hide();
  if (gear_ != nullptr) gear_->hide();
  effects_->finish();
  overload_->reset();
  lcd_strength_ = 0.0;
  grid_->set_strength(0.0);
  board_mask_->set_shader_parameter("lcd_strength", 0.0f);
  lcd_material()->set_shader_parameter("lcd_strength", 0.0f);
  // The plush and toybox looks dress the button themselves, and the pencil look draws its own.
  const themes::BoardLook& next = view_.board_look();
  if (!next.plush && !next.toybox && view_.look_id() != PaperTheme::ID)
    show_gear_glyph(view_.hud_nodes(), true);
}

void RetroStage::update_lcd(double delta) {
  // The LCD follows the combo while the round is in play and not over.
  const bool live = view_.shell_mode() == "play" && !view_.is_game_over();
  const bool instant = view_.reduced_motion() || !live;
  // Out of play the target is combo 0 and is taken at once, so the LCD goes dark without easing;
  // back in play it eases up again from 0.
  const LcdStep step = step_lcd(lcd_strength_, live ? view_.combo_level() : 0, delta, instant);
  if (!step.changed) return;
  lcd_strength_ = step.strength;
  board_mask_->set_shader_parameter("lcd_strength", float(lcd_strength_));
  lcd_material()->set_shader_parameter("lcd_strength", float(lcd_strength_));
  grid_->set_strength(lcd_strength_);
}

void RetroStage::update_overload(double delta) {
  const bool enabled = view_.shell_mode() == "play" && !view_.is_game_over() &&
                       !view_.reduced_motion() && !view_.is_settings_from_game();
  if (!enabled) {
    if (overload_->model().visible()) overload_->reset();
    return;
  }
  const int combo = view_.combo_level();
  // The overload gets the level of the combo itself, not the eased `lcd_strength_`, which may
  // still lag behind.
  overload_->update_energy(delta, combo, lcd_level(combo));
}

void RetroStage::animate(const board::ClearResult& result, bool clearing) {
  if (effects_ == nullptr || view_.reduced_motion()) return;
  // Set at each start because the model's squares are relative to the board's corner.
  effects_->set_position(view_.board_rect().position);
  const bool combo_pixels = overload_takes_sparks(clearing, view_.combo_level(),
                                                  view_.moves_without_clear(), board::COMBO_WINDOW);
  const std::vector<int> no_rows;
  effects_->begin(result.indices, view_.model().placed_colors,
                  clearing ? std::span<const int>(result.rows) : std::span<const int>(no_rows),
                  clearing, combo_pixels, lcd_level(view_.combo_level()));
}

void RetroStage::clear_burst(engine::Vector2 origin, int combo, int lines) {
  if (overload_ == nullptr || !clear_burst_fires(combo, view_.reduced_motion())) return;
  // Turns layout units into board units: with the board at (50, 200), an origin of (345, 495)
  // becomes (295, 295), the board's centre.
  overload_->flash(origin - view_.board_rect().position, combo, lines);
}

void RetroStage::sync(engine::Rect2 bounds, double delta) {
  const bool active = view_.look_id() == RetroTheme::ID;
  if (is_visible() != active) set_visible(active);
  if (!active) {
    // Leaving the look: the LCD starts dark next time.
    if (was_active_ && prepared()) leave_look();
    was_active_ = false;
    return;
  }
  // Remembered so that `leave_look` runs only on the first frame after the look changes, not on
  // each inactive one.
  was_active_ = true;
  if (!prepared()) prepare();
  const bool in_play = playing(view_);
  board_art_->set_visible(in_play);
  tray_->set_visible(in_play);
  grid_->set_visible(in_play);
  if (heart_ != nullptr) heart_->set_visible(in_play);
  if (gear_ != nullptr) gear_->set_visible(in_play);
  if (view_.reduced_motion() || !in_play) {
    if (effects_->is_visible()) effects_->finish();
  }
  // The pixel gear stands in the glyph's place.
  if (in_play) show_gear_glyph(view_.hud_nodes(), false);

  const engine::Rect2 board = view_.board_rect();
  place(*board_art_, lcd_board_rect(board));
  board_art_->update_holes();
  if (board.size != lcd_extent_) {
    lcd_extent_ = board.size;
    board_mask_->set_shader_parameter("lcd_extent", board.size);
  }
  grid_->set_position(board.position);
  overload_->set_position(board.position + engine::Vector2(HALF_BOARD, HALF_BOARD));
  const engine::Rect2 tray = view_.tray_bounds();
  const engine::Rect2 bed = tray_surface(tray);
  place(*tray_, bed);
  // The bed's size less 24 units on each side, the same margin by which the panel picture exceeds
  // the board size sent to its own mask.
  tray_mask_->set_shader_parameter("lcd_extent", bed.size - engine::Vector2(48.0f, 48.0f));

  // Qualified because the stage's own `case_slices` member would hide the free function.
  const CaseSlices slices = retro::case_slices(bounds, tray.end().y);
  place(*case_top_, slices.top);
  place(*case_middle_, slices.middle);
  place(*case_bottom_, slices.bottom);
  for (std::size_t i = 0; i < opaque_slices_.size(); ++i)
    sync_opaque_picture(*case_slices()[i], opaque_slices_[i]);
  // Must follow the placing of the panel and the tray, since the holes are cut where those two now
  // lie.
  case_middle_->update_holes();

  update_lcd(delta);
  update_overload(delta);
}

}  // namespace themes::retro
