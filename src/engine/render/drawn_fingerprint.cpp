/*
 * Reduces the output size, the clear colour and the leading batches of a canvas to one 64-bit
 * number, taking in their state, light sets, materials, pictures and the vertices they reach.
 * Large or shared things mostly enter through a version, serial or address, while lights and
 * vertices are hashed by value. The clock is not added to that number; a separate check over the
 * leading batches tells whether a shader reads the time.
 */
#include "engine/render/drawn_fingerprint.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/render/content_hash.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

// Word by word: the vertices of a frame are a few hundred kilobytes, hashed every frame.
class Hash : public ContentHash {
 public:
  using ContentHash::add;
  // Goes by serial, since an address can be given to another texture once this one is freed. Null
  // adds two zeros, so the number of values stays the same.
  void add(const Texture* texture) {
    add(texture ? texture->serial() : 0);
    add(texture ? texture->version() : 0);
  }
  void add(const CanvasVertex& v) {
    // The copy below needs both: a size that is a whole number of words, so the array holds the
    // vertex exactly, and a type that may be copied as raw bytes.
    static_assert(sizeof(CanvasVertex) % sizeof(std::uint32_t) == 0 &&
                  std::is_trivially_copyable_v<CanvasVertex>);
    std::uint32_t words[sizeof(CanvasVertex) / sizeof(std::uint32_t)];
    std::memcpy(words, &v, sizeof v);
    // Two words make one 64-bit value. Nine words, for example, would give four pairs, and the
    // line after the loop adds the ninth alone.
    for (std::size_t i = 0; i + 1 < std::size(words); i += 2)
      add((std::uint64_t{words[i]} << 32) | words[i + 1]);
    if (std::size(words) % 2) add(std::uint64_t{words[std::size(words) - 1]});
  }
};

void add_light_set(Hash& h, const LightSet& set) {
  h.add(set.modulate);
  h.add(std::uint64_t{set.lights.size()});
  for (const LightData& l : set.lights) {
    h.add(l.position), h.add(l.half_size), h.add(l.color), h.add(l.height);
    h.add(std::uint64_t{l.item_mask}), h.add(l.texture), h.add(l.shadow);
    h.add(l.shadow_color), h.add(l.shadow_smooth), h.add(std::uint64_t{l.shadow_mask});
  }
  h.add(std::uint64_t{set.occluders.size()});
  for (const OccluderData& o : set.occluders) {
    h.add(std::uint64_t{o.mask});
    // The point count keeps the outline of one occluder from running into the next.
    h.add(std::uint64_t{o.polygon.size()});
    for (const Vector2& p : o.polygon) h.add(p);
  }
}

void add_material(Hash& h, const Material* material) {
  // A shader material's version is unique for the process and moves with every change of it.
  if (const auto* shader = dynamic_cast<const ShaderMaterial*>(material)) {
    h.add(std::uint64_t{1});
    h.add(shader->version());
    return;
  }
  // Other materials count by address alone, and so does a null one, for which the cast above
  // yields null.
  h.add(std::uint64_t{reinterpret_cast<std::uintptr_t>(material)});
}

void add_picture(Hash& h, const PictureCache& p) {
  // A picture made again is counted, and its place may move in the atlas.
  h.add(std::uint64_t(p.pictures_made)), h.add(p.atlas_epoch), h.add(p.has_place);
  h.add(std::uint64_t(p.place.x)), h.add(std::uint64_t(p.place.y));
  h.add(std::uint64_t(p.place.w)), h.add(std::uint64_t(p.place.h));
  h.add(std::uint64_t(p.shift.x)), h.add(std::uint64_t(p.shift.y));
}

}  // namespace

// An `end` past the list stops at its last batch; with `end` 0 only the size and the clear colour
// count.
std::uint64_t drawn_fingerprint(const CanvasBatcher& batches, std::size_t end, int width,
                                int height, Color clear) {
  Hash h;
  h.add(std::uint64_t(width)), h.add(std::uint64_t(height)), h.add(clear);
  const auto& list = batches.batches();
  const auto& indices = batches.indices();
  const auto& vertices = batches.vertices();
  for (std::size_t i = 0; i < end && i < list.size(); ++i) {
    const CanvasBatch& b = list[i];
    h.add(std::uint64_t(b.op)), h.add(std::uint64_t(b.sampler)), h.add(std::uint64_t(b.clip_depth));
    h.add(b.texture);
    add_material(h, b.material);
    h.add(b.item_transform), h.add(b.canvas_transform);
    // Shifted by one so that -1, a batch without lights, adds 0 and set 0 adds 1. The set's
    // contents follow for an index within the list, because the lights can change while the index
    // stays the same.
    h.add(std::uint64_t{b.light_mask}), h.add(std::uint64_t(b.light_set + 1));
    if (b.light_set >= 0 && std::size_t(b.light_set) < batches.light_sets().size())
      add_light_set(h, batches.light_sets()[std::size_t(b.light_set)]);
    h.add(b.solid), h.add(b.region), h.add(b.region_bounded), h.add(b.mipmaps);
    h.add(b.reader_reach), h.add(b.group_modulate), h.add(b.premultiplied), h.add(b.unblended);
    h.add(std::uint64_t{reinterpret_cast<std::uintptr_t>(b.instances)});
    // The instances themselves are not walked; their buffer version stands in for them.
    if (b.instances) h.add(b.instances->buffer_version());
    if (b.picture) add_picture(h, *b.picture);
    h.add(std::uint64_t{b.index_count});
    // The sum is taken in size_t and cut to the index list: a batch starting at 6 with 6 indices,
    // in a list of 10, hashes entries 6 to 9.
    const std::size_t last = std::min<std::size_t>(indices.size(), std::size_t{b.first_index} + b.index_count);
    for (std::size_t k = b.first_index; k < last; ++k) {
      const std::uint32_t index = indices[k];
      // Adds the vertex and not its index, so the same geometry placed elsewhere in the buffer
      // gives the same values. A vertex is added once per use: a quad of 6 indices over 4 vertices
      // adds 6. An index beyond the vertices is passed over.
      if (index < vertices.size()) h.add(vertices[index]);
    }
  }
  return h.value();
}

// Stops at the first batch whose shader reads the time. Batches with no material, another kind of
// material or no shader set are passed over.
bool moves_with_the_clock(const CanvasBatcher& batches, std::size_t end) {
  const auto& list = batches.batches();
  for (std::size_t i = 0; i < end && i < list.size(); ++i) {
    const auto* material = dynamic_cast<const ShaderMaterial*>(list[i].material);
    if (material && material->get_shader() && material->get_shader()->reads_time()) return true;
  }
  return false;
}

}  // namespace engine
