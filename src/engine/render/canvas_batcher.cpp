#include "engine/render/canvas_batcher.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/cut_vertex.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"

namespace engine {
namespace {

constexpr float kNoClamp[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
// A plain fill counts as large from this size on: its bulk then pays for a draw of its own.
constexpr double kMinUnblendedPixels = 128.0 * 128.0;

std::vector<Vector2> deduplicated(std::vector<Vector2> points, bool closed) {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (const Vector2& p : points)
    if (out.empty() || out.back().distance_squared_to(p) > 1e-8f) out.push_back(p);
  if (closed && out.size() > 1 && out.front().distance_squared_to(out.back()) <= 1e-8f)
    out.pop_back();
  return out;
}

// Each point moved along its corner's miter by `distance` (positive: outwards). The miter is
// limited so sharp corners do not spike.
std::vector<Vector2> offset_contour(const std::vector<Vector2>& p, float distance) {
  const std::size_t n = p.size();
  std::vector<Vector2> out(n);
  const float sign = polygon_signed_area(p) >= 0 ? 1.0f : -1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // Repeated points (zero-radius corners) take the edges of their distinct neighbours.
    std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    for (std::size_t k = 0; k < n && p[prev].distance_squared_to(p[i]) < 1e-8f; ++k)
      prev = (prev + n - 1) % n;
    for (std::size_t k = 0; k < n && p[next].distance_squared_to(p[i]) < 1e-8f; ++k)
      next = (next + 1) % n;
    const Vector2 e0 = (p[i] - p[prev]).normalized();
    const Vector2 e1 = (p[next] - p[i]).normalized();
    const Vector2 n0 = Vector2(e0.y, -e0.x) * sign, n1 = Vector2(e1.y, -e1.x) * sign;
    Vector2 m = (n0 + n1).normalized();
    if (m == Vector2()) m = n0;
    const float d = std::max(0.35f, m.dot(n1));
    out[i] = p[i] + m * (distance / d);
  }
  return out;
}

std::uint32_t with_alpha_zero(std::uint32_t c) {
  return c & 0x00FFFFFFu;
}

// Two plain drawing steps (no material) of one texture, clip, light set and colour kind: what
// any two batches need before they can be drawn as one.
bool plain_draws_alike(const CanvasBatch& a, const CanvasBatch& b) {
  return a.op == StencilOpKind::Draw && b.op == StencilOpKind::Draw && !a.material &&
         !b.material && a.texture == b.texture && a.clip_depth == b.clip_depth &&
         a.light_set == b.light_set && a.premultiplied == b.premultiplied &&
         a.unblended == b.unblended;
}

// Triangles of a convex polygon in bands between its two chains from the top to the bottom
// point (each band spans the polygon's width), as index triples into `points`.
std::vector<std::array<std::uint32_t, 3>> convex_bands(const std::vector<Vector2>& points) {
  const auto n = static_cast<std::uint32_t>(points.size());
  std::vector<std::array<std::uint32_t, 3>> out;
  if (n < 3) return out;
  std::uint32_t top = 0, bottom = 0;
  for (std::uint32_t i = 1; i < n; ++i) {
    if (points[i].y < points[top].y) top = i;
    if (points[i].y > points[bottom].y) bottom = i;
  }
  // Walk down both chains at once, always taking the higher next point; each step makes the
  // triangle of the two chain ends and the point taken (none at the start and the end, where
  // two of them are the same point).
  std::uint32_t l = top, r = top;
  auto next = [n](std::uint32_t i) { return (i + 1) % n; };
  auto prev = [n](std::uint32_t i) { return (i + n - 1) % n; };
  for (std::uint32_t steps = 0; steps < n; ++steps) {
    const std::uint32_t ln = next(l), rn = prev(r);
    const bool left_done = l == bottom, right_done = r == bottom;
    if (left_done && right_done) break;
    const bool take_left = right_done || (!left_done && points[ln].y <= points[rn].y);
    const std::uint32_t taken = take_left ? ln : rn;
    if (l != r && taken != l && taken != r) out.push_back({l, taken, r});
    (take_left ? l : r) = taken;
  }
  return out;
}

}  // namespace

std::uint32_t pack_color(Color c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

SamplerKind sampler_for(TextureFilter filter, TextureRepeat repeat) {
  const bool rep = repeat == TextureRepeat::Repeat;
  switch (filter) {
    case TextureFilter::Nearest:
      return rep ? SamplerKind::NearestRepeat : SamplerKind::NearestClamp;
    case TextureFilter::LinearMipmap:
      return rep ? SamplerKind::MipmapRepeat : SamplerKind::MipmapClamp;
    default:
      return rep ? SamplerKind::LinearRepeat : SamplerKind::LinearClamp;
  }
}

void CanvasBatcher::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  pictures_.clear();
  atlas_sources_.clear();
  picture_quads_ = 0;
  picture_quads_at_.clear();
  clip_depth_ = 0;
  clip_shapes_.clear();
  geometric_clips_.clear();
  clip_is_geometric_.clear();
  light_sets_.clear();
  light_set_ = -1;
  open_groups_.clear();
  first_batch_.reset();
}

int CanvasBatcher::begin_light_set(LightSet set) {
  const Color m = set.modulate;
  if (set.lights.empty() && m.r == 1 && m.g == 1 && m.b == 1 && m.a == 1) return light_set_ = -1;
  light_sets_.push_back(std::move(set));
  light_set_ = static_cast<int>(light_sets_.size() - 1);
  return light_set_;
}

CanvasBatch& CanvasBatcher::step(StencilOpKind op) {
  CanvasBatch batch;
  batch.texture = GlyphAtlas::instance().texture();
  batch.op = op;
  batch.clip_depth = clip_depth_;
  batch.light_set = light_set_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(batch);
  return batches_.back();
}

void CanvasBatcher::add_screen_copy(const Rect2& region, bool mipmaps, float reader_reach,
                                    bool kept) {
  CanvasBatch& b = step(StencilOpKind::ScreenCopy);
  b.kept = kept;
  b.region = region;
  b.mipmaps = mipmaps;
  b.reader_reach = reader_reach;
}

CanvasBatch* CanvasBatcher::first_screen_copy() {
  for (CanvasBatch& b : batches_)
    if (b.op == StencilOpKind::ScreenCopy) return &b;
  return nullptr;
}

TexelSource CanvasBatcher::texel_source(Texture* texture, SamplerKind sampler) {
  if (texels_ahead_ != nullptr) {
    const TexelSource found = *texels_ahead_;
    texels_ahead_ = nullptr;
    if (found.in_atlas &&
        std::find(atlas_sources_.begin(), atlas_sources_.end(), texture) == atlas_sources_.end())
      atlas_sources_.push_back(texture);
    return found;
  }
  TexelSource source;
  source.texture = texture;
  // Shaders see UV and TEXTURE as the item's own; only plain drawing may read a copy.
  if (material_ != nullptr || sampler != SamplerKind::LinearClamp) return source;
  GlyphAtlas& atlas = GlyphAtlas::instance();
  const std::optional<AtlasRect> placed = atlas.place_texture(*texture);
  if (!placed) return source;
  source.texture = atlas.texture();
  source.offset = {static_cast<float>(placed->x), static_cast<float>(placed->y)};
  source.in_atlas = true;
  source.clamp[0] = static_cast<float>(placed->x);
  source.clamp[1] = static_cast<float>(placed->y);
  source.clamp[2] = static_cast<float>(placed->x + placed->w);
  source.clamp[3] = static_cast<float>(placed->y + placed->h);
  if (std::find(atlas_sources_.begin(), atlas_sources_.end(), texture) == atlas_sources_.end())
    atlas_sources_.push_back(texture);
  return source;
}

void CanvasBatcher::add_picture(std::shared_ptr<PictureCache> picture,
                                std::unique_ptr<CanvasBatcher> content) {
  CanvasBatch& b = step(StencilOpKind::Picture);
  b.picture = std::move(picture);
  b.picture_batches = content.get();
  if (content) pictures_.push_back(std::move(content));
  // The step draws nothing in the frame (its picture is made before): it goes ahead of the
  // picture quads just added, so that this picture's quad joins their draw.
  const std::size_t n = batches_.size();
  if (n >= 2) {
    CanvasBatch& quads = batches_[n - 2];
    if (quads.op == StencilOpKind::Draw && quads.premultiplied && quads.clip_depth == clip_depth_ &&
        quads.light_set == light_set_) {
      batches_[n - 1].first_index = quads.first_index;
      std::swap(batches_[n - 2], batches_[n - 1]);
    }
  }
}

void CanvasBatcher::add_picture_quad(const PictureCache& picture, Texture* atlas) {
  // Texel for pixel: nearest sampling of a quad on whole pixels copies the picture exactly.
  ++picture_quads_;
  Material* const saved = material_;
  material_ = nullptr;
  use({atlas, SamplerKind::NearestClamp, nullptr, true});
  material_ = saved;
  const AtlasRect& r = picture.place;
  const float clamp[4] = {static_cast<float>(r.x), static_cast<float>(r.y),
                          static_cast<float>(r.x + picture.width),
                          static_cast<float>(r.y + picture.height)};
  const float x0 = static_cast<float>(picture.x + picture.shift.x);
  const float y0 = static_cast<float>(picture.y + picture.shift.y);
  const float x1 = x0 + static_cast<float>(picture.width);
  const float y1 = y0 + static_cast<float>(picture.height);
  // A picture drawn for a framebuffer whose bottom row comes first lies bottom up too.
  const float top = picture.against.rows_top_first ? clamp[1] : clamp[3];
  const float bottom = picture.against.rows_top_first ? clamp[3] : clamp[1];
  picture_quads_at_.push_back({static_cast<std::uint32_t>(indices_.size()), &picture});
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  vertex({x0, y0}, {clamp[0], top}, 0xFFFFFFFFu, clamp);
  vertex({x1, y0}, {clamp[2], top}, 0xFFFFFFFFu, clamp);
  vertex({x1, y1}, {clamp[2], bottom}, 0xFFFFFFFFu, clamp);
  vertex({x0, y1}, {clamp[0], bottom}, 0xFFFFFFFFu, clamp);
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
}

bool CanvasBatcher::holds_only_picture_content() const {
  if (!light_sets_.empty()) return false;
  for (const CanvasBatch& b : batches_) {
    if (b.op != StencilOpKind::Draw) return false;
    if (b.material != nullptr) {
      const auto* shaded = dynamic_cast<const ShaderMaterial*>(b.material);
      if (shaded == nullptr || !shaded->draws_still()) return false;
    }
    if (b.texture != nullptr && b.texture->is_render_target()) return false;
  }
  return true;
}

namespace {
// A shader reads LOCAL_POSITION from the screen position through the item's transform: moved
// with the vertices, it reads the same places.
void move_shader_spaces(CanvasBatch& b, Vector2 offset) {
  if (b.material == nullptr) return;
  b.item_transform.origin += offset;
  b.canvas_transform.origin += offset;
}
}  // namespace

void CanvasBatcher::translate(Vector2 offset) {
  for (CanvasVertex& v : vertices_) {
    v.x += offset.x;
    v.y += offset.y;
  }
  for (CanvasBatch& b : batches_) {
    if (b.region_bounded) b.region.position += offset;
    move_shader_spaces(b, offset);
  }
}

double CanvasBatcher::triangle_area(double shaded_pixel_cost) const {
  if (shaded_pixel_cost == 1) return indices_area(0, static_cast<std::uint32_t>(indices_.size()));
  double area = 0;
  for (const CanvasBatch& b : batches_)
    if (b.op == StencilOpKind::Draw)
      area += indices_area(b.first_index, b.index_count) * (b.material ? shaded_pixel_cost : 1);
  return area;
}

double CanvasBatcher::indices_area(std::uint32_t first, std::uint32_t count) const {
  double area = 0;
  for (std::uint32_t i = first; i + 2 < first + count; i += 3) {
    const CanvasVertex& a = vertices_[indices_[i]];
    const CanvasVertex& b = vertices_[indices_[i + 1]];
    const CanvasVertex& c = vertices_[indices_[i + 2]];
    area += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  return area;
}

void CanvasBatcher::join_small_flat_batches(double max_flat_pixels) {
  if (batches_.size() < 2) return;
  auto same_state = [](const CanvasBatch& a, const CanvasBatch& b) {
    return plain_draws_alike(a, b) && (a.light_set < 0 || a.light_mask == b.light_mask) &&
           a.first_index + a.index_count == b.first_index;
  };
  std::vector<CanvasBatch> joined;
  joined.reserve(batches_.size());
  for (CanvasBatch& b : batches_) {
    if (!joined.empty() && same_state(joined.back(), b)) {
      CanvasBatch& last = joined.back();
      bool join = false;
      if (!last.solid && !b.solid) {
        join = last.sampler == b.sampler;
      } else if (last.solid != b.solid) {
        const CanvasBatch& flat = last.solid ? last : b;
        join = indices_area(flat.first_index, flat.index_count) <= max_flat_pixels;
      }
      if (join) {
        // Flat colour reads the atlas' white block the same through any sampler.
        if (last.solid) last.sampler = b.sampler;
        last.solid = last.solid && b.solid;
        last.index_count += b.index_count;
        continue;
      }
    }
    joined.push_back(std::move(b));
  }
  batches_.swap(joined);
}

void CanvasBatcher::append(const CanvasBatcher& other, Vector2 offset) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (CanvasVertex v : other.vertices_) {
    v.x += offset.x;
    v.y += offset.y;
    vertices_.push_back(v);
  }
  for (const CanvasBatch& b : other.batches_) {
    if (b.op != StencilOpKind::Draw || b.index_count == 0) continue;
    const bool joins = !batches_.empty() && plain_draws_alike(batches_.back(), b) &&
                       batches_.back().sampler == b.sampler && batches_.back().solid == b.solid;
    if (!joins) {
      CanvasBatch copy = b;
      copy.first_index = static_cast<std::uint32_t>(indices_.size());
      copy.index_count = 0;
      move_shader_spaces(copy, offset);
      batches_.push_back(copy);
    }
    for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; ++i)
      indices_.push_back(other.indices_[i] + base);
    batches_.back().index_count += b.index_count;
  }
}

