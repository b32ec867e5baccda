#include "engine/render/canvas_collector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

#include "engine/core/node_kind.hpp"
#include "engine/core/nodes_of_type.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_occlusion.hpp"
#include "engine/render/draw_command_hash.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/picture_atlas.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/shader_material.hpp"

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

enum class EntryKind { Item, ClipGroup, CanvasGroup, ScreenCopy, Instances, Picture };

// What a cached item does this frame.
enum class PictureStep {
  Direct,  // it changed lately (or cannot be held in a picture): its children are drawn
  Make,    // it rested long enough: its children are drawn into the picture, then it is drawn
  Reuse,   // the picture is current: nothing under the item is visited
};

struct Entry {
  CanvasItem* item = nullptr;
  ItemDrawState state;
  int z = 0;
  std::uint64_t seq = 0;
  EntryKind kind = EntryKind::Item;
  Color group_modulate{1, 1, 1, 1};
  std::vector<Entry> children;  // clip and canvas groups, pictures
  std::shared_ptr<PictureCache> picture;
  PictureStep picture_step = PictureStep::Direct;
};

// The walks below run over the whole tree every frame: by index, so no list of children is
// copied per node.
template <class Visit>
void for_each_child(const Node& node, Visit&& visit) {
  for (int i = 0; i < node.get_child_count(); ++i)
    if (Node* child = node.get_child(i)) visit(child);
}

bool same_transform(const Transform2D& a, const Transform2D& b) {
  return a.x == b.x && a.y == b.y && a.origin == b.origin;
}

PictureCache::DrawnAgainst drawn_against(const ItemDrawState& state, Vector2i viewport,
                                         bool rows_top_first) {
  return {state.canvas_transform, state.modulate, int(state.filter), int(state.repeat),
          state.material, viewport, rows_top_first};
}

bool same_against(const PictureCache::DrawnAgainst& a, const PictureCache::DrawnAgainst& b) {
  return same_transform(a.canvas_transform, b.canvas_transform) && a.modulate == b.modulate &&
         a.filter == b.filter && a.repeat == b.repeat && a.material == b.material &&
         a.viewport == b.viewport && a.rows_top_first == b.rows_top_first;
}

// Whole pixels from `from` to `to` when the two differ by such a move alone.
std::optional<Vector2i> whole_pixel_move(const Transform2D& from, const Transform2D& to) {
  if (from.x != to.x || from.y != to.y) return std::nullopt;
  const Vector2 d = to.origin - from.origin;
  const float dx = std::round(d.x), dy = std::round(d.y);
  constexpr float kGrid = 1e-3f;  // what a sum of float positions keeps of a whole move
  if (std::fabs(d.x - dx) > kGrid || std::fabs(d.y - dy) > kGrid) return std::nullopt;
  return Vector2i{static_cast<int>(dx), static_cast<int>(dy)};
}

// Decides whether a cached item's picture serves this frame, from what changed since the last
// one; otherwise its subtree is visited and `settle_picture_step` decides after. A move
// alone keeps the picture for the item's return: a shake or a nudge ends where it began, and
// the picture made there is drawn again at once instead of after the item rests anew. A move
// by whole pixels draws the picture moved meanwhile, as its pixels are those of the item there.
PictureStep next_picture_step(PictureCache& pc, const ItemDrawState& state, Vector2i viewport,
                              const PictureAtlas& atlas, bool rows_top_first) {
  bool changed = pc.dirty;
  pc.dirty = false;
  if (pc.has_place && pc.atlas_epoch != atlas.epoch()) {
    pc.has_place = false;  // the atlas started over
    pc.has_picture = false;
  }
  const PictureCache::DrawnAgainst now = drawn_against(state, viewport, rows_top_first);
  if (pc.has_picture) {
    changed = changed || !same_against(pc.against, now);
    for (const auto& [texture, version] : pc.textures)
      changed = changed || texture->version() != version;
    for (const PictureCache::DrawnMaterial& m : pc.materials)
      changed = changed || m.owner.expired() || m.material->version() != m.version;
  }
  // Without a picture too: what an ancestor passes down may change every frame.
  changed = changed || !same_against(pc.last_against, now);
  pc.last_against = now;
  const bool moved = !same_transform(pc.last_transform, state.transform);
  pc.last_transform = state.transform;
  if (changed) {
    pc.quiet_frames = 0;
    pc.has_picture = false;
    pc.unsuitable = false;
    return PictureStep::Direct;
  }
  if (moved) {
    pc.quiet_frames = 0;
    pc.unsuitable = false;  // its size on screen may have changed what a picture is worth
  } else {
    pc.quiet_frames = std::min(pc.quiet_frames + 1, 1 << 20);
  }
  if (pc.has_picture) {
    const auto move = same_transform(pc.transform, state.transform) ? std::optional(Vector2i{})
                      : pc.cut || pc.in_place ? std::nullopt
                               : whole_pixel_move(pc.transform, state.transform);
    if (move) {
      pc.shift = *move;
      return PictureStep::Reuse;
    }
  }
  return PictureStep::Direct;
}

