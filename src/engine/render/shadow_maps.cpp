#include "engine/render/shadow_maps.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_program.hpp"
#include "engine/render/draw_timing.hpp"
#include "engine/render/gl_program_build.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/shadow_retrace.hpp"
#include "engine/render/shadow_tiles.hpp"

namespace engine {
namespace {

// Texel (x, y) holds the light's share at the centre of its block of canvas pixels,
// (kTexel x + kTexel / 2, kTexel y + kTexel / 2).
constexpr const char* kMapHead = R"(
precision highp float;
precision highp int;
uniform vec2 u_light;
uniform float u_smooth;
uniform int u_row;
out vec4 frag_color;
)";
constexpr const char* kMapMain = R"(
void main() {
  float share = plv_visibility(gl_FragCoord.xy * PLV_SHADOW_TEXEL, u_light, u_row, u_smooth);
  frag_color = vec4(share, 0.0, 0.0, 1.0);
}
)";
// The maps are drawn as rectangles of whole texels, given in canvas pixels; u_size is the
// canvas extent the maps cover.
constexpr const char* kMapVertex = R"(
in vec2 a_position;
uniform vec2 u_size;
void main() {
  gl_Position = vec4(a_position / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Where no occluder can come between a pixel and the light, all of it arrives, as a trace of
// the pixel would find; this costs none of the trace's walk.
constexpr const char* kLitMain = R"(
precision highp float;
out vec4 frag_color;
void main() {
  frag_color = vec4(1.0, 0.0, 0.0, 1.0);
}
)";

}  // namespace

ShadowMaps::~ShadowMaps() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  if (program_) g.DeleteProgram(program_);
  if (lit_program_) g.DeleteProgram(lit_program_);
  if (vertices_) g.DeleteBuffers(1, &vertices_);
  if (framebuffer_) g.DeleteFramebuffers(1, &framebuffer_);
  if (maps_) g.DeleteTextures(1, &maps_);
  if (edges_) g.DeleteTextures(1, &edges_);
  if (vao_) g.DeleteVertexArrays(1, &vao_);
}

bool ShadowMaps::ensure_gl(const std::string& version_line, int width, int height) {
  if (failed_) return false;
  const auto& g = gl();
  if (!program_) {
    std::string error;
    program_ = link_gl_program(version_line + "\n" + kMapVertex,
                               version_line + "\n" + shadow_texel_define() + kMapHead +
                                   shadow_trace_glsl() + kMapMain,
                               {"a_position"}, &error);
    if (program_)
      lit_program_ = link_gl_program(version_line + "\n" + kMapVertex,
                                     version_line + "\n" + kLitMain, {"a_position"}, &error);
    if (!program_ || !lit_program_) {
      failed_ = true;
      push_warning("shadow maps unavailable", "lit items draw without shadows: " + error);
      return false;
    }
    g.UseProgram(program_);
    g.Uniform1i(g.GetUniformLocation(program_, "u_edges"), kEdgeTextureUnit);
    light_ = g.GetUniformLocation(program_, "u_light");
    smooth_ = g.GetUniformLocation(program_, "u_smooth");
    row_ = g.GetUniformLocation(program_, "u_row");
    edge_count_ = g.GetUniformLocation(program_, "u_edge_count");
    tiles_ = g.GetUniformLocation(program_, "u_tiles");
    size_ = g.GetUniformLocation(program_, "u_size");
    lit_size_ = g.GetUniformLocation(lit_program_, "u_size");
    g.GenBuffers(1, &vertices_);
    g.GenVertexArrays(1, &vao_);
    g.BindVertexArray(vao_);
    g.BindBuffer(GL_ARRAY_BUFFER, vertices_);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    g.BindVertexArray(0);
    g.BindBuffer(GL_ARRAY_BUFFER, 0);
    g.GenFramebuffers(1, &framebuffer_);
    g.GenTextures(1, &edges_);
  }
  // Texels enough to cover the canvas.
  width = (width + kTexel - 1) / kTexel;
  height = (height + kTexel - 1) / kTexel;
  if (width > width_ || height > height_) {
    // Grown, never shrunk: canvases of two sizes would otherwise make each other's maps again.
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    if (!maps_) g.GenTextures(1, &maps_);
    g.ActiveTexture(GL_TEXTURE0 + kShadowMapTextureUnit);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, maps_);
    g.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, width_, height_, kLayers, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    // Read between texels, where the pixels lie.
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    cache_.clear();
    // The edge rows, then per light the tile lists of a map as large as the maps (tiles are
    // counted in canvas pixels).
    const int tile = kShadowTileSize;
    const long long tiles =
        (long long)((width_ * kTexel + tile - 1) / tile) * ((height_ * kTexel + tile - 1) / tile);
    list_rows_ = static_cast<int>((tiles * (kShadowTileFloats / 4) + kMaxOccluderEdges - 1) /
                                  kMaxOccluderEdges);
    g.ActiveTexture(GL_TEXTURE0 + kEdgeTextureUnit);
    g.BindTexture(GL_TEXTURE_2D, edges_);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kMaxOccluderEdges,
                 kMaxShadowLights * (1 + list_rows_), 0, GL_RGBA, GL_FLOAT, nullptr);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.ActiveTexture(GL_TEXTURE0);
  }
  return true;
}

