#include "engine/render/canvas_occlusion.hpp"

#include <algorithm>
#include <array>

#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

bool full_alpha(std::uint32_t rgba) { return (rgba >> 24) == 0xFF; }

// Whether the batch's pixels come out fully opaque wherever its vertices are at full alpha
// (`by_vertices`), or everywhere (`always`, a shader that says so).
struct Opacity {
  bool always = false;
  bool by_vertices = false;
};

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

// Two triangles in a row that make one axis-aligned rectangle over the whole viewport (for a
// shader that paints every fragment opaque, the core of an antialiased rectangle over it).
bool covers_viewport(const CanvasBatch& b, const CanvasBatcher& batches, Opacity opacity,
                     float width, float height) {
  const auto& idx = batches.indices();
  const auto& v = batches.vertices();
  const std::uint32_t end = b.first_index + b.index_count;
  for (std::uint32_t i = b.first_index; i + 6 <= end; i += 3) {
    float x0 = v[idx[i]].x, x1 = x0, y0 = v[idx[i]].y, y1 = y0;
    bool opaque = true;
    for (std::uint32_t k = i; k < i + 6; ++k) {
      const CanvasVertex& p = v[idx[k]];
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      opaque = opaque && full_alpha(p.color);
    }
    if (!opacity.always && !opaque) continue;
    // An antialiased shape's core stops half a pixel inside its edge and the fringe around it
    // covers the rest: for a shader that paints every fragment opaque, that fringe counts too.
    const float reach = opacity.always ? 0.5f : 0.0f;
    if (x0 > reach || y0 > reach || x1 < width - reach || y1 < height - reach) continue;
    // Every vertex on a corner of that box and the two triangles' areas adding up to it:
    // the pair is the rectangle itself, not two slivers inside it.
    bool on_corners = true;
    double area = 0;
    for (std::uint32_t t = i; t < i + 6; t += 3) {
      const CanvasVertex &a = v[idx[t]], &p = v[idx[t + 1]], &c = v[idx[t + 2]];
      area += 0.5 * std::abs(double(p.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (p.y - a.y));
      for (const CanvasVertex* q : {&a, &p, &c})
        on_corners = on_corners && (q->x == x0 || q->x == x1) && (q->y == y0 || q->y == y1);
    }
    const double box = double(x1 - x0) * (y1 - y0);
    if (on_corners && std::abs(area - box) <= box * 1e-6) return true;
  }
  return false;
}

}  // namespace

std::vector<bool> hidden_batches(const CanvasBatcher& batches, int width, int height) {
  const auto& list = batches.batches();
  std::vector<bool> hidden(list.size(), false);
  if (width <= 0 || height <= 0) return hidden;
  std::size_t start = 0;   // the first batch a layer may hide
  bool start_clean = true;  // no stencil clip open at `start`
  int clips = 0;            // stencil clips open after the batch in hand
  int groups = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CanvasBatch& b = list[i];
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
        break;
      default:
        continue;
    }
    if (groups != 0 || clips != 0 || !start_clean || b.index_count < 6) continue;
    const Opacity opacity = opacity_of(b, batches);
    if (!opacity.always && !opacity.by_vertices) continue;
    if (!covers_viewport(b, batches, opacity, float(width), float(height))) continue;
    std::fill(hidden.begin() + std::ptrdiff_t(start), hidden.begin() + std::ptrdiff_t(i), true);
  }
  return hidden;
}

}  // namespace engine