// The versions of the materials and textures an item's visited subtree draws with, in one
// number; none while a shader under it reads the time, which changes it every frame.
std::optional<std::uint64_t> content_versions(const std::vector<Entry>& entries) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto mix_texture = [&](const Texture* t) {
    mix(reinterpret_cast<std::uintptr_t>(t));
    mix(t->version());
  };
  bool moving = false;
  auto walk = [&](auto&& self, const std::vector<Entry>& list) -> void {
    for (const Entry& e : list) {
      if (moving) return;
      if (const auto* shaded = dynamic_cast<const ShaderMaterial*>(e.state.material)) {
        if (shaded->get_shader() && shaded->get_shader()->reads_time()) {
          moving = true;
          return;
        }
        mix(reinterpret_cast<std::uintptr_t>(shaded));
        mix(shaded->version());
        for (const auto& [name, value] : shaded->parameters())
          if (const auto* t = std::get_if<ShaderTexture>(&value); t && t->texture)
            mix_texture(t->texture.get());
      }
      if (e.item != nullptr && (e.kind == EntryKind::Item || e.kind == EntryKind::Instances))
        for (const DrawCommand& cmd : e.item->draw_commands())
          std::visit(
              [&](const auto& body) {
                if constexpr (requires { body.texture; })
                  if (body.texture) mix_texture(body.texture.get());
              },
              cmd.body);
      self(self, e.children);
    }
  };
  walk(walk, entries);
  if (moving) return std::nullopt;
  return h;
}

// What a cached item's visited subtree draws, in one number: every entry's drawing order,
// state and commands, its clips, and the versions of its materials and textures. None where a
// picture could not show it (instances, screen copies, a shader reading the time).
std::optional<std::uint64_t> content_fingerprint(const std::vector<Entry>& entries) {
  ContentHash h;
  auto add_material = [&](const Material* material) {
    h.add_pointer(material);
    const auto* shaded = dynamic_cast<const ShaderMaterial*>(material);
    if (shaded == nullptr) return true;
    if (shaded->get_shader() && shaded->get_shader()->reads_time()) return false;
    h.add(shaded->version());
    for (const auto& [name, value] : shaded->parameters())
      if (const auto* t = std::get_if<ShaderTexture>(&value); t && t->texture) {
        h.add_pointer(t->texture.get());
        h.add(t->texture->version());
      }
    return true;
  };
  auto walk = [&](auto&& self, const std::vector<Entry>& list) -> bool {
    h.add(static_cast<std::uint64_t>(list.size()));
    for (const Entry& e : list) {
      if (e.kind == EntryKind::ScreenCopy || e.kind == EntryKind::Instances ||
          e.kind == EntryKind::Picture || e.item == nullptr)
        return false;
      h.add(static_cast<std::uint64_t>(e.kind) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.z)) << 8);
      h.add(e.state.transform);
      h.add(e.state.canvas_transform);
      h.add(e.state.modulate);
      h.add(static_cast<std::uint64_t>(e.state.filter) |
            static_cast<std::uint64_t>(e.state.repeat) << 8 |
            static_cast<std::uint64_t>(e.state.light_mask) << 16);
      if (!add_material(e.state.material)) return false;
      h.add(e.group_modulate);
      if (e.kind == EntryKind::ClipGroup) {
        h.add(static_cast<std::uint64_t>(e.item->get_clip_children()));
        h.add(e.item->get_clip_rect());
        for (float r : e.item->get_clip_corner_radii()) h.add(r);
      }
      if (e.kind == EntryKind::Item) {
        h.add(static_cast<std::uint64_t>(e.item->draw_commands().size()));
        for (const DrawCommand& cmd : e.item->draw_commands()) hash_draw_command(h, cmd);
      }
      if (!self(self, e.children)) return false;
    }
    return true;
  };
  if (!walk(walk, entries)) return std::nullopt;
  return h.value();
}

