#include "engine/render/canvas_collector.hpp"

#include <algorithm>

#include "engine/render/canvas_item.hpp"

namespace engine {
namespace {

struct Context {
  Transform2D transform;
  Color modulate{1, 1, 1, 1};
  int z = 0;
  TextureFilter filter = TextureFilter::Linear;
  TextureRepeat repeat = TextureRepeat::Clamp;
  Material* material = nullptr;
};

struct Entry {
  CanvasItem* item = nullptr;
  ItemDrawState state;
  int z = 0;
  std::uint64_t seq = 0;
  bool clip_group = false;
  std::vector<Entry> children;  // clip groups only
};

class Collector {
 public:
  void visit(Node* node, const Context& parent, std::vector<Entry>& out) {
    if (dynamic_cast<CanvasLayer*>(node)) return;  // drawn as a canvas of its own
    auto* item = dynamic_cast<CanvasItem*>(node);
    if (!item) {
      for (Node* child : node->get_children()) visit(child, parent, out);
      return;
    }
    if (!item->is_visible()) return;
    Context ctx;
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

    Entry own;
    own.item = item;
    own.state = {ctx.transform, ctx.modulate * item->get_self_modulate(), ctx.filter, ctx.repeat,
                 ctx.material};
    own.z = ctx.z;

    std::vector<Entry>* target = &out;
    if (item->get_clip_children() != ClipChildren::Off) {
      Entry group;
      group.item = item;
      group.state = own.state;
      group.z = ctx.z;
      group.seq = seq_++;
      group.clip_group = true;
      out.push_back(std::move(group));
      target = &out.back().children;
    }
    const auto children = item->get_children();
    for (Node* child : children) {
      auto* c = dynamic_cast<CanvasItem*>(child);
      if (c && c->is_draw_behind_parent()) visit(child, ctx, *target);
    }
    own.seq = seq_++;
    target->push_back(std::move(own));
    for (Node* child : children) {
      auto* c = dynamic_cast<CanvasItem*>(child);
      if (!(c && c->is_draw_behind_parent())) visit(child, ctx, *target);
    }
  }

  static void emit(std::vector<Entry>& entries, CanvasBatcher& out) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.z != b.z ? a.z < b.z : a.seq < b.seq;
    });
    for (Entry& e : entries) {
      if (e.clip_group) {
        const bool rounded = e.item->get_clip_children() == ClipChildren::RoundedRect;
        out.push_clip(e.item->get_clip_rect(),
                      rounded ? e.item->get_clip_corner_radii() : std::array<float, 4>{},
                      e.state.transform);
        emit(e.children, out);
        out.pop_clip();
        continue;
      }
      for (const DrawCommand& cmd : e.item->draw_commands()) out.add_command(cmd, e.state);
    }
  }

 private:
  std::uint64_t seq_ = 0;
};

void find_layers(Node* node, std::vector<CanvasLayer*>& out) {
  for (Node* child : node->get_children()) {
    if (auto* layer = dynamic_cast<CanvasLayer*>(child)) out.push_back(layer);
    find_layers(child, out);
  }
}

}  // namespace

void collect_canvas(Node& root, CanvasBatcher& out) {
  std::vector<CanvasLayer*> layers;
  if (auto* layer = dynamic_cast<CanvasLayer*>(&root)) layers.push_back(layer);
  find_layers(&root, layers);
  // Stable: equal layer numbers keep tree order; the root canvas counts as layer 0 and comes
  // first among the zeros.
  std::stable_sort(layers.begin(), layers.end(),
                   [](CanvasLayer* a, CanvasLayer* b) { return a->get_layer() < b->get_layer(); });
  const Transform2D screen = CanvasItem::screen_transform();
  auto draw_root_canvas = [&] {
    Collector collector;
    std::vector<Entry> entries;
    Context ctx;
    ctx.transform = screen;
    collector.visit(&root, ctx, entries);
    Collector::emit(entries, out);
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
    Collector collector;
    std::vector<Entry> entries;
    Context ctx;
    ctx.transform = screen * layer->get_transform();
    for (Node* child : layer->get_children()) collector.visit(child, ctx, entries);
    Collector::emit(entries, out);
  }
  if (!root_drawn) draw_root_canvas();
}

}  // namespace engine
