#include "engine/render/canvas_occlusion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/render/cut_vertex.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

double triangle_area(const CanvasVertex& a, const CanvasVertex& p, const CanvasVertex& c) {
  return 0.5 * std::abs(double(p.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (p.y - a.y));
}

// An opaque rectangle counts as a cover from this size on (a panel or the board, not a board
// cell), at most this many of the largest a frame, and a triangle is cut by one where at least
// this much of its box lies under it: below that, the extra triangles and the work of finding
// them cost more than the pixels they save.
constexpr double kMinCoverPixels = 128.0 * 128.0;
constexpr std::size_t kMaxCovers = 6;
constexpr double kMinCutPixels = 32.0 * 32.0;
constexpr double kMinFlatCutPixels = 128.0 * 128.0;
// The opaque cores of shaders that declare one (a board's tiles) count from the size of a cut
// on: the shader's pixels they spare are dear, and the cores are found on the tiles' own two
// triangles. A whole board of them, and the pieces in play.
constexpr std::size_t kMaxInsetCovers = 96;

// Whether the batch's pixels come out fully opaque wherever its vertices are at full alpha
// (`by_vertices`), or everywhere (`always`, a shader that says so).
struct Opacity {
  bool always = false;
  bool by_vertices = false;
};

// The opaque core a batch's shader declares, if it holds where the batch is drawn.
std::optional<ShaderMaterial::OpaqueInset> inset_of(const CanvasBatch& b,
                                                    const CanvasBatcher& batches) {
  const auto* shader = dynamic_cast<const ShaderMaterial*>(b.material);
  if (shader == nullptr || !shader->opaque_inset() || b.premultiplied ||
      shader->get_blend_mode() != BlendMode::Mix)
    return std::nullopt;
  if (b.light_set >= 0 && batches.light_sets()[std::size_t(b.light_set)].modulate.a < 1)
    return std::nullopt;
  return shader->opaque_inset();
}

Opacity opacity_of(const CanvasBatch& b, const CanvasBatcher& batches) {
  if (b.material != nullptr) {
    const auto* shader = dynamic_cast<const ShaderMaterial*>(b.material);
    return {shader != nullptr && shader->get_blend_mode() == BlendMode::Opaque, false};
  }
  if (b.premultiplied || b.texture == nullptr) return {};
  // A canvas tint with less than full alpha fades even opaque colour (lights only add).
  if (b.light_set >= 0 && batches.light_sets()[std::size_t(b.light_set)].modulate.a < 1) return {};
  return {false, b.solid || b.texture->is_opaque()};
}

// The rectangle that the two triangles from index `i` on make, if they are one axis-aligned
// rectangle (every vertex on a corner of their box, their areas adding up to it, not two
// slivers inside it), and whether all six vertices hold 0xFF in the bytes of `full_bytes`
// (by default: are at full alpha). Corners worked out apart
// (a rounded panel's arcs) may miss each other by a rounding step: the rectangle returned is
// the one inside all four, which is smaller than the rasteriser's subpixel grid can show.
struct RectPair {
  Rect2 rect;
  bool opaque = false;
};
std::optional<RectPair> rect_of_pair(const CanvasBatcher& batches, std::uint32_t i,
                                     std::uint32_t full_bytes = 0xFF000000u) {
  constexpr float kSlack = 1.0f / 512;
  const auto& idx = batches.indices();
  const auto& v = batches.vertices();
  float x0 = v[idx[i]].x, x1 = x0, y0 = v[idx[i]].y, y1 = y0;
  bool opaque = true;
  for (std::uint32_t k = i; k < i + 6; ++k) {
    const CanvasVertex& p = v[idx[k]];
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    opaque = opaque && (p.color & full_bytes) == full_bytes;
  }
  // The rectangle inside: the innermost of the corners on each side.
  float in_x0 = x0, in_x1 = x1, in_y0 = y0, in_y1 = y1;
  bool on_corners = true;
  double area = 0;
  for (std::uint32_t t = i; t < i + 6; t += 3) {
    const CanvasVertex &a = v[idx[t]], &p = v[idx[t + 1]], &c = v[idx[t + 2]];
    area += triangle_area(a, p, c);
    for (const CanvasVertex* q : {&a, &p, &c}) {
      const bool left = q->x - x0 <= kSlack, right = x1 - q->x <= kSlack;
      const bool top = q->y - y0 <= kSlack, bottom = y1 - q->y <= kSlack;
      on_corners = on_corners && (left || right) && (top || bottom);
      if (left) in_x0 = std::max(in_x0, q->x);
      if (right) in_x1 = std::min(in_x1, q->x);
      if (top) in_y0 = std::max(in_y0, q->y);
      if (bottom) in_y1 = std::min(in_y1, q->y);
    }
  }
  const double box = double(x1 - x0) * (y1 - y0);
  if (box <= 0 || !on_corners || std::abs(area - box) > box * 1e-6) return std::nullopt;
  return RectPair{Rect2(in_x0, in_y0, in_x1 - in_x0, in_y1 - in_y0), opaque};
}

// The opaque cores of an instanced draw whose shader declares one: each instance's quad placed
// on screen as the vertex stage places it, where it stays an axis-aligned rectangle and its
// colour (the instance's times the item's) is full in the bytes the core needs. None while the
// draw is culled away.
void add_instance_cores(const CanvasBatch& b, const CanvasBatcher& batches,
                        const ShaderMaterial::OpaqueInset& inset, const Rect2& viewport,
                        double least, const std::function<void(const Rect2&)>& add) {
  const InstancedQuads* quads = b.instances;
  const int n = quads ? quads->drawn_instance_count() : 0;
  if (n <= 0 || b.index_count == 0) return;
  if (quads->get_custom_cull_rect() &&
      !b.item_transform.xform(*quads->get_custom_cull_rect()).intersects(viewport))
    return;
  const Transform2D& item = b.item_transform;
  if (item.x.y != 0 || item.y.x != 0) return;
  const auto& v = batches.vertices();
  const auto& idx = batches.indices();
  // The quad in instance space, and the item's colour bytes, the same at every corner.
  float x0 = v[idx[b.first_index]].x, x1 = x0, y0 = v[idx[b.first_index]].y, y1 = y0;
  const std::uint32_t color = v[idx[b.first_index]].color;
  for (std::uint32_t k = b.first_index; k < b.first_index + b.index_count; ++k) {
    x0 = std::min(x0, v[idx[k]].x), x1 = std::max(x1, v[idx[k]].x);
    y0 = std::min(y0, v[idx[k]].y), y1 = std::max(y1, v[idx[k]].y);
    if (v[idx[k]].color != color) return;
  }
  const std::vector<float>& data = quads->instance_buffer();
  for (int i = 0; i < n; ++i) {
    const float* d = data.data() + std::size_t(i) * InstancedQuads::kFloatsPerInstance;
    if (d[1] != 0 || d[4] != 0) continue;  // turned: not an axis-aligned rectangle
    bool full = true;
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t mask = 0xFFu << (8 * c);
      if ((inset.full_bytes & mask) == 0) continue;
      // The shader reads the instance's colour as it is, not rounded to a byte.
      full = full && (color & mask) == mask && d[8 + c] >= 1.0f;
    }
    if (!full) continue;
    const Vector2 a = item.xform(Vector2(d[0] * x0 + d[3], d[5] * y0 + d[7]));
    const Vector2 c = item.xform(Vector2(d[0] * x1 + d[3], d[5] * y1 + d[7]));
    const Rect2 quad(std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x),
                     std::abs(c.y - a.y));
    const Vector2 margin(quad.size.x * inset.margin.x, quad.size.y * inset.margin.y);
    const Rect2 core(quad.position + margin, quad.size - margin * 2);
    if (core.size.x > 0 && core.size.y > 0 && core.intersection(viewport).get_area() >= least)
      add(core);
  }
}