// Whether a cached item that changed is back to what its picture shows: the same subtree
// (its screen places included, so the item stands where the picture shows it), drawn against
// the same, with the same versions of what the picture read. The pixels are those it holds.
bool picture_back(const PictureCache& pc, const ItemDrawState& state, Vector2i viewport,
                  const PictureAtlas& atlas, bool rows_top_first, std::uint64_t visited) {
  if (pc.shows == 0 || visited != pc.shows || !pc.has_place || pc.atlas_epoch != atlas.epoch())
    return false;
  if (!same_transform(pc.transform, state.transform) ||
      !same_against(pc.against, drawn_against(state, viewport, rows_top_first)))
    return false;
  for (const auto& [texture, version] : pc.textures)
    if (texture->version() != version) return false;
  for (const PictureCache::DrawnMaterial& m : pc.materials)
    if (m.owner.expired() || m.material->version() != m.version) return false;
  return true;
}

// After a cached item's subtree was visited: made into a picture once it has rested long
// enough, its content's versions included, so that what changes every frame (a material
// value, a texture, a shader reading the time) is drawn directly rather than pictured in vain.
PictureStep settle_picture_step(PictureCache& pc, const ItemDrawState& state, Vector2i viewport,
                                const PictureAtlas& atlas, bool rows_top_first,
                                const std::vector<Entry>& children) {
  // The fingerprint is taken only where it can serve: for a picture this item still has in
  // the atlas, or one about to be made.
  pc.visited = 0;
  if (pc.shows != 0 && pc.has_place && pc.atlas_epoch == atlas.epoch()) {
    pc.visited = content_fingerprint(children).value_or(0);
    if (picture_back(pc, state, viewport, atlas, rows_top_first, pc.visited)) {
      pc.has_picture = true;
      pc.shift = {};
      pc.last_content = content_versions(children).value_or(0);
      return PictureStep::Reuse;
    }
  }
  const std::optional<std::uint64_t> content = content_versions(children);
  if (!content || *content != pc.last_content) {
    pc.last_content = content.value_or(0);
    pc.quiet_frames = 0;
    pc.has_picture = false;
    pc.unsuitable = false;
    return PictureStep::Direct;
  }
  if (pc.unsuitable || pc.quiet_frames < PictureCache::kQuietFramesBeforePicture)
    return PictureStep::Direct;
  // At rest where it has no picture yet (or elsewhere than its picture shows it): made anew.
  pc.has_picture = false;
  if (pc.visited == 0) pc.visited = content_fingerprint(children).value_or(0);
  return PictureStep::Make;
}

class Collector {
 public:
  Collector(Node* top, Vector2i viewport, PictureAtlas* pictures, bool rows_top_first)
      : top_(top), viewport_(viewport), pictures_(pictures), rows_top_first_(rows_top_first) {}

