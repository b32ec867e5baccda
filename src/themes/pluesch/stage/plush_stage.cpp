#include "themes/pluesch/stage/plush_stage.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/label.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/pluesch/stage/opaque_bars.hpp"
#include "themes/pluesch/stage/pixel_fitted_picture.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace themes::plush {

namespace {

constexpr float BADGE_FONT_SIZE = 25.0f;
constexpr float CUSHION_HEIGHT = 58.0f;
constexpr engine::Vector2 RECORD_OFFSET{-10.0f, -9.0f};
constexpr engine::Vector2 RECORD_SIZE{227.0f, 69.0f};
constexpr engine::Vector2 HEART_SIZE{242.0f, 145.0f};
// Frames a fitted picture rests between pixels before its copy is made there again: longer
// than a shake holds one of its places.
constexpr int FIT_QUIET_FRAMES = 30;

bool playing(const play::PlayView& view) {
  const std::string& mode = view.shell_mode();
  return mode == "play" || mode == "result" || view.is_settings_from_game();
}

void mix(std::size_t& seed, float value) {
  seed ^= std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

void place_rect(engine::Control& item, engine::Rect2 rect) {
  item.set_position(rect.position);
  item.set_size(rect.size);
}

// A picture centred on `center`, scaled uniformly to `width` by its own width, turned about its
// centre.
void place(engine::TextureRect& item, engine::Vector2 center, float width, float angle = 0.0f) {
  const std::shared_ptr<engine::Texture>& texture = item.get_texture();
  const float aspect = texture && texture->width() > 0
                           ? float(texture->height()) / float(texture->width())
                           : 1.0f;
  const engine::Vector2 size{width, width * aspect};
  item.set_size(size);
  item.set_position(center - size * 0.5f);
  item.set_pivot_offset(size * 0.5f);
  item.set_rotation(angle);
}

// Drawn in its own colours: no modulation on it or above it.
bool untinted(const engine::CanvasItem& item) {
  const auto white = [](engine::Color c) { return c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1; };
  if (!white(item.get_self_modulate())) return false;
  for (const engine::CanvasItem* at = &item; at != nullptr; at = at->get_parent_item()) {
    if (!white(at->get_modulate())) return false;
  }
  return true;
}

engine::CanvasItem* child_item(engine::Node* parent, std::string_view name) {
  return parent != nullptr ? dynamic_cast<engine::CanvasItem*>(parent->get_node_or_null(name))
                           : nullptr;
}

}  // namespace

PlushStage::PlushStage(const play::PlayContext& context)
    : view_(context.view), components_(context.components), host_(context.host) {
  set_name("PlushStage");
  set_z_index(Z_INDEX);
  hide();
}

template <typename Picture>
Picture* PlushStage::make_picture(engine::Node& parent, std::string_view asset,
                                  std::unique_ptr<Picture> picture) {
  picture->set_name(std::string(asset));
  picture->set_texture(PlushArt::texture(asset));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Linear);
  Picture* made = parent.add_child(std::move(picture));
  pictures_.push_back(made);
  return made;
}

namespace {
// The stage's pictures: those fitted to the screen's pixels when first shown (the hills, board
// and tray), and the others, drawn at half size on a phone's screen.
constexpr std::string_view STILL[] = {"hills", "board", "tray"};
constexpr std::string_view MOVING[] = {"rainbow",     "cloud",        "star",   "star-pink",
                                       "mascot-star", "mascot-cloud", "record", "heart",
                                       "combo",       "gear"};
}  // namespace

void PlushStage::prefetch() {
  std::vector<std::string_view> all(std::begin(STILL), std::end(STILL));
  all.insert(all.end(), std::begin(MOVING), std::end(MOVING));
  all.insert(all.end(), FABRIC_NAMES.begin(), FABRIC_NAMES.end());
  PlushArt::prefetch(all, MOVING);
}