void CanvasBatcher::begin_group() {
  step(StencilOpKind::BeginGroup);
  open_groups_.push_back(batches_.size() - 1);
}

void CanvasBatcher::end_group(Color modulate) {
  // A group usually holds a word or a burst over a small part of the screen: clearing and
  // compositing its picture over the whole screen would cost two full-screen passes.
  std::optional<Rect2> extent;
  if (!open_groups_.empty()) {
    const std::size_t begin = open_groups_.back();
    open_groups_.pop_back();
    extent = extent_since(begin);
    batches_[begin].region_bounded = extent.has_value();
    if (extent) batches_[begin].region = *extent;
  }
  CanvasBatch& end = step(StencilOpKind::EndGroup);
  end.group_modulate = modulate;
  end.region_bounded = extent.has_value();
  if (extent) end.region = *extent;
}

std::optional<Rect2> CanvasBatcher::extent_since(std::size_t first) const {
  for (std::size_t i = first; i < batches_.size(); ++i) {
    const StencilOpKind op = batches_[i].op;
    if (op == StencilOpKind::Instanced || op == StencilOpKind::ScreenCopy) return std::nullopt;
  }
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (std::size_t i = batches_[first].first_index; i < indices_.size(); ++i) {
    const CanvasVertex& v = vertices_[indices_[i]];
    if (!any) {
      x0 = x1 = v.x;
      y0 = y1 = v.y;
      any = true;
      continue;
    }
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  if (!any) return Rect2();  // draws nothing: nothing to clear or composite
  return Rect2(x0, y0, x1 - x0, y1 - y0);
}

bool CanvasBatcher::joins(const CanvasBatch& last, const CanvasBatch& opened, bool of_item) {
  bool same_state = last.op == StencilOpKind::Draw && last.clip_depth == opened.clip_depth &&
                    last.material == opened.material && last.light_set == opened.light_set &&
                    last.premultiplied == opened.premultiplied &&
                    last.unblended == opened.unblended &&
                    (!of_item || opened.light_set < 0 || last.light_mask == opened.light_mask);
  // A shader may read canvas positions, and item-local ones: items with one material merge
  // only where those read the same (a board of cells sharing one tile material is one draw).
  if (same_state && opened.material && of_item)
    same_state =
        last.canvas_transform == opened.canvas_transform &&
        (!opened.material->reads_item_position() || last.item_transform == opened.item_transform);
  // Flat colour samples the atlas' white block, which looks the same through any sampler.
  // Plain flat colour keeps to batches of its own: the software rasteriser then skips the
  // texture fetch for most of the screen, which costs more than the extra draw calls.
  if (!opened.material && last.solid != opened.solid) same_state = false;
  return same_state && last.texture == opened.texture &&
         (opened.solid || last.sampler == opened.sampler);
}

void CanvasBatcher::use(const Style& style, bool solid) {
  CanvasBatch batch;
  batch.solid = solid;
  batch.premultiplied = style.premultiplied;
  batch.unblended = style.unblended;
  batch.texture = style.texture;
  batch.sampler = style.sampler;
  batch.material = style.material;
  batch.clip_depth = clip_depth_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batch.light_set = light_set_;
  if (item_) {
    batch.light_mask = item_->light_mask;
    batch.item_transform = item_->transform;
    batch.canvas_transform = item_->canvas_transform;
    batch.owner = item_->owner;
  }
  if (!batches_.empty() && joins(batches_.back(), batch, item_ != nullptr)) {
    batches_.back().solid = batches_.back().solid && solid;
    return;
  }
  if (note_first_batch_ && batches_.empty()) {
    first_batch_ = batch;
    first_batch_of_item_ = item_ != nullptr;
  }
  batches_.push_back(batch);
}

std::uint32_t CanvasBatcher::vertex(Vector2 p, Vector2 uv, std::uint32_t color,
                                    const float clamp[4]) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, color, clamp[0], clamp[1], clamp[2], clamp[3]});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

