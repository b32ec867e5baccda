#include "themes/stage/glass_lux_layers.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/node_kind.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/glass_fragments.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/shared/glass_lux_rules.hpp"

namespace themes {

namespace {

constexpr double kStepCap = 0.1;
constexpr double kAgeCap = 2.0;
constexpr int WATER_KIND = 4;
constexpr int RELIEF_KIND = 6;

std::unique_ptr<engine::ColorRect> underlay(const char* name) {
  auto rect = std::make_unique<engine::ColorRect>();
  rect->set_name(name);
  rect->set_color(engine::Color(1, 1, 1, 1));
  rect->set_mouse_filter(engine::MouseFilter::Ignore);
  rect->set_z_index(GlassLuxLayers::UNDERLAY_Z);
  rect->set_size({GlassLuxLayers::BOARD_SIDE, GlassLuxLayers::BOARD_SIDE});
  rect->hide();
  return rect;
}

std::unique_ptr<engine::ScreenCopy> screen_copy(const char* name, int z) {
  auto copy = std::make_unique<engine::ScreenCopy>();
  copy->set_name(name);
  copy->set_z_index(z);
  copy->hide();
  return copy;
}

}  // namespace

// A part of the underlay drawn again over it with another material: in the underlay's own
// space, so the shader finds every pixel where the underlay itself has it.
class GlassLuxLayers::FloorPatch final : public engine::Control {
 public:
  FloorPatch() {
    set_name("MaterialBoardMirrorPatch");
    set_mouse_filter(engine::MouseFilter::Ignore);
  }
  void set_rects(std::vector<engine::Rect2> rects) {
    if (rects == rects_) return;
    rects_ = std::move(rects);
    queue_redraw();
  }
  const std::vector<engine::Rect2>& rects() const { return rects_; }

 protected:
  void _draw() override {
    for (const engine::Rect2& rect : rects_) draw_rect(rect, engine::Color(1, 1, 1, 1));
  }