void ShadowMaps::prepare(const std::string& version_line, std::span<const ShadowMapKey> keys,
                         std::span<int> layers) {
  std::fill(layers.begin(), layers.end(), -1);
  if (keys.empty()) return;

  int width = 0, height = 0;
  for (const ShadowMapKey& key : keys) {
    width = std::max(width, key.width);
    height = std::max(height, key.height);
  }
  if (width <= 0 || height <= 0 || !ensure_gl(version_line, width, height)) return;
  const auto& g = gl();
  const std::size_t n = std::min<std::size_t>(keys.size(), kMaxShadowLights);
  bool drawing = false;
  GLint framebuffer = 0, viewport[4] = {}, scissor[4] = {}, array_buffer = 0;
  GLboolean scissored = GL_FALSE;
  for (std::size_t i = 0; i < n; ++i) {
    // With no edge in its reach a light is seen everywhere: it needs no map, and drawn without
    // a shadow it adds exactly what it would with one that takes nothing away.
    if (keys[i].edges.empty()) continue;
    ShadowMapCache::Place place = cache_.place(keys[i]);
    if (place.layer < 0) {
      if (!warned_full_) push_warning("shadow maps full", "a light draws without its shadow");
      warned_full_ = true;
      continue;
    }
    layers[i] = place.layer;
    if (!place.fresh) continue;
    if (!drawing) {
      drawing = true;
      g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
      g.GetIntegerv(GL_VIEWPORT, viewport);
      g.GetIntegerv(GL_SCISSOR_BOX, scissor);
      g.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
      scissored = g.IsEnabled(GL_SCISSOR_TEST);
      // The maps are drawn into, not read, until they are done.
      g.ActiveTexture(GL_TEXTURE0 + kShadowMapTextureUnit);
      g.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
      g.BindTexture(GL_TEXTURE_2D, edges_);
      g.BindSampler(kEdgeTextureUnit, 0);
      g.ActiveTexture(GL_TEXTURE0);
      g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
      g.UseProgram(program_);
      g.BindVertexArray(vao_);
      g.Disable(GL_BLEND);
      g.Disable(GL_STENCIL_TEST);
      g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      g.Enable(GL_SCISSOR_TEST);
      g.Viewport(0, 0, width_, height_);
    }
    draw(keys[i], static_cast<int>(i), place.layer,
         place.after_edges ? &place.edges_before : nullptr);
  }
  if (drawing) {
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(framebuffer));
    g.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    g.Scissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored) g.Disable(GL_SCISSOR_TEST);
    g.BindVertexArray(0);
    g.BindBuffer(GL_ARRAY_BUFFER, static_cast<unsigned>(array_buffer));
  }
  g.ActiveTexture(GL_TEXTURE0 + kShadowMapTextureUnit);
  g.BindTexture(GL_TEXTURE_2D_ARRAY, maps_);
  g.ActiveTexture(GL_TEXTURE0);
}