void PlushStage::warm() {
  // The stage's pictures and the tiles' fabrics, so neither is decoded in the frame of a switch.
  PlushArt::preload(STILL);
  PlushArt::preload(MOVING);
  PlushArt::preload(FABRIC_NAMES);
  // The others' half-size copies, halved side by side, as a phone's screen draws them, and the
  // tiles' sheet of the fabrics.
  std::vector<std::shared_ptr<engine::Texture>> made;
  for (std::string_view picture : MOVING) made.push_back(PlushArt::half_texture(picture));
  made.push_back(PlushArt::fabric_sheet().texture);
  engine::make_pixels(made);
}

void PlushStage::prepare() {
  warm();
  // The scenery holder: the hills, then the sprites behind the board.
  scenery_ = add_child(std::make_unique<engine::Node2D>());
  scenery_->set_name("Scenery");
  backdrop_ = make_picture(*scenery_, "hills", std::make_unique<CutOutPicture>());
  const SceneryLayout names = plush::layout_scenery({}, 0.0f);
  for (int i = 0; i < SCENERY_SPRITES; ++i) {
    if (names.sprites[std::size_t(i)].level != 0) continue;
    sprites_[std::size_t(i)] = make_picture(*scenery_, names.sprites[std::size_t(i)].picture);
  }
  art_board_ = make_picture(*this, "board", std::make_unique<CutOutPicture>());
  if (board_cover_ != nullptr) art_board_->add_cover(board_cover_, board_cover_opaque_);
  art_board_->set_z_index(BOARD_Z);
  tray_ = make_picture(*this, "tray");
  tray_->set_z_index(TRAY_Z);
  for (const engine::TextureRect* cover : {static_cast<engine::TextureRect*>(art_board_), tray_}) {
    backdrop_->add_cover(cover, [this, cover] { return opaque_parts(*cover); });
  }
  // The front sprites stand before the tray and the board's lower edge.
  for (int i = 0; i < SCENERY_SPRITES; ++i) {
    const SpriteSpot& spot = names.sprites[std::size_t(i)];
    if (spot.level == 0) continue;
    engine::TextureRect* sprite = make_picture(*scenery_, spot.picture);
    sprite->set_z_index(spot.level);
    sprites_[std::size_t(i)] = sprite;
  }

  // The cushions of the heads-up display.
  const play::HudNodes hud = view_.hud_nodes();
  if (hud.best_group != nullptr) {
    // Behind the crown and the number.
    auto holder = std::make_unique<engine::Node2D>();
    holder->set_name("PlushRecordCushion");
    engine::Node2D* cushion = hud.best_group->add_child(std::move(holder));
    hud.best_group->move_child(cushion, 0);
    record_ = make_picture(*cushion, "record");
    place_rect(*record_, {RECORD_OFFSET, RECORD_SIZE});
  }
  if (engine::Control* score_heart = components_.combo_energy.get().score_heart_node()) {
    heart_ = make_picture(*score_heart, "heart");
    heart_->set_draw_behind_parent(true);
    place_rect(*heart_, {(score_heart->get_size() - HEART_SIZE) * 0.5f, HEART_SIZE});
  }
  if (hud.gear != nullptr) {
    gear_ = make_picture(*hud.gear, "gear");
    gear_->set_draw_behind_parent(true);
    place_rect(*gear_, {{0.0f, 0.0f}, hud.gear->get_size()});
  }
}

void PlushStage::add_board_cover(const engine::CanvasItem& cover,
                                 std::function<std::vector<engine::Rect2>()> opaque,
                                 Underlay underlay) {
  board_cover_ = &cover;
  board_cover_opaque_ = std::move(opaque);
  board_underlay_ = std::move(underlay);
}

