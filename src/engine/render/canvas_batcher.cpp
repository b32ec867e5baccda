#include "engine/render/canvas_batcher.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/instanced_quads.hpp"

namespace engine {
namespace {

constexpr float kNoClamp[4] = {-1e9f, -1e9f, 1e9f, 1e9f};

float transform_scale(const Transform2D& t) {
  return std::sqrt(std::fabs(t.determinant()));
}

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
  clip_depth_ = 0;
  clip_shapes_.clear();
  light_sets_.clear();
  light_set_ = -1;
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

void CanvasBatcher::add_screen_copy(const Rect2& region, bool mipmaps) {
  CanvasBatch& b = step(StencilOpKind::ScreenCopy);
  b.region = region;
  b.mipmaps = mipmaps;
}

void CanvasBatcher::begin_group() {
  step(StencilOpKind::BeginGroup);
}

void CanvasBatcher::end_group(Color modulate) {
  step(StencilOpKind::EndGroup).group_modulate = modulate;
}

void CanvasBatcher::use(const Style& style, bool solid) {
  if (!batches_.empty()) {
    const CanvasBatch& last = batches_.back();
    bool same_state = last.op == StencilOpKind::Draw && last.clip_depth == clip_depth_ &&
                      last.material == style.material && last.light_set == light_set_ &&
                      (!item_ || light_set_ < 0 || last.light_mask == item_->light_mask);
    // Shaders read item-local and canvas positions, so items with materials do not merge.
    if (same_state && style.material && item_)
      same_state = last.item_transform == item_->transform &&
                   last.canvas_transform == item_->canvas_transform;
    // Flat colour samples the atlas' white block, which looks the same through any sampler.
    if (same_state && last.texture == style.texture && (solid || last.sampler == style.sampler))
      return;
  }
  CanvasBatch batch;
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
  indices_.insert(indices_.end(), {a, b, c});
  batches_.back().index_count += 3;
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
                                 bool convex, float fringe) {
  // Per-point colours must follow the deduplication, so only dedupe single-colour shapes.
  const bool per_point = colors_in.size() > 1;
  const std::vector<Vector2> screen = per_point ? screen_in : deduplicated(screen_in, true);
  const std::size_t n = screen.size();
  if (n < 3 || (per_point && colors_in.size() != n)) return;
  const std::vector<Vector2> core = antialiased ? offset_contour(screen, -0.5f * fringe) : screen;
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) solid_vertex(core[i], colors_in[per_point ? i : 0]);
  if (convex) {
    for (std::uint32_t i = 1; i + 1 < n; ++i) triangle(base, base + i, base + i + 1);
  } else {
    const std::vector<int> tris = triangulate_polygon(screen);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
      triangle(base + static_cast<std::uint32_t>(tris[i]),
               base + static_cast<std::uint32_t>(tris[i + 1]),
               base + static_cast<std::uint32_t>(tris[i + 2]));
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
  if (!c.texture) {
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
  use({c.texture.get(), sampler_for(item.filter, item.repeat), material_});
  const Vector2 size(static_cast<float>(c.texture->width()),
                     static_cast<float>(c.texture->height()));
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const Vector2 uv = c.uvs.size() == screen.size() ? c.uvs[i] * size : Vector2();
    vertex(screen[i], uv, colors[colors.size() == 1 ? 0 : i], kNoClamp);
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
  const float width_px = c.width < 0 ? 1.0f : c.width * transform_scale(t);
  stroke(screen, colors, width_px, c.closed, c.antialiased);
}

void CanvasBatcher::add_texture_rect(const TextureRectCommand& c, const Transform2D& t,
                                     const ItemDrawState& item) {
  const Texture* tex = c.texture.get();
  const TextureRepeat repeat = c.tile ? TextureRepeat::Repeat : item.repeat;
  use({c.texture.get(), sampler_for(item.filter, repeat), material_});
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
  const Vector2 p[4] = {c.rect.position,
                        {c.rect.end().x, c.rect.position.y},
                        c.rect.end(),
                        {c.rect.position.x, c.rect.end().y}};
  Vector2 uv[4] = {
      src.position, {src.end().x, src.position.y}, src.end(), {src.position.x, src.end().y}};
  if (c.transpose) std::swap(uv[1], uv[3]);
  const std::uint32_t color = pack_color(c.modulate * item.modulate);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertex(t.xform(p[i]), uv[i], color, clamp);
  triangle(base, base + 1, base + 2);
  triangle(base, base + 2, base + 3);
}

void CanvasBatcher::add_mesh(const MeshCommand& c, const Transform2D& t,
                             const ItemDrawState& item) {
  if (c.points.empty() || c.indices.empty()) return;
  Vector2 size(1, 1);
  if (c.texture) {
    use({c.texture.get(), sampler_for(item.filter, item.repeat), material_});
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
      vertex(t.xform(c.points[i]), uv, packed, kNoClamp);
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
  use({GlyphAtlas::instance().texture(), SamplerKind::LinearClamp, material_}, true);
  const float scale = transform_scale(t);
  const float aa = std::clamp(c.aa_width, 0.25f, 8.0f);
  const auto radii = fit_corner_radii(c.rect, c.radii);
  const float max_r = std::max({radii[0], radii[1], radii[2], radii[3], c.feather}) * scale;
  const int segments =
      c.corner_detail > 0
          ? c.corner_detail
          : (max_r <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(max_r / 3)), 2, 16));
  auto to_screen = [&](std::vector<Vector2> pts) {
    for (Vector2& p : pts) p = t.xform(p);
    return pts;
  };
  const std::uint32_t color = pack_color(c.color * item.modulate);
  const bool ring = std::any_of(c.border.begin(), c.border.end(), [](float b) { return b > 0; });
  const std::vector<Vector2> outer = to_screen(rounded_rect_contour(c.rect, radii, segments));
  if (!ring) {
    if (c.feather > 0) {
      fill_polygon(outer, {color}, false, true);
      std::array<float, 4> grown = radii;
      for (float& r : grown) r += c.feather;
      const auto halo = to_screen(rounded_rect_contour(c.rect.grow(c.feather), grown, segments));
      fringe_strip(outer, {color}, halo, {with_alpha_zero(color)});
      return;
    }
    fill_polygon(outer, {color}, c.antialiased, true, aa);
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

void CanvasBatcher::add_text(const TextCommand& c, const Transform2D& t,
                             const ItemDrawState& item) {
  const float scale = transform_scale(t);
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
                              const Transform2D& transform) {
  const float scale = transform_scale(transform);
  const auto fitted = fit_corner_radii(rect, radii);
  const float max_r = std::max({fitted[0], fitted[1], fitted[2], fitted[3]}) * scale;
  const int segments = max_r <= 0 ? 1 : std::clamp(static_cast<int>(std::ceil(max_r / 2)), 2, 24);
  std::vector<Vector2> shape = rounded_rect_contour(rect, fitted, segments);
  for (Vector2& p : shape) p = transform.xform(p);
  clip_shapes_.push_back(shape);
  CanvasBatch batch;
  batch.texture = GlyphAtlas::instance().texture();
  batch.op = StencilOpKind::PushClip;
  batch.clip_depth = clip_depth_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(batch);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const Vector2& p : shape) solid_vertex(p, 0xFFFFFFFFu);
  for (std::uint32_t i = 1; i + 1 < shape.size(); ++i) triangle(base, base + i, base + i + 1);
  ++clip_depth_;
}

void CanvasBatcher::pop_clip() {
  if (clip_depth_ == 0 || clip_shapes_.empty()) return;
  const std::vector<Vector2> shape = std::move(clip_shapes_.back());
  clip_shapes_.pop_back();
  CanvasBatch batch;
  batch.texture = GlyphAtlas::instance().texture();
  batch.op = StencilOpKind::PopClip;
  batch.clip_depth = clip_depth_;
  batch.first_index = static_cast<std::uint32_t>(indices_.size());
  batches_.push_back(batch);
  const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
  for (const Vector2& p : shape) solid_vertex(p, 0xFFFFFFFFu);
  for (std::uint32_t i = 1; i + 1 < shape.size(); ++i) triangle(base, base + i, base + i + 1);
  --clip_depth_;
}

}  // namespace engine
