#include "engine/render/canvas_renderer.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/canvas_renderer_parts.hpp"
#include "engine/render/canvas_occlusion.hpp"
#include "engine/render/draw_timing.hpp"
#include "engine/render/gl_program_build.hpp"
#include "engine/render/occluder_edges.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/light_pieces.hpp"
#include "engine/render/shadow_retrace.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/mip_levels.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/texel_copies.hpp"

namespace engine {
namespace {

// Flat colour up to this area joins the plain batches beside it (a tile's body between its
// texture passes): one draw call saves the game thread more than its texel reads cost.
constexpr double kMaxJoinedFlatPixels = 128.0 * 128.0;

// Composites a group picture: premultiplied texels read at the same pixel, times the group's
// modulation.
constexpr const char* kCompositeFragment = R"(
precision highp float;
uniform sampler2D u_picture;
uniform vec4 u_color;
out vec4 frag_color;
void main() {
  frag_color = texelFetch(u_picture, ivec2(gl_FragCoord.xy), 0) * u_color;
}
)";

unsigned compile_plain(const std::string& version, const char* vs_text, const char* fs_text) {
  const auto& g = gl();
  auto stage = [&](GLenum type, const char* text) {
    const std::string source = version + "\n" + text;
    const char* s = source.c_str();
    const unsigned shader = g.CreateShader(type);
    g.ShaderSource(shader, 1, &s, nullptr);
    g.CompileShader(shader);
    return shader;
  };
  const unsigned vs = stage(GL_VERTEX_SHADER, vs_text), fs = stage(GL_FRAGMENT_SHADER, fs_text);
  const unsigned program = g.CreateProgram();
  g.AttachShader(program, vs);
  g.AttachShader(program, fs);
  g.LinkProgram(program);
  g.DeleteShader(vs);
  g.DeleteShader(fs);
  GLint linked = 0;
  g.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    g.DeleteProgram(program);
    return 0;
  }
  return program;
}

// Where light `l` can add anything, with a pixel to spare.
Rect2 light_reach(const LightData& l) {
  return Rect2(l.position - l.half_size, l.half_size * 2).grow(1);
}

// Whether light `l` can add to a batch of light mask `mask` drawn inside `reach`.
bool light_reaches(const LightData& l, std::uint32_t mask, const std::optional<Rect2>& reach) {
  if ((l.item_mask & mask) == 0) return false;
  return !reach || light_reach(l).intersects(*reach);
}

// The lights an item can have (at most kMaxLightsPerItem) that can add to a batch of light
// mask `mask` drawn inside `reach`, as indices into the set.
void lights_reaching(const LightSet& set, std::uint32_t mask, const std::optional<Rect2>& reach,
                     std::vector<std::size_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < set.lights.size() && out.size() < kMaxLightsPerItem; ++i)
    if (light_reaches(set.lights[i], mask, reach)) out.push_back(i);
}

// How many light pictures the program of a batch lit by `which` must hold: 2 or all the slots.
int light_pictures(const LightSet& set, std::span<const std::size_t> which) {
  std::array<const Texture*, 2> seen{};
  int count = 0;
  for (const std::size_t i : which) {
    const Texture* texture = set.lights[i].texture;
    if (!texture || std::find(seen.begin(), seen.begin() + count, texture) != seen.begin() + count)
      continue;
    if (count == 2) return kLightTextureSlots;
    seen[static_cast<std::size_t>(count++)] = texture;
  }
  return 2;
}

// Shadow maps are traced over a light's reach rounded up to whole steps of this many pixels.
constexpr float kShadowReachStep = 32.0f;

// A cut into pieces must save this many light-pixels per extra draw call.
constexpr double kLightPixelsPerPiece = 64.0 * 64.0;

// Where a lit batch drawn inside `reach` is drawn piece by piece, each with fewer lights:
// empty where it is drawn whole with all of `which`. The lights of `read_together` (bits as
// in `which`) are those the batch reads from the light map.
void cut_into_light_pieces(const LightSet& set, std::span<const std::size_t> which,
                           std::uint32_t read_together, const Rect2& reach, int width, int height,
                           std::vector<LightPiece>& pieces) {
  pieces.clear();
  if (which.empty()) return;
  std::vector<Rect2> reaches;
  for (const std::size_t i : which) reaches.push_back(light_reach(set.lights[i]));
  const LightPiece area{std::clamp(static_cast<int>(std::floor(reach.position.x)), 0, width),
                        std::clamp(static_cast<int>(std::floor(reach.position.y)), 0, height),
                        std::clamp(static_cast<int>(std::ceil(reach.end().x)), 0, width),
                        std::clamp(static_cast<int>(std::ceil(reach.end().y)), 0, height)};
  pieces = light_pieces(area, reaches, kLightPixelsPerPiece, read_together);
  if (pieces.size() < 2) pieces.clear();
}

// The screen rectangle a batch's triangles cover.
Rect2 drawn_bounds(const CanvasBatcher& batches, const CanvasBatch& b) {
  const auto& v = batches.vertices();
  const auto& idx = batches.indices();
  if (b.index_count == 0) return {};
  Vector2 lo(v[idx[b.first_index]].x, v[idx[b.first_index]].y), hi = lo;
  for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; ++i) {
    const CanvasVertex& c = v[idx[i]];
    lo = Vector2(std::min(lo.x, c.x), std::min(lo.y, c.y));
    hi = Vector2(std::max(hi.x, c.x), std::max(hi.y, c.y));
  }
  return Rect2(lo, hi - lo);
}

// Area of the triangle inside the viewport (0, 0, width, height).
double covered_area(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c,
                    float width, float height) {
  // A triangle cut by the four sides has at most seven corners.
  std::array<Vector2, 8> poly{Vector2{a.x, a.y}, Vector2{b.x, b.y}, Vector2{c.x, c.y}};
  std::array<Vector2, 8> next{};
  std::size_t n = 3;
  const bool inside = std::all_of(poly.begin(), poly.begin() + 3, [&](Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
  });
  if (!inside) {
    // Cut by each side of the viewport in turn: keep where `offset(p) >= 0`.
    auto cut = [&](auto offset) {
      std::size_t m = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % n];
        const float dp = offset(p), dq = offset(q);
        if (dp >= 0) next[m++] = p;
        if ((dp >= 0) != (dq >= 0)) next[m++] = p + (q - p) * (dp / (dp - dq));
      }
      poly = next;
      n = m;
    };
    cut([](Vector2 p) { return p.x; });
    cut([&](Vector2 p) { return width - p.x; });
    cut([](Vector2 p) { return p.y; });
    cut([&](Vector2 p) { return height - p.y; });
  }
  if (n < 3) return 0;
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p = poly[i], q = poly[(i + 1) % n];
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  return std::fabs(area) * 0.5;
}

// Whether a shader after the screen copy at `index` samples it, before a later copy of the
// whole screen replaces it (a copy of a region keeps the rest of the one before).
bool screen_copy_read(const CanvasBatcher& batches, std::size_t index) {
  const auto& list = batches.batches();
  for (std::size_t i = index + 1; i < list.size(); ++i) {
    if (list[i].op == StencilOpKind::ScreenCopy && !list[i].region.has_area()) return false;
    const auto* material = dynamic_cast<const ShaderMaterial*>(list[i].material);
    if (material && material->get_shader() && material->get_shader()->reads_screen_texture())
      return true;
  }
  return false;
}

// The screen rectangle a batch of instances covers: each copy of the quad placed as the vertex
// stage places it. Empty while none is drawn.
// Where instance `n` of an instanced batch lies on screen.
Rect2 instance_bounds(const CanvasBatcher& batches, const CanvasBatch& b, int n) {
  const auto& v = batches.vertices();
  const auto& idx = batches.indices();
  const float* d = b.instances->instance_buffer().data() +
                   std::size_t(n) * InstancedQuads::kFloatsPerInstance;
  std::optional<Rect2> bounds;
  for (std::uint32_t k = b.first_index; k < b.first_index + b.index_count; ++k) {
    const CanvasVertex& c = v[idx[k]];
    const Vector2 p = b.item_transform.xform(
        Vector2(d[0] * c.x + d[1] * c.y + d[3], d[4] * c.x + d[5] * c.y + d[7]));
    bounds = bounds ? bounds->expand(p) : Rect2(p, {});
  }
  return *bounds;
}

Rect2 instanced_bounds(const CanvasBatcher& batches, const CanvasBatch& b) {
  const int n = b.instances ? b.instances->drawn_instance_count() : 0;
  if (n <= 0 || b.index_count == 0) return {};
  Rect2 bounds = instance_bounds(batches, b, 0);
  for (int i = 1; i < n; ++i) bounds = bounds.merge(instance_bounds(batches, b, i));
  return bounds;
}

// Adds `part` to `parts`, joining it with every part it touches (and what the join touches).
void add_copy_part(std::vector<Rect2>& parts, Rect2 part) {
  for (std::size_t j = 0; j < parts.size();) {
    if (parts[j].intersects(part, true)) {
      part = part.merge(parts[j]);
      parts.erase(parts.begin() + std::ptrdiff_t(j));
      j = 0;
    } else {
      ++j;
    }
  }
  parts.push_back(part);
}

// Readers with more triangles than this (or instances) take their batch's bounds as one part.
constexpr std::uint32_t kMaxCopyPieces = 256;

// What the copy at `index` takes: its own region, or for readers of a known reach the screen
// their triangles (or instances) cover, so grown and joined where the parts overlap. An empty
// rectangle is the whole screen. Each triangle or instance counts on its own: one batch can
// hold readers far apart (the panes on the board and in the tray), and the screen between
// them is not read.
std::vector<Rect2> screen_copy_parts(const CanvasBatcher& batches, std::size_t index) {
  const auto& list = batches.batches();
  const CanvasBatch& copy = list[index];
  if (copy.region.has_area() || copy.reader_reach < 0 || copy.mipmaps) return {copy.region};
  // One pixel more for the filter's neighbour.
  const float grow = copy.reader_reach + 1.0f;
  const auto& v = batches.vertices();
  const auto& idx = batches.indices();
  std::vector<Rect2> parts;
  for (std::size_t i = index + 1; i < list.size(); ++i) {
    const CanvasBatch& b = list[i];
    if (b.op == StencilOpKind::ScreenCopy && !b.region.has_area()) break;
    const auto* material = dynamic_cast<const ShaderMaterial*>(b.material);
    if (!material || !material->get_shader() || !material->get_shader()->reads_screen_texture())
      continue;
    if (b.op != StencilOpKind::Draw && b.op != StencilOpKind::Instanced) return {Rect2()};
    const bool instanced = b.op == StencilOpKind::Instanced;
    const int instances = instanced && b.instances ? b.instances->drawn_instance_count() : 0;
    if (b.index_count == 0 || (instanced && instances <= 0)) continue;
    const std::uint32_t pieces = instanced ? std::uint32_t(instances) : b.index_count / 3;
    if (pieces > kMaxCopyPieces) {
      const Rect2 bounds = instanced ? instanced_bounds(batches, b) : drawn_bounds(batches, b);
      add_copy_part(parts, bounds.grow(grow));
      continue;
    }
    if (instanced) {
      for (int n = 0; n < instances; ++n) add_copy_part(parts, instance_bounds(batches, b, n).grow(grow));
      continue;
    }
    for (std::uint32_t k = b.first_index; k + 2 < b.first_index + b.index_count; k += 3) {
      Rect2 triangle(Vector2(v[idx[k]].x, v[idx[k]].y), {});
      triangle = triangle.expand(Vector2(v[idx[k + 1]].x, v[idx[k + 1]].y))
                     .expand(Vector2(v[idx[k + 2]].x, v[idx[k + 2]].y));
      add_copy_part(parts, triangle.grow(grow));
    }
  }
  return parts;
}