// Two triangles in a row that make one axis-aligned rectangle over the whole viewport (for a
// shader that paints every fragment opaque, the core of an antialiased rectangle over it).
bool covers_viewport(const CanvasBatch& b, const CanvasBatcher& batches, Opacity opacity,
                     float width, float height) {
  const std::uint32_t end = b.first_index + b.index_count;
  // An antialiased shape's core stops half a pixel inside its edge and the fringe around it
  // covers the rest: for a shader that paints every fragment opaque, that fringe counts too.
  const float reach = opacity.always ? 0.5f : 0.0f;
  // Each triangle of such a pair is half its rectangle: smaller ones are passed over at once
  // (with a little to spare for corners a rounding step apart).
  const double least = 0.999 * double(width - 2 * reach) * double(height - 2 * reach);
  const auto& idx = batches.indices();
  const auto& v = batches.vertices();
  for (std::uint32_t i = b.first_index; i + 6 <= end; i += 3) {
    if (2 * triangle_area(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]) < least) continue;
    const std::optional<RectPair> pair = rect_of_pair(batches, i);
    if (!pair || (!opacity.always && !pair->opaque)) continue;
    const Rect2& r = pair->rect;
    if (r.position.x <= reach && r.position.y <= reach && r.end().x >= width - reach &&
        r.end().y >= height - reach)
      return true;
  }
  return false;
}