std::uint32_t CanvasBatcher::solid_vertex(Vector2 p, std::uint32_t color) {
  const GlyphAtlas& atlas = GlyphAtlas::instance();
  return vertex(p, {atlas.white_u(), atlas.white_v()}, color, kNoClamp);
}

void CanvasBatcher::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Blended by its own alpha, a triangle whose corners are all fully transparent leaves every
  // pixel as it was: left out, the rasteriser need not walk it (hidden overlays, spent
  // effects and shadows of no strength cover much of the screen). A shader of its own may
  // ignore the vertex alpha, and a picture's colour is premultiplied: those stay.
  // Two corners at one point make a triangle of no area: it covers no pixel, yet the
  // rasteriser would still set it up (contours repeat the point of a square corner). So would
  // it a sliver between the rows of pixel centres: of a fringe's corner, a thin ring, a cut.
  const auto same = [&](std::uint32_t i, std::uint32_t j) {
    return vertices_[i].x == vertices_[j].x && vertices_[i].y == vertices_[j].y;
  };
  if (same(a, b) || same(b, c) || same(a, c)) return;
  const CanvasBatch& batch = batches_.back();
  const auto transparent = [&](std::uint32_t i) { return (vertices_[i].color >> 24) == 0; };
  if (batch.op == StencilOpKind::Draw && batch.material == nullptr && !batch.premultiplied &&
      transparent(a) && transparent(b) && transparent(c))
    return;
  if (batch.op == StencilOpKind::Draw && !holds_pixel_centre(a, b, c)) return;
  if (!geometric_clips_.empty()) return clipped_triangle(a, b, c);
  indices_.insert(indices_.end(), {a, b, c});
  batches_.back().index_count += 3;
}