// Column-major 3x3 of an affine transform.
void upload_transform(int location, const Transform2D& t) {
  const float m[9] = {t.x.x, t.x.y, 0, t.y.x, t.y.y, 0, t.origin.x, t.origin.y, 1};
  gl().UniformMatrix3fv(location, 1, GL_FALSE, m);
}

// Puts the occluders of an edge row (entries: distance to the light, where the entry starts)
// nearest the light first. A fragment's shadow walk ends once every tap is blocked, and the
// occluders next to the light block the widest fan: in shadow it stops after the first few
// instead of half the row. It also ends at the first occluder farther from the light than the
// fragment (none after it can stand between them). The set of occluders and the answer stay
// the same.
void sort_nearest_first(std::vector<float>& row,
                        std::vector<std::pair<float, std::size_t>>& entries) {
  if (entries.size() < 2) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<float> sorted;
  sorted.reserve(row.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::size_t start = entries[k].second;
    // An entry is its box (4 floats), its count, its distance and two spare, then an edge in 4.
    const std::size_t size = 8 + 4 * static_cast<std::size_t>(row[start + 4]);
    sorted.insert(sorted.end(), row.begin() + std::ptrdiff_t(start),
                  row.begin() + std::ptrdiff_t(start + size));
  }
  row.swap(sorted);
}

}  // namespace

// Lights of one canvas, ready for upload: shadow slots and occluder edges worked out once.
struct CanvasRenderer::PreparedLights {
  const LightSet* set = nullptr;
  std::vector<int> shadow_slot;  // per light, -1 without shadows
  // Per shadow slot: what the light's shadow map depends on (its edges: x0 y0 x1 y1 of every
  // occluder edge that can reach the light) and where lit programs read it (-1: no shadow).
  ShadowMapKey maps[kMaxShadowLights];
  int map_layer[kMaxShadowLights] = {-1, -1, -1, -1};
  // Whether the set's pictures fit the light array, and per light its picture's layer there
  // (where they don't, the programs bind them one by one).
  bool light_array = false;
  std::vector<int> picture_layer;
};

bool& render_coverage_measured() {
  static bool measured = false;
  return measured;
}

void set_render_coverage_measured(bool measured) {
  render_coverage_measured() = measured;
}

namespace {
constexpr GLenum kSamplesPassed = 0x8914;  // desktop GL's; the ES headers lack it
}  // namespace

unsigned begin_counting_samples() {
  const auto& g = gl();
  const auto* version = reinterpret_cast<const char*>(g.GetString(GL_VERSION));
  if (version == nullptr || std::string_view(version).starts_with("OpenGL ES")) return 0;
  GLuint query = 0;
  g.GenQueries(1, &query);
  g.BeginQuery(kSamplesPassed, query);
  return query;
}

long long end_counting_samples(unsigned query) {
  if (query == 0) return -1;
  const auto& g = gl();
  g.EndQuery(kSamplesPassed);
  GLuint samples = 0;
  g.GetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  g.DeleteQueries(1, &query);
  return samples;
}

namespace {

std::string draw_name(const CanvasBatch& b, const ShaderMaterial* material, bool lit) {
  std::string name;
  if (material && material->get_shader()) {
    name = material->get_shader()->name();
  } else {
    name = (b.solid ? "solid " : "texture ") + std::to_string(b.texture->width()) + "x" +
           std::to_string(b.texture->height());
  }
  if (b.owner) {
    const Node* parent = b.owner->get_parent();
    name += " [" + (parent ? parent->get_name() + "/" : std::string()) + b.owner->get_name() + "]";
  }
  if (b.op == StencilOpKind::Instanced) name += " instanced";
  if (b.op == StencilOpKind::PushClip || b.op == StencilOpKind::PopClip) name += " clip";
  if (lit) name += " +lit";
  return name;
}

}  // namespace

// --- CanvasRenderer -------------------------------------------------------------------------

std::unique_ptr<CanvasRenderer> CanvasRenderer::create(const std::string& version_line,
                                                       std::string* error) {
  const auto& g = gl();
  auto r = std::unique_ptr<CanvasRenderer>(new CanvasRenderer());
  r->version_line_ = version_line;
  if (const auto* renderer = reinterpret_cast<const char*>(g.GetString(GL_RENDERER)))
    r->own_textures_.set_software(is_software_rasteriser(renderer));
  r->plain_[0] = build_canvas_program(version_line, kPlainBody, error);
  if (!r->plain_[0].id) return nullptr;
  r->composite_program_ = compile_plain(version_line, kFullScreenTriangleVertex, kCompositeFragment);
  if (!r->composite_program_) {
    if (error) *error = "group composite program failed to link";
    return nullptr;
  }
  g.UseProgram(r->composite_program_);
  g.Uniform1i(g.GetUniformLocation(r->composite_program_, "u_picture"), 0);
  r->composite_color_ = g.GetUniformLocation(r->composite_program_, "u_color");

  g.GenVertexArrays(1, &r->vao_);
  g.GenBuffers(1, &r->vbo_);
  g.GenBuffers(1, &r->ibo_);
  g.GenBuffers(1, &r->piece_ibo_);
  g.GenBuffers(1, &r->instance_vbo_);
  g.BindVertexArray(r->vao_);
  g.BindBuffer(GL_ARRAY_BUFFER, r->vbo_);
  g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo_);
  const GLsizei stride = sizeof(CanvasVertex);
  g.EnableVertexAttribArray(0);
  g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
  g.EnableVertexAttribArray(1);
  g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
  g.EnableVertexAttribArray(2);
  g.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
  g.EnableVertexAttribArray(3);
  g.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, clamp_x0)));
  // Instance attributes: four vec4 per instance, enabled only for instanced draws.
  g.BindBuffer(GL_ARRAY_BUFFER, r->instance_vbo_);
  for (unsigned i = 0; i < 4; ++i) {
    g.VertexAttribPointer(
        4 + i, 4, GL_FLOAT, GL_FALSE, InstancedQuads::kFloatsPerInstance * sizeof(float),
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(float))));
    g.VertexAttribDivisor(4 + i, 1);
  }
  g.BindVertexArray(0);

  g.GenSamplers(static_cast<int>(SamplerKind::Count), r->samplers_);
  for (int i = 0; i < static_cast<int>(SamplerKind::Count); ++i) {
    const auto kind = static_cast<SamplerKind>(i);
    const bool repeat = kind == SamplerKind::LinearRepeat || kind == SamplerKind::NearestRepeat ||
                        kind == SamplerKind::MipmapRepeat;
    const bool nearest = kind == SamplerKind::NearestClamp || kind == SamplerKind::NearestRepeat;
    const bool mip = kind == SamplerKind::MipmapClamp || kind == SamplerKind::MipmapRepeat;
    const unsigned s = r->samplers_[i];
    g.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    g.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    g.SamplerParameteri(s, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.SamplerParameteri(s, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  r->created_ = r->second_start_ = std::chrono::steady_clock::now();
  return r;
}

CanvasRenderer::~CanvasRenderer() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  auto drop = [&](Target& t, bool own_color) {
    if (t.framebuffer) g.DeleteFramebuffers(1, &t.framebuffer);
    if (t.stencil) g.DeleteRenderbuffers(1, &t.stencil);
    if (own_color && t.color) g.DeleteTextures(1, &t.color);
  };
  drop(screen_copy_, true);
  destroy_canvas_program(light_map_program_);
  if (light_map_vao_) g.DeleteVertexArrays(1, &light_map_vao_);
  for (Target& t : groups_) drop(t, true);
  for (auto& [texture, t] : offscreen_) drop(t.target, false);  // the texture owns its GL name
  drop(picture_target_, false);  // the atlas texture owns its GL name
  drop(picture_warm_target_, true);
  g.DeleteSamplers(static_cast<int>(SamplerKind::Count), samplers_);
  g.DeleteBuffers(1, &vbo_);
  g.DeleteBuffers(1, &ibo_);
  g.DeleteBuffers(1, &piece_ibo_);
  g.DeleteBuffers(1, &instance_vbo_);
  g.DeleteVertexArrays(1, &vao_);
  for (CanvasProgram& program : plain_) destroy_canvas_program(program);
  for (auto& [key, program] : programs_) destroy_canvas_program(program);
  g.DeleteProgram(composite_program_);
  if (light_array_.name) g.DeleteTextures(1, &light_array_.name);
}

GlWorkCounts& gl_work_counts() {
  static GlWorkCounts counts;
  return counts;
}

float CanvasRenderer::time() const {
  if (fixed_time_) return *fixed_time_;
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - created_).count();
}

namespace {

std::atomic<std::uint64_t> warm_upload_band{0};

struct UploadFormat {
  bool single = false;  // L8, read as grey
  bool floats = false;  // shader data, uploaded as it is
  GLenum format = GL_RGBA;
  GLenum type = GL_UNSIGNED_BYTE;
  GLint internal = GL_RGBA8;
};

UploadFormat upload_format(const Image& image) {
  UploadFormat f;
  f.single = image.format == ImageFormat::L8;
  f.floats = image.format == ImageFormat::Rgba32F;
  f.format = f.single ? GL_RED : GL_RGBA;
  f.type = f.floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
  f.internal = f.single ? GL_R8 : (f.floats ? GL_RGBA32F : GL_RGBA8);
  return f;
}

// Storage for the whole of level 0, its pixels given or to come.
void specify_texture(const Image& image, const UploadFormat& f, const void* pixels) {
  const auto& g = gl();
  g.TexImage2D(GL_TEXTURE_2D, 0, f.internal, image.width, image.height, 0, f.format, f.type,
               pixels);
  if (f.single) {
    // Single-channel textures read as grey so they draw like any other texture.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
  }
}

void upload_rows(const Image& image, const UploadFormat& f, int first, int end) {
  gl_work_counts().texels_uploaded += std::uint64_t(image.width) * std::uint64_t(end - first);
  const std::size_t stride = static_cast<std::size_t>(image.width) * image.bytes_per_pixel();
  const unsigned char* first_row = image.pixels.data() + static_cast<std::size_t>(first) * stride;
  gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.width, end - first, f.format, f.type,
                     first_row);
}

}  // namespace