// What stays of a convex polygon on one side of an axis-aligned line: `axis` 0 cuts at x = at,
// 1 at y = at; `below` keeps the side of smaller coordinates. The new corners sit exactly on
// the line, and each is worked out from its edge's corners in one fixed order, so the two
// triangles that share an edge get the same corner and their pieces still meet without a gap.
void keep_side(const std::vector<CutVertex>& in, int axis, float at, bool below,
               std::vector<CutVertex>& out) {
  out.clear();
  auto coord = [axis](const CutVertex& v) { return axis == 0 ? v.x : v.y; };
  auto inside = [&](const CutVertex& v) { return below ? coord(v) <= at : coord(v) >= at; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const CutVertex& cur = in[i];
    const CutVertex& nxt = in[(i + 1) % in.size()];
    if (inside(cur)) out.push_back(cur);
    if (inside(cur) == inside(nxt) || coord(cur) == at || coord(nxt) == at) continue;
    const bool ordered = cur.x < nxt.x || (cur.x == nxt.x && cur.y < nxt.y);
    const CutVertex& a = ordered ? cur : nxt;
    const CutVertex& b = ordered ? nxt : cur;
    CutVertex r = lerp(a, b, (at - coord(a)) / (coord(b) - coord(a)));
    (axis == 0 ? r.x : r.y) = at;
    out.push_back(r);
  }
}

double polygon_area(const std::vector<CutVertex>& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const CutVertex &a = p[i], &b = p[(i + 1) % p.size()];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::abs(twice) * 0.5;
}

// Whether the batch reads a texture texel by texel: a cut corner that rounds the other way
// there picks the next texel, a whole step of colour instead of a rounding step.
bool samples_nearest(const CanvasBatch& b) {
  if (b.sampler == SamplerKind::NearestClamp || b.sampler == SamplerKind::NearestRepeat)
    return true;
  const auto* material = dynamic_cast<const ShaderMaterial*>(b.material);
  if (material == nullptr) return false;
  for (const auto& [name, value] : material->parameters())
    if (const auto* t = std::get_if<ShaderTexture>(&value); t && t->filter == TextureFilter::Nearest)
      return true;
  return false;
}

// Walks the batches as the picture builds up, calling `layer(i, start)` for each plain drawing
// step that may hide what came before it: outside any group and stencil clip, where `start` is
// the first batch it may hide (after the last step that reads or redirects the picture, and
// where no clip was open).
template <typename Layer>
void for_each_layer(const CanvasBatcher& batches, Layer&& layer) {
  const auto& list = batches.batches();
  std::size_t start = 0;
  bool start_clean = true;  // no stencil clip open at `start`
  int clips = 0;            // stencil clips open after the batch in hand
  int groups = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CanvasBatch& b = list[i];
    if (b.reuses_copy) continue;  // reads nothing of this frame
    switch (b.op) {
      case StencilOpKind::ScreenCopy:
      case StencilOpKind::BeginGroup:
      case StencilOpKind::EndGroup:
        groups += b.op == StencilOpKind::BeginGroup ? 1 : b.op == StencilOpKind::EndGroup ? -1 : 0;
        start = i + 1;
        start_clean = clips == 0;
        continue;
      case StencilOpKind::PushClip:
        ++clips;
        continue;
      case StencilOpKind::PopClip:
        clips = std::max(clips - 1, 0);
        if (clips == 0 && !start_clean) start = i + 1, start_clean = true;
        continue;
      case StencilOpKind::Draw:
      case StencilOpKind::Instanced:
        break;
      default:
        continue;
    }
    if (groups != 0 || clips != 0 || !start_clean || b.index_count < 6) continue;
    layer(i, start);
  }
}