  void visit(Node* node, const Context& parent, std::vector<Entry>& out) {
    if (node_cast<CanvasLayer>(node)) return;  // drawn as a canvas of its own
    if (node != top_ && node_cast<OffscreenCanvas>(node)) return;  // its own texture
    if (auto* modulate = node_cast<CanvasModulate>(node)) {
      if (modulate->is_visible()) lights_.modulate = modulate->get_color();
      if (open_picture_ != nullptr) open_picture_->unsuitable = true;
    }
    auto* item = node_cast<CanvasItem>(node);
    if (!item) {
      for_each_child(*node, [&](Node* child) { visit(child, parent, out); });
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
                 ctx.canvas_transform, item};
    own.z = ctx.z;
    if (node_cast<ScreenCopy>(item)) own.kind = EntryKind::ScreenCopy;
    if (node_cast<InstancedQuads>(item)) own.kind = EntryKind::Instances;

    std::vector<Entry>* target = &out;
    Context child_ctx = ctx;
    auto open_group = [&](EntryKind kind) -> Entry& {
      Entry group;
      group.item = item;
      group.state = own.state;
      group.z = ctx.z;
      group.seq = seq_++;
      group.kind = kind;
      group.group_modulate = item->get_modulate() * item->get_self_modulate();
      target->push_back(std::move(group));
      Entry& opened = target->back();
      target = &opened.children;
      return opened;
    };
    std::size_t picture_at = 0;  // its entry in `out`
    const bool picture =
        item->is_cached() && pictures_open_ == 0 && pictures_ != nullptr && viewport_.x > 0;
    if (picture) {
      Entry& group = open_group(EntryKind::Picture);
      group.picture = item->picture_cache();
      group.picture_step = next_picture_step(*group.picture, own.state, viewport_, *pictures_,
                                             rows_top_first_);
      if (group.picture_step == PictureStep::Reuse) return;  // the picture holds it all
      picture_at = out.size() - 1;
      ++pictures_open_;
      open_picture_ = group.picture.get();
    }
    if (const auto* group = node_cast<CanvasGroup>(item); group && group->composites()) {
      // The group picture carries the group's own modulation, applied once when composited.
      open_group(EntryKind::CanvasGroup);
      child_ctx.modulate = parent.modulate;
      own.state.modulate = parent.modulate;
    }
    if (item->get_clip_children() != ClipChildren::Off) open_group(EntryKind::ClipGroup);
    for_each_child(*item, [&](Node* child) {
      auto* c = node_cast<CanvasItem>(child);
      if (c && c->is_draw_behind_parent()) visit(child, child_ctx, *target);
    });
    own.seq = seq_++;
    target->push_back(std::move(own));
    for_each_child(*item, [&](Node* child) {
      auto* c = node_cast<CanvasItem>(child);
      if (!(c && c->is_draw_behind_parent())) visit(child, child_ctx, *target);
    });
    if (picture) {
      --pictures_open_;
      open_picture_ = nullptr;
      Entry& group = out[picture_at];
      group.picture_step = settle_picture_step(*group.picture, group.state, viewport_, *pictures_,
                                               rows_top_first_, group.children);
    }
  }