 private:
  std::vector<engine::Rect2> rects_;
};

GlassLuxLayers::GlassLuxLayers(const play::PlayView& view, engine::Node& host)
    : view_(view), host_(host) {
  random_.randomize();
  // The glass layers, then the lux layers.
  glass_floor_ = host_.add_child(underlay("GlassBoardUnderlay"));
  glass_backbuffer_ = host_.add_child(screen_copy("GlassBackgroundCopy", BACKGROUND_COPY_Z));
  glass_hand_buffer_ = host_.add_child(screen_copy("GlassDragCopy", HAND_COPY_Z));
  auto glass_breaker = std::make_unique<GlassBreakFX>();
  glass_breaker->set_z_index(FRAGMENTS_Z);
  glass_breaker_ = host_.add_child(std::move(glass_breaker));
  lux_floor_ = host_.add_child(underlay("MaterialBoardUnderlay"));
  auto lux_breaker = std::make_unique<GlassBreakFX>();
  lux_breaker->set_name("MaterialClearFragments");
  lux_breaker->set_z_index(FRAGMENTS_Z);
  lux_breaker_ = host_.add_child(std::move(lux_breaker));
}

GlassLuxLayers::~GlassLuxLayers() = default;

engine::Vector2 GlassLuxLayers::_glass_screen_point(engine::Vector2 point,
                                                   engine::Vector2 fallback) const {
  const std::optional<engine::Vector2> screen = view_.screen_point(point);
  if (!screen || !std::isfinite(screen->x) || !std::isfinite(screen->y)) return fallback;
  return *screen;
}

void GlassLuxLayers::update_hand(bool moving) {
  const play::HeldPiece held = view_.held_piece();
  const engine::Vector2 last{hand_[0], hand_[1]};
  const engine::Vector2 point =
      held.slot >= 0 ? _glass_screen_point(held.center, last) : engine::Vector2{0.5f, 0.5f};
  hand_ = {point.x, point.y, held.slot >= 0 && moving ? 1.0f : 0.0f};
}

// --- the lux sync ---

void GlassLuxLayers::sync_lux_clocks(double delta, bool moving, bool page_covers) {
  const BoardLook& look = view_.board_look();
  const int kind = look.lux;
  const engine::Vector2 origin = view_.board_rect().position;
  // 2 and 3. The underlay of a lux look: the lux family's own, the water or the relief floor;
  // none under an opaque home page, where no board shows.
  const bool own_floor =
      ((kind >= 1 && kind <= 3) || kind == WATER_KIND || kind == RELIEF_KIND) && !page_covers;
  if (lux_floor_->is_visible() != own_floor) lux_floor_->set_visible(own_floor);
  if (own_floor) {
    lux_floor_->set_position(origin);
    lux_floor_->set_size({BOARD_SIDE, BOARD_SIDE});
    if (kind == RELIEF_KIND) ReliefArt::prepare();
    const std::shared_ptr<engine::ShaderMaterial> floor =
        kind == RELIEF_KIND ? ReliefArt::floor_material()
        : kind == WATER_KIND ? WaterArt::get_floor_material()
        : kind == 1          ? LuxArt::clear_mirror_floor()
                             : LuxArt::get_material(kind, true);
    if (lux_floor_->get_material() != floor) lux_floor_->set_material(floor);
  }
  place_floor_patch(own_floor && kind == 1);
  // 4 to 6.
  const double step = std::clamp(delta, 0.0, kStepCap);
  if (moving) lux_clock_ += step;
  const float heat = ComboVisuals::energy(view_.combo_level());
  reflection_energy_ += (heat - reflection_energy_) * (1.0f - std::exp(-3.0f * float(step)));
  lux_light_.age = std::min(kAgeCap, lux_light_.age + std::max(0.0, delta));
  // 7.
  update_hand(moving);
  if (kind == 2) {
    const play::HeldPiece held = view_.held_piece();
    holo_hand_ = HoloTheme::advance_hand(holo_hand_, float(delta), held.slot >= 0 && moving,
                                         {hand_[0], hand_[1]});
  }
}

void GlassLuxLayers::show_floor_mirror(const std::vector<engine::Rect2>& where) {
  floor_mirror_ = where;
  // The Chrome underlay without the mirror's read weighs the clear mirror in as the one with it
  // (the chrome reflection has just fed that one).
  if (view_.board_look().lux == 1) {
    const engine::ShaderValue* strength =
        LuxArt::get_material(1, true)->get_shader_parameter("reflection_strength");
    if (strength != nullptr)
      LuxArt::clear_mirror_floor()->set_shader_parameter("reflection_strength", *strength);
  }
  place_floor_patch(lux_floor_->is_visible() && view_.board_look().lux == 1);
  // After the water sync: the ripples' parts are this frame's.
  place_water_floor();
}

void GlassLuxLayers::place_floor_patch(bool chrome) {
  // Made with the first Chrome underlay: the other looks' trees stay as they were.
  if (floor_patch_ == nullptr) {
    if (!chrome) return;
    floor_patch_ = lux_floor_->add_child(std::make_unique<FloorPatch>());
  }
  std::vector<engine::Rect2> rects;
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2i size = tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{};
  const engine::Rect2 board({}, lux_floor_->get_size());
  const engine::Transform2D to_local =
      lux_floor_->get_global_transform_with_canvas().affine_inverse();
  const engine::Vector2 px(float(size.x), float(size.y));
  for (const engine::Rect2& part : chrome ? floor_mirror_ : std::vector<engine::Rect2>{}) {
    const engine::Vector2 a = to_local.xform(part.position * px);
    const engine::Vector2 b = to_local.xform(part.end() * px);
    // Not measurable (no viewport yet): the whole underlay reads the mirror.
    if (size.x <= 0 || size.y <= 0 || !std::isfinite(a.x + a.y + b.x + b.y)) {
      rects.assign({board});
      break;
    }
    const engine::Rect2 local = engine::Rect2(a, {}).expand(b).intersection(board);
    if (local.size.x > 0.0f && local.size.y > 0.0f) rects.push_back(local);
  }
  if (!rects.empty()) {
    const std::shared_ptr<engine::ShaderMaterial> mirror = LuxArt::get_material(1, true);
    if (floor_patch_->get_material() != mirror) floor_patch_->set_material(mirror);
  }
  if (floor_patch_->is_visible() != !rects.empty()) floor_patch_->set_visible(!rects.empty());
  floor_patch_->set_rects(std::move(rects));
}

// Each part of the water floor that ripples reach, drawn over the calm floor with the rings
// that reach it; the parts are opaque, so the calm floor under them is left out.
void GlassLuxLayers::place_water_floor() {
  const bool water = lux_floor_->is_visible() && view_.board_look().lux == WATER_KIND;
  if (water_parts_.empty()) {
    if (!water) return;
    for (std::size_t i = 0; i < water::REACH_PARTS; ++i) {
      water_parts_.push_back(lux_floor_->add_child(std::make_unique<FloorPatch>()));
      water_parts_.back()->set_name("WaterRippledFloor");
    }
  }
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2i size = tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{};
  const engine::Rect2 board({}, lux_floor_->get_size());
  std::vector<water::RipplePart> parts;
  if (water && size.x > 0 && size.y > 0) {
    const engine::Transform2D to_screen = lux_floor_->get_global_transform_with_canvas();
    const engine::Transform2D to_local = to_screen.affine_inverse();
    const engine::Vector2 px(float(size.x), float(size.y));
    const engine::Rect2 on_screen = engine::Rect2(to_screen.xform(board.position) / px, {})
                                        .expand(to_screen.xform(board.end()) / px);
    parts = water::ripple_reach(WaterArt::ripple_entries(), on_screen, px.y / px.x);
    for (water::RipplePart& part : parts) {
      const engine::Vector2 a = to_local.xform(part.rect.position * px);
      const engine::Vector2 b = to_local.xform(part.rect.end() * px);
      part.rect = engine::Rect2(a, {}).expand(b).intersection(board);
    }
  } else if (water) {
    // Not measurable (no viewport yet): every ring over the whole floor.
    parts.push_back({board, (1u << water::WaterRipples::LIMIT) - 1});
  }
  for (std::size_t i = 0; i < water_parts_.size(); ++i) {
    FloorPatch& patch = *water_parts_[i];
    const bool shown = i < parts.size() && parts[i].rect.has_area();
    if (shown) {
      const std::shared_ptr<engine::ShaderMaterial>& material =
          WaterArt::floor_part_material(i, parts[i].entries);
      if (patch.get_material() != material) patch.set_material(material);
      patch.set_rects({parts[i].rect});
    }
    if (patch.is_visible() != shown) patch.set_visible(shown);
  }
}

std::vector<engine::Rect2> GlassLuxLayers::water_floor_parts() const {
  std::vector<engine::Rect2> out;
  for (const FloorPatch* patch : water_parts_) {
    if (patch->is_visible()) out.push_back(patch->rects().front());
  }
  return out;
}

std::vector<engine::Rect2> GlassLuxLayers::floor_mirror_patches() const {
  if (floor_patch_ == nullptr || !floor_patch_->is_visible()) return {};
  return floor_patch_->rects();
}

void GlassLuxLayers::feed_lux_materials(
    bool moving, const std::vector<std::shared_ptr<engine::ShaderMaterial>>& chrome_corners) {
  const int kind = view_.board_look().lux;
  const float heat = ComboVisuals::energy(view_.combo_level());
  const float energy = kind == 1 || kind == 2 ? reflection_energy_ : heat;
  // 9. Every cached lux material and the chrome corner copies. The water and relief materials
  // take the same values from the water and relief stages' syncs.
  const auto feed = [&](engine::ShaderMaterial& m) {
    m.set_shader_parameter("motion", moving ? 1.0f : 0.0f);
    m.set_shader_parameter("clock", float(lux_clock_));
    m.set_shader_parameter("energy", energy);
    const engine::ShaderValue* own = m.get_shader_parameter("kind");
    const bool holo = own != nullptr && std::holds_alternative<int>(*own) && std::get<int>(*own) == 2;
    m.set_shader_parameter("hand", holo ? engine::ShaderVec3{holo_hand_.x, holo_hand_.y, holo_hand_.z}
                                        : hand_);
    m.set_shader_parameter("impact_origin", lux_light_.origin);
    m.set_shader_parameter("impact_age", float(lux_light_.age));
    m.set_shader_parameter("impact_power", moving ? lux_light_.power : 0.0f);
  };
  for (const auto& [key, material] : LuxArt::materials()) feed(*material);
  for (const auto& corner : chrome_corners) {
    if (corner) feed(*corner);
  }
  LuxArt::settle_tube_flicker();
}

// --- the glass sync ---

bool GlassLuxLayers::glass_fragments_alive() const {
  return !glass_breaker_->fragments().empty();
}

void GlassLuxLayers::_sync_glass_layers(double delta, bool moving, bool page_covers) {
  const BoardLook& look = view_.board_look();
  // 4. The glass underlay; it keeps the floor material once given.
  if (look.glass && !glass_floor_->get_material()) {
    GlassArt::prepare();
    glass_floor_->set_material(GlassArt::floor_material());
  }
  place_glass_floor(look.glass, page_covers);
  // 5. Under the home page no water tile reads the board's copy (the heart takes its own).
  // Opal's drifting tiles there still refract it, floor and all.
  const bool copy = look.glass || (look.water && !page_covers) || glass_fragments_alive();
  if (glass_backbuffer_->is_visible() != copy) glass_backbuffer_->set_visible(copy);
  const float reach = look.glass ? pane_reach() : -1.0f;
  glass_backbuffer_->set_reader_reach(reach);
  // 6.
  if (copy && GlassArt::is_prepared()) {
    glass_light_.age = std::min(kAgeCap, glass_light_.age + std::max(0.0, delta));
    GlassArt::shine(opal_light_.update(delta, moving, random_));
    // Their motion and energy come from the combo-light sync.
    const float age = float(glass_light_.age);
    const float power = moving ? glass_light_.power : 0.0f;
    const bool ring = GlassArt::ring_shows(age, power);
    const bool glow = GlassArt::hand_shows(hand_[2]);
    // The programs with the ring, the glow or both are made by the look's effect warm-up.
    for (engine::ShaderMaterial* m :
         {GlassArt::surface().get(), GlassArt::floor_material().get()}) {
      m->set_shader_parameter("hand_light", hand_);
      m->set_shader_parameter("impact_origin", glass_light_.origin);
      m->set_shader_parameter("impact_age", age);
      m->set_shader_parameter("impact_power", power);
      GlassArt::show_lights(*m, ring, glow);
    }
  }
  // 7. Only the held piece's panes come after the hand copy: it takes what they cover.
  const bool hand_copy = (look.glass || look.water) && view_.held_piece().slot >= 0;
  if (glass_hand_buffer_->is_visible() != hand_copy) glass_hand_buffer_->set_visible(hand_copy);
  glass_hand_buffer_->set_reader_reach(reach);
}

// Under an opaque home page the floor shows only through the panes that refract the copy of
// it (the drifting tiles): it is drawn only where they read, and whole while any reader's
// reach cannot be told.
void GlassLuxLayers::place_glass_floor(bool glass, bool page_covers) {
  std::optional<std::vector<engine::Rect2>> parts;
  if (glass && page_covers) parts = floor_read_parts();
  const bool whole = glass && !parts;
  if (glass_floor_->is_visible() != whole) glass_floor_->set_visible(whole);
  const engine::Vector2 origin = view_.board_rect().position;
  if (glass) {
    glass_floor_->set_position(origin);
    glass_floor_->set_size({BOARD_SIDE, BOARD_SIDE});
  }
  const bool in_parts = parts && !parts->empty();
  if (glass_floor_parts_ == nullptr) {
    if (!in_parts) return;
    // Beside the underlay, in its place and space: the shader finds every pixel where the
    // whole underlay has it.
    glass_floor_parts_ = host_.add_child(std::make_unique<FloorPatch>());
    glass_floor_parts_->set_name("GlassBoardUnderlayParts");
    glass_floor_parts_->set_z_index(UNDERLAY_Z);
    glass_floor_parts_->set_material(GlassArt::floor_material());
  }
  if (glass_floor_parts_->is_visible() != in_parts) glass_floor_parts_->set_visible(in_parts);
  glass_floor_parts_->set_position(origin);
  glass_floor_parts_->set_rects(in_parts ? std::move(*parts) : std::vector<engine::Rect2>{});
}

std::vector<engine::Rect2> GlassLuxLayers::glass_floor_parts() const {
  if (glass_floor_parts_ == nullptr || !glass_floor_parts_->is_visible()) return {};
  return glass_floor_parts_->rects();
}

namespace {

bool reads_screen(const engine::CanvasItem& item) {
  if (!item.get_material()) return false;
  const auto* material = dynamic_cast<const engine::ShaderMaterial*>(item.get_material().get());
  return material != nullptr && material->get_shader() &&
         material->get_shader()->reads_screen_texture();
}

}  // namespace

// The parts of the floor (its own units) that the screen's readers take from a copy, each
// reader's rectangle grown by the copy's reach and a pixel for the filter, as the renderer
// grows it; none when a reader's drawing cannot be bounded.
std::optional<std::vector<engine::Rect2>> GlassLuxLayers::floor_read_parts() const {
  const engine::SceneTree* tree = host_.get_tree();
  const float reach = pane_reach();
  if (tree == nullptr || tree->get_root() == nullptr || reach < 0.0f) return std::nullopt;
  const engine::Transform2D to_local =
      glass_floor_->get_global_transform_with_canvas().affine_inverse();
  const engine::Rect2 board({}, {BOARD_SIDE, BOARD_SIDE});
  std::vector<engine::Rect2> parts;
  bool bounded = true;
  const auto visit = [&](const auto& self, const engine::Node& node) -> void {
    if (!bounded) return;
    // What an offscreen canvas holds is drawn into its own target.
    if (engine::node_cast<engine::OffscreenCanvas>(&node) != nullptr) return;
    if (const auto* layer = engine::node_cast<engine::CanvasLayer>(&node);
        layer != nullptr && !layer->is_visible())
      return;
    if (const auto* item = engine::node_cast<engine::CanvasItem>(&node)) {
      if (!item->is_visible()) return;  // and all it holds
      if (item != glass_floor_parts_ && reads_screen(*item)) {
        const auto* quads = engine::node_cast<engine::InstancedQuads>(item);
        const auto* rect = dynamic_cast<const engine::Control*>(item);
        const bool plain = dynamic_cast<const engine::TextureRect*>(item) != nullptr ||
                           dynamic_cast<const engine::ColorRect*>(item) != nullptr;
        if (quads != nullptr && quads->drawn_instance_count() == 0) {
          // draws nothing
        } else if (rect == nullptr || !plain) {
          bounded = false;
          return;
        } else {
          const engine::Transform2D to_screen = item->get_global_transform_with_canvas();
          const engine::Vector2 size = rect->get_size();
          engine::Rect2 screen(to_screen.xform({0, 0}), {});
          for (const engine::Vector2 corner : {engine::Vector2{size.x, 0}, size, {0, size.y}})
            screen = screen.expand(to_screen.xform(corner));
          screen = screen.grow(reach + 1.0f);
          engine::Rect2 local(to_local.xform(screen.position), {});
          for (const engine::Vector2 corner :
               {engine::Vector2{screen.end().x, screen.position.y}, screen.end(),
                engine::Vector2{screen.position.x, screen.end().y}})
            local = local.expand(to_local.xform(corner));
          if (!std::isfinite(local.position.x + local.position.y + local.size.x + local.size.y)) {
            bounded = false;
            return;
          }
          local = local.intersection(board);
          if (local.has_area()) parts.push_back(local);
        }
      }
    }
    for (int i = 0; i < node.get_child_count(); ++i) self(self, *node.get_child(i));
  };
  visit(visit, *tree->get_root());
  if (!bounded) return std::nullopt;
  return parts;
}

// A pane reads at most 0.16 of its side beyond itself, however it is turned, and none is
// larger on screen than a held piece's cell (1.1 of the board's): the copies the panes read
// need take only what they cover, grown by a quarter cell. The whole screen while the viewport
// cannot be measured.
float GlassLuxLayers::pane_reach() const {
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2 origin = view_.board_rect().position;
  const std::optional<engine::Vector2> a = view_.screen_point(origin);
  const std::optional<engine::Vector2> b = view_.screen_point(origin + engine::Vector2(74.0f, 74.0f));
  if (tree == nullptr || !a || !b) return -1.0f;
  const engine::Vector2i size = tree->get_viewport_size();
  const float cell = std::max(std::abs(b->x - a->x) * float(size.x), std::abs(b->y - a->y) * float(size.y));
  return std::isfinite(cell) && cell > 0.0f ? 0.25f * cell : -1.0f;
}

// --- impacts and fragments ---

void GlassLuxLayers::_glass_impulse(engine::Vector2 center, int lines) {
  if (view_.reduced_motion()) return;
  if (!view_.board_look().glass && !glass_fragments_alive()) return;
  glass_light_.origin = _glass_screen_point(center, glass_light_.origin);
  glass_light_.age = 0.0;
  glass_light_.power = glass_impulse_power(lines);
}

void GlassLuxLayers::_lux_impulse(engine::Vector2 center, int lines) {
  if (view_.board_look().lux <= 0 || view_.reduced_motion()) return;
  lux_light_.origin = _glass_screen_point(center, lux_light_.origin);
  lux_light_.age = 0.0;
  lux_light_.power = lux_impulse_power(lines);
}

void GlassLuxLayers::glass_shatter(engine::Vector2 center, engine::Color tint, double delay) {
  glass_breaker_->shatter(center, tint, delay, 0);
}

void GlassLuxLayers::lux_shatter(engine::Vector2 center, engine::Color tint, double delay,
                                 int kind) {
  lux_breaker_->shatter(center, tint, delay, kind);
}

void GlassLuxLayers::round_reset() {
  glass_breaker_->clear();
  lux_breaker_->clear();
  glass_light_.age = lux_light_.age = kAgeCap;
  glass_light_.power = lux_light_.power = 0.0f;
}

}  // namespace themes