// The opaque rectangles batch `i` paints: `add(rect, false)` for each from `least_cover` pixels
// on, `add(core, true)` for each core its shader declares from the size of a cut on.
template <typename Add>
void opaque_rects_of(const CanvasBatcher& batches, std::size_t i, const Rect2& viewport,
                     double least_cover, Add&& add) {
  const CanvasBatch& b = batches.batches()[i];
  const std::optional<ShaderMaterial::OpaqueInset> inset = inset_of(b, batches);
  if (b.op == StencilOpKind::Instanced) {
    if (inset)
      add_instance_cores(b, batches, *inset, viewport, kMinCutPixels,
                         [&](const Rect2& core) { add(core, true); });
    return;
  }
  const Opacity opacity = opacity_of(b, batches);
  if (!opacity.always && !opacity.by_vertices && !inset) return;
  const std::uint32_t end = b.first_index + b.index_count;
  const auto& idx = batches.indices();
  const auto& v = batches.vertices();
  const double least = inset ? kMinCutPixels : least_cover;
  for (std::uint32_t k = b.first_index; k + 6 <= end; k += 3) {
    // Half of a cover is one triangle: most are far smaller, and are passed over at once.
    const CanvasVertex &a = v[idx[k]], &p = v[idx[k + 1]], &c = v[idx[k + 2]];
    if (2 * triangle_area(a, p, c) < least) continue;
    const std::optional<RectPair> pair =
        rect_of_pair(batches, k, inset ? inset->full_bytes : 0xFF000000u);
    if (!pair || (!opacity.always && !pair->opaque)) continue;
    k += 3;
    if (!inset || opacity.always) {
      const Rect2 rect = pair->rect.intersection(viewport);
      if (rect.get_area() >= least_cover) add(pair->rect, false);
      continue;
    }
    const Vector2 margin(pair->rect.size.x * inset->margin.x, pair->rect.size.y * inset->margin.y);
    const Rect2 core(pair->rect.position + margin, pair->rect.size - margin * 2);
    if (core.size.x > 0 && core.size.y > 0 && core.intersection(viewport).get_area() >= least)
      add(core, true);
  }
}

}  // namespace

std::vector<bool> hidden_batches(const CanvasBatcher& batches, int width, int height) {
  const auto& list = batches.batches();
  std::vector<bool> hidden(list.size(), false);
  if (width <= 0 || height <= 0) return hidden;
  for_each_layer(batches, [&](std::size_t i, std::size_t start) {
    const CanvasBatch& b = list[i];
    if (b.op != StencilOpKind::Draw) return;
    const Opacity opacity = opacity_of(b, batches);
    if (!opacity.always && !opacity.by_vertices) return;
    if (!covers_viewport(b, batches, opacity, float(width), float(height))) return;
    std::fill(hidden.begin() + std::ptrdiff_t(start), hidden.begin() + std::ptrdiff_t(i), true);
  });
  return hidden;
}

bool hides_the_clear(const CanvasBatcher& batches, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const auto& list = batches.batches();
  bool hides = false;
  for_each_layer(batches, [&](std::size_t i, std::size_t start) {
    if (hides || start != 0 || list[i].op != StencilOpKind::Draw) return;
    const Opacity opacity = opacity_of(list[i], batches);
    hides = (opacity.always || opacity.by_vertices) &&
            covers_viewport(list[i], batches, opacity, float(width), float(height));
  });
  return hides;
}