void ShadowMaps::draw(const ShadowMapKey& key, int row, int layer,
                      const std::vector<float>* edges_before) {
  const auto& g = gl();
  const int count = static_cast<int>(std::min<std::size_t>(key.edges.size() / 4, kMaxOccluderEdges));
  if (count > 0) {
    g.ActiveTexture(GL_TEXTURE0 + kEdgeTextureUnit);
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, row, count, 1, GL_RGBA, GL_FLOAT, key.edges.data());
    g.ActiveTexture(GL_TEXTURE0);
  }
  int counts[kMaxShadowLights] = {};
  counts[row] = count;
  g.Uniform1iv(edge_count_, kMaxShadowLights, counts);
  g.Uniform2f(light_, key.light.x, key.light.y);
  g.Uniform1f(smooth_, key.smooth);
  g.Uniform1i(row_, row);
  g.FramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, maps_, 0, layer);
  // Only where the light reaches is the map read, filtered between the two texels nearest a
  // pixel: a texel and a pixel to spare on every side. In canvas pixels, on the texels' grid.
  const Vector2 spare(kTexel + 1, kTexel + 1);
  const Vector2 lo = (key.light - key.half_size - spare) / float(kTexel);
  const Vector2 hi = (key.light + key.half_size + spare) / float(kTexel);
  const int w = (key.width + kTexel - 1) / kTexel, h = (key.height + kTexel - 1) / kTexel;
  const int x0 = std::clamp(static_cast<int>(std::floor(lo.x)), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::floor(lo.y)), 0, h);
  const int x1 = std::clamp(static_cast<int>(std::ceil(hi.x)), x0, w);
  const int y1 = std::clamp(static_cast<int>(std::ceil(hi.y)), y0, h);
  if (x1 <= x0 || y1 <= y0) return;
  const TracedArea whole{x0 * kTexel, y0 * kTexel, x1 * kTexel, y1 * kTexel};
  // The layer holds this light's map with other occluders: only where their shadows were or
  // now are can a share differ.
  std::optional<std::vector<TracedArea>> parts;
  if (edges_before)
    parts = shadow_changes(*edges_before, key.edges, key.light, key.smooth, whole, 1, kTexel);
  const std::vector<TracedArea> areas = parts ? std::move(*parts) : std::vector{whole};
  // Each tile walks only the occluders that can shadow it, and one that none can is filled
  // without a walk; where a tile would need too many, every pixel walks them all.
  const std::optional<ShadowTiles> tiles = shadow_tiles(key.edges, key.light, key.smooth, whole);
  const ShadowMapParts split = tiles ? split_by_tiles(*tiles, areas) : ShadowMapParts{areas, {}};
  if (tiles) {
    // Whole texel rows of the lists, the last one filled out.
    const int list_row = kMaxShadowLights + row * list_rows_;
    const std::size_t row_floats = std::size_t(kMaxOccluderEdges) * 4;
    const std::size_t rows = (tiles->lists.size() + row_floats - 1) / row_floats;
    upload_.assign(tiles->lists.begin(), tiles->lists.end());
    upload_.resize(rows * row_floats, 0.0f);
    g.ActiveTexture(GL_TEXTURE0 + kEdgeTextureUnit);
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, list_row, kMaxOccluderEdges, static_cast<int>(rows),
                    GL_RGBA, GL_FLOAT, upload_.data());
    g.ActiveTexture(GL_TEXTURE0);
    g.Uniform4i(tiles_, tiles->x0, tiles->y0, tiles->columns, list_row);
  } else {
    g.Uniform4i(tiles_, 0, 0, 0, -1);
  }
  // Two triangles a rectangle: the lit ones first, then those to trace.
  quads_.clear();
  for (const auto* list : {&split.lit, &split.traced})
    for (const TracedArea& a : *list) {
      const float x0f = float(a.x0), y0f = float(a.y0), x1f = float(a.x1), y1f = float(a.y1);
      quads_.insert(quads_.end(), {x0f, y0f, x1f, y0f, x0f, y1f, x0f, y1f, x1f, y0f, x1f, y1f});
    }
  const bool timed = draw_timing_on();
  const auto start = timed ? (g.Finish(), std::chrono::steady_clock::now())
                           : std::chrono::steady_clock::time_point{};
  g.BindBuffer(GL_ARRAY_BUFFER, vertices_);
  g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)),
               quads_.data(), GL_STREAM_DRAW);
  g.Scissor(x0, y0, x1 - x0, y1 - y0);
  const auto lit_vertices = static_cast<GLsizei>(split.lit.size() * 6);
  const auto traced_vertices = static_cast<GLsizei>(split.traced.size() * 6);
  const float covered_x = float(width_ * kTexel), covered_y = float(height_ * kTexel);
  if (lit_vertices > 0) {
    g.UseProgram(lit_program_);
    g.Uniform2f(lit_size_, covered_x, covered_y);
    g.DrawArrays(GL_TRIANGLES, 0, lit_vertices);
    g.UseProgram(program_);
  }
  if (traced_vertices > 0) {
    g.Uniform2f(size_, covered_x, covered_y);
    g.DrawArrays(GL_TRIANGLES, lit_vertices, traced_vertices);
  }
  for (const TracedArea& a : split.traced) traced_texels_ += a.pixels() / (kTexel * kTexel);
  if (timed) {
    g.Finish();
    add_draw_time("shadow map", std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start).count());
  }
  ++maps_drawn_;
}

}  // namespace engine