void PlushStage::lay_board_under_wells() {
  if (!board_underlay_) return;
  const auto* wells = dynamic_cast<const engine::Control*>(board_cover_);
  const std::shared_ptr<engine::Texture>& copy = board_fit_.copy;
  const bool on_pixels = is_visible() && art_board_ != nullptr && art_board_->is_visible() &&
                         copy && art_board_->get_texture() == copy &&
                         art_board_->get_texture_filter() == engine::TextureFilter::Nearest &&
                         copy->holds_pixels() && wells != nullptr && wells->is_visible_in_tree();
  if (on_pixels) {
    const engine::Transform2D to_screen = wells->get_global_transform_with_canvas();
    const auto* parent = dynamic_cast<const engine::CanvasItem*>(art_board_->get_parent());
    const engine::Rect2 board = (parent != nullptr ? parent->get_global_transform_with_canvas()
                                                   : engine::Transform2D())
                                    .xform(engine::Rect2(art_board_->get_position(),
                                                         art_board_->get_size()));
    const bool upright = std::abs(to_screen.x.y) < 1e-6f && std::abs(to_screen.y.x) < 1e-6f;
    // The whole pixels round the wells, read from the copy where it lies texel for pixel.
    const engine::Rect2 pixels = whole_pixels_round(to_screen.xform(engine::Rect2({}, wells->get_size())));
    const engine::Rect2 texels(pixels.position - board.position, pixels.size);
    const engine::Rect2 all(0, 0, float(copy->width()), float(copy->height()));
    if (upright && all.encloses(texels)) {
      if (copy->serial() != underlay_copy_ || texels != underlay_texels_) {
        // Only where the copy is opaque under all of it do the wells' picture and the board's
        // frame round it show what the board and the wells over it show.
        underlay_copy_ = copy->serial();
        underlay_texels_ = texels;
        underlay_opaque_ = true;
        const engine::Image& image = copy->image();
        for (int y = int(texels.position.y); y < int(texels.end().y) && underlay_opaque_; ++y)
          for (int x = int(texels.position.x); x < int(texels.end().x); ++x)
            if (image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] != 255) {
              underlay_opaque_ = false;
              break;
            }
      }
      if (underlay_opaque_) {
        board_underlay_(copy, to_screen.affine_inverse().xform(pixels), texels);
        underlay_given_ = true;
        return;
      }
    }
  }
  if (underlay_given_) board_underlay_(nullptr, {}, {});
  underlay_given_ = false;
}

void PlushStage::update_board_holes() {
  if (prepared() && is_visible()) art_board_->update_holes();
}

engine::Vector2 PlushStage::shake() const {
  const auto* host = dynamic_cast<const engine::Control*>(&host_);
  if (host == nullptr) return {};
  const float scale = std::max(0.01f, view_.layout_scale());
  return (host->get_position() - view_.layout_origin()) / scale;
}

void PlushStage::sync(engine::Rect2 view_rect, double delta, bool moving) {
  // 1 and 2.
  const bool active = view_.board_look().plush;
  const bool in_play = active && playing(view_);
  const play::HudNodes hud = view_.hud_nodes();
  if (!active || hud.gear == nullptr) {
    if (is_visible()) hide();
    lay_board_under_wells();
    if (was_visible_) update_hud(false);
    was_visible_ = false;
    return;
  }
  if (!is_visible()) show();
  was_visible_ = true;
  // 3.
  if (!prepared()) prepare();
  update_hud(in_play);
  // 4 to 7. The scenery holds still on screen through a shake.
  const engine::Rect2 board = view_.board_rect();
  if (motion_.sync({.view = view_rect,
                    .shake = shake(),
                    .in_play = in_play,
                    .board_top = board.position.y,
                    .moving = moving,
                    .reduced_motion = view_.reduced_motion(),
                    .delta = delta})) {
    layout_scenery();
  }
  scenery_->set_position(motion_.holder_offset());
  animate_scenery();
  // 8 and 9.
  art_board_->set_visible(in_play);
  tray_->set_visible(in_play);
  fit_resolutions();
  fit_on_pixels(*backdrop_, layout_.backdrop, hills_fit_);
  fit_on_pixels(*art_board_, board_picture_rect(board.position), board_fit_);
  fit_on_pixels(*tray_, view_.tray_bounds(), tray_fit_);
  lay_board_under_wells();
  art_board_->update_holes();
  backdrop_->update_holes();
}