void cut_covered_triangles(CanvasBatcher& batches, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // The opaque rectangles, each with the batches it paints over.
  struct Cover {
    Rect2 rect;
    std::size_t first, end;  // batches [first, end) lie under it
    bool core = false;       // a shader's declared core, small: cuts only rectangles
    // A picture's quad shares its batch with the pictures drawn before it: batch `end`'s
    // triangles before this index lie under it too.
    std::uint32_t through = 0;
  };
  std::vector<Cover> covers, cores;
  const Rect2 viewport(0, 0, float(width), float(height));
  const auto& quads = batches.picture_quads_at();
  for_each_layer(batches, [&](std::size_t i, std::size_t start) {
    if (start == i && batches.batches_[i].index_count <= 6) return;
    if (start < i)
      opaque_rects_of(batches, i, viewport, kMinCoverPixels, [&](const Rect2& rect, bool core) {
        (core ? cores : covers).push_back({rect, start, i, core});
      });
    // The opaque pixels of the pictures this batch shows.
    const CanvasBatch& b = batches.batches_[i];
    if (b.op != StencilOpKind::Draw || !b.premultiplied || b.material != nullptr || quads.empty())
      return;
    if (b.light_set >= 0 && batches.light_sets()[std::size_t(b.light_set)].modulate.a < 1) return;
    const std::uint32_t end = b.first_index + b.index_count;
    auto q =
        std::lower_bound(quads.begin(), quads.end(), b.first_index,
                         [](const auto& quad, std::uint32_t at) { return quad.first_index < at; });
    for (; q != quads.end() && q->first_index + 6 <= end; ++q) {
      if (q->picture->opaque.empty()) continue;
      const std::optional<RectPair> pair = rect_of_pair(batches, q->first_index);
      if (!pair) continue;
      for (const Rect2& opaque : q->picture->opaque) {
        const Rect2 rect(pair->rect.position + opaque.position, opaque.size);
        const double area = rect.intersection(viewport).get_area();
        if (area >= kMinCoverPixels)
          covers.push_back({rect, start, i, false, q->first_index});
        else if (area >= kMinCutPixels)
          cores.push_back({rect, start, i, true, q->first_index});
      }
    }
  });
  if (covers.size() > kMaxCovers) {
    std::partial_sort(
        covers.begin(), covers.begin() + kMaxCovers, covers.end(),
        [](const Cover& a, const Cover& b) { return a.rect.get_area() > b.rect.get_area(); });
    covers.resize(kMaxCovers);
  }
  if (cores.size() > kMaxInsetCovers) cores.resize(kMaxInsetCovers);
  covers.insert(covers.end(), cores.begin(), cores.end());
  if (covers.empty()) return;

  std::vector<CanvasVertex>& vertices = batches.vertices_;
  std::vector<std::uint32_t>& indices = batches.indices_;
  // A batch that shades its pixels (a shader, or lights) or blends pictures is worth cutting
  // from a small cut on; plain colour only where a cut spares a great many pixels (a board's
  // frame under its floor): a flat fill costs the rasteriser less a pixel, but still most of
  // a cheap shader's. A picture reads its texels one for one on whole pixels, so a cut corner
  // picks the same texel. Zero: not cut.
  auto least_cut = [&](const CanvasBatch& b) {
    if (b.op != StencilOpKind::Draw) return 0.0;
    if (b.premultiplied && b.material == nullptr && b.light_set < 0) return kMinCutPixels;
    if (b.material == nullptr && b.light_set < 0 && b.solid) return kMinFlatCutPixels;
    return (b.material != nullptr || b.light_set >= 0) && !samples_nearest(b) ? kMinCutPixels
                                                                               : 0.0;
  };
  double least = kMinCutPixels;  // the batch being cut's
  auto box_of = [](const CutVertex& a, const CutVertex& p, const CutVertex& c) {
    return Rect2(a.x, a.y, 0, 0).expand({p.x, p.y}).expand({c.x, c.y});
  };
  // Whether a triangle is cut by `rect`: a good part of it lies under it.
  auto worth_cutting = [&](const Rect2& box, const Rect2& rect) {
    return box.intersection(rect).get_area() >= least;
  };
  // A triangle is only cut when it has one colour and one texel rectangle, so its cut corners
  // come out exactly as before.
  auto uniform = [&](std::uint32_t k) {
    const CanvasVertex &a = vertices[indices[k]], &p = vertices[indices[k + 1]],
                       &c = vertices[indices[k + 2]];
    return a.color == p.color && a.color == c.color &&
           std::equal(&a.clamp_x0, &a.clamp_x0 + 4, &p.clamp_x0) &&
           std::equal(&a.clamp_x0, &a.clamp_x0 + 4, &c.clamp_x0);
  };
  // One pass over every triangle. A rectangle of two triangles under covers (a board frame, a
  // backdrop) is drawn as the rectangles of a grid along the covers' edges that no cover holds:
  // every edge between two of them is axis-aligned, so where a corner of one lies on the side
  // of another the rasteriser still fills each pixel once. Any other triangle under the large
  // covers is cut by them in turn, every piece a later one lies over cut again.
  std::vector<std::uint32_t> out;
  out.reserve(indices.size());
  std::vector<const Cover*> over, on_rect;
  std::vector<float> xs, ys;
  std::vector<CutVertex> tri, side, middle, piece, now, next;  // now, next: triangles in threes
  auto split = [&](const CutVertex* t, const Rect2& rect, std::vector<CutVertex>& into) {
    const float x0 = rect.position.x, x1 = rect.end().x;
    const float y0 = rect.position.y, y1 = rect.end().y;
    auto keep = [&](const std::vector<CutVertex>& poly) {
      if (poly.size() < 3 || polygon_area(poly) <= 0) return;
      for (std::size_t k = 1; k + 1 < poly.size(); ++k)
        into.insert(into.end(), {poly[0], poly[k], poly[k + 1]});
    };
    tri.assign(t, t + 3);
    keep_side(tri, 0, x0, true, piece);
    keep(piece);
    keep_side(tri, 0, x1, false, piece);
    keep(piece);
    keep_side(tri, 0, x0, false, side);
    keep_side(side, 0, x1, true, middle);
    keep_side(middle, 1, y0, true, piece);
    keep(piece);
    keep_side(middle, 1, y1, false, piece);
    keep(piece);
  };
  // The triangles from k on as one rectangle with its attributes one linear map across it:
  // its corner at the top left and the steps to the right and down.
  struct Plane {
    float x0, y0, x1, y1;
    CutVertex origin, across, down;
  };
  auto plane_of = [&](std::uint32_t k) -> std::optional<Plane> {
    if (!rect_of_pair(batches, k) || !uniform(k) || !uniform(k + 3) ||
        vertices[indices[k]].color != vertices[indices[k + 3]].color ||
        !std::equal(&vertices[indices[k]].clamp_x0, &vertices[indices[k]].clamp_x0 + 4,
                    &vertices[indices[k + 3]].clamp_x0))
      return std::nullopt;
    Plane r{};
    r.x0 = r.x1 = vertices[indices[k]].x;
    r.y0 = r.y1 = vertices[indices[k]].y;
    for (std::uint32_t i = k; i < k + 6; ++i) {
      const CanvasVertex& v = vertices[indices[i]];
      r.x0 = std::min(r.x0, v.x), r.x1 = std::max(r.x1, v.x);
      r.y0 = std::min(r.y0, v.y), r.y1 = std::max(r.y1, v.y);
    }
    // Corners on the box, or its sides would not meet the neighbours' as before. A fill of one
    // texel may have corners worked out apart (a rounded panel's) that miss the box's side by a
    // rounding step: that side is straight to the rasteriser when no pixel centre lies within a
    // subpixel of its corners, as the neighbours' edges through those corners then are too.
    const CanvasVertex& first_corner = vertices[indices[k]];
    bool one_texel = true;
    for (std::uint32_t i = k; i < k + 6; ++i)
      one_texel = one_texel && vertices[indices[i]].u == first_corner.u &&
                  vertices[indices[i]].v == first_corner.v;
    const float slack = one_texel ? 1.0f / 512 : 0.0f;
    if (r.x1 - r.x0 <= 2 * slack || r.y1 - r.y0 <= 2 * slack) return std::nullopt;
    // Per side, the farthest a corner lies inside the box.
    float inside[4] = {r.x0, r.x1, r.y0, r.y1};
    const CanvasVertex* corner[2][2] = {};
    for (std::uint32_t i = k; i < k + 6; ++i) {
      const CanvasVertex& v = vertices[indices[i]];
      const bool left = v.x - r.x0 <= slack, right = r.x1 - v.x <= slack;
      const bool top = v.y - r.y0 <= slack, bottom = r.y1 - v.y <= slack;
      if (!(left || right) || !(top || bottom)) return std::nullopt;
      if (left) inside[0] = std::max(inside[0], v.x);
      if (right) inside[1] = std::min(inside[1], v.x);
      if (top) inside[2] = std::max(inside[2], v.y);
      if (bottom) inside[3] = std::min(inside[3], v.y);
      corner[bottom][right] = &v;
    }
    auto straight = [](float a, float b) {
      constexpr float kSubpixel = 1.0f / 256;
      return std::floor(std::min(a, b) - kSubpixel - 0.5f) ==
             std::floor(std::max(a, b) + kSubpixel - 0.5f);
    };
    if ((inside[0] != r.x0 && !straight(r.x0, inside[0])) ||
        (inside[1] != r.x1 && !straight(r.x1, inside[1])) ||
        (inside[2] != r.y0 && !straight(r.y0, inside[2])) ||
        (inside[3] != r.y1 && !straight(r.y1, inside[3])))
      return std::nullopt;
    if (!corner[0][0] || !corner[0][1] || !corner[1][0] || !corner[1][1]) return std::nullopt;
    const CanvasVertex &tl = *corner[0][0], &tr = *corner[0][1], &bl = *corner[1][0],
                       &br = *corner[1][1];
    // Texels that do not follow one map across both triangles would be drawn otherwise.
    const float du = tr.u - tl.u, dv = tr.v - tl.v;
    if (std::abs(bl.u + du - br.u) > 1e-3f || std::abs(bl.v + dv - br.v) > 1e-3f)
      return std::nullopt;
    r.origin = unpack(tl);
    r.across = unpack(tr);
    r.down = unpack(bl);
    return r;
  };
  auto at = [](const Plane& r, float x, float y) {
    const float s = (x - r.x0) / (r.x1 - r.x0), t = (y - r.y0) / (r.y1 - r.y0);
    CutVertex c = r.origin;
    c.x = x, c.y = y;
    c.u = r.origin.u + (r.across.u - r.origin.u) * s + (r.down.u - r.origin.u) * t;
    c.v = r.origin.v + (r.across.v - r.origin.v) * s + (r.down.v - r.origin.v) * t;
    return c;
  };
  auto cut_plane = [&](const Plane& r) {
    xs.assign({r.x0, r.x1});
    ys.assign({r.y0, r.y1});
    for (const Cover* cover : on_rect) {
      for (float x : {cover->rect.position.x, cover->rect.end().x})
        if (x > r.x0 && x < r.x1) xs.push_back(x);
      for (float y : {cover->rect.position.y, cover->rect.end().y})
        if (y > r.y0 && y < r.y1) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    auto emit = [&](float x0, float y0, float x1, float y1) {
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        vertices.push_back(pack(at(r, x, y)));
      out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const float cy = 0.5f * (ys[j] + ys[j + 1]);
      std::size_t run = xs.size();  // the first cell of the open run of kept cells
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const Vector2 centre(0.5f * (xs[i] + xs[i + 1]), cy);
        const bool covered = std::any_of(on_rect.begin(), on_rect.end(), [&](const Cover* c) {
          return c->rect.has_point(centre);
        });
        if (!covered && run == xs.size()) run = i;
        if (covered && run != xs.size()) {
          emit(xs[run], ys[j], xs[i], ys[j + 1]);
          run = xs.size();
        }
      }
      if (run != xs.size()) emit(xs[run], ys[j], xs.back(), ys[j + 1]);
    }
  };
  std::size_t bi = 0;  // the batch in hand
  // Whether the triangles before index `to` of the batch in hand lie under `cover`.
  auto lies_under = [&](const Cover& cover, std::uint32_t to) {
    return bi < cover.end || to <= cover.through;
  };
  for (; bi < batches.batches_.size(); ++bi) {
    CanvasBatch& b = batches.batches_[bi];
    const std::uint32_t first = b.first_index, end = b.first_index + b.index_count;
    b.first_index = static_cast<std::uint32_t>(out.size());
    over.clear();
    bool over_rects = false;  // a large cover among them: cores only cut rectangles
    least = least_cut(b);
    if (least > 0 && b.index_count > 0) {
      // A batch beside every cover (a tile beside the next tiles' cores) is passed over whole.
      float x0 = vertices[indices[first]].x, x1 = x0;
      float y0 = vertices[indices[first]].y, y1 = y0;
      for (std::uint32_t k = first; k < end; ++k) {
        const CanvasVertex& v = vertices[indices[k]];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      }
      const Rect2 drawn(x0, y0, x1 - x0, y1 - y0);
      for (const Cover& cover : covers)
        if (bi >= cover.first && (bi < cover.end || (bi == cover.end && cover.through > first)) &&
            worth_cutting(drawn, cover.rect))
          over.push_back(&cover), over_rects = over_rects || !cover.core;
    }
    for (std::uint32_t k = first; k + 3 <= end; k += 3) {
      if (over.empty()) {
        out.insert(out.end(), {indices[k], indices[k + 1], indices[k + 2]});
        continue;
      }
      if (k + 6 <= end) {
        if (const std::optional<Plane> plane = plane_of(k)) {
          const Rect2 box(plane->x0, plane->y0, plane->x1 - plane->x0, plane->y1 - plane->y0);
          on_rect.clear();
          for (const Cover* cover : over)
            if (lies_under(*cover, k + 6) && worth_cutting(box, cover->rect))
              on_rect.push_back(cover);
          if (!on_rect.empty()) {
            cut_plane(*plane);
            k += 3;
            continue;
          }
        }
      }
      if (!over_rects) {
        out.insert(out.end(), {indices[k], indices[k + 1], indices[k + 2]});
        continue;
      }
      bool cut = false;
      const Rect2 box = box_of(unpack(vertices[indices[k]]), unpack(vertices[indices[k + 1]]),
                               unpack(vertices[indices[k + 2]]));
      for (const Cover* cover : over)
        cut = cut || (!cover->core && lies_under(*cover, k + 3) && worth_cutting(box, cover->rect));
      cut = cut && uniform(k);
      if (!cut) {
        out.insert(out.end(), {indices[k], indices[k + 1], indices[k + 2]});
        continue;
      }
      now.assign({unpack(vertices[indices[k]]), unpack(vertices[indices[k + 1]]),
                  unpack(vertices[indices[k + 2]])});
      for (const Cover* cover : over) {
        if (cover->core || !lies_under(*cover, k + 3)) continue;
        next.clear();
        for (std::size_t t = 0; t + 3 <= now.size(); t += 3) {
          if (worth_cutting(box_of(now[t], now[t + 1], now[t + 2]), cover->rect))
            split(&now[t], cover->rect, next);
          else
            next.insert(next.end(), now.begin() + std::ptrdiff_t(t),
                        now.begin() + std::ptrdiff_t(t + 3));
        }
        now.swap(next);
      }
      for (const CutVertex& corner : now) {
        out.push_back(static_cast<std::uint32_t>(vertices.size()));
        vertices.push_back(pack(corner));
      }
    }
    b.index_count = static_cast<std::uint32_t>(out.size()) - b.first_index;
  }
  indices.swap(out);
}