namespace {

Rect2 bounds_of(Vector2 a, Vector2 b, Vector2 c) {
  return Rect2(a, Vector2()).expand(b).expand(c);
}

bool contains(const Rect2& outer, const Rect2& inner) {
  return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
         inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

}  // namespace

void CanvasBatcher::clipped_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vector2 p[3] = {{vertices_[a].x, vertices_[a].y},
                        {vertices_[b].x, vertices_[b].y},
                        {vertices_[c].x, vertices_[c].y}};
  const Rect2 box = bounds_of(p[0], p[1], p[2]);
  // The triangle's extremes as they are (a rect's end is a sum that may round).
  const float x_min = std::min({p[0].x, p[1].x, p[2].x});
  const float x_max = std::max({p[0].x, p[1].x, p[2].x});
  const float y_min = std::min({p[0].y, p[1].y, p[2].y});
  const float y_max = std::max({p[0].y, p[1].y, p[2].y});
  // Per clip, the sides some corner of the triangle lies outside of; none: it is inside.
  bool whole = true;
  for (GeometricClip& clip : geometric_clips_) {
    clip.cutting.clear();
    if (!clip.bounds.intersects(box)) return;  // entirely outside
    if (clip.inner.has_area() && contains(clip.inner, box)) continue;
    const std::size_t n = clip.shape.size();
    for (std::size_t e = 0; e < n; ++e) {
      const Vector2 p0 = clip.shape[e], d = clip.shape[(e + 1) % n] - p0;
      // Most sides lie far from the triangle: when the corner of its box furthest beyond a
      // side is not beyond it, no corner of the triangle is (each step of the sum only grows
      // towards that corner, in floats too), and the three need no test of their own.
      const std::uint8_t far = clip.far_corner[e];
      const Vector2 corner{(far & 1) != 0 ? x_max : x_min, (far & 2) != 0 ? y_max : y_min};
      if (!((corner - p0).cross(d) * clip.sign > 0)) continue;
      int outside = 0;
      for (const Vector2& q : p) outside += ((q - p0).cross(d) * clip.sign > 0) ? 1 : 0;
      if (outside == 3) return;  // wholly beyond one side of a convex shape
      if (outside > 0) clip.cutting.push_back(e);
    }
    if (!clip.cutting.empty()) whole = false;
  }
  if (whole) {
    indices_.insert(indices_.end(), {a, b, c});
    batches_.back().index_count += 3;
    return;
  }
  // Kept between triangles: most frames cut thousands.
  thread_local std::vector<CutVertex> poly, next;
  poly.assign({unpack(vertices_[a]), unpack(vertices_[b]), unpack(vertices_[c])});
  for (const GeometricClip& clip : geometric_clips_) {
    const std::size_t n = clip.shape.size();
    for (const std::size_t e : clip.cutting) {
      if (poly.empty()) break;
      const Vector2 p0 = clip.shape[e], d = clip.shape[(e + 1) % n] - p0;
      auto side = [&](const CutVertex& v) {
        return ((v.x - p0.x) * d.y - (v.y - p0.y) * d.x) * -clip.sign;
      };
      next.clear();
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const CutVertex& cur = poly[i];
        const CutVertex& nxt = poly[(i + 1) % poly.size()];
        const float sc = side(cur), sn = side(nxt);
        if (sc >= 0) next.push_back(cur);
        if ((sc >= 0) == (sn >= 0)) continue;
        // The two triangles along an edge walk it in opposite directions: worked out from its
        // ends in one fixed order, the new corner has the same bits for both, and their pieces
        // meet without a pixel counted twice or left out.
        const bool ordered = cur.x < nxt.x || (cur.x == nxt.x && cur.y < nxt.y);
        const CutVertex& from = ordered ? cur : nxt;
        const CutVertex& to = ordered ? nxt : cur;
        const float sf = ordered ? sc : sn, st = ordered ? sn : sc;
        next.push_back(lerp(from, to, sf / (sf - st)));
      }
      poly.swap(next);
    }
  }
  if (poly.size() < 3) return;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (const CutVertex& v : poly) vertices_.push_back(pack(v));
  for (std::uint32_t i = 1; i + 1 < poly.size(); ++i) {
    if (!holds_pixel_centre(base, base + i, base + i + 1)) continue;
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    batches_.back().index_count += 3;
  }
}

bool CanvasBatcher::holds_pixel_centre(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
  // Instances are placed by the vertex stage; a shader's draw may be a warm-up that must reach
  // the rasteriser whatever it covers.
  const CanvasBatch& batch = batches_.back();
  if (batch.instances != nullptr || batch.material != nullptr) return true;
  // The rasteriser snaps corners to a fine grid and its viewport maths round: a margin well
  // above both keeps every triangle that might still hold a centre.
  constexpr float kMargin = 1.0f / 32.0f;
  const auto at = [&](std::uint32_t i) { return Vector2(vertices_[i].x, vertices_[i].y); };
  return may_hold_pixel_centre(at(a), at(b), at(c), kMargin);
}

void CanvasBatcher::fringe_strip(const std::vector<Vector2>& inner,
                                 const std::vector<std::uint32_t>& inner_c,
                                 const std::vector<Vector2>& outer,
                                 const std::vector<std::uint32_t>& outer_c) {
  const std::size_t n = inner.size();
  if (n < 2 || outer.size() != n) return;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) {
    solid_vertex(inner[i], inner_c[inner_c.size() == 1 ? 0 : i]);
    solid_vertex(outer[i], outer_c[outer_c.size() == 1 ? 0 : i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
    const std::uint32_t b = base + static_cast<std::uint32_t>(2 * ((i + 1) % n));
    triangle(a, a + 1, b);
    triangle(b, a + 1, b + 1);
  }
}

void CanvasBatcher::fill_polygon(const std::vector<Vector2>& screen_in,
                                 const std::vector<std::uint32_t>& colors_in, bool antialiased,
                                 bool convex, float fringe, bool with_core) {
  // Per-point colours must follow the deduplication, so only dedupe single-colour shapes.
  const bool per_point = colors_in.size() > 1;
  const std::vector<Vector2> screen = per_point ? screen_in : deduplicated(screen_in, true);
  const std::size_t n = screen.size();
  if (n < 3 || (per_point && colors_in.size() != n)) return;
  const std::vector<Vector2> core = antialiased ? offset_contour(screen, -0.5f * fringe) : screen;
  if (with_core || !antialiased) {
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) solid_vertex(core[i], colors_in[per_point ? i : 0]);
    if (convex && !per_point) {
      // Bands from top to bottom rather than a fan: a fan's long slivers each touch most of the
      // shape's screen tiles, while bands leave the bulk of a rounded panel to two triangles
      // that fill whole tiles. One colour shades any triangulation alike.
      for (const auto& [a, b, c] : convex_bands(core))
        triangle(base + a, base + b, base + c);
    } else if (convex) {
      for (std::uint32_t i = 1; i + 1 < n; ++i) triangle(base, base + i, base + i + 1);
    } else {
      const std::vector<int> tris = triangulate_polygon(screen);
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        triangle(base + static_cast<std::uint32_t>(tris[i]),
                 base + static_cast<std::uint32_t>(tris[i + 1]),
                 base + static_cast<std::uint32_t>(tris[i + 2]));
    }
  }
  if (!antialiased) return;
  std::vector<std::uint32_t> outer_c(per_point ? n : 1);
  for (std::size_t i = 0; i < outer_c.size(); ++i) outer_c[i] = with_alpha_zero(colors_in[i]);
  fringe_strip(core, per_point ? colors_in : std::vector<std::uint32_t>{colors_in[0]},
               offset_contour(screen, 0.5f * fringe), outer_c);
}