void PlushStage::fit_on_pixels(engine::TextureRect& picture, engine::Rect2 rect, PixelFit& fit) {
  const std::shared_ptr<engine::Texture> whole = PlushArt::texture(picture.get_name());
  const auto* parent = dynamic_cast<const engine::CanvasItem*>(picture.get_parent());
  const engine::Transform2D to_screen =
      parent != nullptr ? parent->get_global_transform_with_canvas() : engine::Transform2D();
  const engine::Transform2D to_parent = to_screen.affine_inverse();
  const engine::Rect2 on_screen = to_screen.xform(rect);
  const bool upright = std::abs(to_screen.x.y) < 1e-6f && std::abs(to_screen.y.x) < 1e-6f;
  const engine::Vector2 texels = whole ? engine::Vector2{float(whole->width()), float(whole->height())}
                                       : engine::Vector2{};
  // The copy's colour is premultiplied, so the renderer copies it to the screen as it does a
  // cached item's picture; it must be shown untinted.
  const bool minified = upright && whole && !whole->is_placeholder() && on_screen.has_area() &&
                        texels.x > on_screen.size.x && texels.y > on_screen.size.y &&
                        untinted(picture);
  const auto show = [&](const std::shared_ptr<engine::Texture>& texture,
                        engine::TextureFilter filter, engine::Rect2 at) {
    if (picture.get_texture() != texture) picture.set_texture(texture);
    if (picture.get_texture_filter() != filter) picture.set_texture_filter(filter);
    place_rect(picture, at);
  };
  if (!minified) {
    show(whole, engine::TextureFilter::Linear, rect);
    return;
  }
  const auto near = [](engine::Vector2 a, engine::Vector2 b) { return a.distance_to(b) < 1e-3f; };
  const auto phase = [](engine::Vector2 p) {
    return engine::Vector2{p.x - std::floor(p.x), p.y - std::floor(p.y)};
  };
  // The copy stands wherever the picture moves by whole pixels (a shake's places); a new size,
  // or a new place between pixels, makes a new copy once the picture has rested there (at once
  // the first time, while the art's pixels are still at hand: only a drawn picture drops them).
  const bool same_size = fit.copy && near(on_screen.size, fit.made_for.size);
  const bool on_pixels =
      same_size && near(phase(on_screen.position), phase(fit.made_for.position));
  if (!on_pixels) {
    const bool resting =
        near(on_screen.position, fit.resting.position) && near(on_screen.size, fit.resting.size);
    fit.quiet = resting ? fit.quiet + 1 : 1;
    fit.resting = on_screen;
    if (!fit.copy || fit.quiet >= (same_size ? FIT_QUIET_FRAMES : 2)) {
      fit.copy = engine::Texture::from_image(fit_to_pixels_premultiplied(whole->image(), on_screen));
      fit.copy->set_premultiplied(true);
      fit.made_for = on_screen;
    }
  }
  if (fit.copy && near(on_screen.size, fit.made_for.size)) {
    // Texel for pixel, moved with the picture; between pixels read linearly until remade.
    const engine::Rect2 pixels = whole_pixels_round(fit.made_for);
    const engine::Vector2 moved = on_screen.position - fit.made_for.position;
    const engine::Vector2 from = to_parent.xform(pixels.position + moved);
    const engine::Vector2 to = to_parent.xform(pixels.end() + moved);
    const bool exact = near(phase(on_screen.position), phase(fit.made_for.position));
    show(fit.copy, exact ? engine::TextureFilter::Nearest : engine::TextureFilter::Linear,
         {from, to - from});
    return;
  }
  show(whole, engine::TextureFilter::Linear, rect);  // resized: the art until it rests
}

std::vector<engine::Rect2> PlushStage::opaque_parts(const engine::TextureRect& picture) {
  const std::shared_ptr<engine::Texture>& texture = picture.get_texture();
  if (!texture || texture->width() <= 0 || texture->is_placeholder() ||
      picture.get_material() != nullptr)
    return {};
  if (!opaque_bars_.contains(texture->serial())) {
    // Each fitted copy made as the board or tray is resized is a new picture: only those on
    // show keep their bars.
    std::erase_if(opaque_bars_, [this](const auto& entry) {
      const auto shows = [&entry](const engine::TextureRect* p) {
        return p != nullptr && p->get_texture() && p->get_texture()->serial() == entry.first;
      };
      return !shows(art_board_) && !shows(tray_);
    });
    opaque_bars_[texture->serial()] = opaque_bars(*texture);
  }
  const auto known = opaque_bars_.find(texture->serial());
  engine::Rect2 dest, source;
  picture.picture_rects(dest, source);
  if (!source.has_area() || !dest.has_area()) return {};
  const engine::Vector2 scale = dest.size / source.size;
  std::vector<engine::Rect2> parts;
  for (const engine::Rect2& bar : known->second) {
    const engine::Vector2 lo =
        dest.position + (bar.position + engine::Vector2(1, 1) - source.position) * scale;
    const engine::Vector2 hi =
        dest.position + (bar.end() - engine::Vector2(1, 1) - source.position) * scale;
    if (hi.x > lo.x && hi.y > lo.y) parts.emplace_back(lo, hi - lo);
  }
  return parts;
}

