#include "engine/render/canvas_collector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_group.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/screen_copy.hpp"

namespace engine {
namespace {

struct Context {
  Transform2D transform;
  Transform2D canvas_transform;
  Color modulate{1, 1, 1, 1};
  int z = 0;
  TextureFilter filter = TextureFilter::Linear;
  TextureRepeat repeat = TextureRepeat::Clamp;
  Material* material = nullptr;
};

enum class EntryKind { Item, ClipGroup, CanvasGroup, ScreenCopy, Instances };

struct Entry {
  CanvasItem* item = nullptr;
  ItemDrawState state;
  int z = 0;
  std::uint64_t seq = 0;
  EntryKind kind = EntryKind::Item;
  Color group_modulate{1, 1, 1, 1};
  std::vector<Entry> children;  // clip and canvas groups only
};

class Collector {
 public:
  explicit Collector(Node* top) : top_(top) {}

  void visit(Node* node, const Context& parent, std::vector<Entry>& out) {
    if (dynamic_cast<CanvasLayer*>(node)) return;  // drawn as a canvas of its own
    if (node != top_ && dynamic_cast<OffscreenCanvas*>(node)) return;  // its own texture
    if (auto* modulate = dynamic_cast<CanvasModulate*>(node)) {
      if (modulate->is_visible()) lights_.modulate = modulate->get_color();
    }
    auto* item = dynamic_cast<CanvasItem*>(node);
    if (!item) {
      for (Node* child : node->get_children()) visit(child, parent, out);
      return;
    }
    if (!item->is_visible()) return;
    Context ctx = parent;
    ctx.transform = parent.transform * item->get_transform();
    ctx.modulate = parent.modulate * item->get_modulate();
    ctx.z = std::clamp(item->is_z_relative() ? parent.z + item->get_z_index() : item->get_z_index(),
                       kCanvasItemZMin, kCanvasItemZMax);
    ctx.filter = item->get_texture_filter() == TextureFilter::Inherit ? parent.filter
                                                                      : item->get_texture_filter();
    ctx.repeat = item->get_texture_repeat() == TextureRepeat::Inherit ? parent.repeat
                                                                      : item->get_texture_repeat();
    ctx.material = item->get_material()
                       ? item->get_material().get()
                       : (item->get_use_parent_material() ? parent.material : nullptr);
    if (item->is_redraw_queued()) item->update_draw_commands();
    gather_light(item, ctx.transform);

    Entry own;
    own.item = item;
    own.state = {ctx.transform,       ctx.modulate * item->get_self_modulate(),
                 ctx.filter,          ctx.repeat,
                 ctx.material,        item->get_light_mask(),
                 ctx.canvas_transform};
    own.z = ctx.z;
    if (dynamic_cast<ScreenCopy*>(item)) own.kind = EntryKind::ScreenCopy;
    if (dynamic_cast<InstancedQuads*>(item)) own.kind = EntryKind::Instances;

    std::vector<Entry>* target = &out;
    Context child_ctx = ctx;
    auto open_group = [&](EntryKind kind) {
      Entry group;
      group.item = item;
      group.state = own.state;
      group.z = ctx.z;
      group.seq = seq_++;
      group.kind = kind;
      group.group_modulate = item->get_modulate() * item->get_self_modulate();
      target->push_back(std::move(group));
      target = &target->back().children;
    };
    if (dynamic_cast<CanvasGroup*>(item)) {
      // The group picture carries the group's own modulation, applied once when composited.
      open_group(EntryKind::CanvasGroup);
      child_ctx.modulate = parent.modulate;
      own.state.modulate = parent.modulate;
    }
    if (item->get_clip_children() != ClipChildren::Off) open_group(EntryKind::ClipGroup);
    const auto children = item->get_children();
    for (Node* child : children) {
      auto* c = dynamic_cast<CanvasItem*>(child);
      if (c && c->is_draw_behind_parent()) visit(child, child_ctx, *target);
    }
    own.seq = seq_++;
    target->push_back(std::move(own));
    for (Node* child : children) {
      auto* c = dynamic_cast<CanvasItem*>(child);
      if (!(c && c->is_draw_behind_parent())) visit(child, child_ctx, *target);
    }
  }

