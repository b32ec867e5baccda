#include "themes/chrom/reflection/chrome_reflection.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/chrom/theme.hpp"

namespace themes {

namespace {

constexpr float kTile = 72.0f;
constexpr float kBoard = 590.0f;
constexpr int kDepths = 3;
constexpr float kAtmosphereOpacity = 0.52f;
// The atmosphere in the mirror, upside down: the layout's top at 84 % of the mirror's height,
// each layout height squashed to 82 %.
constexpr float kAtmosphereTop = 0.84f;
constexpr float kAtmosphereSquash = 0.82f;

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

ChromeReflection::ChromeReflection(const play::PlayView& view, engine::Node& host, Sources sources)
    : view_(view), host_(host), sources_(std::move(sources)) {}

std::shared_ptr<engine::ShaderMaterial> ChromeReflection::corner_paint(
    std::optional<int> board_index) {
  std::shared_ptr<engine::ShaderMaterial> shared =
      sources_.tile_material ? sources_.tile_material() : nullptr;
  const std::optional<int> corner = chrome_corner(board_index);
  if (!corner || !shared) return shared;
  if (corner_paints_.empty()) {
    for (int i = 0; i < 4; ++i) {
      auto copy = shared->duplicate();
      copy->set_shader_parameter("clip_board", 1);
      // The board's rounded corner cuts into a corner cell's face.
      copy->set_opaque_inset(std::nullopt);
      corner_paints_.push_back(std::move(copy));
    }
  }
  return corner_paints_[std::size_t(*corner)];
}

float ChromeReflection::piece_height(const engine::Control& piece, bool held,
                                     double pickup_progress) const {
  std::optional<float> pinned;
  if (const std::any* meta = piece.get_meta_ptr(HEIGHT_META)) {
    if (const float* value = std::any_cast<float>(meta)) pinned = *value;
  }
  const engine::Transform2D t = piece.get_global_transform_with_canvas();
  const engine::Vector2 center = t.xform(piece.get_size() * 0.5f);
  engine::Rect2 field = view_.board_rect();
  if (const engine::Control* board = view_.board_nodes().board) {
    const engine::Transform2D b = board->get_global_transform_with_canvas();
    const engine::Vector2 origin = b.xform({0.0f, 0.0f});
    field = {origin, b.xform({kBoard, kBoard}) - origin};
  }
  return chrome_piece_height(pinned, center, field, view_.layout_scale(), held, pickup_progress);
}

void ChromeReflection::set_height(engine::Node* piece, float value) {
  if (piece != nullptr) piece->set_meta(HEIGHT_META, value);
}

void ChromeReflection::clear_height(engine::Node* piece) {
  if (piece != nullptr) piece->remove_meta(HEIGHT_META);
}

void ChromeReflection::set_atmosphere(play::AtmosphereMirror atmosphere) {
  atmosphere_ = std::move(atmosphere);
  for (ChromeMirrorDepth* depth : depths_) wire_depth(*depth);
}

// A depth copy draws the atmosphere's motifs of its depth in the material of that depth's
// layer, so it has the same blur and motif treatment.
void ChromeReflection::wire_depth(ChromeMirrorDepth& depth) const {
  depth.set_source(atmosphere_.draw);
  if (atmosphere_.material) depth.set_material(atmosphere_.material(depth.depth()));
}

bool ChromeReflection::showing() const {
  if (view_.look_id() != ChromeTheme::ID) return false;
  const std::string& mode = view_.shell_mode();
  return mode == "play" || mode == "result" || view_.is_settings_from_game();
}

void ChromeReflection::stop() {
  if (mirror_ != nullptr) mirror_->set_update_mode(engine::OffscreenUpdate::OnDemand);
  tracks_.clear();
  motifs_.clear();
}

void ChromeReflection::create_mirror() {
  if (mirror_ != nullptr) return;
  auto mirror = std::make_unique<engine::OffscreenCanvas>("ChromeMirror");
  mirror->set_update_mode(engine::OffscreenUpdate::OnDemand);
  mirror->set_size(mirror_size_.x, mirror_size_.y);
  mirror_ = host_.add_child(std::move(mirror));
  auto quads = std::make_unique<engine::InstancedQuads>();
  quads->set_quad_size({1.0f, 1.0f});
  quads->set_instance_count(CHROME_MAX_QUADS);
  quads->set_visible_instance_count(0);
  // The quads' own paint, a copy of the chrome tile material, is made and fed; the quads draw
  // flat in their tints for now, as the lux tile shader measures a tile's face by its texture
  // coordinates, which an untextured quad does not have.
  if (std::shared_ptr<engine::ShaderMaterial> tile =
          sources_.tile_material ? sources_.tile_material() : nullptr) {
    reflection_paint_ = tile->duplicate();
    reflection_paint_->set_shader_parameter("clip_board", 0);
  }
  quads_ = mirror_->add_child(std::move(quads));
  for (int depth = 0; depth < kDepths; ++depth) {
    auto layer = std::make_unique<ChromeMirrorDepth>(depth);
    wire_depth(*layer);
    depths_.push_back(mirror_->add_child(std::move(layer)));
  }
}

void ChromeReflection::track_pieces(engine::Vector2 viewport) {
  const play::HeldPiece held = view_.held_piece();
  const float scale = view_.layout_scale();
  for (int slot = 0; slot < int(view_.tray_shapes().size()); ++slot) {
    const engine::Control* piece = view_.tray_piece_node(slot);
    if (piece == nullptr || !piece->is_visible()) continue;
    const bool is_held = slot == held.slot;
    const float height = piece_height(*piece, is_held, held.pickup_progress);
    const float r = std::clamp(height / CHROME_MAX_HEIGHT, 0.0f, 1.0f);
    const engine::Vector2 center =
        piece->get_global_transform_with_canvas().xform(piece->get_size() * 0.5f) / viewport;
    engine::Color tint = piece->get_self_modulate();
    if (is_held) tint = held.color;
    for (engine::Node* child : piece->get_children()) {
      const auto* tile = dynamic_cast<const game::BoardTile*>(child);
      if (tile == nullptr || !tile->is_visible() || !tile->is_solid_visual()) continue;
      const engine::Transform2D t = tile->get_global_transform_with_canvas();
      const engine::Vector2 at = t.xform({kTile * 0.5f, kTile * 0.5f}) / viewport;
      const engine::Vector2 size = t.get_scale() * kTile / viewport;
      Track track;
      track.point = chrome_projection(at, center, height, scale, viewport.y);
      track.size = size * engine::Vector2(1.0f - 0.025f * r, -(1.0f - 0.16f * r));
      track.tint = tile->shades().face.with_alpha(piece->get_modulate().a);
      const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                      [tile](const Entry& e) { return e.tile == tile; });
      if (found != tracks_.end()) {
        found->track = track;
      } else {
        tracks_.push_back({tile, track});
      }
    }
  }
}

void ChromeReflection::upload() {
  const engine::Vector2 pixels{float(mirror_size_.x), float(mirror_size_.y)};
  int shown = 0;
  shown_tiles_.clear();
  std::erase_if(tracks_, [](const Entry& e) { return e.track.age > CHROME_TRACK_LIFE; });
  for (const Entry& e : tracks_) {
    if (shown >= CHROME_MAX_QUADS) break;  // the rest wait, still ageing
    shown_tiles_.push_back({e.track.point, e.track.size});
    quads_->set_instance_transform(
        shown, engine::Transform2D::from_components(0.0f, e.track.size * pixels,
                                                    e.track.point * pixels));
    const float fade = 1.0f - smoothstep(0.0f, CHROME_TRACK_LIFE, e.track.age);
    quads_->set_instance_color(shown, e.track.tint.with_alpha(e.track.tint.a * fade));
    ++shown;
  }
  quads_->set_visible_instance_count(shown);
}

// The atmosphere's motifs where the depth copies draw them (see step 5 of the sync), in the
// mirror's units, which are the screen's. The atmosphere may move on before the mirror is drawn:
// the boxes reach as far as a frame like this one can take its motifs.
void ChromeReflection::mirror_motifs(engine::Vector2 logical, double delta) {
  motifs_.clear();
  if (!atmosphere_.motifs || !(logical.x > 0.0f && logical.y > 0.0f)) return;
  const float tall = kAtmosphereSquash / logical.y;
  for (const engine::Rect2& box : atmosphere_.motifs(std::clamp(delta, 0.0, 0.1))) {
    const float top = kAtmosphereTop - box.end().y * tall;
    const float bottom = kAtmosphereTop - box.position.y * tall;
    motifs_.emplace_back(box.position.x / logical.x, top, box.size.x / logical.x, bottom - top);
  }
}

void ChromeReflection::feed_materials() {
  const engine::ShaderVec3 hand{hand_.x, hand_.y, hand_.z};
  std::vector<std::shared_ptr<engine::ShaderMaterial>> chrome =
      sources_.kind_one_materials ? sources_.kind_one_materials()
                                  : std::vector<std::shared_ptr<engine::ShaderMaterial>>{};
  chrome.insert(chrome.end(), corner_paints_.begin(), corner_paints_.end());
  for (const auto& m : chrome) {
    if (!m) continue;
    m->set_shader_parameter("chrome_board_rect", board_rect_);
    m->set_shader_parameter("hand", hand);
  }
  const engine::ShaderTexture picture{mirror_->texture()};
  for (const MaterialSource& source : {sources_.stage_material, sources_.underlay_material}) {
    std::shared_ptr<engine::ShaderMaterial> m = source ? source() : nullptr;
    if (!m) continue;
    m->set_shader_parameter("reflection_scene", picture);
    m->set_shader_parameter("reflection_strength", CHROME_REFLECTION_STRENGTH);
  }
}

void ChromeReflection::sync(double delta, bool moving) {
  // 1. The hand light.
  const play::HeldPiece held = view_.held_piece();
  std::optional<engine::Vector2> hand_point;
  if (held.slot >= 0 && moving && view_.look_id() == ChromeTheme::ID) {
    hand_point = view_.screen_point(held.center);
  }
  // While the viewport has no area the point cannot be measured: the light only fades.
  hand_ = advance_chrome_hand(hand_, delta, hand_point);
  floor_mirror_.assign({engine::Rect2(0, 0, 1, 1)});
  // 2.
  if (!showing()) {
    stop();
    return;
  }
  // 3.
  create_mirror();
  // 4. While the viewport has no area every size and projection below would divide by zero:
  // the mirror keeps its last size and picture, the tracks their last places.
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2i viewport = tree != nullptr ? tree->get_viewport_size()
                                                    : engine::Vector2i{0, 0};
  const std::optional<engine::Vector2i> size = chrome_mirror_size(viewport);
  if (!size) return;
  if (*size != mirror_size_ || mirror_->width() != size->x || mirror_->height() != size->y) {
    mirror_size_ = *size;
    mirror_->set_size(size->x, size->y);
  }
  mirror_->set_update_mode(engine::OffscreenUpdate::Always);
  // 5. The atmosphere's depths, upside down: the layout's top at 84 % of the mirror, its bottom
  // at 2 %.
  const engine::Vector2 logical = view_.logical_size();
  if (logical.x > 0.0f && logical.y > 0.0f) {
    for (ChromeMirrorDepth* depth : depths_) {
      depth->set_scale(
          {float(size->x) / logical.x, -(float(size->y) / logical.y) * kAtmosphereSquash});
      depth->set_position({0.0f, kAtmosphereTop * float(size->y)});
      depth->set_modulate(engine::Color(1, 1, 1, kAtmosphereOpacity));
      depth->queue_redraw();
    }
  }
  mirror_motifs(logical, delta);
  // 6 to 9.
  const float age = float(std::min(std::max(delta, 0.0), 0.1));
  for (Entry& e : tracks_) e.track.age += age;
  track_pieces({float(viewport.x), float(viewport.y)});
  upload();
  // 10.
  if (reflection_paint_ && sources_.lux_clock) {
    reflection_paint_->set_shader_parameter("clock", float(sources_.lux_clock()));
  }
  // 11.
  const engine::Vector2 board = view_.board_rect().position;
  const std::optional<engine::Vector2> a = view_.screen_point(board);
  const std::optional<engine::Vector2> b = view_.screen_point(board + engine::Vector2(kBoard, kBoard));
  if (a && b) board_rect_ = {a->x, a->y, b->x - a->x, b->y - a->y};
  // 12.
  feed_materials();
  // The rest of the mirror is clear: the floor need not read it there.
  const engine::Rect2 field(board_rect_[0], board_rect_[1], board_rect_[2], board_rect_[3]);
  if (field.size.x > 0.0f && field.size.y > 0.0f) {
    const engine::Vector2 texel(1.0f / float(size->x), 1.0f / float(size->y));
    std::vector<ChromeMirrorTile> drawn = shown_tiles_;
    for (const engine::Rect2& motif : motifs_) drawn.push_back({motif.get_center(), motif.size});
    floor_mirror_ = chrome_reflection_bounds(drawn, field, texel);
  }
}

}  // namespace themes