  void emit(std::vector<Entry>& entries, CanvasBatcher& out) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.z != b.z ? a.z < b.z : a.seq < b.seq;
    });
    for (Entry& e : entries) {
      if (e.kind == EntryKind::Item) {
        for (const DrawCommand& cmd : e.item->draw_commands()) {
          DrawStep step;
          step.command = &cmd;
          step.item = &e.state;
          if (CanvasBatcher::ready_off_thread(step)) {
            record(out, step);
          } else {
            flush_run();
            out.add_command(cmd, e.state);
          }
        }
        continue;
      }
      if (e.kind == EntryKind::ClipGroup) {
        const bool rounded = e.item->get_clip_children() == ClipChildren::RoundedRect;
        DrawStep push;
        push.kind = DrawStep::Kind::PushClip;
        push.rect = e.item->get_clip_rect();
        if (rounded) push.radii = e.item->get_clip_corner_radii();
        push.transform = e.state.transform;
        push.geometric = !needs_stencil(e.children);
        record(out, push);
        emit(e.children, out);
        DrawStep pop;
        pop.kind = DrawStep::Kind::PopClip;
        record(out, pop);
        continue;
      }
      if (e.kind == EntryKind::Picture && e.picture_step != PictureStep::Make) {
        emit_picture(e, out);
        continue;
      }
      flush_run();
      switch (e.kind) {
        case EntryKind::ClipGroup:
        case EntryKind::Item:
          break;  // recorded above
        case EntryKind::CanvasGroup:
          out.begin_group();
          emit(e.children, out);
          flush_run();  // the group's extent is found from what it drew
          out.end_group(e.group_modulate);
          continue;
        case EntryKind::Picture:
          emit_picture(e, out);
          continue;
        case EntryKind::ScreenCopy: {
          const auto* copy = static_cast<ScreenCopy*>(e.item);
          out.add_screen_copy(copy->get_region(), copy->has_mipmaps(), copy->reader_reach(),
                              copy->is_kept());
          break;
        }
        case EntryKind::Instances:
          out.add_instances(*static_cast<InstancedQuads*>(e.item), e.state);
          break;
      }
      for (const DrawCommand& cmd : e.item->draw_commands()) out.add_command(cmd, e.state);
    }
  }

  // Plain drawing and clips are gathered into runs, expanded together (in chunks on the
  // collect workers when large); whatever else reads or changes the batcher's state ends the
  // run first: groups, pictures, screen copies, instances, text and textures in the atlas.
  void record(CanvasBatcher& out, const DrawStep& step) {
    if (run_target_ != &out) {
      flush_run();
      run_target_ = &out;
    }
    run_.push_back(step);
  }
  void flush_run() {
    if (run_target_ != nullptr && !run_.empty()) run_target_->add_steps(run_);
    run_.clear();
  }

  LightSet take_lights() { return std::move(lights_); }

  // Whether a clip around these entries must be in the stencil: instances, group and picture
  // composites are not triangles the batcher could cut.
  static bool needs_stencil(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      if (e.kind == EntryKind::Instances || e.kind == EntryKind::CanvasGroup ||
          e.kind == EntryKind::Picture)
        return true;
      if (needs_stencil(e.children)) return true;
    }
    return false;
  }

  void emit_picture(Entry& e, CanvasBatcher& out) {
    PictureCache& pc = *e.picture;
    if (e.picture_step == PictureStep::Reuse) {
      if (pc.width > 0 && pc.height > 0) {
        DrawStep quad;
        quad.kind = DrawStep::Kind::PictureQuad;
        quad.picture = &pc;
        quad.atlas = pictures_->texture().get();
        record(out, quad);
      }
      return;
    }
    // Lit canvases draw their cached items directly: a picture would miss the lights.
    // So do those beyond the frame's allowance of new pictures, made in a later frame.
    if (e.picture_step == PictureStep::Direct || out.light_set() >= 0 ||
        !pictures_->may_make_picture()) {
      emit(e.children, out);
      return;
    }
    flush_run();  // the new picture goes in after what came before
    auto content = std::make_unique<CanvasBatcher>();
    emit(e.children, *content);
    flush_run();
    if (pc.unsuitable || !content->holds_only_picture_content()) {
      pc.unsuitable = true;
      emit(e.children, out);
      return;
    }
    // The picture covers what its content reaches on screen, in whole pixels.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const CanvasVertex& v : content->vertices()) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    }
    const int ix0 = std::clamp(static_cast<int>(std::floor(x0)), 0, viewport_.x);
    const int iy0 = std::clamp(static_cast<int>(std::floor(y0)), 0, viewport_.y);
    const int ix1 = std::clamp(static_cast<int>(std::ceil(x1)), 0, viewport_.x);
    const int iy1 = std::clamp(static_cast<int>(std::ceil(y1)), 0, viewport_.y);
    const int w = std::max(0, ix1 - ix0), h = std::max(0, iy1 - iy0);
    const bool cut = x0 < 0 || y0 < 0 || x1 > float(viewport_.x) || y1 > float(viewport_.y);
    // A picture costs about one layer of its size each frame (and its two triangles): drawn
    // directly, content that covers its area little more than once in a few triangles is as
    // cheap, and needs no room in the atlas.
    const double direct_cost =
        content->triangle_area(PictureCache::kShadedPixelCost) +
        PictureCache::kPixelsPerTriangle * double(content->indices().size() / 3);
    const double picture_cost = double(w) * double(h) + PictureCache::kPixelsPerTriangle * 2;
    if (direct_cost < PictureCache::kLayersWorthAPicture * picture_cost) {
      pc.unsuitable = true;
      emit(e.children, out);
      return;
    }
    int px = ix0, py = iy0, pw = w, ph = h;
    if (w > 0 && h > 0) {
      const auto place =
          pictures_->place(w + 1, h + 1, pc.has_place ? std::optional(pc.place) : std::nullopt);
      if (!place) {  // no room this frame
        pc.has_place = false;
        emit(e.children, out);
        return;
      }
      pc.place = *place;
      pc.has_place = true;
      pc.atlas_epoch = pictures_->epoch();
      // The rasteriser works out a shader's derivatives (fwidth) over blocks of 2 x 2 pixels:
      // a picture whose pixels fell on other blocks than on screen would antialias shaded
      // edges differently. Where they would, it reaches a transparent pixel further.
      if (((place->x + ix0) & 1) != 0) {
        --px;
        ++pw;
      }
      const bool row_off = rows_top_first_ ? ((place->y + iy0) & 1) != 0
                                           : ((place->y + h + iy0 + viewport_.y) & 1) != 0;
      if (row_off) {
        py -= rows_top_first_ ? 1 : 0;  // rows run down from the top: reach up, else down
        ++ph;
      }
    }
    pc.x = px;
    pc.y = py;
    pc.width = pw;
    pc.height = ph;
    pc.cut = cut;
    pc.shift = {};
    pc.textures.clear();
    const Texture* glyphs = GlyphAtlas::instance().texture();
    auto note = [&](const Texture* texture) {
      const bool known = std::any_of(pc.textures.begin(), pc.textures.end(),
                                     [&](const auto& t) { return t.first == texture; });
      if (!known) pc.textures.emplace_back(texture, texture->version());
    };
    pc.materials.clear();
    pc.in_place = false;
    pc.opaque.clear();
    for (const CanvasBatch& b : content->batches()) {
      if (b.texture && b.texture != glyphs) note(b.texture);
      const auto* shaded = dynamic_cast<const ShaderMaterial*>(b.material);
      if (shaded == nullptr) continue;
      pc.in_place = pc.in_place || shaded->get_shader()->reads_canvas_place();
      const bool known = std::any_of(pc.materials.begin(), pc.materials.end(),
                                     [&](const auto& m) { return m.material == shaded; });
      if (known) continue;
      pc.materials.push_back({shaded->weak_from_this(), shaded, shaded->version()});
      for (const auto& [name, value] : shaded->parameters())
        if (const auto* t = std::get_if<ShaderTexture>(&value); t && t->texture)
          note(t->texture.get());
    }
    for (const Texture* texture : content->atlas_sources()) note(texture);
    pc.transform = e.state.transform;
    pc.against = drawn_against(e.state, viewport_, rows_top_first_);
    pc.shows = pc.visited;
    pc.has_picture = true;
    ++pc.pictures_made;
    if (w == 0 || h == 0) return;  // nothing of it is on screen
    content->translate({-static_cast<float>(px), -static_cast<float>(py)});
    pc.opaque = opaque_picture_pixels(*content, pw, ph);
    out.add_picture(e.picture, std::move(content));
    out.add_picture_quad(pc, pictures_->texture().get());
  }


 private:
  void gather_light(CanvasItem* item, const Transform2D& t) {
    const float scale = t.length_scale();
    if (open_picture_ != nullptr &&
        (node_cast<PointLight2D>(item) || node_cast<LightOccluder2D>(item)))
      open_picture_->unsuitable = true;
    if (auto* light = node_cast<PointLight2D>(item)) {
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
    } else if (auto* occluder = node_cast<LightOccluder2D>(item)) {
      OccluderData d;
      for (const Vector2& p : occluder->get_polygon()) d.polygon.push_back(t.xform(p));
      d.mask = occluder->get_occluder_light_mask();
      if (d.polygon.size() >= 2) lights_.occluders.push_back(std::move(d));
    }
  }

  Node* top_;
  Vector2i viewport_;
  PictureAtlas* pictures_;  // null: cached items draw as plain ones
  // How the frame lies in its framebuffer (offscreen canvases: top row first); pictures are
  // drawn the same way, so a pixel centre on an edge falls on the same side as it would.
  bool rows_top_first_;
  int pictures_open_ = 0;
  PictureCache* open_picture_ = nullptr;  // lights and modulation inside make it unsuitable
  std::uint64_t seq_ = 0;
  LightSet lights_;
  std::vector<DrawStep> run_;
  CanvasBatcher* run_target_ = nullptr;
};