void CanvasRenderer::set_warm_upload_band(std::uint64_t texels) {
  warm_upload_band.store(texels, std::memory_order_relaxed);
}

void CanvasRenderer::upload(Texture& texture) {
  const auto& g = gl();
  if (texture.is_render_target()) {
    g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
    return;
  }
  if (texture.gl_name == 0) g.GenTextures(1, &texture.gl_name);
  g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
  if (texture.uploaded_version == texture.version()) return;
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (drawing_warm_samples_ && upload_band(texture)) return;
  if (!banded_.empty()) banded_.erase(&texture);
  const Image& image = texture.image();
  const UploadFormat f = upload_format(image);
  ++gl_work_counts().texture_uploads;
  if (texture.uploaded_width == image.width && texture.uploaded_height == image.height &&
      texture.uploaded_version != 0) {
    // Only the rows that changed: the glyph atlas gains a glyph or two at a time.
    const Texture::DirtyRows whole{0, image.height};
    std::span<const Texture::DirtyRows> spans = texture.dirty_spans();
    if (spans.empty()) spans = {&whole, 1};
    for (const Texture::DirtyRows rows : spans) upload_rows(image, f, rows.first, rows.end);
  } else {
    gl_work_counts().texels_uploaded += std::uint64_t(image.width) * std::uint64_t(image.height);
    specify_texture(image, f, image.pixels.data());
  }
  finish_upload(texture);
}

bool CanvasRenderer::upload_band(Texture& texture) {
  const std::uint64_t budget = warm_upload_band.load(std::memory_order_relaxed);
  if (budget == 0 || texture.uploaded_version != 0) return false;
  const Image& image = texture.image();
  const UploadFormat f = upload_format(image);
  if (f.floats || image.width <= 0 ||
      std::uint64_t(image.width) * std::uint64_t(image.height) <= budget)
    return false;
  // Under way while the texture is the one it began with (a texture made later at its address
  // has uploaded nothing) at the version it began with.
  const auto it = banded_.find(&texture);
  const bool under_way = it != banded_.end() && it->second.version == texture.version() &&
                         texture.uploaded_width == image.width && texture.uploaded_height > 0 &&
                         texture.uploaded_height < image.height;
  if (under_way && it->second.frame == frames_rendered_) return true;
  if (!under_way) {
    specify_texture(image, f, nullptr);
    texture.uploaded_width = image.width;
    texture.uploaded_height = 0;
  }
  banded_[&texture] = {texture.version(), frames_rendered_};
  const int rows =
      static_cast<int>(std::max<std::uint64_t>(1, budget / std::uint64_t(image.width)));
  const int first = texture.uploaded_height;
  const int end = std::min(image.height, first + rows);
  ++gl_work_counts().texture_uploads;
  upload_rows(image, f, first, end);
  texture.uploaded_height = end;
  if (end < image.height) return true;
  banded_.erase(&texture);
  finish_upload(texture);
  return true;
}

void CanvasRenderer::finish_upload(Texture& texture) {
  const Image& image = texture.image();
  if (texture.mipmaps()) {
    const UploadFormat f = upload_format(image);
    if (f.floats) {
      gl().GenerateMipmap(GL_TEXTURE_2D);
    } else {
      // Made here: the driver's own mipmaps would compile its blit program in this frame.
      int level = 0;
      for (const Image& smaller : mip_levels_below(image)) {
        gl().TexImage2D(GL_TEXTURE_2D, ++level, f.internal, smaller.width, smaller.height, 0,
                        f.format, f.type, smaller.pixels.data());
      }
    }
  }
  texture.uploaded_version = texture.version();
  texture.clear_dirty_rows();
  texture.uploaded_width = image.width;
  texture.uploaded_height = image.height;
  texture.drop_pixels();
}

bool CanvasRenderer::has_stencil(unsigned framebuffer) const {
  GLint type = GL_NONE;
  gl().GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                           framebuffer ? GL_STENCIL_ATTACHMENT : GL_STENCIL,
                                           GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  return type != GL_NONE;
}

namespace {

bool opens_a_clip(const CanvasBatcher& batches) {
  return std::any_of(batches.batches().begin(), batches.batches().end(),
                     [](const CanvasBatch& b) { return b.op == StencilOpKind::PushClip; });
}

}  // namespace

void CanvasRenderer::clear(int width, int height, bool with_colour, bool with_stencil) {
  if (width <= 0 || height <= 0) return;
  const auto& g = gl();
  g.Viewport(0, 0, width, height);
  GLbitfield bits = 0;
  if (with_colour) {
    g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.ClearColor(clear_color_.r, clear_color_.g, clear_color_.b, clear_color_.a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (with_stencil) {
    g.StencilMask(0xFF);
    g.ClearStencil(0);
    g.DepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) g.Clear(bits);
  // What is left is not needed either: a tiled GPU then need not load it into its tiles. An ES
  // 3.0 call; a desktop context may hand out an entry point it does not serve.
  const bool es = version_line_.find(" es") != std::string::npos;
  if (!es || !g.InvalidateFramebuffer || (with_colour && with_stencil)) return;
  GLint bound = 0;
  g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  std::vector<GLenum> left;
  if (!with_colour) left.push_back(bound ? GL_COLOR_ATTACHMENT0 : GL_COLOR);
  if (!with_stencil) {
    if (bound) {
      left.push_back(GL_DEPTH_STENCIL_ATTACHMENT);
    } else {
      left.push_back(GL_DEPTH);
      left.push_back(GL_STENCIL);
    }
  }
  g.InvalidateFramebuffer(GL_FRAMEBUFFER, static_cast<GLsizei>(left.size()), left.data());
}

const CanvasProgram& CanvasRenderer::plain_program(CanvasProgramVariant variant) {
  const auto i = static_cast<std::size_t>(variant.index());
  if (!plain_[i].id && !plain_failed_[i]) {
    std::string error;
    plain_[i] = build_canvas_program(version_line_, kPlainBody, &error, nullptr, variant);
    if (!plain_[i].id) {
      plain_failed_[i] = true;  // draws with the first program, only without what it adds
      push_error("Canvas shader variant could not be built", error);
    }
  }
  return plain_[i].id ? plain_[i] : plain_[0];
}

const CanvasProgram& CanvasRenderer::program_for(Material* material,
                                                 CanvasProgramVariant variant) {
  auto* shader_material = dynamic_cast<ShaderMaterial*>(material);
  if (!shader_material || !shader_material->get_shader()) return plain_program(variant);
  const Shader& shader = *shader_material->get_shader();
  variant.flat = false;  // a shader may read TEXTURE and UV
  variant.picture = false;
  if (!shader.is_valid()) return plain_program(variant);  // already reported when it was loaded
  if (!shader.specialised().empty()) return specialised_program(*shader_material, variant);
  const std::uint64_t id_key =
      shader.id() * kCanvasProgramVariants + static_cast<std::uint64_t>(variant.index());
  auto by_id = programs_by_id_.find(id_key);
  if (by_id == programs_by_id_.end())
    by_id = programs_by_id_.emplace(id_key, &program_for_code(shader.code(), shader, variant)).first;
  return by_id->second->id ? *by_id->second : plain_program(variant);
}

const CanvasProgram& CanvasRenderer::specialised_program(const ShaderMaterial& material,
                                                         CanvasProgramVariant variant) {
  const Shader& shader = *material.get_shader();
  SpecialisedKey key{shader.id(), variant.index(), {}};
  for (const std::string& name : shader.specialised())
    key.values.push_back(static_cast<int>(material.number(name)));
  auto it = specialised_programs_.find(key);
  if (it == specialised_programs_.end()) {
    const CanvasProgram& program = program_for_code(shader.code_with(key.values), shader, variant);
    it = specialised_programs_.emplace(std::move(key), &program).first;
  }
  return it->second->id ? *it->second : plain_program(variant);
}

// Programs by code and variant: a shader loaded again, or two with the same code, compile once.
const CanvasProgram& CanvasRenderer::program_for_code(std::string code, const Shader& shader,
                                                      CanvasProgramVariant variant) {
  auto key = std::make_pair(std::move(code), variant.index());
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    std::string error;
    CanvasProgram program =
        build_canvas_program(version_line_, key.first, &error, &shader, variant);
    if (!program.id)
      push_report(LogKind::Shader, "Shader could not be compiled: " + shader.name(), error,
                  SourceLocation::current());
    it = programs_.emplace(std::move(key), std::move(program)).first;
  }
  return it->second;
}

void CanvasRenderer::make_pictures(const CanvasBatcher& batches) {
  const auto& g = gl();
  bool bound = false;
  bool rows_top_first = false;
  // Pictures whose content stays inside their place are drawn together, moved to their
  // places in the atlas; a picture cut by the viewport is drawn on its own, clipped to it.
  CanvasBatcher together;
  std::vector<const CanvasBatch*> alone;
  for (const CanvasBatch& b : batches.batches()) {
    if (b.op != StencilOpKind::Picture || !b.picture_batches) continue;
    const PictureCache& pc = *b.picture;
    if (!bound) {
      Texture& texture = picture_atlas_storage();
      if (!ensure_target(picture_target_, texture.width(), texture.height(), texture.gl_name,
                         false))
        return;
      g.BindFramebuffer(GL_FRAMEBUFFER, picture_target_.framebuffer);
      g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      g.ClearColor(0, 0, 0, 0);
      g.Enable(GL_SCISSOR_TEST);
      bound = true;
      rows_top_first = pc.against.rows_top_first;
    }
    g.Scissor(pc.place.x, pc.place.y, pc.width, pc.height);
    g.Clear(GL_COLOR_BUFFER_BIT);
    const auto& v = b.picture_batches->vertices();
    const bool inside = std::all_of(v.begin(), v.end(), [&](const CanvasVertex& p) {
      return p.x >= 0 && p.y >= 0 && p.x <= float(pc.width) && p.y <= float(pc.height);
    });
    if (!inside) {
      alone.push_back(&b);
      continue;
    }
    // Where the place's top row lies in the atlas drawn as a whole.
    const float rows = static_cast<float>(picture_atlas_.height());
    const float top = rows_top_first ? float(pc.place.y) : rows - float(pc.place.y + pc.height);
    together.append(*b.picture_batches, {float(pc.place.x), top});
    ++made_pictures_;
  }
  if (!bound) return;
  g.Disable(GL_SCISSOR_TEST);
  draw_batches(together, picture_atlas_.width(), picture_atlas_.height(),
               picture_target_.framebuffer, rows_top_first);
  made_draw_calls_ += stats_.draw_calls;
  for (const CanvasBatch* b : alone) {
    const PictureCache& pc = *b->picture;
    g.Enable(GL_SCISSOR_TEST);
    g.Scissor(pc.place.x, pc.place.y, pc.width, pc.height);
    draw_batches(*b->picture_batches, pc.width, pc.height, picture_target_.framebuffer,
                 pc.against.rows_top_first, {pc.place.x, pc.place.y});
    g.Disable(GL_SCISSOR_TEST);
    made_draw_calls_ += stats_.draw_calls;
    ++made_pictures_;
  }
}

void CanvasRenderer::apply_lights(const CanvasProgram& p, const PreparedLights& prepared,
                                  std::span<const std::size_t> which, std::uint32_t map_mask) {
  const auto& g = gl();
  const LightSet& set = *prepared.set;
  float pos[kMaxLightsPerItem * 4] = {}, color[kMaxLightsPerItem * 4] = {},
                                shadow[kMaxLightsPerItem * 4] = {};
  int info[kMaxLightsPerItem * 2] = {};
  float shadow_alpha[kMaxLightsPerItem] = {};
  Texture* slots[kLightTextureSlots] = {};
  int count = 0;
  for (const std::size_t i : which) {
    const LightData& l = set.lights[i];
    int slot = -1;
    if (l.texture && p.variant.light_pictures == 1) {
      slot = prepared.picture_layer[i];
    } else if (l.texture) {
      for (int s = 0; s < kLightTextureSlots && slot < 0; ++s) {
        if (!slots[s]) slots[s] = l.texture;
        if (slots[s] == l.texture) slot = s;
      }
    }
    const int k = count++;
    pos[k * 4 + 0] = l.position.x;
    pos[k * 4 + 1] = l.position.y;
    pos[k * 4 + 2] = l.half_size.x;
    pos[k * 4 + 3] = l.half_size.y;
    color[k * 4 + 0] = l.color.r;
    color[k * 4 + 1] = l.color.g;
    color[k * 4 + 2] = l.color.b;
    color[k * 4 + 3] = l.height;
    shadow[k * 4 + 0] = l.shadow_color.r;
    shadow[k * 4 + 1] = l.shadow_color.g;
    shadow[k * 4 + 2] = l.shadow_color.b;
    shadow[k * 4 + 3] = l.shadow_smooth;
    shadow_alpha[k] = l.shadow_color.a;
    info[k * 2 + 0] = slot;
    const int shadow_slot = prepared.shadow_slot[i];
    info[k * 2 + 1] = shadow_slot >= 0 ? prepared.map_layer[shadow_slot] : -1;
  }
  const Color m = set.modulate;
  g.Uniform4f(p.canvas_modulate, m.r, m.g, m.b, m.a);
  if (p.variant.light_pictures < 0) return;  // no light to set
  g.Uniform1i(p.light_count, count);
  if (count > 0) {
    g.Uniform4fv(p.light_pos, count, pos);
    g.Uniform4fv(p.light_color, count, color);
    g.Uniform2iv(p.light_info, count, info);
  }
  float smooth[kMaxLightsPerItem] = {};
  for (int k = 0; k < count; ++k) smooth[k] = shadow[k * 4 + 3];
  for (int k = 0; k < count; ++k) shadow[k * 4 + 3] = shadow_alpha[k];
  g.Uniform4fv(p.light_shadow, count > 0 ? count : 1, shadow);
  g.Uniform1fv(p.light_smooth, count > 0 ? count : 1, smooth);
  if (p.variant.light_pictures == 0 || p.variant.light_map) {
    float map_color[kLightMapChannels * 3] = {};
    for (std::size_t k = 0; k < kLightMapChannels; ++k) {
      const int i = light_map_use_.channel[k];
      // A light of the map that lights none of the batch's layers adds nothing to it.
      if (i < 0 || (set.lights[static_cast<std::size_t>(i)].item_mask & map_mask) == 0) continue;
      const Color c = set.lights[static_cast<std::size_t>(i)].color;
      map_color[k * 3 + 0] = c.r;
      map_color[k * 3 + 1] = c.g;
      map_color[k * 3 + 2] = c.b;
    }
    // The second texture's colours are there only for a program that reads it.
    const int read = p.variant.wide_light_map ? LightMap::kTextures : 1;
    g.Uniform3fv(p.map_color, read * LightMap::kChannelsPerTexture, map_color);
    for (int t = 0; t < read; ++t) {
      g.ActiveTexture(GL_TEXTURE0 + kLightMapTextureUnit + t);
      g.BindTexture(GL_TEXTURE_2D, light_map_.texture(t * LightMap::kChannelsPerTexture));
      g.BindSampler(kLightMapTextureUnit + t,
                    samplers_[static_cast<int>(SamplerKind::LinearClamp)]);
    }
    g.ActiveTexture(GL_TEXTURE0);
    if (p.variant.light_pictures == 0) return;
  }
  if (p.variant.light_pictures == 1) {
    g.ActiveTexture(GL_TEXTURE0 + kLightTextureUnit);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, light_array_.name);
    g.BindSampler(kLightTextureUnit, samplers_[static_cast<int>(SamplerKind::LinearClamp)]);
    g.ActiveTexture(GL_TEXTURE0);
    return;
  }
  for (int s = 0; s < kLightTextureSlots; ++s) {
    if (!slots[s]) continue;
    g.ActiveTexture(GL_TEXTURE0 + kLightTextureUnit + s);
    upload(*slots[s]);
    g.BindSampler(kLightTextureUnit + s, samplers_[static_cast<int>(SamplerKind::LinearClamp)]);
  }
  g.ActiveTexture(GL_TEXTURE0);
}