void CanvasBatcher::stroke(const std::vector<Vector2>& pts_in,
                           const std::vector<std::uint32_t>& colors_in, float width_px, bool closed,
                           bool antialiased) {
  const bool per_point = colors_in.size() > 1 && colors_in.size() == pts_in.size();
  const std::vector<Vector2> pts = per_point ? pts_in : deduplicated(pts_in, closed);
  const std::size_t n = pts.size();
  if (n < 2) return;
  // Lines thinner than a pixel keep a pixel of coverage and fade instead.
  float fade = 1;
  if (width_px < 1) {
    fade = std::max(0.0f, width_px);
    width_px = 1;
  }
  const float hw = width_px * 0.5f;
  std::vector<Vector2> normals(n);
  std::vector<float> miter(n, 1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    const Vector2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
    Vector2 d0 = has_prev ? (pts[i] - prev).normalized() : Vector2();
    Vector2 d1 = has_next ? (next - pts[i]).normalized() : Vector2();
    if (!has_prev) d0 = d1;
    if (!has_next) d1 = d0;
    Vector2 t = (d0 + d1).normalized();
    if (t == Vector2()) t = d1;
    normals[i] = Vector2(-t.y, t.x);
    const Vector2 n1(-d1.y, d1.x);
    miter[i] = 1.0f / std::max(0.35f, normals[i].dot(n1));
  }
  auto colour = [&](std::size_t i) {
    std::uint32_t c = colors_in[per_point ? i : 0];
    if (fade < 1) {
      const std::uint32_t a = static_cast<std::uint32_t>(std::lround((c >> 24) * fade));
      c = (c & 0x00FFFFFFu) | (a << 24);
    }
    return c;
  };
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  const int lanes = antialiased ? 4 : 2;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 nm = normals[i] * miter[i];
    const std::uint32_t c = colour(i);
    if (antialiased) {
      const float core = std::max(0.0f, hw - 0.5f), outer = hw + 0.5f;
      solid_vertex(pts[i] + nm * outer, with_alpha_zero(c));
      solid_vertex(pts[i] + nm * core, c);
      solid_vertex(pts[i] - nm * core, c);
      solid_vertex(pts[i] - nm * outer, with_alpha_zero(c));
    } else {
      solid_vertex(pts[i] + nm * hw, c);
      solid_vertex(pts[i] - nm * hw, c);
    }
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const std::uint32_t a = base + static_cast<std::uint32_t>(s * lanes);
    const std::uint32_t b = base + static_cast<std::uint32_t>(((s + 1) % n) * lanes);
    for (int lane = 0; lane + 1 < lanes; ++lane) {
      triangle(a + lane, a + lane + 1, b + lane);
      triangle(b + lane, a + lane + 1, b + lane + 1);
    }
  }
}

void CanvasBatcher::add_command(const DrawCommand& command, const ItemDrawState& item) {
  // Every command's colour is scaled by the item's: at alpha 0 nothing of it would be left to
  // draw (see triangle()), so it is not even cut into triangles. A shader may draw it still.
  if (item.modulate.a <= 0 && item.material == nullptr) return;
  const Transform2D t = item.transform * command.transform;
  material_ = item.material;
  item_ = &item;
  std::visit(
      [&](const auto& body) {
        using T = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<T, PolygonCommand>)
          add_polygon(body, t, item);
        else if constexpr (std::is_same_v<T, PolylineCommand>)
          add_polyline(body, t, item);
        else if constexpr (std::is_same_v<T, TextureRectCommand>)
          add_texture_rect(body, t, item);
        else if constexpr (std::is_same_v<T, MeshCommand>)
          add_mesh(body, t, item);
        else if constexpr (std::is_same_v<T, SoftSpotCommand>)
          add_soft_spot(body, t, item);
        else if constexpr (std::is_same_v<T, RoundedRectCommand>)
          add_rounded_rect(body, t, item);
        else if constexpr (std::is_same_v<T, TextCommand>)
          add_text(body, t, item);
      },
      command.body);
  item_ = nullptr;
}