void find_layers(Node* node, std::vector<CanvasLayer*>& out) {
  for_each_child(*node, [&](Node* child) {
    if (node_cast<OffscreenCanvas>(child)) return;
    if (auto* layer = node_cast<CanvasLayer>(child)) out.push_back(layer);
    find_layers(child, out);
  });
}

// The canvas layers under a root (itself first) in tree order, walked for again only after the
// tree's structure changed (Node::structure_revision): the walk casts every node, hidden ones
// too, and cost the game thread more than the drawing's own walk. One list per root drawn this
// frame (the window's and each offscreen canvas's).
std::vector<CanvasLayer*> layers_under(Node& root) {
  struct Found {
    const Node* root;
    std::vector<CanvasLayer*> layers;
  };
  thread_local std::uint64_t revision = 0;
  thread_local std::vector<Found> found;
  const std::uint64_t now = Node::structure_revision();
  if (now != revision) {
    found.clear();
    revision = now;
  }
  for (const Found& f : found)
    if (f.root == &root) return f.layers;
  std::vector<CanvasLayer*> layers;
  if (auto* layer = node_cast<CanvasLayer>(&root)) layers.push_back(layer);
  find_layers(&root, layers);
  found.push_back({&root, layers});
  return layers;
}

void draw_canvas(Node* top, const std::vector<Node*>& nodes, const Context& ctx,
                 Vector2i viewport, PictureAtlas* pictures, bool rows_top_first,
                 CanvasBatcher& out) {
  Collector collector(top, viewport, pictures, rows_top_first);
  std::vector<Entry> entries;
  for (Node* node : nodes) collector.visit(node, ctx, entries);
  out.begin_light_set(collector.take_lights());
  collector.emit(entries, out);
  collector.flush_run();
}