bool CanvasRenderer::hold_light_pictures(const LightSet& set, std::vector<int>& layer_of) {
  layer_of.clear();
  std::array<Texture*, kLightTextureSlots> pictures{};
  std::size_t count = 0;
  for (const LightData& l : set.lights) {
    if (!l.texture) continue;
    if (std::find(pictures.begin(), pictures.begin() + count, l.texture) != pictures.begin() + count)
      continue;
    // Layers of one array share a size and take the pixels as they are.
    Texture& t = *l.texture;
    const bool other_size =
        count > 0 && (t.width() != pictures[0]->width() || t.height() != pictures[0]->height());
    if (count == pictures.size() || t.is_render_target() || t.mipmaps() ||
        t.format() != ImageFormat::Rgba8 || other_size)
      return false;
    pictures[count++] = &t;
  }
  // Without pictures the array is never read: the same programs serve, none built for them.
  if (count == 0) {
    layer_of.assign(set.lights.size(), -1);
    return true;
  }
  const auto& g = gl();
  LightArray& a = light_array_;
  const int width = pictures[0]->width(), height = pictures[0]->height();
  if (!a.name || a.width != width || a.height != height) {
    g.ActiveTexture(GL_TEXTURE0 + kLightTextureUnit);
    if (!a.name) g.GenTextures(1, &a.name);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, a.name);
    g.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, kLightTextureSlots, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    a.width = width;
    a.height = height;
    a.layers = {};
  }
  std::array<int, kLightTextureSlots> layer{};
  std::array<bool, kLightTextureSlots> taken{};
  // Pictures it holds keep their layers; the others take layers none of these use.
  g.ActiveTexture(GL_TEXTURE0 + kLightTextureUnit);
  for (std::size_t k = 0; k < count; ++k) {
    layer[k] = -1;
    upload(*pictures[k]);  // its GL name tells it from a picture made later at its address
    for (int s = 0; s < kLightTextureSlots; ++s) {
      const LightArray::Layer& held = a.layers[static_cast<std::size_t>(s)];
      if (held.texture == pictures[k] && held.gl_name == pictures[k]->gl_name &&
          held.version == pictures[k]->version())
        layer[k] = s;
    }
    if (layer[k] >= 0) taken[static_cast<std::size_t>(layer[k])] = true;
  }
  g.ActiveTexture(GL_TEXTURE0 + kLightTextureUnit);
  g.BindTexture(GL_TEXTURE_2D_ARRAY, a.name);
  for (std::size_t k = 0; k < count; ++k) {
    if (layer[k] >= 0) continue;
    int free = 0;
    while (taken[static_cast<std::size_t>(free)]) ++free;
    taken[static_cast<std::size_t>(free)] = true;
    layer[k] = free;
    const Image& image = pictures[k]->image();
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, free, width, height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.pixels.data());
    a.layers[static_cast<std::size_t>(free)] = {pictures[k], pictures[k]->gl_name,
                                               pictures[k]->version()};
  }
  g.ActiveTexture(GL_TEXTURE0);
  for (const LightData& l : set.lights) {
    const auto at = std::find(pictures.begin(), pictures.begin() + count, l.texture);
    layer_of.push_back(l.texture ? layer[static_cast<std::size_t>(at - pictures.begin())] : -1);
  }
  return true;
}

void CanvasRenderer::draw(const CanvasBatcher& batches, int width, int height) {
  GLint bound = 0;
  gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  draw_batches(batches, width, height, static_cast<unsigned>(bound), false);
}

namespace {

// Whether bit `i` of a mask of lights (by their index in the set) is set.
bool holds_light(std::uint64_t lights, std::size_t i) {
  return i < 64 && (lights >> i & 1);
}

// A light's shape in the light map: its figures (place, half size, shadow strength and
// softness), then its shadow's edges.
constexpr std::size_t kLightShapeFigures = 6;

// A fragment's read of the light map costs about this share of one light of its loop.
constexpr double kLightMapReadCost = 0.5;

// Whether a light with the picture `texture` can go into the light map (one without a picture,
// whose round falloff peaks in a point the map would blunt, keeps to the loop): every texel grey
// (red, green and blue equal), so its share of a pixel is one number that its colour multiplies,
// and its rim empty. The map holds shares a texel apart and is read between them: a picture that
// fades out is smooth at that scale, one cut off at its edge (beyond which the light adds
// nothing) would have its edge softened, and keeps to the loop. A rim of a level or two (a
// falloff rounded to 8 bits) is no edge to see. Asked once per picture version.
constexpr int kRimShare = 2;  // in 255ths of the light
bool mappable_picture(const Texture& texture) {
  // By serial: a freed picture's address may come back with another's pixels.
  static std::unordered_map<std::uint64_t, std::pair<std::uint64_t, bool>> known;
  auto it = known.find(texture.serial());
  if (it != known.end() && it->second.first == texture.version()) return it->second.second;
  bool fits =
      texture.holds_pixels() && texture.pixels_made() && texture.format() == ImageFormat::Rgba8;
  if (fits) {
    const Image& image = texture.image();
    const std::vector<std::uint8_t>& px = image.pixels;
    for (std::size_t i = 0; fits && i + 3 < px.size(); i += 4) {
      fits = px[i] == px[i + 1] && px[i] == px[i + 2];
      const std::size_t x = (i / 4) % std::size_t(image.width),
                        y = (i / 4) / std::size_t(image.width);
      const bool rim = x == 0 || y == 0 || x + 1 == std::size_t(image.width) ||
                       y + 1 == std::size_t(image.height);
      if (rim) fits = fits && int(px[i]) * int(px[i + 3]) <= kRimShare * 255;
    }
  }
  if (known.size() >= 64) known.clear();
  known[texture.serial()] = {texture.version(), fits};
  return fits;
}

}  // namespace