void PlushStage::fit_resolutions() {
  for (engine::TextureRect* picture : pictures_) {
    if (picture == backdrop_ || picture == art_board_ || picture == tray_) continue;
    const std::shared_ptr<engine::Texture> whole = PlushArt::texture(picture->get_name());
    if (!whole || whole->width() <= 0) continue;
    const engine::Vector2 scale = picture->get_global_transform_with_canvas().get_scale();
    const engine::Vector2 size = picture->get_size();
    const engine::Vector2 on_screen{std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
    const std::shared_ptr<engine::Texture> wanted =
        reads_half_picture({float(whole->width()), float(whole->height())}, on_screen)
            ? PlushArt::half_texture(picture->get_name())
            : whole;
    if (picture->get_texture() != wanted) picture->set_texture(wanted);
  }
}

void PlushStage::layout_scenery() {
  layout_ = plush::layout_scenery(motion_.area(), motion_.edge());
}

void PlushStage::animate_scenery() {
  for (int i = 0; i < SCENERY_SPRITES; ++i) {
    const SpriteSpot& spot = layout_.sprites[std::size_t(i)];
    const SpritePose pose = sprite_pose(spot, i, motion_.time());
    place(*sprites_[std::size_t(i)], spot.rest + pose.offset, spot.width, pose.rotation);
  }
}

void PlushStage::update_hud(bool active) {
  if (!prepared()) return;
  const play::HudNodes hud = view_.hud_nodes();
  // 1. The combo cushion once the badge exists, behind its text.
  if (combo_ == nullptr && hud.multiplier_badge != nullptr) {
    combo_ = make_picture(*hud.multiplier_badge, "combo");
    combo_->set_draw_behind_parent(true);
    badge_layout_ = 0;
  }
  // 2.
  for (engine::TextureRect* cushion : {record_, combo_, heart_, gear_}) {
    if (cushion != nullptr && cushion->is_visible() != active) cushion->set_visible(active);
  }
  // 3.
  if (active) fit_combo_cushion();
  // 4. The crown's own drawing only: the record cushion carries its place.
  if (hud.crown != nullptr) {
    engine::Color own = hud.crown->get_self_modulate();
    own.a = active ? 0.0f : 1.0f;
    hud.crown->set_self_modulate(own);
  }
  // 5.
  if (engine::CanvasItem* glyph = child_item(hud.gear, "SculptedGlyph")) {
    glyph->set_visible(!active && view_.look_id() != PaperTheme::ID);
  }
  if (active) {
    if (engine::CanvasItem* surface = child_item(hud.gear, "ButterSurface")) surface->hide();
  }
}

void PlushStage::fit_combo_cushion() {
  engine::Label* badge = view_.hud_nodes().multiplier_badge;
  if (badge == nullptr || combo_ == nullptr) return;
  const engine::Vector2 size = badge->get_size();
  std::size_t key = std::hash<std::string>{}(badge->get_display_text());
  mix(key, size.x);
  mix(key, size.y);
  if (key == badge_layout_) return;
  badge_layout_ = key;
  const std::shared_ptr<engine::Font> font = badge->get_theme_font();
  const float text = font ? font->measure_width(badge->get_display_text(), BADGE_FONT_SIZE) : 0.0f;
  const engine::Vector2 cushion{cushion_width(text), CUSHION_HEIGHT};
  place_rect(*combo_, {(size - cushion) * 0.5f, cushion});
}

}  // namespace themes::plush