void CanvasBatcher::add_instances(const InstancedQuads& quads, const ItemDrawState& item) {
  if (quads.drawn_instance_count() <= 0) return;
  Texture* tex = quads.get_texture() ? quads.get_texture().get() : GlyphAtlas::instance().texture();
  material_ = item.material;
  item_ = &item;
  // Always a batch of its own: later drawing never merges into it (its op is not Draw).
  CanvasBatch& b = step(StencilOpKind::Instanced);
  b.texture = tex;
  b.sampler = sampler_for(item.filter, item.repeat);
  b.material = material_;
  b.instances = &quads;
  b.solid = !quads.get_texture();
  b.light_mask = item.light_mask;
  b.item_transform = item.transform;
  b.canvas_transform = item.canvas_transform;
  // The quad in instance space; the vertex stage applies instance and item transforms.
  const Vector2 h = quads.get_quad_size() * 0.5f;
  const std::uint32_t color = pack_color(item.modulate);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  if (quads.get_texture()) {
    const Vector2 size(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    vertex({-h.x, -h.y}, {0, 0}, color, kNoClamp);
    vertex({h.x, -h.y}, {size.x, 0}, color, kNoClamp);
    vertex({h.x, h.y}, size, color, kNoClamp);
    vertex({-h.x, h.y}, {0, size.y}, color, kNoClamp);
  } else {
    for (const Vector2 p : {Vector2(-h.x, -h.y), Vector2(h.x, -h.y), h, Vector2(-h.x, h.y)})
      solid_vertex(p, color);
  }
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
  item_ = nullptr;
}

void CanvasBatcher::add_polygon(const PolygonCommand& c, const Transform2D& t,
                                const ItemDrawState& item) {
  std::vector<Vector2> screen(c.points.size());
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = t.xform(c.points[i]);
  std::vector<std::uint32_t> colors;
  if (c.colors.size() == c.points.size()) {
    for (const Color& col : c.colors) colors.push_back(pack_color(col * item.modulate));
  } else {
    colors.push_back(
        pack_color((c.colors.empty() ? Color(1, 1, 1, 1) : c.colors[0]) * item.modulate));
  }
  // A shader that reads UV on an untextured shape with UVs (a filled rect) gets them and a
  // white TEXTURE. The rest stays on the atlas' white block: plain flat colour in flat batches
  // of its own, and a shader without UV in one batch with the item's other drawing.
  const auto* shaded = dynamic_cast<const ShaderMaterial*>(material_);
  const bool shader_uvs = !c.texture && shaded != nullptr && shaded->get_shader() &&
                          shaded->get_shader()->reads_uv() && c.uvs.size() == c.points.size();
  if (!c.texture && !shader_uvs) {
    use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, material_}, true);
    bool convex = true;
    const float sign = polygon_signed_area(screen) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0, n = screen.size(); i < n && convex; ++i) {
      const Vector2 a = screen[i], b = screen[(i + 1) % n], d = screen[(i + 2) % n];
      if ((b - a).cross(d - b) * sign < -1e-4f) convex = false;
    }
    fill_polygon(screen, colors, c.antialiased, convex);
    return;
  }
  // Textured polygons: triangulated, no fringe (the texture carries its own edges).
  // On a texture of its own, UV runs across an untextured shape while every texel read is white.
  Texture* texture = c.texture ? c.texture.get() : white_texture().get();
  const SamplerKind sampler = sampler_for(item.filter, item.repeat);
  const TexelSource source = texel_source(texture, sampler);
  use({source.texture, sampler, material_});
  const Vector2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  const float* clamp = source.in_atlas ? source.clamp : kNoClamp;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const Vector2 uv = c.uvs.size() == screen.size() ? c.uvs[i] * size : Vector2();
    vertex(screen[i], uv + source.offset, colors[colors.size() == 1 ? 0 : i], clamp);
  }
  const std::vector<int> tris = triangulate_polygon(screen);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    triangle(base + static_cast<std::uint32_t>(tris[i]),
             base + static_cast<std::uint32_t>(tris[i + 1]),
             base + static_cast<std::uint32_t>(tris[i + 2]));
}

void CanvasBatcher::add_polyline(const PolylineCommand& c, const Transform2D& t,
                                 const ItemDrawState& item) {
  use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, material_}, true);
  std::vector<Vector2> screen(c.points.size());
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = t.xform(c.points[i]);
  std::vector<std::uint32_t> colors;
  for (const Color& col : c.colors) colors.push_back(pack_color(col * item.modulate));
  if (colors.empty()) colors.push_back(pack_color(item.modulate));
  const float width_px = c.width < 0 ? 1.0f : c.width * t.length_scale();
  stroke(screen, colors, width_px, c.closed, c.antialiased);
}

void CanvasBatcher::add_texture_rect(const TextureRectCommand& c, const Transform2D& t,
                                     const ItemDrawState& item) {
  const Texture* tex = c.texture.get();
  const TextureRepeat repeat = c.tile ? TextureRepeat::Repeat : item.repeat;
  const SamplerKind sampler = sampler_for(item.filter, repeat);
  const TexelSource source = texel_source(c.texture.get(), sampler);
  const std::uint32_t color = pack_color(c.modulate * item.modulate);
  const bool picture = tex->premultiplied() && !source.in_atlas && material_ == nullptr &&
                       light_set_ < 0 && color == 0xFFFFFFFFu;
  use({source.texture, sampler, material_, picture});
  Rect2 src = c.source;
  if (!src.has_area())
    src = Rect2(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
  if (c.tile) src = Rect2(src.position, c.rect.size);
  float clamp[4] = {kNoClamp[0], kNoClamp[1], kNoClamp[2], kNoClamp[3]};
  if (c.clip_uv && !c.tile) {
    clamp[0] = src.position.x;
    clamp[1] = src.position.y;
    clamp[2] = src.end().x;
    clamp[3] = src.end().y;
  }
  if (source.in_atlas) {
    // Within the copy, as the texture's own edges clamp it.
    src.position += source.offset;
    clamp[0] = std::max(clamp[0] + source.offset.x, source.clamp[0]);
    clamp[1] = std::max(clamp[1] + source.offset.y, source.clamp[1]);
    clamp[2] = std::min(clamp[2] + source.offset.x, source.clamp[2]);
    clamp[3] = std::min(clamp[3] + source.offset.y, source.clamp[3]);
  }
  const Vector2 p[4] = {c.rect.position,
                        {c.rect.end().x, c.rect.position.y},
                        c.rect.end(),
                        {c.rect.position.x, c.rect.end().y}};
  Vector2 uv[4] = {
      src.position, {src.end().x, src.position.y}, src.end(), {src.position.x, src.end().y}};
  if (c.transpose) std::swap(uv[1], uv[3]);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertex(t.xform(p[i]), uv[i], color, clamp);
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
}

void CanvasBatcher::add_mesh(const MeshCommand& c, const Transform2D& t,
                             const ItemDrawState& item) {
  if (c.points.empty() || c.indices.empty()) return;
  Vector2 size(1, 1);
  TexelSource source;
  if (c.texture) {
    const SamplerKind sampler = sampler_for(item.filter, item.repeat);
    source = texel_source(c.texture.get(), sampler);
    use({source.texture, sampler, material_});
    size = {static_cast<float>(c.texture->width()), static_cast<float>(c.texture->height())};
  } else {
    use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, material_}, true);
  }
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    const Color col = i < c.colors.size()
                          ? c.colors[i]
                          : (c.colors.size() == 1 ? c.colors[0] : Color(1, 1, 1, 1));
    const std::uint32_t packed = pack_color(col * item.modulate);
    if (c.texture) {
      const Vector2 uv = i < c.uvs.size() ? c.uvs[i] * size : Vector2();
      vertex(t.xform(c.points[i]), uv + source.offset, packed,
             source.in_atlas ? source.clamp : kNoClamp);
    } else {
      solid_vertex(t.xform(c.points[i]), packed);
    }
  }
  for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3)
    triangle(base + static_cast<std::uint32_t>(c.indices[i]),
             base + static_cast<std::uint32_t>(c.indices[i + 1]),
             base + static_cast<std::uint32_t>(c.indices[i + 2]));
}