CanvasRenderer::LightMapUse CanvasRenderer::prepare_light_map(
    const CanvasBatcher& batches, std::span<const PreparedLights> prepared,
    const std::vector<bool>& hidden, int width, int height, unsigned framebuffer) {
  light_map_use_ = {};
  if (!light_maps_enabled_ || light_map_.failed() || light_map_program_failed_) return {};
  // The set of the first lit batch; its batches read the lights of theirs that are in the map
  // and loop over the others. Instances are placed in the shader and keep their own loop.
  struct Reader {
    std::uint64_t lights;  // of the set, that reach the batch
    double pixels;
  };
  std::vector<Reader> readers;
  int set_index = -1;
  const Rect2 screen(0, 0, static_cast<float>(width), static_cast<float>(height));
  for (std::size_t index = 0; index < batches.batches().size(); ++index) {
    const CanvasBatch& b = batches.batches()[index];
    if (hidden[index] || b.op != StencilOpKind::Draw || b.index_count == 0 || !b.texture ||
        b.light_set < 0 || b.premultiplied)
      continue;
    const auto* material = dynamic_cast<const ShaderMaterial*>(b.material);
    if (material && material->is_unshaded()) continue;
    const PreparedLights& p = prepared[static_cast<std::size_t>(b.light_set)];
    if (set_index < 0) {
      if (!p.light_array || p.set->lights.size() > 64) return {};
      set_index = b.light_set;
    }
    if (b.light_set != set_index) continue;
    const Rect2 bounds = drawn_bounds(batches, b);
    const Rect2 drawn = bounds.intersection(screen);
    if (drawn.get_area() <= 0) continue;
    std::uint64_t lights = 0;
    for (std::size_t i = 0; i < p.set->lights.size(); ++i)
      if (light_reaches(p.set->lights[i], b.light_mask, bounds)) lights |= std::uint64_t{1} << i;
    if (lights != 0) readers.push_back({lights, drawn.get_area()});
  }
  if (set_index < 0 || readers.empty()) return {};

  // A light's shape: what its share of each pixel depends on, its colour and energy left out.
  // One whose picture is grey and shadow black can go into the map: its share times its colour
  // is what it adds.
  const PreparedLights& p = prepared[static_cast<std::size_t>(set_index)];
  const LightSet& set = *p.set;
  std::uint64_t reaching = 0;
  for (const Reader& r : readers) reaching |= r.lights;
  struct Candidate {
    std::size_t light;
    LightMapKey shape;
    LightMapArea pixels;  // the light's reach on the canvas
    LightMapArea area;    // the texels of the map its reach reads
  };
  // The map's texels, and those that pixels of an area read.
  const int map_width = LightMap::texels_across(width),
            map_height = LightMap::texels_across(height);
  const auto texels_for = [&](const LightMapArea& pixels) {
    const LightMapArea t = LightMap::texels_for(pixels);
    return LightMapArea{std::max(t.x0, 0), std::max(t.y0, 0), std::min(t.x1, map_width),
                        std::min(t.y1, map_height)};
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < set.lights.size(); ++i) {
    if ((reaching >> i & 1) == 0) continue;
    const LightData& l = set.lights[i];
    const int slot = p.shadow_slot[i];
    const int layer = slot >= 0 ? p.map_layer[slot] : -1;
    const bool fits =
        (layer < 0 || (l.shadow_color.r == 0 && l.shadow_color.g == 0 && l.shadow_color.b == 0)) &&
        l.texture && mappable_picture(*l.texture);
    if (!fits) continue;
    Candidate c{i, {width, height, {}, {}}, {}, {}};
    c.shape.values = {l.position.x, l.position.y, l.half_size.x, l.half_size.y, l.shadow_color.a,
                      l.shadow_smooth};
    static_assert(kLightShapeFigures == 6);
    c.shape.ids = {l.texture ? l.texture->serial() : 0, l.texture ? l.texture->version() : 0,
                   static_cast<std::uint64_t>(p.picture_layer[i] + 1),
                   static_cast<std::uint64_t>(layer + 1)};
    // A shadow's map follows its key: equal keys, equal shares.
    if (layer >= 0) {
      const ShadowMapKey& shadow = p.maps[slot];
      c.shape.values.insert(c.shape.values.end(), shadow.edges.begin(), shadow.edges.end());
    }
    const Rect2 reach = light_reach(l).intersection(screen);
    c.pixels = {static_cast<int>(std::floor(reach.position.x)),
                static_cast<int>(std::floor(reach.position.y)),
                static_cast<int>(std::ceil(reach.end().x)),
                static_cast<int>(std::ceil(reach.end().y))};
    c.area = texels_for(c.pixels);
    candidates.push_back(std::move(c));
  }
  // The lights worth a channel: those whose readers would save the most light-pixels, past
  // drawing their channel where none holds them yet.
  const auto worth = [&](const Candidate& c) {
    double saved = 0;
    for (const Reader& r : readers)
      if (r.lights >> c.light & 1) saved += r.pixels;
    for (int k = 0; k < static_cast<int>(kLightMapChannels); ++k)
      if (light_map_.holds(k, c.shape)) return saved;
    return saved - c.area.pixels();
  };
  std::vector<std::pair<double, std::size_t>> ranked;
  for (std::size_t c = 0; c < candidates.size(); ++c)
    if (const double w = worth(candidates[c]); w > 0) ranked.emplace_back(-w, c);
  std::sort(ranked.begin(), ranked.end());
  if (ranked.size() > kLightMapChannels) ranked.resize(kLightMapChannels);
  {
    std::vector<Candidate> kept;
    for (const auto& [w, c] : ranked) kept.push_back(std::move(candidates[c]));
    candidates = std::move(kept);
  }
  if (candidates.empty()) return {};

  // A light keeps the channel that holds its shares already, or its shares with other
  // occluders (drawn again only where their shadows changed); the others take the free ones.
  LightMapUse use;
  use.set = set_index;
  std::array<bool, kLightMapChannels> redraw{};
  // Per channel drawn again: only these parts of it, or (nullopt) all of it.
  std::array<std::optional<std::vector<TracedArea>>, kLightMapChannels> parts;
  std::vector<bool> placed(candidates.size(), false);
  for (std::size_t c = 0; c < candidates.size(); ++c)
    for (int k = 0; k < static_cast<int>(kLightMapChannels) && !placed[c]; ++k)
      if (use.channel[std::size_t(k)] < 0 && light_map_.holds(k, candidates[c].shape)) {
        use.channel[std::size_t(k)] = static_cast<int>(c);
        placed[c] = true;
      }
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const Candidate& candidate = candidates[c];
    const LightData& l = set.lights[candidate.light];
    for (std::size_t k = 0; k < kLightMapChannels && !placed[c]; ++k) {
      if (use.channel[k] >= 0) continue;
      auto changed = light_map_.shadow_changes(
          static_cast<int>(k), candidate.shape, kLightShapeFigures, [&](auto before, auto after) {
            // A pixel reads the shadow maps between texels, so a change reaches a texel farther.
            return shadow_changes(before, after, l.position, l.shadow_smooth,
                                  {candidate.pixels.x0, candidate.pixels.y0, candidate.pixels.x1,
                                   candidate.pixels.y1},
                                  1 + kShadowMapTexel);
          });
      if (!changed) continue;
      // Where pixels changed, the texels they read.
      for (TracedArea& a : *changed) {
        const LightMapArea t = texels_for({a.x0, a.y0, a.x1, a.y1});
        a = {t.x0, t.y0, t.x1, t.y1};
      }
      use.channel[k] = static_cast<int>(c);
      placed[c] = true;
      redraw[k] = true;
      parts[k] = std::move(changed);
    }
  }
  for (std::size_t c = 0; c < candidates.size(); ++c)
    for (std::size_t k = 0; k < kLightMapChannels && !placed[c]; ++k)
      if (use.channel[k] < 0) {
        use.channel[k] = static_cast<int>(c);
        placed[c] = true;
        redraw[k] = true;
      }
  // What drawing the changed channels costs (clearing what they held, a quarter of a light's
  // run a pixel), against the light-pixels the readers of the map save.
  double map_pixels = 0;
  for (std::size_t k = 0; k < kLightMapChannels; ++k) {
    if (use.channel[k] < 0) continue;
    const Candidate& c = candidates[std::size_t(use.channel[k])];
    use.lights |= std::uint64_t{1} << c.light;
    if (!redraw[k]) continue;
    if (parts[k]) {
      for (const TracedArea& a : *parts[k]) map_pixels += double(a.pixels());
    } else {
      map_pixels += c.area.pixels() + 0.25 * light_map_.drawn(static_cast<int>(k)).pixels();
    }
  }
  for (std::size_t k = LightMap::kChannelsPerTexture; k < kLightMapChannels; ++k)
    if (use.channel[k] >= 0)
      use.wide_lights |= std::uint64_t{1} << candidates[std::size_t(use.channel[k])].light;
  // A reader with lights beyond the map reads it and loops over those; one that some light of
  // the second texture reaches reads both.
  double saved_pixels = 0, read_pixels = 0;
  for (const Reader& r : readers) {
    const int from_map = std::popcount(r.lights & use.lights);
    if (from_map == 0) continue;
    saved_pixels += r.pixels * from_map;
    read_pixels += r.pixels * ((r.lights & use.wide_lights) != 0 ? 2 : 1);
  }
  if (saved_pixels < map_pixels + read_pixels * kLightMapReadCost) return {};
  for (int& c : use.channel)
    if (c >= 0) c = static_cast<int>(candidates[static_cast<std::size_t>(c)].light);
  light_map_use_ = use;
  if (std::none_of(redraw.begin(), redraw.end(), [](bool r) { return r; })) return use;

  const auto& g = gl();
  if (!light_map_program_.id) {
    std::string error;
    light_map_program_ = build_light_map_program(version_line_, &error);
    if (!light_map_program_.id) {
      light_map_program_failed_ = true;
      light_map_use_ = {};
      push_warning("light map unavailable", "lit items sum their lights themselves: " + error);
      return {};
    }
  }
  if (!light_map_vao_) g.GenVertexArrays(1, &light_map_vao_);
  // The frame's drawing state, back after the channels (or a texture that could not be made).
  const auto restore = [&] {
    g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.Disable(GL_SCISSOR_TEST);
    g.Enable(GL_BLEND);
    g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  };
  {
    const TimedDraw timed([] { return std::string("light map"); }, frame_triangles_);
    // Beyond its reach a light adds nothing: a channel is cleared where it held its last light
    // and drawn only inside the new one's reach.
    int bound_texture = -1;
    for (std::size_t k = 0; k < kLightMapChannels; ++k) {
      if (!redraw[k]) continue;
      const auto channel = static_cast<int>(k);
      const int texture = channel / LightMap::kChannelsPerTexture;
      if (texture != bound_texture) {
        if (!light_map_.begin_drawing(width, height, channel, kLightMapTextureUnit)) {
          restore();
          light_map_use_ = {};
          return {};
        }
        bound_texture = texture;
        // (A texture made here clears with the scissor off.)
        g.UseProgram(light_map_program_.id);
        g.BindVertexArray(light_map_vao_);
        g.Disable(GL_BLEND);
        g.Disable(GL_STENCIL_TEST);
        g.Viewport(0, 0, map_width, map_height);
        g.Enable(GL_SCISSOR_TEST);
        g.ClearColor(0, 0, 0, 0);
      }
      const std::size_t c4 = k % LightMap::kChannelsPerTexture;
      const Candidate& c = *std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return static_cast<int>(c.light) == use.channel[k];
      });
      g.ColorMask(c4 == 0, c4 == 1, c4 == 2, c4 == 3);
      const LightMapArea& old = light_map_.drawn(channel);
      // The new reach is drawn over whole, so only what the old one held beyond it is cleared.
      if (!parts[k])
        for (const LightMapArea& a : areas_outside(old, c.area)) {
          g.Scissor(a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
          g.Clear(GL_COLOR_BUFFER_BIT);
        }
      const std::vector<TracedArea> areas =
          parts[k] ? *parts[k]
                   : std::vector<TracedArea>{{c.area.x0, c.area.y0, c.area.x1, c.area.y1}};
      if (!areas.empty()) apply_lights(light_map_program_, p, std::span(&c.light, 1));
      for (const TracedArea& a : areas) {
        if (a.empty()) continue;
        g.Scissor(a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
        g.DrawArrays(GL_TRIANGLES, 0, 3);
        ++frame_triangles_;
        stats_.light_map_pixels += a.pixels();
      }
      light_map_.keep(channel, c.shape, c.area);
      light_map_.count_drawn();
      ++stats_.light_maps_drawn;
    }
  }
  restore();
  return use;
}

