/*
 * Feeds a recorded draw command into a running ContentHash: the transform first, then the position
 * of its body in the variant, then the body through the matching add_body overload. Lists of
 * varying length put their count ahead of their elements. Fonts and textures enter by address, not
 * by content, with a texture's version beside it.
 */
#include "engine/render/draw_command_hash.hpp"

#include <bit>
#include <type_traits>
#include <variant>

namespace engine {

namespace {

// A field added to a command must be hashed below too, or two commands that draw differently
// would count as one: these sizes move with any field added.
static_assert(std::variant_size_v<DrawCommandBody> == 7);
static_assert(sizeof(Vector2) == 8 && sizeof(Color) == 16 && sizeof(Rect2) == 16);
static_assert(sizeof(RoundedRectCommand) == 16 + 16 + 16 + 16 + 16 + 4 + 4 + 4 + 4 + 4 + 16 + 16,
              "hash the new field of RoundedRectCommand");
static_assert(sizeof(SoftSpotCommand) == 8 + 4 + 16, "hash the new field of SoftSpotCommand");
static_assert(sizeof(TextureRectCommand) == 16 + 16 + 16 + 16 + 8,
              "hash the new field of TextureRectCommand");
static_assert(sizeof(ShapedGlyph) == 32, "hash the new field of ShapedGlyph");

// The address tells two textures apart and the version two states of one texture; without a
// texture both parts are still added, as null and 0.
void add_texture(ContentHash& h, const std::shared_ptr<Texture>& texture) {
  h.add_pointer(texture.get());
  h.add(texture ? texture->version() : 0);
}

template <class T>
void add_all(ContentHash& h, const std::vector<T>& values) {
  // The count marks where one list ends and the next begins. Without it a mesh with three points
  // and one uv would feed the same Vector2 run as one with two points and two uvs.
  h.add(static_cast<std::uint64_t>(values.size()));
  for (const T& v : values) h.add(v);
}

void add_body(ContentHash& h, const PolygonCommand& c) {
  add_all(h, c.points);
  add_all(h, c.colors);
  add_all(h, c.uvs);
  add_texture(h, c.texture);
  h.add(std::uint64_t{c.antialiased});
}

void add_body(ContentHash& h, const PolylineCommand& c) {
  add_all(h, c.points);
  add_all(h, c.colors);
  h.add(c.width);
  h.add(std::uint64_t{c.closed} | std::uint64_t{c.antialiased} << 1);
}

void add_body(ContentHash& h, const TextureRectCommand& c) {
  add_texture(h, c.texture);
  h.add(c.rect);
  h.add(c.source);
  h.add(c.modulate);
  h.add(std::uint64_t{c.tile} | std::uint64_t{c.clip_uv} << 1 | std::uint64_t{c.transpose} << 2);
}

void add_body(ContentHash& h, const MeshCommand& c) {
  add_all(h, c.points);
  add_all(h, c.uvs);
  add_all(h, c.colors);
  h.add(static_cast<std::uint64_t>(c.indices.size()));
  // Going through 32 bits first keeps a negative index from being sign-extended: -1 adds
  // 0xFFFFFFFF.
  for (int i : c.indices) h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)));
  add_texture(h, c.texture);
}

void add_body(ContentHash& h, const SoftSpotCommand& c) {
  h.add(c.center);
  h.add(c.radius);
  h.add(c.color);
}

void add_body(ContentHash& h, const RoundedRectCommand& c) {
  h.add(c.rect);
  for (float r : c.radii) h.add(r);
  h.add(c.color);
  h.add(c.inner_color);
  for (float b : c.border) h.add(b);
  h.add(c.feather);
  h.add(c.aa_width);
  h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.corner_detail)));
  // Each flag has a bit of its own, so antialiased with core_hidden adds 1 + 8 = 9.
  h.add(std::uint64_t{c.antialiased} | std::uint64_t{c.core_covered} << 1 |
        std::uint64_t{c.edge_covered} << 2 | std::uint64_t{c.core_hidden} << 3);
  h.add(c.covered_inside);
  for (float r : c.covered_inside_radii) h.add(r);
}

void add_body(ContentHash& h, const TextCommand& c) {
  h.add_pointer(c.font.get());
  h.add(static_cast<std::uint64_t>(c.line.glyphs.size()));
  for (const ShapedGlyph& g : c.line.glyphs) {
    h.add_pointer(g.font);
    // The cluster starts at bit 32, above the glyph: glyph 5 in cluster 2 adds 0x200000005.
    h.add(std::uint64_t{g.glyph} | std::uint64_t{g.cluster} << 32);
    h.add(g.x);
    h.add(g.y);
    h.add(g.advance);
  }
  h.add(c.line.width);
  h.add(c.position);
  h.add(c.size);
  h.add(c.color);
  h.add(c.outline);
}

}  // namespace

void hash_draw_command(ContentHash& hash, const DrawCommand& command) {
  hash.add(command.transform);
  // The index separates kinds whose fields might feed equal values. A kind added to the variant
  // needs its own add_body, or the visit below does not compile.
  hash.add(static_cast<std::uint64_t>(command.body.index()));
  std::visit([&](const auto& body) { add_body(hash, body); }, command.body);
}

}  // namespace engine