void CanvasBatcher::add_soft_spot(const SoftSpotCommand& c, const Transform2D& t,
                                  const ItemDrawState& item) {
  GlyphAtlas& atlas = GlyphAtlas::instance();
  use({atlas.texture(), SamplerKind::LinearClamp, material_});
  const AtlasRect s = atlas.soft_spot();
  const float clamp[4] = {static_cast<float>(s.x), static_cast<float>(s.y),
                          static_cast<float>(s.x + s.w), static_cast<float>(s.y + s.h)};
  const Vector2 r(c.radius, c.radius);
  const Vector2 p[4] = {c.center - r, c.center + Vector2(r.x, -r.y), c.center + r,
                        c.center + Vector2(-r.x, r.y)};
  const Vector2 uv[4] = {
      {clamp[0], clamp[1]}, {clamp[2], clamp[1]}, {clamp[2], clamp[3]}, {clamp[0], clamp[3]}};
  const std::uint32_t color = pack_color(c.color * item.modulate);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertex(t.xform(p[i]), uv[i], color, clamp);
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
}

void CanvasBatcher::add_rounded_rect(const RoundedRectCommand& c, const Transform2D& t,
                                     const ItemDrawState& item) {
  if (c.rect.size.x <= 0 || c.rect.size.y <= 0) return;
  // Only plain colour at full opacity is sure to be painted over by what covers its core.
  const bool core_painted_over =
      c.core_covered && item.modulate.a >= 1 && material_ == nullptr &&
      (light_set_ < 0 || light_sets_[static_cast<std::size_t>(light_set_)].modulate.a >= 1);
  const bool ring = std::any_of(c.border.begin(), c.border.end(), [](float b) { return b > 0; });
  if (core_painted_over && c.edge_covered && !ring && c.feather <= 0) return;
  use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, material_}, true);
  const float scale = t.length_scale();
  const float aa = std::clamp(c.aa_width, 0.25f, 8.0f);
  const auto radii = fit_corner_radii(c.rect, c.radii);
  const float max_r = std::max({radii[0], radii[1], radii[2], radii[3], c.feather}) * scale;
  const int segments = c.corner_detail > 0 ? c.corner_detail : corner_segments_for(max_r);
  auto to_screen = [&](std::vector<Vector2> pts) {
    for (Vector2& p : pts) p = t.xform(p);
    return pts;
  };
  const std::uint32_t color = pack_color(c.color * item.modulate);
  const std::vector<Vector2> outer = to_screen(rounded_rect_contour(c.rect, radii, segments));
  if (!ring) {
    if (c.feather > 0) {
      // Under an opaque shape only the feather shows; drawing the core would only overdraw.
      if (!(c.core_covered && item.modulate.a >= 1) && !c.core_hidden)
        fill_polygon(outer, {color}, false, true);
      std::array<float, 4> grown = radii;
      for (float& r : grown) r += c.feather;
      const auto halo = to_screen(rounded_rect_contour(c.rect.grow(c.feather), grown, segments));
      fringe_strip(outer, {color}, halo, {with_alpha_zero(color)});
      return;
    }
    const bool opaque_cover = item.modulate.a >= 1 && material_ == nullptr &&
                              (light_set_ < 0 ||
                               light_sets_[static_cast<std::size_t>(light_set_)].modulate.a >= 1);
    if (!core_painted_over && opaque_cover && c.covered_inside.has_area() &&
        fill_around_cover(c, t, outer, color, segments, scale, aa))
      return;
    // The core of a large opaque fill goes into a batch of its own drawn unblended, its soft
    // edge after it as before: the two meet edge for edge and never overlap.
    const bool full_alpha = (color >> 24) == 0xFFu;
    if (!core_painted_over && opaque_cover && full_alpha && light_set_ < 0 &&
        double(c.rect.get_area()) * scale * scale >= kMinUnblendedPixels) {
      const std::vector<Vector2> screen = deduplicated(outer, true);
      if (screen.size() >= 3) {
        CanvasBatch& open = batches_.back();  // opened above for this rect, or joined
        if (open.op == StencilOpKind::Draw && open.index_count == 0)
          open.unblended = true;
        else
          use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, nullptr, false, true},
              true);
        fill_polygon(c.antialiased ? offset_contour(screen, -0.5f * aa) : screen, {color}, false,
                     true);
        use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, nullptr}, true);
        if (c.antialiased) fill_polygon(outer, {color}, true, true, aa, false);
        return;
      }
    }
    fill_polygon(outer, {color}, c.antialiased, true, aa, !core_painted_over);
    return;
  }
  const Rect2 inner_rect =
      c.rect.grow_individual(-c.border[0], -c.border[1], -c.border[2], -c.border[3]);
  if (inner_rect.size.x <= 0 || inner_rect.size.y <= 0) {
    fill_polygon(outer, {color}, c.antialiased, true, aa);
    return;
  }
  const std::array<float, 4> inner_radii = {
      std::max(0.0f, radii[0] - std::max(c.border[0], c.border[1])),
      std::max(0.0f, radii[1] - std::max(c.border[1], c.border[2])),
      std::max(0.0f, radii[2] - std::max(c.border[2], c.border[3])),
      std::max(0.0f, radii[3] - std::max(c.border[3], c.border[0]))};
  const std::vector<Vector2> inner =
      to_screen(rounded_rect_contour(inner_rect, inner_radii, segments));
  const std::uint32_t inner_color = pack_color(c.inner_color * item.modulate);
  if (!c.antialiased) {
    fringe_strip(outer, {color}, inner, {inner_color});
    return;
  }
  const auto outer_core = offset_contour(outer, -0.5f * aa);
  const auto inner_core = offset_contour(inner, 0.5f * aa);
  fringe_strip(outer_core, {color}, inner_core, {inner_color});
  fringe_strip(outer_core, {color}, offset_contour(outer, 0.5f * aa), {with_alpha_zero(color)});
  if (inner_color == color)
    fringe_strip(inner_core, {color}, offset_contour(inner, -0.5f * aa), {with_alpha_zero(color)});
}

bool CanvasBatcher::fill_around_cover(const RoundedRectCommand& c, const Transform2D& t,
                                      const std::vector<Vector2>& outer, std::uint32_t color,
                                      int segments, float scale, float aa) {
  if (scale <= 0) return false;
  // A pixel of margin inside the cover keeps every pixel the fill leaves out under the cover,
  // whatever the rasteriser does on the cover's own edge.
  const float margin = 1.0f / scale;
  const Rect2 hole_rect = c.covered_inside.grow(-margin);
  if (hole_rect.size.x <= 0 || hole_rect.size.y <= 0) return false;
  std::array<float, 4> hole_radii = c.covered_inside_radii;
  for (float& r : hole_radii) r = std::max(0.0f, r - margin);
  hole_radii = fit_corner_radii(hole_rect, hole_radii);
  std::vector<Vector2> hole = rounded_rect_contour(hole_rect, hole_radii, segments);
  for (Vector2& p : hole) p = t.xform(p);
  // The core as fill_polygon makes it: its distinct points are the same floats, so the ring
  // meets the fringe edge for edge. Point for point it pairs with the hole's contour.
  const std::vector<Vector2> core = c.antialiased ? offset_contour(outer, -0.5f * aa) : outer;
  if (core.size() != hole.size()) return false;
  const std::vector<Vector2> distinct = deduplicated(core, true);
  if (distinct.size() < 3) return false;
  const float sign = polygon_signed_area(distinct) >= 0 ? 1.0f : -1.0f;
  for (const Vector2& h : hole) {
    for (std::size_t e = 0; e < distinct.size(); ++e) {
      const Vector2 a = distinct[e], b = distinct[(e + 1) % distinct.size()];
      if ((b - a).cross(h - a) * sign <= 0) return false;  // not well inside the core
    }
  }
  if (c.antialiased) fill_polygon(outer, {color}, true, true, aa, false);
  fringe_strip(core, {color}, hole, {color});
  return true;
}