namespace {

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace

void CanvasRenderer::draw_batches(const CanvasBatcher& batches, int width, int height,
                                  unsigned framebuffer, bool flip, Vector2i origin,
                                  bool frame) {
  const auto& g = gl();
  // The pixels drawn so far in the frame, until the early flush (then -1; -1 throughout for
  // pictures and canvases, which the frame reads when their drawing is done).
  double backdrop_pixels = frame ? 0.0 : -1.0;
  for (unsigned name : take_released_texture_names()) {
    g.DeleteTextures(1, &name);
    // A picture gone: a new one may come to its address.
    for (LightArray::Layer& layer : light_array_.layers)
      if (layer.gl_name == name) layer = {};
  }
  stats_.draw_calls = 0;
  stats_.screen_copies = 0;
  stats_.texel_copies = 0;
  stats_.early_flushes = 0;
  stats_.shadow_maps_traced = 0;
  stats_.shadow_texels_traced = 0;
  stats_.light_maps_drawn = 0;
  stats_.light_map_pixels = 0;
  stats_.light_map_read = false;
  stats_.ambient_draws = 0;
  stats_.mixed_light_draws = 0;
  stats_.batches = static_cast<int>(batches.batches().size());
  stats_.vertices = static_cast<int>(batches.vertices().size());
  if (batches.batches().empty() || width <= 0 || height <= 0) return;

  // Shadow slots, occluder edges and shadow maps per canvas.
  shadow_maps_.begin_pass();
  std::vector<PreparedLights> prepared(batches.light_sets().size());
  for (std::size_t s = 0; s < prepared.size(); ++s) {
    PreparedLights& p = prepared[s];
    p.set = &batches.light_sets()[s];
    int next_slot = 0;
    for (const LightData& l : p.set->lights)
      p.shadow_slot.push_back(l.shadow && next_slot < kMaxShadowLights ? next_slot++ : -1);
    p.light_array = hold_light_pictures(*p.set, p.picture_layer);
    for (std::size_t i = 0; i < p.set->lights.size(); ++i) {
      const int slot = p.shadow_slot[i];
      if (slot < 0) continue;
      const LightData& l = p.set->lights[i];
      // Only edges inside the light's reach can stand between it and a lit fragment. Each
      // occluder's edges follow its bounding box and their count, so a ray that misses the box
      // skips all of them.
      // The map is traced over the reach rounded up to whole steps: a light whose reach swells
      // and shrinks a little (a breathing lamp) keeps its map. A pixel's share depends on the
      // light and the edges that can cross its rays, all of them inside its own reach, so the
      // edges the wider reach adds change no share there; past the light's reach none is read.
      // Where they would crowd the row the exact reach is kept.
      std::size_t row_entries = 0;
      for (const OccluderData& o : p.set->occluders)
        if (o.mask & l.shadow_mask) row_entries += o.polygon.size() + 2;
      const Vector2 half_size =
          row_entries + 1 <= static_cast<std::size_t>(kMaxOccluderEdges)
              ? Vector2(std::ceil(l.half_size.x / kShadowReachStep) * kShadowReachStep,
                        std::ceil(l.half_size.y / kShadowReachStep) * kShadowReachStep)
              : l.half_size;
      const Rect2 reach(l.position - half_size, half_size * 2);
      ShadowMapKey& map = p.maps[slot];
      map.width = width;
      map.height = height;
      map.light = l.position;
      map.half_size = half_size;
      map.smooth = l.shadow_smooth;
      std::vector<float>& out = map.edges;
      // Where each occluder's entry starts in the row, and how far its box lies from the light.
      std::vector<std::pair<float, std::size_t>> entries;
      for (const OccluderData& o : p.set->occluders) {
        if ((o.mask & l.shadow_mask) == 0) continue;
        // Room for the header and at least one edge in the row.
        if (static_cast<int>(out.size() / 4) + 3 > kMaxOccluderEdges) break;
        const std::size_t header = out.size();
        out.insert(out.end(), 8, 0.0f);
        Rect2 bounds;
        int count = 0;
        const std::vector<bool> needed =
            edges_a_light_can_need(o.polygon, l.position, l.shadow_smooth);
        for (std::size_t e = 0; e < o.polygon.size(); ++e) {
          const Vector2 a = o.polygon[e], b = o.polygon[(e + 1) % o.polygon.size()];
          const Rect2 box = Rect2(a, Vector2()).expand(b);
          if (!needed[e] || !box.grow(1).intersects(reach)) continue;
          if (static_cast<int>(out.size() / 4) >= kMaxOccluderEdges) break;
          out.insert(out.end(), {a.x, a.y, b.x, b.y});
          bounds = count++ == 0 ? box : bounds.merge(box);
        }
        if (count == 0) {
          out.resize(header);
          continue;
        }
        const Vector2 nearest(std::clamp(l.position.x, bounds.position.x, bounds.end().x),
                              std::clamp(l.position.y, bounds.position.y, bounds.end().y));
        const float distance = (nearest - l.position).length();
        const float head[8] = {bounds.position.x, bounds.position.y, bounds.end().x,
                               bounds.end().y,    float(count),      distance,
                               0,                 0};
        std::copy(head, head + 8, out.begin() + std::ptrdiff_t(header));
        entries.emplace_back(distance, header);
      }
      sort_nearest_first(out, entries);
    }
    // Traced here once where the light or its edges changed, read by every lit item.
    const int traced = shadow_maps_.maps_drawn();
    const long long traced_texels = shadow_maps_.traced_texels();
    shadow_maps_.prepare(version_line_, std::span(p.maps, std::size_t(next_slot)),
                         std::span(p.map_layer, std::size_t(next_slot)));
    stats_.shadow_maps_traced += shadow_maps_.maps_drawn() - traced;
    stats_.shadow_texels_traced += shadow_maps_.traced_texels() - traced_texels;
  }

  // What a later full-screen opaque layer covers is not drawn at all.
  const std::vector<bool> hidden = hidden_batches(batches, width, height);
  // Under a scissor of the caller's (a picture made alone) the map would be cut short.
  const LightMapUse light_map = g.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE
                                    ? LightMapUse{}
                                    : prepare_light_map(batches, prepared, hidden, width, height,
                                                        framebuffer);

  g.Viewport(origin.x, origin.y, width, height);
  g.BindVertexArray(vao_);
  g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  g.BufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batches.vertices().size() * sizeof(CanvasVertex)),
               batches.vertices().data(), GL_STREAM_DRAW);
  g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batches.indices().size() * sizeof(std::uint32_t)),
               batches.indices().data(), GL_STREAM_DRAW);
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_CULL_FACE);
  g.Enable(GL_BLEND);
  g.ActiveTexture(GL_TEXTURE0);
  Texture* bound = nullptr;
  int bound_sampler = -1;
  const CanvasProgram* program = nullptr;
  // Unknown after every state reset, so the first batch always sets the blend function: group
  // composites and screen copies leave their own behind.
  constexpr int kBlendUnknown = -1;
  int blend = kBlendUnknown;
  // Framebuffers to return to, with the clip depth their stencil was cleared to.
  std::vector<std::pair<unsigned, int>> group_stack;
  unsigned current = framebuffer;
  // Where no clip is open in the current target, every stencil value equals the depth it was
  // cleared to and the test always passes: reading the stencil per fragment would buy nothing.
  int stencil_base = 0;
  int stencil_test = -1;  // unknown, off, on
  auto use_stencil_test = [&](bool on) {
    if (stencil_test == int(on)) return;
    stencil_test = int(on);
    if (on)
      g.Enable(GL_STENCIL_TEST);
    else
      g.Disable(GL_STENCIL_TEST);
  };
  const float time_now = time();
  // A group's picture is cleared and composited only where its content lies; under a scissor
  // of the caller's (a picture made alone) the whole target is used as before.
  const bool outer_scissor = g.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  auto scissor_to_group = [&](const CanvasBatch& b) {
    if (!b.region_bounded || outer_scissor) return false;
    const Rect2& r = b.region;
    // One pixel more on each side than the triangles reach keeps every touched pixel inside.
    const int x0 = std::clamp(static_cast<int>(std::floor(r.position.x)) - 1, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(r.position.y)) - 1, 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.end().x)) + 1, x0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.end().y)) + 1, y0, height);
    g.Enable(GL_SCISSOR_TEST);
    g.Scissor(origin.x + x0, origin.y + (flip ? y0 : height - y1), x1 - x0, y1 - y0);
    return true;
  };
  auto restart_state = [&] {
    program = nullptr;
    bound = nullptr;
    bound_sampler = -1;
    blend = kBlendUnknown;
    stencil_test = -1;
    g.BindVertexArray(vao_);
  };
  restart_state();

  if (frame) draws_began_ms_ = thread_cpu_ms();
  std::vector<std::size_t> lit_by, piece_lights;  // indices into a batch's light set
  std::vector<std::size_t> reaching;  // every light that can add to the batch, the map's too
  std::vector<LightPiece> pieces;
  std::vector<std::uint32_t> piece_indices;  // the pieces' triangles, one after the other
  std::vector<std::size_t> piece_starts;
  // A batch whose pieces no light reaches draws those first with the modulation alone, then
  // comes round again for the lit ones.
  std::size_t lit_turn_of = SIZE_MAX;
  for (std::size_t index = 0; index < batches.batches().size(); ++index) {
    const CanvasBatch& b = batches.batches()[index];
    if (frame && b.texture != nullptr && b.texture->is_render_target()) own_textures_.wait();
    const bool lit_turn = index == lit_turn_of;
    bool dark_turn = false;
    if (b.reuses_copy) {
      bind_screen_copy(b.mipmaps);
      frame_keeps_copy_ = true;
      restart_state();
      continue;
    }
    if (hidden[index]) continue;
    if (b.op == StencilOpKind::ScreenCopy) {
      // A copy nothing reads is left out: it would only stall the rasteriser until the
      // picture so far is done.
      if (!screen_copy_read(batches, index)) continue;
      {
        const TimedDraw timed([] { return std::string("screen copy"); }, frame_triangles_,
                              TimedDraw::Samples::Uncounted);
        for (const Rect2& part : screen_copy_parts(batches, index))
          copy_screen(b, part, current, width, height, flip);
      }
      ++stats_.screen_copies;
      restart_state();  // making the copy target rebinds unit 0
      continue;
    }
    if (b.op == StencilOpKind::Picture) continue;  // made before the frame
    if (b.op == StencilOpKind::BeginGroup) {
      const std::size_t depth = group_stack.size();
      if (groups_.size() <= depth) groups_.resize(depth + 1);
      if (!ensure_target(groups_[depth], width, height)) continue;
      group_stack.emplace_back(current, stencil_base);
      current = groups_[depth].framebuffer;
      stencil_base = b.clip_depth;
      g.BindFramebuffer(GL_FRAMEBUFFER, current);
      g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      g.StencilMask(0xFF);
      g.ClearColor(0, 0, 0, 0);
      g.ClearStencil(b.clip_depth);
      const bool scissored = scissor_to_group(b);
      g.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      if (scissored) g.Disable(GL_SCISSOR_TEST);
      restart_state();
      continue;
    }
    if (b.op == StencilOpKind::EndGroup) {
      if (group_stack.empty()) continue;
      const Target& group = groups_[group_stack.size() - 1];
      std::tie(current, stencil_base) = group_stack.back();
      group_stack.pop_back();
      g.BindFramebuffer(GL_FRAMEBUFFER, current);
      g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      use_stencil_test(b.clip_depth > stencil_base);
      g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
      g.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      const bool scissored = scissor_to_group(b);
      g.Enable(GL_BLEND);  // the group's content may have ended with an opaque draw
      {
        const TimedDraw timed([] { return std::string("group composite"); }, frame_triangles_);
        composite_group(group, b.group_modulate);
      }
      if (scissored) g.Disable(GL_SCISSOR_TEST);
      if (render_coverage_measured())
        stats_.covered_pixels += b.region_bounded ? double(b.region.get_area()) : double(width) * height;
      ++stats_.draw_calls;
      restart_state();
      continue;
    }
    if (b.index_count == 0 || !b.texture) continue;

    auto* material = dynamic_cast<ShaderMaterial*>(b.material);
    const bool shaded = b.light_set >= 0 && !(material && material->is_unshaded());
    if (b.op == StencilOpKind::Draw && !shaded && !outer_scissor && origin == Vector2i{} &&
        b.clip_depth <= stencil_base &&
        copy_texels(batches, b, material, current, width, height, flip)) {
      ++stats_.texel_copies;
      continue;
    }
    // Instances are placed in the shader: their triangles here say nothing of where they land.
    std::optional<Rect2> reach;
    if (shaded && b.op != StencilOpKind::Instanced) reach = drawn_bounds(batches, b);
    lit_by.clear();
    pieces.clear();
    // reads_light_map: every light of the batch from the map; mixed: the map's and a loop
    // over the others.
    bool reads_light_map = false, mixed = false, unlit_by_lights = false;
    if (shaded) {
      const LightSet& set = *prepared[static_cast<std::size_t>(b.light_set)].set;
      lights_reaching(set, b.light_mask, reach, lit_by);
      reaching = lit_by;
      // A batch no light reaches takes the program with the canvas modulation alone: the
      // rasteriser would run a loop's body once even for no lights, and a map read costs as
      // much where it adds nothing. The map's readers lose nothing by it either: a light's
      // share is zero beyond its reach, so the map holds zeros wherever none reaches.
      unlit_by_lights = lit_by.empty();
      // Where every light that reaches it is in the map, the batch reads the map alone.
      // Where only some are, it reads the map and loops over the others.
      if (!unlit_by_lights && b.light_set == light_map.set && b.op != StencilOpKind::Instanced) {
        const auto in_map = [&](std::size_t i) { return holds_light(light_map.lights, i); };
        const std::size_t before = lit_by.size();
        std::erase_if(lit_by, in_map);
        reads_light_map = lit_by.empty();
        mixed = !reads_light_map && lit_by.size() < before;
        stats_.light_map_read = stats_.light_map_read || reads_light_map || mixed;
      }
      // A clip's stencil pass writes no colour: no light is worth a cut there. The cut follows
      // the map's lights too: where none of them reaches either, nothing need be read.
      if (reach && !outer_scissor && b.op == StencilOpKind::Draw) {
        std::uint32_t from_map = 0;
        for (std::size_t k = 0; k < reaching.size(); ++k)
          if (std::find(lit_by.begin(), lit_by.end(), reaching[k]) == lit_by.end())
            from_map |= std::uint32_t{1} << k;
        cut_into_light_pieces(set, reaching, from_map, *reach, width, height, pieces);
      }
      // The pieces no light reaches take the program with the modulation alone, as a batch no
      // light reaches does: the same bytes without the loop or the map read. Not when the
      // batch has more lights than an item can take, as the map may hold one beyond them.
      const auto dark = [](const LightPiece& piece) { return piece.lights == 0; };
      if (reaching.size() < std::size_t(kMaxLightsPerItem) &&
          std::any_of(pieces.begin(), pieces.end(), dark)) {
        if (lit_turn) {
          std::erase_if(pieces, dark);
        } else {
          // The lit ones follow on a second turn, if there are any.
          dark_turn = std::any_of(pieces.begin(), pieces.end(), std::not_fn(dark));
          std::erase_if(pieces, std::not_fn(dark));
          unlit_by_lights = true;
          reads_light_map = mixed = false;
        }
      }
    }
    const std::uint32_t map_mask = reads_light_map || mixed ? b.light_mask : 0;
    const int pictures =
        !shaded ? kLightTextureSlots
        : unlit_by_lights ? -1
        : reads_light_map ? 0
        : prepared[static_cast<std::size_t>(b.light_set)].light_array
            ? 1
            : light_pictures(*prepared[static_cast<std::size_t>(b.light_set)].set, lit_by);
    // The map's second texture is read only where one of its lights reaches.
    const bool wide_light_map = (reads_light_map || mixed) &&
                                std::any_of(reaching.begin(), reaching.end(), [&](std::size_t i) {
                                  return holds_light(light_map.wide_lights, i);
                                });
    const CanvasProgram& p =
        b.premultiplied
            ? plain_program({false, false, true})
            : program_for(b.material, {shaded, b.solid, false, pictures, mixed, wide_light_map});
    if (&p != program) {
      program = &p;
      g.UseProgram(p.id);
      g.Uniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
      g.Uniform1f(p.flip_y, flip ? 1.0f : 0.0f);
      g.Uniform1f(p.time, time_now);
      bound = nullptr;
    }
    if (b.texture != bound || b.texture->uploaded_version != b.texture->version()) {
      upload(*b.texture);
      bound = b.texture;
      g.Uniform2f(p.texture_size, static_cast<float>(b.texture->width()),
                  static_cast<float>(b.texture->height()));
    }
    SamplerKind sampler = b.sampler;
    // Mipmap sampling of a texture without mipmaps would read as incomplete (black).
    if (!b.texture->mipmaps()) {
      if (sampler == SamplerKind::MipmapClamp) sampler = SamplerKind::LinearClamp;
      if (sampler == SamplerKind::MipmapRepeat) sampler = SamplerKind::LinearRepeat;
    }
    if (static_cast<int>(sampler) != bound_sampler) {
      bound_sampler = static_cast<int>(sampler);
      g.BindSampler(0, samplers_[bound_sampler]);
    }
    if (material) {
      if (material->get_shader() && material->get_shader()->reads_time()) showed_motion_ = true;
      upload_transform(p.screen_to_local, b.item_transform.affine_inverse());
      upload_transform(p.screen_to_canvas, b.canvas_transform.affine_inverse());
      apply_shader_values(p, *material, [&](int unit, const ShaderTexture& t) {
        if (!t.texture) return;
        g.ActiveTexture(GL_TEXTURE0 + unit);
        upload(*t.texture);
        SamplerKind kind = sampler_for(t.filter, t.repeat);
        if (!t.texture->mipmaps() && kind == SamplerKind::MipmapClamp)
          kind = SamplerKind::LinearClamp;
        if (!t.texture->mipmaps() && kind == SamplerKind::MipmapRepeat)
          kind = SamplerKind::LinearRepeat;
        g.BindSampler(unit, samplers_[static_cast<int>(kind)]);
        g.ActiveTexture(GL_TEXTURE0);
      });
    }
    if (p.variant.lit && pieces.empty())
      apply_lights(p, prepared[static_cast<std::size_t>(b.light_set)], lit_by, map_mask);
    constexpr int kBlendPremultiplied = 100;
    const BlendMode wanted = material ? material->get_blend_mode() : BlendMode::Mix;
    const int wanted_blend = b.premultiplied ? kBlendPremultiplied
                             : b.unblended  ? static_cast<int>(BlendMode::Opaque)
                                            : static_cast<int>(wanted);
    if (wanted_blend != blend) {
      const bool opaque = wanted_blend == static_cast<int>(BlendMode::Opaque);
      if (blend == kBlendUnknown || (blend == static_cast<int>(BlendMode::Opaque)) != opaque) {
        if (opaque)
          g.Disable(GL_BLEND);
        else
          g.Enable(GL_BLEND);
      }
      blend = wanted_blend;
      if (b.premultiplied)
        g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else if (wanted == BlendMode::Add)
        g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    switch (b.op) {
      case StencilOpKind::PushClip:
        use_stencil_test(true);
        g.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        break;
      case StencilOpKind::PopClip:
        use_stencil_test(true);
        g.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        break;
      default:
        use_stencil_test(b.clip_depth > stencil_base);
        g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
    }
    const TimedDraw timed([&] { return draw_name(b, material, shaded); }, frame_triangles_);
    if (unlit_by_lights) ++stats_.ambient_draws;
    if (mixed) ++stats_.mixed_light_draws;
    const void* first =
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.first_index) * sizeof(std::uint32_t));
    if (b.op == StencilOpKind::Instanced && b.instances) {
      const InstancedQuads& quads = *b.instances;
      const int n = quads.drawn_instance_count();
      bool visible = n > 0;
      if (visible && quads.get_custom_cull_rect()) {
        const Rect2 on_screen = b.item_transform.xform(*quads.get_custom_cull_rect());
        visible = on_screen.intersects(
            Rect2(0, 0, static_cast<float>(width), static_cast<float>(height)));
      }
      if (!visible) continue;
      g.Uniform1i(p.instanced, 1);
      upload_transform(p.item_transform, b.item_transform);
      g.BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
      g.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(static_cast<std::size_t>(n) *
                                           InstancedQuads::kFloatsPerInstance * sizeof(float)),
                   quads.instance_buffer().data(), GL_STREAM_DRAW);
      for (unsigned i = 4; i < 8; ++i) g.EnableVertexAttribArray(i);
      g.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                              first, n);
      frame_triangles_ += static_cast<int>(b.index_count / 3) * n;
      for (unsigned i = 4; i < 8; ++i) g.DisableVertexAttribArray(i);
      g.Uniform1i(p.instanced, 0);
    } else {
      auto draw_triangles = [&] {
        g.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT, first);
        frame_triangles_ += static_cast<int>(b.index_count / 3);
      };
      if (p.variant.lit && !pieces.empty()) {
        // Each piece under its own scissor: every pixel drawn once, with the lights that reach it,
        // from the triangles that reach into it.
        const std::span<const std::uint32_t> triangles(batches.indices().data() + b.first_index,
                                                       b.index_count);
        piece_indices.clear();
        piece_starts.assign(1, 0);
        for (const LightPiece& piece : pieces) {
          triangles_reaching(piece, std::span(batches.vertices()), triangles, piece_indices);
          piece_starts.push_back(piece_indices.size());
        }
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, piece_ibo_);
        g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(piece_indices.size() * sizeof(std::uint32_t)),
                     piece_indices.data(), GL_STREAM_DRAW);
        g.Enable(GL_SCISSOR_TEST);
        int drawn = 0;
        for (std::size_t n = 0; n < pieces.size(); ++n) {
          const LightPiece& piece = pieces[n];
          const std::size_t count = piece_starts[n + 1] - piece_starts[n];
          if (count == 0) continue;
          piece_lights.clear();
          for (std::size_t k = 0; k < reaching.size(); ++k)
            if (piece.lights & (std::uint32_t{1} << k) &&
                std::find(lit_by.begin(), lit_by.end(), reaching[k]) != lit_by.end())
              piece_lights.push_back(reaching[k]);
          apply_lights(p, prepared[static_cast<std::size_t>(b.light_set)], piece_lights,
                       map_mask);
          g.Scissor(origin.x + piece.x0, origin.y + (flip ? piece.y0 : height - piece.y1),
                    piece.x1 - piece.x0, piece.y1 - piece.y0);
          g.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(piece_starts[n] * sizeof(std::uint32_t)));
          frame_triangles_ += static_cast<int>(count / 3);
          ++drawn;
        }
        g.Disable(GL_SCISSOR_TEST);
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        stats_.draw_calls += drawn - 1;
      } else {
        draw_triangles();
      }
      if ((render_coverage_measured() || backdrop_pixels >= 0) && b.op == StencilOpKind::Draw &&
          !dark_turn) {
        const auto& v = batches.vertices();
        const auto& idx = batches.indices();
        double area = 0;
        for (std::uint32_t i = b.first_index; i + 2 < b.first_index + b.index_count; i += 3)
          area += covered_area(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], float(width),
                               float(height));
        if (render_coverage_measured()) stats_.covered_pixels += area;
        if (backdrop_pixels >= 0) backdrop_pixels += area;
      }
    }
    ++stats_.draw_calls;
    // Once a screen's worth of pixels is set up (the backdrop, as a rule), the rasteriser's
    // threads start on it while this thread sets up the rest of the frame, which it would
    // otherwise only begin once the frame is handed over.
    if (backdrop_pixels >= double(width) * double(height)) {
      // The frame's own textures first: handed over after them, the backdrop would be waited
      // for at the first draw that reads one.
      own_textures_.wait();
      flushed_at_ms_ = thread_cpu_ms();
      g.Flush();
      backdrop_pixels = -1;
      ++stats_.early_flushes;
    }
    if (dark_turn) {
      lit_turn_of = index;
      --index;
    }
  }
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.Enable(GL_BLEND);
  g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.Disable(GL_STENCIL_TEST);
  g.BindSampler(0, 0);
  if (current != framebuffer) g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  g.BindVertexArray(0);
}