void collect_from(Node& root, const Transform2D& screen, Vector2i viewport,
                  PictureAtlas* pictures, bool rows_top_first, CanvasBatcher& out) {
  std::vector<CanvasLayer*> layers = layers_under(root);
  // Stable: equal layer numbers keep tree order; the root canvas counts as layer 0 and comes
  // first among the zeros.
  std::stable_sort(layers.begin(), layers.end(),
                   [](CanvasLayer* a, CanvasLayer* b) { return a->get_layer() < b->get_layer(); });
  auto draw_root_canvas = [&] {
    Context ctx;
    ctx.transform = screen;
    ctx.canvas_transform = screen;
    draw_canvas(&root, {&root}, ctx, viewport, pictures, rows_top_first, out);
  };
  bool root_drawn = false;
  for (CanvasLayer* layer : layers) {
    if (!root_drawn && layer->get_layer() >= 0) {
      draw_root_canvas();
      root_drawn = true;
    }
    bool visible = layer->is_visible();
    for (Node* n = layer->get_parent(); n && visible; n = n->get_parent())
      if (auto* l = node_cast<CanvasLayer>(n)) visible = l->is_visible();
    if (!visible) continue;
    Context ctx;
    ctx.transform = screen * layer->get_transform();
    ctx.canvas_transform = ctx.transform;
    draw_canvas(layer, layer->get_children(), ctx, viewport, pictures, rows_top_first, out);
  }
  if (!root_drawn) draw_root_canvas();
  out.begin_light_set({});
}

}  // namespace

void collect_canvas(Node& root, CanvasBatcher& out, Vector2i viewport, PictureAtlas* pictures) {
  collect_from(root, CanvasItem::screen_transform(), viewport, pictures, false, out);
}

void collect_offscreen_canvas(OffscreenCanvas& canvas, CanvasBatcher& out,
                              PictureAtlas* pictures) {
  collect_from(canvas, Transform2D(), {canvas.width(), canvas.height()}, pictures, true, out);
}

void find_offscreen_canvases(Node& root, std::vector<OffscreenCanvas*>& out) {
  const std::vector<OffscreenCanvas*>& found = nodes_of_type<OffscreenCanvas>(root);
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace engine