void CanvasBatcher::add_text(const TextCommand& c, const Transform2D& t,
                             const ItemDrawState& item) {
  const float scale = t.length_scale();
  if (scale <= 0) return;
  const float px = c.size * scale, outline_px = c.outline * scale;
  const Vector2 ux = t.x / scale, uy = t.y / scale;
  const bool axis_aligned = std::fabs(t.x.y) < 1e-6f && std::fabs(t.y.x) < 1e-6f;
  const std::uint32_t color = pack_color(c.color * item.modulate);
  for (const ShapedGlyph& g : c.line.glyphs) {
    GlyphImage gi;
    if (!g.font || !g.font->glyph_image(g.glyph, px, outline_px, gi) || !gi.texture) continue;
    use({gi.texture, gi.nearest ? SamplerKind::NearestClamp : SamplerKind::LinearClamp, material_});
    Vector2 origin = t.xform(c.position + Vector2(g.x, g.y));
    // Snapping the pen to whole pixels keeps unrotated text crisp.
    if (axis_aligned) origin = origin.round();
    const float k = gi.texel_scale;
    const Vector2 p0 = origin + ux * (gi.left * k) + uy * (gi.top * k);
    const Vector2 dx = ux * (static_cast<float>(gi.w) * k),
                  dy = uy * (static_cast<float>(gi.h) * k);
    const float clamp[4] = {static_cast<float>(gi.x), static_cast<float>(gi.y),
                            static_cast<float>(gi.x + gi.w), static_cast<float>(gi.y + gi.h)};
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    vertex(p0, {clamp[0], clamp[1]}, color, clamp);
    vertex(p0 + dx, {clamp[2], clamp[1]}, color, clamp);
    vertex(p0 + dx + dy, {clamp[2], clamp[3]}, color, clamp);
    vertex(p0 + dy, {clamp[0], clamp[3]}, color, clamp);
    triangle(base, base + 1, base + 2);
    triangle(base, base + 2, base + 3);
  }
}

void CanvasBatcher::push_clip(const Rect2& rect, const std::array<float, 4>& radii,
                              const Transform2D& transform, bool geometric) {
  const float scale = transform.length_scale();
  const auto fitted = fit_corner_radii(rect, radii);
  const float max_r = std::max({fitted[0], fitted[1], fitted[2], fitted[3]}) * scale;
  const int segments = max_r <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(max_r / 2)), 2, 24);
  std::vector<Vector2> shape = rounded_rect_contour(rect, fitted, segments);
  for (Vector2& p : shape) p = transform.xform(p);
  clip_is_geometric_.push_back(geometric);
  if (geometric) {
    GeometricClip clip;
    clip.sign = polygon_signed_area(shape) >= 0 ? 1.0f : -1.0f;
    clip.bounds = Rect2(shape.empty() ? Vector2() : shape[0], Vector2());
    for (const Vector2& p : shape) clip.bounds = clip.bounds.expand(p);
    // Unrotated: the rect less its largest corner on every side is wholly inside.
    const bool axis_aligned =
        std::fabs(transform.x.y) < 1e-6f && std::fabs(transform.y.x) < 1e-6f;
    if (axis_aligned) {
      const float r = std::max({fitted[0], fitted[1], fitted[2], fitted[3]});
      const Rect2 inner = rect.grow(-r);
      if (inner.size.x > 0 && inner.size.y > 0) {
        const Vector2 p0 = transform.xform(inner.position), p1 = transform.xform(inner.end());
        clip.inner = Rect2(p0, Vector2()).expand(p1);
      }
    }
    for (std::size_t e = 0; e < shape.size(); ++e) {
      const Vector2 d = shape[(e + 1) % shape.size()] - shape[e];
      clip.far_corner.push_back(static_cast<std::uint8_t>((clip.sign * d.y >= 0 ? 1 : 0) |
                                                          (clip.sign * -d.x >= 0 ? 2 : 0)));
    }
    clip.shape = std::move(shape);
    geometric_clips_.push_back(std::move(clip));
    return;
  }
  clip_shapes_.push_back(shape);
  CanvasBatch batch;
  batch.texture = GlyphAtlas::instance().texture();
  batch.op = StencilOpKind::PushClip;
  batch.solid = true;
  batch.clip_depth = clip_depth_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(batch);
  // Outer geometric clips do not cut the stencil shape: the stencil itself meets them.
  std::vector<GeometricClip> outer;
  outer.swap(geometric_clips_);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const Vector2& p : shape) solid_vertex(p, 0xFFFFFFFFu);
  for (std::uint32_t i = 1; i + 1 < shape.size(); ++i) triangle(base, base + i, base + i + 1);
  outer.swap(geometric_clips_);
  ++clip_depth_;
}

void CanvasBatcher::pop_clip() {
  if (clip_is_geometric_.empty()) return;
  const bool geometric = clip_is_geometric_.back();
  clip_is_geometric_.pop_back();
  if (geometric) {
    if (!geometric_clips_.empty()) geometric_clips_.pop_back();
    return;
  }
  if (clip_depth_ == 0 || clip_shapes_.empty()) return;
  const std::vector<Vector2> shape = std::move(clip_shapes_.back());
  clip_shapes_.pop_back();
  CanvasBatch batch;
  batch.texture = GlyphAtlas::instance().texture();
  batch.op = StencilOpKind::PopClip;
  batch.solid = true;
  batch.clip_depth = clip_depth_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(batch);
  std::vector<GeometricClip> outer;
  outer.swap(geometric_clips_);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const Vector2& p : shape) solid_vertex(p, 0xFFFFFFFFu);
  for (std::uint32_t i = 1; i + 1 < shape.size(); ++i) triangle(base, base + i, base + i + 1);
  outer.swap(geometric_clips_);
  --clip_depth_;
}

}  // namespace engine