void CanvasRenderer::render(Node& root, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  if (width <= 0 || height <= 0) return;  // minimised: nothing to draw into
  ++frames_rendered_;
  GLint bound = 0;
  gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GlyphAtlas::instance().begin_frame();
  picture_atlas_.begin_frame();
  release_offscreen_targets();
  made_pictures_ = 0;
  made_draw_calls_ = 0;
  frame_triangles_ = 0;
  stats_.covered_pixels = 0;
  RenderPhaseTimes& phases = stats_.phases;
  double mark = thread_cpu_ms();
  const auto phase_done = [&mark](double& into) {
    const double now = thread_cpu_ms();
    into = now - mark;
    mark = now;
  };
  std::vector<OffscreenCanvas*> canvases;
  find_offscreen_canvases(root, canvases);
  int offscreen_calls = 0;
  showed_motion_ = false;
  frame_keeps_copy_ = false;
  std::vector<OffscreenCanvas*> warming;
  for (OffscreenCanvas* canvas : canvases) {
    if (canvas->get_update_mode() == OffscreenUpdate::Always) showed_motion_ = true;
    if (!canvas->needs_update()) continue;
    if (dynamic_cast<ShaderWarmCanvas*>(canvas)) {
      warming.push_back(canvas);
      continue;
    }
    render_offscreen(*canvas);
    offscreen_calls += stats_.draw_calls;
    own_textures_.drawn();
  }
  phase_done(phases.offscreen_ms);
  batcher_.clear();
  collect_canvas(root, batcher_, {width, height}, &picture_atlas_);
  phase_done(phases.collect_ms);
  const int pictured_before = made_pictures_;
  make_pictures(batcher_);
  if (made_pictures_ > pictured_before) own_textures_.drawn();
  own_textures_.fence();
  phase_done(phases.pictures_ms);
  reuse_kept_copy(batcher_, width, height, showed_motion_);
  cut_covered_triangles(batcher_, width, height);
  batcher_.join_small_flat_batches(kMaxJoinedFlatPixels);
  phase_done(phases.cut_ms);
  gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
  // The driver's own programs go where the frame's own draws go, and the clear wipes them.
  if (!warming.empty()) {
    warm_driver_blits(static_cast<unsigned>(bound));
    warm_picture_quads(static_cast<unsigned>(bound));
    warm_canvas_texture_quads(static_cast<unsigned>(bound), width, height);
  }
  // A software rasteriser fills every pixel of a clear and draws faster on a screen without a
  // stencil. The stencil holds clips alone: a frame that opens none has every stencil test off
  // and leaves the stencil as it is (the screen has none), one that opens one is drawn
  // offscreen with a stencil and copied over. The colour is left out under an opaque layer
  // over the whole screen.
  const bool clips = opens_a_clip(batcher_);
  unsigned drawn_into = static_cast<unsigned>(bound);
  if (clips && !has_stencil(drawn_into) && ensure_target(clip_screen_, width, height)) {
    drawn_into = clip_screen_.framebuffer;
    gl().BindFramebuffer(GL_FRAMEBUFFER, drawn_into);
  }
  stats_.drawn_for_clips = drawn_into != static_cast<unsigned>(bound);
  clear(width, height, !hides_the_clear(batcher_, width, height), clips);
  draws_began_ms_ = flushed_at_ms_ = -1;
  draw_batches(batcher_, width, height, drawn_into, false, {}, true);
  own_textures_.wait();
  if (drawn_into != static_cast<unsigned>(bound)) {
    const auto& g = gl();
    g.Disable(GL_SCISSOR_TEST);
    g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, drawn_into);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<unsigned>(bound));
    g.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
  }
  if (!warming.empty()) offscreen_calls += draw_warm_samples(warming, static_cast<unsigned>(bound));
  stats_.draw_calls += offscreen_calls + made_draw_calls_;
  stats_.pictures_made = made_pictures_;
  stats_.pictures_drawn = batcher_.picture_quads();
  stats_.triangles = frame_triangles_;
  // Warm-ups count with the submission: they run right before it.
  const double submitted = thread_cpu_ms();
  const double began = draws_began_ms_ >= 0 ? draws_began_ms_ : submitted;
  const double flushed = flushed_at_ms_ >= 0 ? flushed_at_ms_ : submitted;
  phases.submit_setup_ms = began - mark;
  phases.submit_to_flush_ms = flushed - began;
  phases.submit_rest_ms = submitted - flushed;
  // Taken after drawing, as what drawing itself changes (glyphs entering the atlas) is drawn.
  if (frame_keeps_copy_) {
    kept_copy_.content = CanvasItem::content_revision();
  } else {
    kept_copy_.drawn = 0;
  }
  note_frame(start);
}

void CanvasRenderer::note_frame(std::chrono::steady_clock::time_point start) {
  const auto now = std::chrono::steady_clock::now();
  stats_.frame_time_ms = std::chrono::duration<double, std::milli>(now - start).count();
  ++frames_in_second_;
  const double elapsed = std::chrono::duration<double>(now - second_start_).count();
  if (elapsed >= 1.0) {
    stats_.frames_per_second = frames_in_second_ / elapsed;
    frames_in_second_ = 0;
    second_start_ = now;
  }
}

}  // namespace engine