  static void emit(std::vector<Entry>& entries, CanvasBatcher& out) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.z != b.z ? a.z < b.z : a.seq < b.seq;
    });
    for (Entry& e : entries) {
      switch (e.kind) {
        case EntryKind::ClipGroup: {
          const bool rounded = e.item->get_clip_children() == ClipChildren::RoundedRect;
          out.push_clip(e.item->get_clip_rect(),
                        rounded ? e.item->get_clip_corner_radii() : std::array<float, 4>{},
                        e.state.transform);
          emit(e.children, out);
          out.pop_clip();
          continue;
        }
        case EntryKind::CanvasGroup:
          out.begin_group();
          emit(e.children, out);
          out.end_group(e.group_modulate);
          continue;
        case EntryKind::ScreenCopy: {
          const auto* copy = static_cast<ScreenCopy*>(e.item);
          out.add_screen_copy(copy->get_region(), copy->has_mipmaps());
          break;
        }
        case EntryKind::Instances:
          out.add_instances(*static_cast<InstancedQuads*>(e.item), e.state);
          break;
        case EntryKind::Item:
          break;
      }
      for (const DrawCommand& cmd : e.item->draw_commands()) out.add_command(cmd, e.state);
    }
  }

  LightSet take_lights() { return std::move(lights_); }

 private:
  void gather_light(CanvasItem* item, const Transform2D& t) {
    const float scale = std::sqrt(std::fabs(t.determinant()));
    if (auto* light = dynamic_cast<PointLight2D*>(item)) {
      if (!light->is_enabled() || lights_.lights.size() >= 64) return;
      LightData d;
      d.position = t.origin;
      const auto& tex = light->get_texture();
      const Vector2 size =
          tex ? Vector2(static_cast<float>(tex->width()), static_cast<float>(tex->height()))
              : Vector2(128, 128);
      d.half_size = size * (0.5f * light->get_texture_scale() * scale);
      d.color = light->get_color() * light->get_energy();
      d.height = light->get_height();
      d.item_mask = light->get_item_cull_mask();
      d.texture = tex.get();
      d.shadow = light->is_shadow_enabled();
      d.shadow_color = light->get_shadow_color();
      d.shadow_smooth = light->is_shadow_filter_pcf5() ? light->get_shadow_smooth() * scale : 0;
      d.shadow_mask = light->get_shadow_item_cull_mask();
      lights_.lights.push_back(d);
    } else if (auto* occluder = dynamic_cast<LightOccluder2D*>(item)) {
      OccluderData d;
      for (const Vector2& p : occluder->get_polygon()) d.polygon.push_back(t.xform(p));
      d.mask = occluder->get_occluder_light_mask();
      if (d.polygon.size() >= 2) lights_.occluders.push_back(std::move(d));
    }
  }

  Node* top_;
  std::uint64_t seq_ = 0;
  LightSet lights_;
};

void find_layers(Node* node, std::vector<CanvasLayer*>& out) {
  for (Node* child : node->get_children()) {
    if (dynamic_cast<OffscreenCanvas*>(child)) continue;
    if (auto* layer = dynamic_cast<CanvasLayer*>(child)) out.push_back(layer);
    find_layers(child, out);
  }
}

void draw_canvas(Node* top, const std::vector<Node*>& nodes, const Context& ctx,
                 CanvasBatcher& out) {
  Collector collector(top);
  std::vector<Entry> entries;
  for (Node* node : nodes) collector.visit(node, ctx, entries);
  out.begin_light_set(collector.take_lights());
  Collector::emit(entries, out);
}

void collect_from(Node& root, const Transform2D& screen, CanvasBatcher& out) {
  std::vector<CanvasLayer*> layers;
  if (auto* layer = dynamic_cast<CanvasLayer*>(&root)) layers.push_back(layer);
  find_layers(&root, layers);
  // Stable: equal layer numbers keep tree order; the root canvas counts as layer 0 and comes
  // first among the zeros.
  std::stable_sort(layers.begin(), layers.end(),
                   [](CanvasLayer* a, CanvasLayer* b) { return a->get_layer() < b->get_layer(); });
  auto draw_root_canvas = [&] {
    Context ctx;
    ctx.transform = screen;
    ctx.canvas_transform = screen;
    draw_canvas(&root, {&root}, ctx, out);
  };
  bool root_drawn = false;
  for (CanvasLayer* layer : layers) {
    if (!root_drawn && layer->get_layer() >= 0) {
      draw_root_canvas();
      root_drawn = true;
    }
    bool visible = layer->is_visible();
    for (Node* n = layer->get_parent(); n && visible; n = n->get_parent())
      if (auto* l = dynamic_cast<CanvasLayer*>(n)) visible = l->is_visible();
    if (!visible) continue;
    Context ctx;
    ctx.transform = screen * layer->get_transform();
    ctx.canvas_transform = ctx.transform;
    draw_canvas(layer, layer->get_children(), ctx, out);
  }
  if (!root_drawn) draw_root_canvas();
  out.begin_light_set({});
}

}  // namespace

void collect_canvas(Node& root, CanvasBatcher& out) {
  collect_from(root, CanvasItem::screen_transform(), out);
}

void collect_offscreen_canvas(OffscreenCanvas& canvas, CanvasBatcher& out) {
  collect_from(canvas, Transform2D(), out);
}

void find_offscreen_canvases(Node& root, std::vector<OffscreenCanvas*>& out) {
  for (Node* child : root.get_children()) {
    find_offscreen_canvases(*child, out);
    if (auto* canvas = dynamic_cast<OffscreenCanvas*>(child)) out.push_back(canvas);
  }
}

}  // namespace engine