std::vector<Rect2> opaque_picture_pixels(const CanvasBatcher& content, int width, int height) {
  std::vector<Rect2> pixels;
  const auto& list = content.batches();
  const bool plain = std::all_of(list.begin(), list.end(), [](const CanvasBatch& b) {
    return b.op == StencilOpKind::Draw && b.clip_depth == 0;
  });
  if (!plain || width <= 0 || height <= 0) return pixels;
  const Rect2 picture(0, 0, float(width), float(height));
  for (std::size_t i = 0; i < list.size(); ++i)
    opaque_rects_of(content, i, picture, kMinCutPixels, [&](const Rect2& rect, bool) {
      const Rect2 in = rect.intersection(picture);
      const float x0 = std::ceil(in.position.x), y0 = std::ceil(in.position.y);
      const float x1 = std::floor(in.end().x), y1 = std::floor(in.end().y);
      const Rect2 whole(x0, y0, x1 - x0, y1 - y0);
      if (x1 <= x0 || y1 <= y0 || std::any_of(pixels.begin(), pixels.end(), [&](const Rect2& r) {
            return r.encloses(whole);
          }))
        return;
      std::erase_if(pixels, [&](const Rect2& r) { return whole.encloses(r); });
      pixels.push_back(whole);
    });
  return pixels;
}

}  // namespace engine
