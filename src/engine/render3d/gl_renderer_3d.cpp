#include "engine/render3d/gl_renderer_3d.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/shadow_box.hpp"
#include "engine/render3d/shadow_reach.hpp"
#include "engine/render3d/timed_pass_3d.hpp"
#include "engine/render3d/unseen_pixels.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

std::optional<int> g_forced_max_samples;

constexpr GLenum kFramebufferSrgb = 0x8DB9;  // desktop GL only; ES always encodes
constexpr int kFloatsPerVertex = 16;         // position 3, normal 3, tangent 4, uv 2, colour 4
constexpr int kSkySamples = 64;
// Half a world unit: the occluder distance at which a lamp's angular size sets the penumbra.
constexpr float kPenumbraDistance = 0.5f;

// Warnings given once per viewport.
enum LimitReport : int {
  kSizeClamped = 1,
  kSamplesClamped = 2,
  kNoMultisampling = 4,
  kIncomplete = 8
};

enum SamplerSlot {
  kNearestClamp,
  kNearestRepeat,
  kLinearClamp,
  kLinearRepeat,
  kMipClamp,
  kMipRepeat
};

int sampler_slot(const ShaderTexture& t) {
  const bool repeat = t.repeat == TextureRepeat::Repeat;
  // Float textures are not filterable in GLES 3.0: they are always read nearest.
  const bool floats = t.texture && t.texture->format() == ImageFormat::Rgba32F;
  if (floats || t.filter == TextureFilter::Nearest) return repeat ? kNearestRepeat : kNearestClamp;
  if (t.filter == TextureFilter::LinearMipmap && t.texture && t.texture->mipmaps())
    return repeat ? kMipRepeat : kMipClamp;
  return repeat ? kLinearRepeat : kLinearClamp;
}

Vector3 linear_rgb(Color c) {
  return {Color::srgb_to_linear(c.r), Color::srgb_to_linear(c.g), Color::srgb_to_linear(c.b)};
}

void upload_matrix(int location, const std::array<float, 16>& m) {
  if (location >= 0) gl().UniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

// View-space bounds against the orthographic view box.
bool in_view(const AABB& view_box, const OrthographicView& view) {
  const Vector2 h = view.half_extents();
  return view_box.position.x <= h.x && view_box.end().x >= -h.x && view_box.position.y <= h.y &&
         view_box.end().y >= -h.y && view_box.position.z <= -view.near &&
         view_box.end().z >= -view.far;
}

// Flips y so the picture's top row lands in row 0, as in every texture made from an image.
Projection flipped(const Projection& p) {
  Projection flip;
  flip.m[5] = -1.0f;
  return flip * p;
}

// What a picture is drawn from, folded into one number: equal numbers mean an equal picture.
struct Fingerprint {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
};

// False when the value can change without the material knowing (another renderer's picture
// that does not count its drawings).
bool add_value(Fingerprint& fp, const ShaderValue& value) {
  bool steady = true;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ShaderTexture>) {
          fp.add(v.texture.get());
          fp.add(v.filter);
          fp.add(v.repeat);
          if (v.texture) {
            fp.add(v.texture->version());
            // A picture whose version moves with each drawing is as still as an image.
            steady = !v.texture->is_render_target() || v.texture->versioned_by_drawing();
          }
        } else if constexpr (std::is_trivially_copyable_v<T>) {
          fp.add(v);
        } else {
          fp.bytes(v.data(), v.size() * sizeof(v[0]));
        }
      },
      value);
  return steady;
}
// The sample count to ask for: the fewest the GPU offers for colour and depth that is at
// least `wanted` (or the most it offers). A driver may round an unoffered count up (Mesa's
// software rasteriser has only 4), and a picture should not cost twice what it reports.
int offered_samples(int wanted, int max_samples) {
  const auto& g = gl();
  std::vector<int> both;
  for (const GLenum format : {GLenum(GL_RGBA8), GLenum(GL_DEPTH_COMPONENT24)}) {
    GLint count = 0;
    g.GetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(static_cast<std::size_t>(std::max(0, count)));
    if (!counts.empty())
      g.GetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, count, counts.data());
    std::vector<int> usable;
    for (const GLint c : counts)
      if (c > 1 && c <= max_samples &&
          (format == GL_RGBA8 || std::count(both.begin(), both.end(), c)))
        usable.push_back(c);
    both = std::move(usable);
  }
  if (both.empty()) return std::min(wanted, max_samples);  // nothing listed: ask and see
  std::sort(both.begin(), both.end());
  const auto at_least = std::lower_bound(both.begin(), both.end(), wanted);
  return at_least != both.end() ? *at_least : both.back();
}

// A square depth texture of `size` texels as a framebuffer's only attachment, for shadow maps.
// False when the framebuffer is incomplete (the names are made either way).
bool make_depth_map(int size, GLint filter, unsigned& texture, unsigned& fbo) {
  const auto& g = gl();
  g.GenTextures(1, &texture);
  g.BindTexture(GL_TEXTURE_2D, texture);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  g.GenFramebuffers(1, &fbo);
  g.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;
  g.DrawBuffers(1, &none);
  g.ReadBuffer(GL_NONE);
  return g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void release_depth_map(unsigned& texture, unsigned& fbo) {
  const auto& g = gl();
  g.DeleteFramebuffers(1, &fbo);
  g.DeleteTextures(1, &texture);
  fbo = texture = 0;
}

}  // namespace

namespace testing {
void force_max_samples_3d(std::optional<int> samples) {
  g_forced_max_samples = samples;
}
}  // namespace testing

struct DrawItem3D {
  GeometryNode3D* node = nullptr;
  InstancedMeshNode3D* instances = nullptr;
  Mesh* mesh = nullptr;
  Material3D* material = nullptr;
  Transform3D global;
  float depth = 0.0f;      // view-space z of the bounds' centre (more negative: farther)
  float far_depth = 0.0f;  // view-space z of the bounds' far side
  std::uint64_t signature = 0;  // what the body's pixels (or its shadow) are drawn from
  // A ground body's signature without its confined parameters (the viewport's): what its kept
  // layer stands on.
  std::uint64_t kept_signature = 0;
  bool steady = true;           // false: they change by themselves
  AABB bounds;                  // world space, grown by the cull margin
  AABB reach;                   // world space, grown by as far as the shader moves vertices
  PixelRect unseen;             // pixels the colour pass leaves out (the body is hidden there)
};

// Still bodies outside the kept layer it tolerates before a new layer is made with them.
constexpr int kStillOutsideLayer = 4;

// Shadow-map texels x0, y0 (inclusive) to x1, y1 (exclusive); empty when x1 <= x0.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
  TexelRect merge(const TexelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool overlaps(const TexelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

// Adds a rectangle to a few disjoint ones, joining it with those it overlaps: casters changing
// far apart (the heart at the top, a piece in the tray) redraw their own texels, not all
// between. Past six, the two whose joint rectangle adds the least area are joined, so the
// blocks of a clear stay a few tight rows rather than the one rectangle around them all.
void add_rect(std::vector<TexelRect>& rects, TexelRect r) {
  if (r.empty()) return;
  for (;;) {
    for (std::size_t i = 0; i < rects.size();) {
      if (rects[i].overlaps(r)) {
        r = r.merge(rects[i]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
      } else {
        ++i;
      }
    }
    if (rects.size() < 6) break;
    std::size_t best = 0;
    long long least = -1;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const long long added = r.merge(rects[i]).area() - r.area() - rects[i].area();
      if (least < 0 || added < least) {
        least = added;
        best = i;
      }
    }
    r = r.merge(rects[best]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best));
  }
  rects.push_back(r);
}

long long area_of(const std::vector<TexelRect>& rects) {
  long long sum = 0;
  for (const TexelRect& r : rects) sum += r.area();
  return sum;
}

// The texels a box can cover in the shadow map, with a texel to spare on every side.
TexelRect map_texels(const Projection& world_to_map, const AABB& box, int size) {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 c = box.position + Vector3(corner & 1 ? box.size.x : 0, corner & 2 ? box.size.y : 0,
                                             corner & 4 ? box.size.z : 0);
    const Vector4 m = world_to_map.xform(Vector4(c.x, c.y, c.z, 1.0f));
    for (int a = 0; a < 2; ++a) {
      const float v = (a == 0 ? m.x : m.y) * static_cast<float>(size);
      lo[a] = std::min(lo[a], v);
      hi[a] = std::max(hi[a], v);
    }
  }
  auto texel = [size](float v) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f));
  };
  return {std::max(0, texel(std::floor(lo[0])) - 1), std::max(0, texel(std::floor(lo[1])) - 1),
          std::min(size, texel(std::ceil(hi[0])) + 1), std::min(size, texel(std::ceil(hi[1])) + 1)};
}

struct GlRenderer3D::Targets {
  Vector2i size;
  int asked_samples = 0, most_samples = 0;  // the viewport's request and the GPU's limit
  int samples = 0;         // in use (1 when multisampling would not complete)
  unsigned msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;
  unsigned resolve_fbo = 0, resolve_depth = 0;
  unsigned shadow_fbo = 0, shadow_depth = 0;  // made when the world first casts a shadow
  int shadow_size = 0;
  // Each caster of the kept shadow map and the texels it covers, and where the map lies.
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, TexelRect>> last_casters;
  std::array<float, 16> last_map{};
  // Counts the shadow map's redraws; `map_change` holds the texels they changed since the one
  // the kept layer shows.
  std::uint64_t map_serial = 0;
  std::vector<TexelRect> map_change;
  // What the last picture and shadow map were drawn from (0: none yet).
  std::uint64_t picture = 0, shadow = 0;
  // The settled layer: colour and depth of the opaque bodies that stood still, resolved and
  // kept so a frame where a few bodies move draws only those (made when first needed).
  unsigned layer_fbo = 0, layer_color = 0, layer_depth = 0;
  bool layer_failed = false;
  std::uint64_t layer = 0;            // what the kept layer holds (0: nothing)
  std::uint64_t layer_map = 0;        // the shadow map's redraw the layer's pixels show
  std::uint64_t layer_scene = 0;      // the scene the layer was drawn in
  // The ground's confined values the layer's pixels show, and their fresh rectangles.
  std::uint64_t layer_ground_values = 0;
  std::vector<TexelRect> layer_fresh;
  // Node id -> the body's signature and the pixels it could cover when the layer was drawn.
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, TexelRect>> layer_bodies;
  std::uint64_t layer_candidate = 0;  // the layer the last picture could have kept
  std::uint64_t last_scene = 0;       // the camera, lamps and shadow map of the last picture
  std::unordered_map<std::uint64_t, std::uint64_t> last_bodies;  // node id -> signature
  // The ground's casters alone in a shadow map of their own, and what they were drawn from.
  unsigned ground_shadow_fbo = 0, ground_shadow_depth = 0;
  int ground_shadow_size = 0;
  bool ground_shadow_failed = false;
  std::uint64_t ground_shadow = 0;
  // The ground layer (single-sampled): unshadowed light, the shadow lamp's share (its alpha:
  // how much farther the pixel's farthest corner lies), the shadow lookup and depth of the
  // ground bodies, and what it was drawn from (0: nothing).
  unsigned ground_fbo = 0, ground_light = 0, ground_share = 0, ground_lookup = 0, ground_depth = 0;
  bool ground_failed = false;
  std::uint64_t ground = 0;
  std::uint64_t ground_candidate = 0;  // what the ground was drawn from in the last picture
  // What the ground layer's pixels show, confined parameters included, and the fresh
  // rectangles of the last picture (target pixels): mended again in the next.
  std::uint64_t ground_values = 0;
  std::vector<TexelRect> last_fresh;
  unsigned draw_fbo() const { return msaa_fbo ? msaa_fbo : resolve_fbo; }
};

struct GlRenderer3D::ProgramEntry {
  Program3D program;
};

struct GlRenderer3D::SrgbCopy {
  std::weak_ptr<Texture> texture;
  unsigned name = 0;
  std::uint64_t version = 0;
};

struct GlRenderer3D::SkyCube {
  std::weak_ptr<Sky> sky;
  unsigned cube = 0;
  int levels = 0;
  bool failed = false;
};

struct GlRenderer3D::Frame {
  Viewport3D* viewport = nullptr;
  Targets* targets = nullptr;
  bool has_camera = false;
  OrthographicView view;
  Transform3D view_matrix;
  Projection projection;
  Environment3D environment;
  bool has_environment = false;
  struct Lamp {
    Vector3 direction;
    Vector3 color;  // linear, x energy x pi
    float specular = 0;
    const LampShadow* shadow = nullptr;
  };
  std::vector<Lamp> lamps;
  int shadow_lamp = -1;
  std::optional<ShadowBox> shadow;
  int map_size = 0;
  float shadow_params[4] = {};
  std::vector<DrawItem3D> opaque, transparent, casters;
  // Opaque bodies of the ground layer; drawn from it when `use_ground`, else among the opaque.
  std::vector<DrawItem3D> ground;
  bool use_ground = false;
  bool split = false;  // the programs being bound write the ground layer
  // The opaque bodies split into those of the kept layer (making one: those that stood still
  // since the last picture) and the rest, and the layer the still ones make.
  std::vector<DrawItem3D> settled, moving;
  std::uint64_t layer_signature = 0;
  // The kept layer's pixels that the shadow map's last change reaches: drawn again before the
  // layer is used.
  std::vector<TexelRect> patches;
  // The target's pixels that are shown (x, y, width, height); all of them when empty.
  int shown[4] = {};
  unsigned radiance = 0;
  int radiance_levels = 0;
  float time = 0;
  bool shadow_pass = false;  // the uniforms being bound belong to the shadow map
  std::uint64_t shadow_signature = 0, picture_signature = 0;
  // Everything but the bodies and what the shadow map holds: the camera, lamps, environment,
  // where the shadow map lies and the target.
  std::uint64_t scene_signature = 0;
  std::uint64_t ground_signature = 0;  // without the confined parameters
  std::uint64_t ground_values = 0;     // with them
  // Where the confined parameters may change the ground in this picture and the last (target
  // pixels), when the ground stands but for them.
  std::vector<TexelRect> fresh;
  bool ground_steady = true;  // the ground's bodies change only when told
  bool scene_steady = true;
  bool steady = true;  // false: something drawn changes by itself (TIME, another picture)
};

std::unique_ptr<GlRenderer3D> GlRenderer3D::create(std::string version_line,
                                                   std::string gl_renderer) {
  const auto& g = gl();
  auto r = std::unique_ptr<GlRenderer3D>(new GlRenderer3D());
  r->gles_ = version_line.find(" es") != std::string::npos;
  r->version_line_ = std::move(version_line);
  r->gl_renderer_ = std::move(gl_renderer);
  g.GenSamplers(6, r->samplers_);
  for (int i = 0; i < 6; ++i) {
    const bool nearest = i == kNearestClamp || i == kNearestRepeat;
    const bool mip = i == kMipClamp || i == kMipRepeat;
    const bool repeat = i == kNearestRepeat || i == kLinearRepeat || i == kMipRepeat;
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.SamplerParameteri(r->samplers_[i], GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  g.GenSamplers(1, &r->shadow_sampler_);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  g.SamplerParameteri(r->shadow_sampler_, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  g.GenSamplers(1, &r->radiance_sampler_);
  // One level per lookup: a body's roughness is the same all over, so nothing bands.
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.SamplerParameteri(r->radiance_sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.GenVertexArrays(1, &r->empty_vao_);
  set_current_renderer_name(r->gl_renderer_);
  r->created_ = std::chrono::steady_clock::now();
  return r;
}

void GlRenderer3D::release_targets(Targets& t) {
  const auto& g = gl();
  g.DeleteFramebuffers(1, &t.shadow_fbo);
  g.DeleteTextures(1, &t.shadow_depth);
  g.DeleteFramebuffers(1, &t.msaa_fbo);
  g.DeleteFramebuffers(1, &t.resolve_fbo);
  g.DeleteRenderbuffers(1, &t.msaa_color);
  g.DeleteRenderbuffers(1, &t.msaa_depth);
  g.DeleteRenderbuffers(1, &t.resolve_depth);
  g.DeleteFramebuffers(1, &t.layer_fbo);
  g.DeleteTextures(1, &t.layer_color);
  g.DeleteTextures(1, &t.layer_depth);
  g.DeleteFramebuffers(1, &t.ground_fbo);
  g.DeleteFramebuffers(1, &t.ground_shadow_fbo);
  g.DeleteTextures(1, &t.ground_shadow_depth);
  for (unsigned* name : {&t.ground_light, &t.ground_share, &t.ground_lookup, &t.ground_depth})
    g.DeleteTextures(1, name);
}

GlRenderer3D::~GlRenderer3D() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  for (auto& [id, t] : targets_) release_targets(*t);
  for (auto& [id, entry] : programs_)
    if (entry->program.id) g.DeleteProgram(entry->program.id);
  for (auto& [id, sky] : sky_programs_)
    if (sky.id) g.DeleteProgram(sky.id);
  if (layer_program_) g.DeleteProgram(layer_program_);
  if (ground_program_.id) g.DeleteProgram(ground_program_.id);
  for (auto& [id, sky] : skies_) g.DeleteTextures(1, &sky->cube);
  for (auto& [texture, copy] : srgb_copies_) g.DeleteTextures(1, &copy->name);
  g.DeleteSamplers(6, samplers_);
  g.DeleteSamplers(1, &shadow_sampler_);
  g.DeleteSamplers(1, &radiance_sampler_);
  g.DeleteTextures(1, &white_);
  g.DeleteVertexArrays(1, &empty_vao_);
  release_dropped_objects();
}

float GlRenderer3D::time() const {
  if (fixed_time_) return *fixed_time_;
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - created_).count();
}

void GlRenderer3D::release_dropped_objects() {
  const auto& g = gl();
  const ReleasedGlBuffers dropped = take_released_gl_buffers();
  if (!dropped.buffers.empty())
    g.DeleteBuffers(static_cast<GLsizei>(dropped.buffers.size()), dropped.buffers.data());
  if (!dropped.vertex_arrays.empty())
    g.DeleteVertexArrays(static_cast<GLsizei>(dropped.vertex_arrays.size()),
                         dropped.vertex_arrays.data());
  for (auto it = srgb_copies_.begin(); it != srgb_copies_.end();) {
    if (it->second->texture.expired()) {
      g.DeleteTextures(1, &it->second->name);
      it = srgb_copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer3D::render_viewports(Node& root) {
  std::vector<Viewport3D*> viewports;
  find_viewports_3d(root, viewports);
  Render3DStats total;
  for (Viewport3D* viewport : viewports) {
    if (!viewport->needs_update()) continue;
    render_viewport(*viewport);
    total.viewports += stats_.viewports;
    total.pictures_kept += stats_.pictures_kept;
    total.draw_calls += stats_.draw_calls;
    total.bodies_drawn += stats_.bodies_drawn;
    total.bodies_culled += stats_.bodies_culled;
    total.bodies_kept += stats_.bodies_kept;
    total.grounds_kept += stats_.grounds_kept;
    total.instances_drawn += stats_.instances_drawn;
    total.shadow_casters += stats_.shadow_casters;
    total.cpu_ms += stats_.cpu_ms;
  }
  stats_ = total;
}

bool GlRenderer3D::needs_picture(Node& root) {
  std::vector<Viewport3D*> viewports;
  find_viewports_3d(root, viewports);
  for (Viewport3D* viewport : viewports) {
    if (!viewport->needs_update()) continue;
    const auto it = targets_.find(viewport->get_instance_id().value);
    if (it == targets_.end() || it->second->size != viewport->render_size() ||
        it->second->picture == 0)
      return true;
    Frame f;
    f.viewport = viewport;
    f.targets = it->second.get();
    collect(*viewport, f);
    if (!f.steady || f.picture_signature != it->second->picture) return true;
  }
  return false;
}

GlRenderer3D::Targets* GlRenderer3D::prepare_targets(Viewport3D& viewport) {
  const auto& g = gl();
  GLint max_renderbuffer = 0, max_texture = 0, max_samples = 0;
  g.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_renderbuffer);
  g.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
  g.GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (g_forced_max_samples) max_samples = *g_forced_max_samples;
  int& reported = viewport.reported_limits();
  auto warn_once = [&](int bit, const std::string& message) {
    if (reported & bit) return;
    reported |= bit;
    push_warning(message, "3D viewport \"" + viewport.get_name() + "\"");
  };

  const Vector2i wanted = viewport.get_size();
  const double limit = std::max(1, std::min(max_renderbuffer, max_texture));
  double scale = std::min({1.0, limit / wanted.x, limit / wanted.y});
  const double area = double(wanted.x) * wanted.y * scale * scale;
  if (area > double(kMaxViewport3DPixels)) scale *= std::sqrt(double(kMaxViewport3DPixels) / area);
  const Vector2i size(std::max(1, static_cast<int>(wanted.x * scale)),
                      std::max(1, static_cast<int>(wanted.y * scale)));
  if (size.x != wanted.x || size.y != wanted.y)
    warn_once(kSizeClamped, "3D picture of " + std::to_string(wanted.x) + "x" +
                                std::to_string(wanted.y) + " is too large; it is drawn at " +
                                std::to_string(size.x) + "x" + std::to_string(size.y));
  const int requested = viewport.get_msaa_samples();
  std::unique_ptr<Targets>& slot = targets_[viewport.get_instance_id().value];
  if (slot && slot->size == size && slot->asked_samples == requested &&
      slot->most_samples == max_samples)
    return slot.get();
  int samples = requested;
  if (requested > 1 && max_samples < 2) {
    samples = 1;
    warn_once(kNoMultisampling,
              "Multisampling is not available; the 3D picture is drawn "
              "single-sampled");
  } else if (requested > 1) {
    samples = offered_samples(requested, max_samples);
  }
  if (slot) release_targets(*slot);
  slot = std::make_unique<Targets>();
  Targets& t = *slot;
  t.size = size;
  t.asked_samples = requested;
  t.most_samples = max_samples;
  t.samples = samples;

  Texture& picture = *viewport.texture();
  if (picture.gl_name == 0) g.GenTextures(1, &picture.gl_name);
  g.BindTexture(GL_TEXTURE_2D, picture.gl_name);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.GenFramebuffers(1, &t.resolve_fbo);
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.gl_name, 0);

  if (samples > 1) {
    g.GenRenderbuffers(1, &t.msaa_color);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_color);
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    g.GenRenderbuffers(1, &t.msaa_depth);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_depth);
    g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    g.GenFramebuffers(1, &t.msaa_fbo);
    g.BindFramebuffer(GL_FRAMEBUFFER, t.msaa_fbo);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaa_color);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaa_depth);
    const bool complete = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // What the picture costs and looks like is what the driver made, whatever was asked.
      GLint made = 0;
      g.BindRenderbuffer(GL_RENDERBUFFER, t.msaa_color);
      g.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
      if (made > 1) t.samples = made;
    }
    // Fewer samples than asked is warned about; more (the GPU's least) costs more but loses
    // nothing, and `effective_samples()` tells.
    if (complete && t.samples < requested)
      warn_once(kSamplesClamped, "Multisampling is limited to " + std::to_string(t.samples) +
                                     " samples instead of " + std::to_string(requested));
    if (!complete) {
      warn_once(kIncomplete,
                "The multisampled 3D framebuffer is incomplete; the picture is "
                "drawn single-sampled");
      g.DeleteFramebuffers(1, &t.msaa_fbo);
      g.DeleteRenderbuffers(1, &t.msaa_color);
      g.DeleteRenderbuffers(1, &t.msaa_depth);
      t.msaa_fbo = t.msaa_color = t.msaa_depth = 0;
      t.samples = 1;
    }
  }
  if (t.samples <= 1) {
    t.samples = 1;
    g.GenRenderbuffers(1, &t.resolve_depth);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.resolve_depth);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              t.resolve_depth);
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    push_error("The 3D framebuffer is incomplete",
               std::to_string(size.x) + "x" + std::to_string(size.y));
    slot.reset();
    return nullptr;
  }
  return &t;
}

const GlRenderer3D::ProgramEntry* GlRenderer3D::program_for(const Shader* shader, Pass3D pass,
                                                            const ProgramVariant& variant) {
  if (!shader || !shader->is_valid()) return nullptr;  // a bad file was reported when loaded
  const std::uint64_t key = (shader->id() << 20) | (std::uint64_t{variant.key()} << 1) |
                            (pass == Pass3D::Shadow ? 1u : 0u);
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    auto entry = std::make_unique<ProgramEntry>();
    std::string error;
    entry->program = build_program_3d(version_line_, *shader, pass, variant, &error);
    // One report per text, however many variants fail with it.
    if (!entry->program.id && reported_shaders_.insert(shader->id()).second)
      push_report(LogKind::Shader, "3D shader could not be compiled: " + shader->name(), error,
                  SourceLocation::current());
    it = programs_.emplace(key, std::move(entry)).first;
  }
  return it->second->program.id ? it->second.get() : nullptr;
}

ProgramVariant GlRenderer3D::variant_for(const Frame& f, const DrawItem3D& item,
                                         Pass3D pass) const {
  ProgramVariant v;
  v.instanced = item.instances != nullptr;
  if (pass == Pass3D::Shadow) return v;
  v.lamps = static_cast<int>(f.lamps.size());
  for (std::size_t k = 0; k < f.lamps.size(); ++k)
    if (f.lamps[k].specular > 0.0f) v.specular_lamps |= 1u << k;
  v.shadow_lamp = item.material->get_receive_shadows() ? f.shadow_lamp : -1;
  v.radiance = f.radiance != 0;
  v.transparent = item.material->is_transparent();
  v.split_shadow = f.split;
  return v;
}

void GlRenderer3D::collect(Viewport3D& viewport, Frame& f) {
  Camera3D* camera = viewport.get_camera();
  f.has_camera = camera && camera->is_visible_in_tree();
  if (f.has_camera) {
    f.view = camera->get_view();
    f.view.viewport = {static_cast<float>(f.targets->size.x),
                       static_cast<float>(f.targets->size.y)};
    f.view_matrix = f.view.view();
    f.projection = flipped(f.view.projection());
  }
  AABB cast_bounds;
  bool any_caster = false;
  // Depth-first with the global transforms carried down; hidden 3D nodes hide their subtree.
  struct Walk {
    GlRenderer3D::Frame& f;
    AABB& cast_bounds;
    bool& any_caster;
    int culled = 0;
    void visit(Node& node, const Transform3D& parent) {
      for (Node* child : node.get_children()) {
        if (dynamic_cast<Viewport3D*>(child)) continue;
        auto* n3 = dynamic_cast<Node3D*>(child);
        if (!n3) {
          visit(*child, parent);
          continue;
        }
        if (!n3->is_visible()) continue;
        const Transform3D global = parent * n3->get_transform();
        if (auto* env = dynamic_cast<EnvironmentNode3D*>(n3); env && !f.has_environment) {
          f.environment = env->environment();
          f.has_environment = true;
        } else if (auto* lamp = dynamic_cast<DirectionalLight3D*>(n3)) {
          if (f.lamps.size() < static_cast<std::size_t>(kMaxLamps3D)) {
            const Vector3 c = linear_rgb(lamp->get_color()) * (lamp->get_energy() * kPi);
            f.lamps.push_back(
                {(-global.basis.z).normalized(), c, lamp->get_specular(), &lamp->shadow()});
            if (lamp->shadow().enabled && f.shadow_lamp < 0)
              f.shadow_lamp = static_cast<int>(f.lamps.size()) - 1;
          }
        } else if (auto* body = dynamic_cast<GeometryNode3D*>(n3)) {
          add_body(*body, global);
        }
        visit(*child, global);
      }
    }
    void add_body(GeometryNode3D& body, const Transform3D& global) {
      Mesh* mesh = body.get_mesh().get();
      Material3D* material = body.get_material().get();
      if (!mesh || !material || mesh->triangle_count() == 0) return;
      DrawItem3D item;
      item.node = &body;
      item.instances = dynamic_cast<InstancedMeshNode3D*>(&body);
      item.mesh = mesh;
      item.material = material;
      item.global = global;
      if (item.instances && item.instances->drawn_instance_count() == 0) return;
      const AABB local = item.instances ? item.instances->get_instances_aabb() : mesh->get_aabb();
      const AABB world = local.grow(body.get_extra_cull_margin()).transformed(global);
      item.bounds = world;
      const float reach = body.get_vertex_reach();
      item.reach = reach < 0.0f ? world : local.grow(reach).transformed(global);
      if (body.get_cast_shadows()) {
        cast_bounds = any_caster ? cast_bounds.merge(world) : world;
        any_caster = true;
        f.casters.push_back(item);
      }
      if (!f.has_camera) return;
      const AABB in_camera = world.transformed(f.view_matrix);
      if (!in_view(in_camera, f.view)) {
        ++culled;
        return;
      }
      item.depth = in_camera.get_center().z;
      item.far_depth = in_camera.position.z;
      // Single-sampled, the depth test drops hidden fragments before they are shaded and the
      // pieces would cost more than they save. Two pixels in: a multisampled scissored draw
      // reaches a pixel past its rectangle.
      if (body.get_unseen_box() && !material->is_transparent() && f.targets->samples > 1)
        item.unseen = pixels_inside_box(f.view, global, *body.get_unseen_box(), f.targets->size, 2);
      if (material->is_transparent())
        f.transparent.push_back(item);
      else
        (body.is_ground() ? f.ground : f.opaque).push_back(item);
    }
  } walk{f, cast_bounds, any_caster};
  walk.visit(viewport, Transform3D());
  stats_.bodies_culled = walk.culled;

  if (f.has_camera && f.shadow_lamp >= 0 && any_caster) {
    const Frame::Lamp& lamp = f.lamps[static_cast<std::size_t>(f.shadow_lamp)];
    const LampShadow& s = *lamp.shadow;
    const AABB fitted = s.reach ? s.reach->merge(cast_bounds) : cast_bounds;
    f.shadow = fit_shadow_box(f.view, lamp.direction, s.max_distance, fitted);
    f.map_size = std::clamp(s.map_size, 16, kMaxShadowMapSize);
    if (f.shadow) {
      const float texel = f.shadow->side / static_cast<float>(f.map_size);
      const float radius =
          s.blur * texel + std::tan(s.angular_size * 0.5f * kPi / 180.0f) * kPenumbraDistance;
      f.shadow_params[0] = s.opacity;
      f.shadow_params[1] = radius / f.shadow->side;
      f.shadow_params[2] = s.bias / std::max(f.shadow->depth_range, 1e-4f);
      f.shadow_params[3] = s.normal_bias * texel;
    }
  }
  if (!f.shadow) f.shadow_lamp = -1;
  shown_pixels(f);
  fresh_pixels(f);
  fingerprint(f);
  // Opaque bodies near to far by the far side of their bounds, so the depth test rejects
  // hidden fragments before they are shaded; a large floor reaching far back comes last.
  auto near_first = [](const DrawItem3D& a, const DrawItem3D& b) {
    return a.far_depth > b.far_depth;
  };
  std::stable_sort(f.opaque.begin(), f.opaque.end(), near_first);
  std::stable_sort(f.ground.begin(), f.ground.end(), near_first);
  std::stable_sort(f.transparent.begin(), f.transparent.end(),
                   [](const DrawItem3D& a, const DrawItem3D& b) { return a.depth < b.depth; });
}

bool GlRenderer3D::uses_time(const Shader& shader) {
  auto [it, fresh] = uses_time_.try_emplace(shader.id(), false);
  if (fresh) it->second = shader.code().find("TIME") != std::string::npos;
  return it->second;
}

void GlRenderer3D::fingerprint(Frame& f) {
  // `only`: the uniforms a pass reads (null: all of them). False when the item changes by
  // itself.
  const std::vector<std::string>& confined = f.viewport->confined_ground_parameters();
  auto add_item = [&](Fingerprint& fp, const DrawItem3D& item, const Program3D* only,
                      const std::vector<std::string>* left_out = nullptr) {
    bool steady = true;
    fp.add(item.node->get_instance_id().value);
    fp.add(item.global);
    fp.add(item.mesh);
    fp.add(item.mesh->version());
    if (item.instances) {
      fp.add(item.instances->version());
      fp.add(item.instances->drawn_instance_count());
    }
    const Material3D& m = *item.material;
    fp.add(&m);
    fp.add(m.get_shader().get());
    fp.add(m.get_cull_mode());
    fp.add(m.get_depth_offset());
    fp.add(m.get_receive_shadows());
    fp.add(m.is_transparent());
    fp.add(item.unseen);
    for (const auto& [name, value] : m.parameters()) {
      if (only && !only->user.count(name)) continue;
      if (left_out && std::find(left_out->begin(), left_out->end(), name) != left_out->end())
        continue;
      fp.bytes(name.data(), name.size());
      steady = add_value(fp, value) && steady;
    }
    if (m.get_shader() && uses_time(*m.get_shader())) steady = false;
    return steady;
  };
  Fingerprint shadow;
  if (f.shadow) {
    shadow.add(f.shadow->world_to_map.m);
    // What only the colour pass reads (a tint, say) leaves the shadow map standing.
    for (DrawItem3D& item : f.casters) {
      const ProgramEntry* entry = program_for(item.material->get_shader().get(), Pass3D::Shadow,
                                              variant_for(f, item, Pass3D::Shadow));
      Fingerprint one;
      item.steady = add_item(one, item, entry ? &entry->program : nullptr);
      f.scene_steady = item.steady && f.scene_steady;
      item.signature = one.h;
      shadow.add(one.h);
    }
    f.shadow_signature = shadow.h;
  }
  // What both the picture and the ground layer are drawn from: the shadow map's place, the
  // target, the camera, the environment and the lamps.
  auto add_view_and_lamps = [&f](Fingerprint& fp) {
    if (f.shadow) fp.add(f.shadow->world_to_map.m);
    fp.add(f.map_size);
    fp.add(f.targets->size);
    fp.add(f.has_camera);
    fp.add(f.view.camera);
    fp.add(f.view.size);
    fp.add(f.view.near);
    fp.add(f.view.far);
    fp.add(f.has_environment);
    fp.add(f.environment.background);
    fp.add(f.environment.ambient_color);
    fp.add(f.environment.ambient_energy);
    fp.add(f.environment.exposure);
    fp.add(f.environment.sky.get());
    for (const Frame::Lamp& lamp : f.lamps) {
      fp.add(lamp.direction);
      fp.add(lamp.color);
      fp.add(lamp.specular);
    }
    fp.add(f.shadow_params);
  };
  Fingerprint picture;
  add_view_and_lamps(picture);
  picture.add(f.shown);
  picture.add(f.targets->samples);
  picture.add(f.viewport->get_clear_color());
  // The ground counts as scene: a kept layer holds it, drawn over the ground's pixels.
  // Without its confined parameters: their changes mend the kept pictures where they fall.
  Fingerprint values;
  for (DrawItem3D& item : f.ground) {
    Fingerprint one, kept;
    item.steady = add_item(one, item, nullptr);
    add_item(kept, item, nullptr, &confined);
    item.signature = one.h;
    item.kept_signature = kept.h;
    picture.add(kept.h);
    values.add(one.h);
    f.scene_steady = f.scene_steady && item.steady;
    f.ground_steady = f.ground_steady && item.steady;
  }
  f.scene_signature = picture.h;
  {
    // The ground layer covers the whole target: all the scene holds but what part of it is
    // shown, which moves (a shake) freely.
    Fingerprint g;
    add_view_and_lamps(g);
    for (const DrawItem3D& item : f.ground) g.add(item.kept_signature);
    f.ground_signature = g.h;
    f.ground_values = values.h;
  }
  picture.add(values.h);
  picture.add(f.shadow_signature);
  f.steady = f.scene_steady;
  for (auto* items : {&f.opaque, &f.transparent})
    for (DrawItem3D& item : *items) {
      Fingerprint one;
      item.steady = add_item(one, item, nullptr);
      item.signature = one.h;
      picture.add(one.h);
      f.steady = f.steady && item.steady;
    }
  f.picture_signature = picture.h;
}

void GlRenderer3D::bind_frame_uniforms(const ProgramEntry& entry, const Frame& f) {
  const auto& g = gl();
  const Program3D& p = entry.program;
  if (f.shadow_pass) {
    upload_matrix(p.view, f.shadow->light_view.to_matrix());
    upload_matrix(p.inv_view, f.shadow->light_view.affine_inverse().to_matrix());
    upload_matrix(p.projection, f.shadow->projection.m);
    g.Uniform2f(p.viewport, static_cast<float>(f.map_size), static_cast<float>(f.map_size));
    g.Uniform1f(p.time, f.time);
    return;
  }
  upload_matrix(p.view, f.view_matrix.to_matrix());
  upload_matrix(p.inv_view, f.view.camera.to_matrix());
  upload_matrix(p.projection, f.projection.m);
  g.Uniform2f(p.viewport, f.view.viewport.x, f.view.viewport.y);
  g.Uniform1f(p.time, f.time);
  const Vector3 back = f.view.camera.basis.z.normalized();
  g.Uniform3f(p.view_back, back.x, back.y, back.z);
  float directions[kMaxLamps3D * 3] = {}, colors[kMaxLamps3D * 3] = {}, speculars[kMaxLamps3D] = {};
  for (std::size_t i = 0; i < f.lamps.size(); ++i) {
    const Frame::Lamp& l = f.lamps[i];
    directions[i * 3] = l.direction.x;
    directions[i * 3 + 1] = l.direction.y;
    directions[i * 3 + 2] = l.direction.z;
    colors[i * 3] = l.color.x;
    colors[i * 3 + 1] = l.color.y;
    colors[i * 3 + 2] = l.color.z;
    speculars[i] = l.specular;
  }
  g.Uniform3fv(p.lamp_direction, kMaxLamps3D, directions);
  g.Uniform3fv(p.lamp_color, kMaxLamps3D, colors);
  g.Uniform1fv(p.lamp_specular, kMaxLamps3D, speculars);
  if (f.shadow) {
    upload_matrix(p.shadow_matrix, f.shadow->world_to_map.m);
    g.Uniform4fv(p.shadow_params, 1, f.shadow_params);
  }
  const Environment3D& env = f.environment;
  const Vector3 ambient =
      f.has_environment ? linear_rgb(env.ambient_color) * env.ambient_energy : Vector3();
  g.Uniform3f(p.ambient, ambient.x, ambient.y, ambient.z);
  g.Uniform1f(p.exposure, f.has_environment ? env.exposure : 1.0f);
  g.Uniform1f(p.radiance_lods, static_cast<float>(std::max(0, f.radiance_levels - 1)));
}

void GlRenderer3D::bind_material(const ProgramEntry& entry, const Material3D& material,
                                 Pass3D pass) {
  const auto& g = gl();
  const Program3D& p = entry.program;
  int unit = kFirstMaterialUnit3D;
  auto bind = [&](const ShaderTexture* t, const ProgramUniform& uniform, bool srgb) {
    g.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (t && t->texture) {
      g.BindTexture(GL_TEXTURE_2D, texture_name(t->texture, srgb));
      g.BindSampler(static_cast<GLuint>(unit), samplers_[sampler_slot(*t)]);
    } else {
      g.BindTexture(GL_TEXTURE_2D, white_);
      g.BindSampler(static_cast<GLuint>(unit), samplers_[kNearestClamp]);
    }
    g.Uniform1i(uniform.location, unit);
    ++unit;
  };
  for (const auto& [name, uniform] : p.user) {
    const ShaderValue* value = material.get_shader_parameter(name);
    const bool srgb = p.srgb.count(name) > 0;
    if (uniform.type == GL_SAMPLER_2D) {
      bind(value ? std::get_if<ShaderTexture>(value) : nullptr, uniform, srgb);
      continue;
    }
    if (!value) {
      upload_fallback(uniform);
      continue;
    }
    if (srgb) {
      if (const auto* c = std::get_if<Color>(value)) {
        const Vector3 l = linear_rgb(*c);
        upload_shader_value(uniform, Color(l.x, l.y, l.z, c->a));
        continue;
      }
      if (const auto* v = std::get_if<ShaderVec3>(value)) {
        const Vector3 l = linear_rgb(Color((*v)[0], (*v)[1], (*v)[2]));
        upload_shader_value(uniform, ShaderVec3{l.x, l.y, l.z});
        continue;
      }
      if (const auto* v = std::get_if<ShaderVec4>(value)) {
        const Vector3 l = linear_rgb(Color((*v)[0], (*v)[1], (*v)[2]));
        upload_shader_value(uniform, ShaderVec4{l.x, l.y, l.z, (*v)[3]});
        continue;
      }
    }
    upload_shader_value(uniform, *value);
  }
  g.ActiveTexture(GL_TEXTURE0);
  g.Uniform1f(p.depth_offset, pass == Pass3D::Color ? material.get_depth_offset() : 0.0f);
  switch (material.get_cull_mode()) {
    case CullMode::Disabled:
      g.Disable(GL_CULL_FACE);
      break;
    case CullMode::Front:
      g.Enable(GL_CULL_FACE);
      g.CullFace(GL_FRONT);
      break;
    case CullMode::Back:
      g.Enable(GL_CULL_FACE);
      g.CullFace(GL_BACK);
      break;
  }
}

unsigned GlRenderer3D::texture_name(const std::shared_ptr<Texture>& texture, bool srgb) {
  const auto& g = gl();
  Texture& t = *texture;
  if (t.is_render_target()) return t.gl_name;  // another picture, drawn by its renderer
  srgb = srgb && t.format() == ImageFormat::Rgba8;
  unsigned* name = &t.gl_name;
  std::uint64_t* version = &t.uploaded_version;
  if (srgb) {
    // Its own GL texture: the 2D renderer reads the same pixels undecoded.
    auto& copy = srgb_copies_[&t];
    if (!copy || copy->texture.lock() != texture) {
      if (copy) g.DeleteTextures(1, &copy->name);
      copy = std::make_unique<SrgbCopy>();
      copy->texture = texture;
    }
    name = &copy->name;
    version = &copy->version;
  }
  if (*name == 0) g.GenTextures(1, name);
  g.BindTexture(GL_TEXTURE_2D, *name);
  if (*version == t.version()) return *name;
  const Image& image = t.image();
  const bool single = image.format == ImageFormat::L8;
  const bool floats = image.format == ImageFormat::Rgba32F;
  const GLenum format = single ? GL_RED : GL_RGBA;
  const GLenum type = floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
  const GLenum internal =
      single ? GL_R8 : (floats ? GL_RGBA32F : (srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8));
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool same_size = !srgb && t.uploaded_width == image.width &&
                         t.uploaded_height == image.height && t.uploaded_version != 0;
  if (same_size && !t.mipmaps()) {
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, format, type,
                    image.pixels.data());
  } else {
    g.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), image.width, image.height, 0,
                 format, type, image.pixels.data());
    if (single) {
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
  }
  if (t.mipmaps()) {
    const auto& levels = t.mip_levels();
    if (!levels.empty()) {
      for (std::size_t i = 0; i < levels.size(); ++i)
        g.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), static_cast<GLint>(internal),
                     levels[i].width, levels[i].height, 0, format, type, levels[i].pixels.data());
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
    } else {
      g.GenerateMipmap(GL_TEXTURE_2D);
    }
  }
  *version = t.version();
  if (!srgb) {
    t.uploaded_width = image.width;
    t.uploaded_height = image.height;
    t.clear_dirty_rows();
  }
  return *name;
}

void GlRenderer3D::upload_mesh(Mesh& mesh) {
  const auto& g = gl();
  if (mesh.gl_vertex_array == 0) {
    g.GenVertexArrays(1, &mesh.gl_vertex_array);
    g.GenBuffers(1, &mesh.gl_vertex_buffer);
    g.GenBuffers(1, &mesh.gl_index_buffer);
    g.BindVertexArray(mesh.gl_vertex_array);
    g.BindBuffer(GL_ARRAY_BUFFER, mesh.gl_vertex_buffer);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gl_index_buffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[5] = {3, 3, 4, 2, 4};
    std::uintptr_t offset = 0;
    for (unsigned i = 0; i < 5; ++i) {
      g.EnableVertexAttribArray(i);
      g.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset));
      offset += static_cast<std::uintptr_t>(sizes[i]) * sizeof(float);
    }
  } else {
    g.BindVertexArray(mesh.gl_vertex_array);
  }
  if (mesh.uploaded_version == mesh.version()) return;
  const MeshArrays& a = mesh.arrays();
  const std::size_t n = a.vertex_count();
  std::vector<float> data(n * kFloatsPerVertex);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = data.data() + i * kFloatsPerVertex;
    const Vector3 p = a.positions[i];
    const Vector3 nrm = a.normals.empty() ? Vector3(0, 1, 0) : a.normals[i];
    const Vector4 t = a.tangents.empty() ? Vector4(1, 0, 0, 1) : a.tangents[i];
    const Vector2 uv = a.uvs.empty() ? Vector2() : a.uvs[i];
    const Color c = a.colors.empty() ? Color(1, 1, 1, 1) : a.colors[i];
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z,  nrm.x, nrm.y, nrm.z, t.x, t.y,
                                            t.z, t.w, uv.x, uv.y,  c.r,   c.g,   c.b, c.a};
    std::memcpy(v, values, sizeof values);
  }
  g.BindBuffer(GL_ARRAY_BUFFER, mesh.gl_vertex_buffer);
  g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(a.indices.size() * sizeof(std::uint32_t)), a.indices.data(),
               GL_STATIC_DRAW);
  mesh.uploaded_version = mesh.version();
}

void GlRenderer3D::draw_item(const ProgramEntry& entry, const DrawItem3D& item) {
  const auto& g = gl();
  const Program3D& p = entry.program;
  upload_mesh(*item.mesh);
  upload_matrix(p.model, item.global.to_matrix());
  const GLsizei indices = static_cast<GLsizei>(item.mesh->arrays().indices.size());
  const int copies = item.instances ? item.instances->drawn_instance_count() : 1;
  const TimedPass3D timed(
      [&] {
        const Shader* shader = item.material->get_shader().get();
        return std::string(p.pass == Pass3D::Shadow ? "shadow " : "") +
               (shader ? shader->name() : "?") + (p.variant.split_shadow ? " (ground layer)" : "") +
               " [" + item.node->get_name() + "]";
      },
      1LL * indices / 3 * copies);
  if (!item.instances) {
    g.DrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    return;
  }
  InstancedMeshNode3D& inst = *item.instances;
  const int count = inst.drawn_instance_count();
  if (inst.gl_instance_buffer == 0) g.GenBuffers(1, &inst.gl_instance_buffer);
  g.BindBuffer(GL_ARRAY_BUFFER, inst.gl_instance_buffer);
  if (inst.uploaded_version != inst.version()) {
    const auto& data = inst.instance_buffer();
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    inst.uploaded_version = inst.version();
  }
  const GLsizei stride = InstancedMeshNode3D::kFloatsPerInstance * sizeof(float);
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned location = kAttrInstance0 + i;
    g.EnableVertexAttribArray(location);
    g.VertexAttribPointer(
        location, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(float))));
    g.VertexAttribDivisor(location, 1);
  }
  g.DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count);
  for (unsigned i = 0; i < 5; ++i) g.DisableVertexAttribArray(kAttrInstance0 + i);
  ++stats_.draw_calls;
  stats_.instances_drawn += count;
}

// The body in up to four scissored pieces around the pixels it is hidden in, within the
// scissor already set. Where pieces meet, a piece's reach past its rectangle lands on pixels
// the next piece draws the same, or on hidden ones.
void GlRenderer3D::draw_around(const ProgramEntry& entry, const DrawItem3D& item) {
  const auto& g = gl();
  const bool scissored = g.IsEnabled(GL_SCISSOR_TEST);
  GLint box[4] = {0, 0, 0, 0};
  GLint frame[4] = {0, 0, 0, 0};
  g.GetIntegerv(GL_SCISSOR_BOX, box);
  g.GetIntegerv(GL_VIEWPORT, frame);
  const GLint* clip = scissored ? box : frame;
  const int cx0 = clip[0], cy0 = clip[1], cx1 = clip[0] + clip[2], cy1 = clip[1] + clip[3];
  const PixelRect& h = item.unseen;
  if (h.x1 <= cx0 || h.x0 >= cx1 || h.y1 <= cy0 || h.y0 >= cy1) {
    draw_item(entry, item);
    return;
  }
  const int my0 = std::max(cy0, h.y0), my1 = std::min(cy1, h.y1);
  const PixelRect pieces[4] = {{cx0, cy0, cx1, my0},
                               {cx0, my1, cx1, cy1},
                               {cx0, my0, std::max(cx0, h.x0), my1},
                               {std::min(cx1, h.x1), my0, cx1, my1}};
  g.Enable(GL_SCISSOR_TEST);
  for (const PixelRect& piece : pieces) {
    if (piece.empty()) continue;
    g.Scissor(piece.x0, piece.y0, piece.x1 - piece.x0, piece.y1 - piece.y0);
    draw_item(entry, item);
  }
  g.Scissor(box[0], box[1], box[2], box[3]);
  if (!scissored) g.Disable(GL_SCISSOR_TEST);
}

void GlRenderer3D::draw_shadow_map(Frame& f) {
  const auto& g = gl();
  Targets& t = *f.targets;
  if (t.shadow_fbo && t.shadow_size != f.map_size) {
    release_depth_map(t.shadow_depth, t.shadow_fbo);
    t.shadow = 0;
  }
  if (!t.shadow_fbo) {
    t.shadow_size = f.map_size;
    if (!make_depth_map(f.map_size, GL_LINEAR, t.shadow_depth, t.shadow_fbo)) {
      push_error("The shadow map framebuffer is incomplete");
      f.shadow.reset();
      f.shadow_lamp = -1;
      return;
    }
  }
  // The same casters, lamp and view draw the same map: keep the last one. Only the casters
  // count: a body that changes by itself but casts nothing (a stain) leaves the map standing.
  if (f.scene_steady && t.shadow == f.shadow_signature) return;
  const bool had_map = t.shadow != 0;
  t.shadow = f.scene_steady ? f.shadow_signature : 0;
  // When a few casters change under the same lamp and box, only the texels they cover (before
  // and after) are drawn again, from the casters that reach them: the same map for less.
  std::unordered_map<std::uint64_t, std::pair<std::uint64_t, TexelRect>> now;
  for (const DrawItem3D& item : f.casters)
    now[item.node->get_instance_id().value] = {
        item.signature, map_texels(f.shadow->world_to_map, item.reach, f.map_size)};
  std::vector<TexelRect> dirty;
  bool partial = had_map && f.scene_steady && t.last_map == f.shadow->world_to_map.m;
  if (partial) {
    for (const auto& [id, cast] : now) {
      const auto last = t.last_casters.find(id);
      if (last == t.last_casters.end()) {
        add_rect(dirty, cast.second);
      } else if (last->second.first != cast.first) {
        add_rect(dirty, cast.second);
        add_rect(dirty, last->second.second);
      }
    }
    for (const auto& [id, cast] : t.last_casters)
      if (!now.count(id)) add_rect(dirty, cast.second);
    partial = !dirty.empty() && area_of(dirty) * 2 < 1LL * f.map_size * f.map_size;
  }
  t.last_casters = std::move(now);
  t.last_map = f.shadow->world_to_map.m;
  ++t.map_serial;
  if (!partial) dirty.assign(1, TexelRect{0, 0, f.map_size, f.map_size});
  g.BindFramebuffer(GL_FRAMEBUFFER, t.shadow_fbo);
  g.Viewport(0, 0, f.map_size, f.map_size);
  g.DepthMask(GL_TRUE);
  g.Enable(GL_DEPTH_TEST);
  g.DepthFunc(GL_LESS);
  g.Disable(GL_BLEND);
  g.FrontFace(GL_CCW);
  // Slope-scaled offset keeps steep surfaces from shadowing themselves.
  g.Enable(GL_POLYGON_OFFSET_FILL);
  g.PolygonOffset(1.5f, 2.0f);
  f.shadow_pass = true;
  stats_.shadow_casters = 0;
  // The ground's casters (a board with its cut-out) stand still: their depths are kept apart
  // and copied in, and only the other casters are drawn over them.
  std::vector<DrawItem3D> ground_casters, others;
  Fingerprint ground;
  ground.add(f.shadow->world_to_map.m);
  ground.add(f.map_size);
  bool ground_steady = true;
  for (const DrawItem3D& item : f.casters) {
    if (!item.node->is_ground()) {
      others.push_back(item);
      continue;
    }
    ground_casters.push_back(item);
    ground.add(item.signature);
    ground_steady = ground_steady && item.steady;
  }
  const bool kept_ground =
      !ground_casters.empty() && ground_steady && keep_ground_shadow(f, ground_casters, ground.h);
  const std::vector<DrawItem3D>& casters = kept_ground ? others : f.casters;
  std::vector<DrawItem3D> reaching;
  for (const TexelRect& rect : dirty) {
    if (partial) {
      reaching.clear();
      for (const DrawItem3D& item : casters)
        if (t.last_casters[item.node->get_instance_id().value].second.overlaps(rect))
          reaching.push_back(item);
      g.Enable(GL_SCISSOR_TEST);
      g.Scissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    if (kept_ground) {
      const TimedPass3D timed([] { return "shadow map: the ground's depths"; });
      g.BindFramebuffer(GL_READ_FRAMEBUFFER, t.ground_shadow_fbo);
      g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.shadow_fbo);
      g.BlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      g.BindFramebuffer(GL_FRAMEBUFFER, t.shadow_fbo);
    } else {
      g.Clear(GL_DEPTH_BUFFER_BIT);
    }
    const std::vector<DrawItem3D>& drawn = partial ? reaching : casters;
    draw_items(f, drawn, Pass3D::Shadow);
    stats_.shadow_casters += static_cast<int>(drawn.size());
  }
  // Redraws since the kept layer's own add up, so it can still be mended after pictures that
  // did not keep it.
  if (t.layer_map + 1 == t.map_serial) {
    t.map_change = std::move(dirty);
  } else {
    for (const TexelRect& r : dirty) add_rect(t.map_change, r);
  }
  f.shadow_pass = false;
  g.Disable(GL_POLYGON_OFFSET_FILL);
  g.Disable(GL_SCISSOR_TEST);
}

// The ground's casters alone in a map of their own, drawn again only when they or the map's
// place change; the shadow pass's state is set. False when no such map can be made.
bool GlRenderer3D::keep_ground_shadow(Frame& f, const std::vector<DrawItem3D>& casters,
                                      std::uint64_t signature) {
  const auto& g = gl();
  Targets& t = *f.targets;
  if (t.ground_shadow_failed) return false;
  if (t.ground_shadow_fbo && t.ground_shadow_size != f.map_size)
    release_depth_map(t.ground_shadow_depth, t.ground_shadow_fbo);
  if (!t.ground_shadow_fbo) {
    t.ground_shadow_size = f.map_size;
    t.ground_shadow = 0;
    t.ground_shadow_failed =
        !make_depth_map(f.map_size, GL_NEAREST, t.ground_shadow_depth, t.ground_shadow_fbo);
    if (t.ground_shadow_failed) {
      g.BindFramebuffer(GL_FRAMEBUFFER, t.shadow_fbo);
      return false;
    }
  }
  if (t.ground_shadow != signature) {
    g.BindFramebuffer(GL_FRAMEBUFFER, t.ground_shadow_fbo);
    g.Disable(GL_SCISSOR_TEST);
    g.Clear(GL_DEPTH_BUFFER_BIT);
    draw_items(f, casters, Pass3D::Shadow);
    t.ground_shadow = signature;
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, t.shadow_fbo);
  return true;
}

// Draws the items in their order, switching program and material only when they change.
int GlRenderer3D::draw_items(Frame& f, const std::vector<DrawItem3D>& items, Pass3D pass) {
  const auto& g = gl();
  const Material3D* bound = nullptr;
  const ProgramEntry* used = nullptr;
  int drawn = 0;
  for (const DrawItem3D& item : items) {
    const ProgramEntry* entry =
        program_for(item.material->get_shader().get(), pass, variant_for(f, item, pass));
    if (!entry) continue;
    if (entry != used) {
      used = entry;
      bound = nullptr;
      g.UseProgram(entry->program.id);
      bind_frame_uniforms(*entry, f);
    }
    if (item.material != bound) {
      bound = item.material;
      bind_material(*entry, *item.material, pass);
    }
    if (pass == Pass3D::Color && !item.unseen.empty() && !f.split)
      draw_around(*entry, item);
    else
      draw_item(*entry, item);
    ++drawn;
  }
  return drawn;
}

void GlRenderer3D::draw_bodies(Frame& f, const std::vector<DrawItem3D>& items, bool transparent) {
  const auto& g = gl();
  if (items.empty()) return;
  if (transparent) {
    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.DepthMask(GL_FALSE);
  } else {
    g.Disable(GL_BLEND);
    g.DepthMask(GL_TRUE);
  }
  stats_.bodies_drawn += draw_items(f, items, Pass3D::Color);
  g.DepthMask(GL_TRUE);
}

// The settled layer pays when a few bodies move in a still scene: the bodies that stood still
// since the last picture are drawn once and their picture, resolved, is kept with its depth;
// later pictures start from it and draw only the moving bodies over it. Depth testing makes the
// order of opaque bodies irrelevant, so the picture is the one drawing all would give, but for
// the edge pixels of still bodies that a moving one crosses (they start from the resolved
// colour and one depth). A layer is made only when the same bodies stood still over two
// pictures, so a scene that changes all over (a moving camera) never pays for copies it cannot
// use. A moving shadow only mends the layer where it fell and falls.
GlRenderer3D::LayerUse GlRenderer3D::plan_layer(Frame& f) {
  Targets& t = *f.targets;
  if (!f.viewport->get_keep_still_bodies()) return LayerUse::None;
  const bool scene_still = f.scene_steady && f.scene_signature == t.last_scene;
  Fingerprint layer;
  layer.add(f.scene_signature);
  for (const DrawItem3D& item : f.opaque) {
    const auto last = t.last_bodies.find(item.node->get_instance_id().value);
    const bool still = scene_still && item.steady && last != t.last_bodies.end() &&
                       last->second == item.signature;
    (still ? f.settled : f.moving).push_back(item);
    if (still) layer.add(item.signature);
  }
  t.last_scene = f.scene_signature;
  t.last_bodies.clear();
  for (const DrawItem3D& item : f.opaque)
    t.last_bodies[item.node->get_instance_id().value] = item.signature;
  const std::uint64_t candidate = f.settled.empty() || t.layer_failed ? 0 : layer.h;
  const std::uint64_t previous = t.layer_candidate;
  t.layer_candidate = candidate;
  f.layer_signature = candidate;
  // The kept layer serves while every body in it is as it was drawn, whatever else stood still
  // meanwhile: those are drawn over it with the moving ones.
  // A body of the layer that changed or went leaves it: where it lay is drawn again from the
  // others (mended as a shadow's change is) and it is drawn over the layer with the moving ones.
  // Once more bodies than a few stand still outside the layer, a new one is made instead.
  if (t.layer != 0 && f.scene_steady && f.scene_signature == t.layer_scene) {
    std::vector<DrawItem3D> in_layer, over;
    std::vector<TexelRect> vacated;
    std::vector<std::uint64_t> leaving;
    std::size_t members = 0;
    int still_outside = 0;
    for (const DrawItem3D& item : f.opaque) {
      const std::uint64_t id = item.node->get_instance_id().value;
      const auto member = t.layer_bodies.find(id);
      if (member == t.layer_bodies.end()) {
        const auto last = std::find_if(
            f.settled.begin(), f.settled.end(),
            [id](const DrawItem3D& s) { return s.node->get_instance_id().value == id; });
        still_outside += last != f.settled.end() ? 1 : 0;
        over.push_back(item);
        continue;
      }
      ++members;
      if (item.steady && member->second.first == item.signature) {
        in_layer.push_back(item);
      } else {
        add_rect(vacated, member->second.second);
        leaving.push_back(id);
        over.push_back(item);
      }
    }
    if (members < t.layer_bodies.size()) {
      for (const auto& [id, member] : t.layer_bodies) {
        const bool present = std::any_of(
            f.opaque.begin(), f.opaque.end(),
            [id](const DrawItem3D& i) { return i.node->get_instance_id().value == id; });
        if (!present) {
          add_rect(vacated, member.second);
          leaving.push_back(id);
        }
      }
    }
    const bool renew =
        candidate != 0 && candidate == previous && still_outside > kStillOutsideLayer;
    if (!in_layer.empty() && !renew) {
      in_layer.swap(f.settled);
      over.swap(f.moving);
      if (shadow_patch(f) && fresh_patch(f) && vacate_patch(f, vacated)) {
        for (const std::uint64_t id : leaving) t.layer_bodies.erase(id);
        return LayerUse::Keep;
      }
      in_layer.swap(f.settled);
      over.swap(f.moving);
    }
    // A layer whose bodies all stand is made again at once; one that lost bodies only once the
    // still ones have stood over two pictures, as any new layer.
    if (leaving.empty() || renew) return candidate == 0 ? LayerUse::None : LayerUse::Make;
  }
  if (candidate == 0) return LayerUse::None;
  return candidate == previous ? LayerUse::Make : LayerUse::None;
}

// A kept layer shows the shadow map as it was: when casters have moved since, the pixels whose
// shadow lookups read the texels they changed are found here, to be drawn again. False when the
// layer cannot be mended (the map was drawn whole, or the layer missed a change) or when the
// mended part would be most of it.
bool GlRenderer3D::shadow_patch(Frame& f) {
  Targets& t = *f.targets;
  f.patches.clear();
  if (t.layer_map == t.map_serial) return true;
  const int size = f.map_size;
  if (!f.shadow || area_of(t.map_change) >= 1LL * size * size) return false;
  // The filter's taps and their bilinear neighbours reach this far past a lookup.
  const float reach = std::ceil(0.75f * f.shadow_params[1] * static_cast<float>(size)) + 2.0f;
  const float texel = 1.0f / static_cast<float>(size);
  const TexelRect shown = shown_bounds(f);
  const int sx0 = shown.x0, sy0 = shown.y0, sx1 = shown.x1, sy1 = shown.y1;
  std::vector<DrawItem3D> receivers = f.settled;
  if (f.use_ground) receivers.insert(receivers.end(), f.ground.begin(), f.ground.end());
  for (const TexelRect& c : t.map_change) {
    const float u0 = (static_cast<float>(c.x0) - reach) * texel;
    const float v0 = (static_cast<float>(c.y0) - reach) * texel;
    const float u1 = (static_cast<float>(c.x1) + reach) * texel;
    const float v1 = (static_cast<float>(c.y1) + reach) * texel;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const DrawItem3D& item : receivers) {
      if (!item.material->get_receive_shadows()) continue;
      // Lookups are made a normal bias off the surface.
      const AABB box = item.reach.grow(std::abs(f.shadow_params[3]) + 1e-3f);
      for (const Vector3& p : box_over_map_rect(f.shadow->world_to_map, box, u0, v0, u1, v1)) {
        const Vector2 pixel = f.view.project(p);
        lo[0] = std::min(lo[0], pixel.x);
        lo[1] = std::min(lo[1], pixel.y);
        hi[0] = std::max(hi[0], pixel.x);
        hi[1] = std::max(hi[1], pixel.y);
      }
    }
    if (lo[0] > hi[0]) continue;
    // Two pixels more on every side for the rounding and the samples' spread.
    const TexelRect pixels{std::max(sx0, static_cast<int>(std::floor(lo[0])) - 2),
                           std::max(sy0, static_cast<int>(std::floor(lo[1])) - 2),
                           std::min(sx1, static_cast<int>(std::ceil(hi[0])) + 2),
                           std::min(sy1, static_cast<int>(std::ceil(hi[1])) + 2)};
    add_rect(f.patches, pixels);
  }
  return 2 * area_of(f.patches) <= 1LL * (sx1 - sx0) * (sy1 - sy0);
}

// Where the ground's confined values changed since the kept layer showed them (the fresh
// rectangles of then and now) is drawn again with the shadow's patches. False when they
// changed with no rectangle told, or when the mended part would be most of the layer.
bool GlRenderer3D::fresh_patch(Frame& f) {
  Targets& t = *f.targets;
  if (t.layer_ground_values == f.ground_values) return true;
  if (!f.use_ground || (t.layer_fresh.empty() && f.fresh.empty())) return false;
  const TexelRect shown = shown_bounds(f);
  for (const std::vector<TexelRect>* rects : {&t.layer_fresh, &f.fresh})
    for (const TexelRect& r : *rects) {
      const TexelRect in{std::max(r.x0, shown.x0), std::max(r.y0, shown.y0),
                         std::min(r.x1, shown.x1), std::min(r.y1, shown.y1)};
      if (!in.empty()) add_rect(f.patches, in);
    }
  return 2 * area_of(f.patches) <= 1LL * (shown.x1 - shown.x0) * (shown.y1 - shown.y0);
}

// The pixels of bodies that left the kept layer join its patches (within the shown part).
// False when the mended part would be most of the layer.
bool GlRenderer3D::vacate_patch(Frame& f, const std::vector<TexelRect>& vacated) {
  if (vacated.empty()) return true;
  const TexelRect shown = shown_bounds(f);
  for (const TexelRect& r : vacated) {
    const TexelRect in{std::max(r.x0, shown.x0), std::max(r.y0, shown.y0), std::min(r.x1, shown.x1),
                       std::min(r.y1, shown.y1)};
    if (!in.empty()) add_rect(f.patches, in);
  }
  return 2 * area_of(f.patches) <= 1LL * (shown.x1 - shown.x0) * (shown.y1 - shown.y0);
}

// The target pixels a body can cover: its reach's corners projected, two pixels to spare for
// the rounding and the samples' spread.
TexelRect GlRenderer3D::body_pixels(const Frame& f, const DrawItem3D& item) const {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector2 pixel = f.view.project(item.reach.get_corner(corner));
    lo[0] = std::min(lo[0], pixel.x);
    lo[1] = std::min(lo[1], pixel.y);
    hi[0] = std::max(hi[0], pixel.x);
    hi[1] = std::max(hi[1], pixel.y);
  }
  const Vector2i size = f.targets->size;
  auto at = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit) + 1.0f));
  };
  return {std::max(0, at(std::floor(lo[0]), size.x) - 2),
          std::max(0, at(std::floor(lo[1]), size.y) - 2),
          std::min(size.x, at(std::ceil(hi[0]), size.x) + 2),
          std::min(size.y, at(std::ceil(hi[1]), size.y) + 2)};
}

// The shown part of the target's pixels as a rectangle (the whole target when all is shown).
TexelRect GlRenderer3D::shown_bounds(const Frame& f) const {
  if (f.shown[2] == 0 && f.shown[3] == 0) return {0, 0, f.targets->size.x, f.targets->size.y};
  return {f.shown[0], f.shown[1], f.shown[0] + f.shown[2], f.shown[1] + f.shown[3]};
}

// The shown part of the viewport in the target's pixels, a pixel wider on every side for the
// rounding of a shrunk target; nothing when that is the whole target.
void GlRenderer3D::shown_pixels(Frame& f) {
  const Rect2 rect = f.viewport->get_shown_rect();
  const Vector2i size = f.targets->size;
  const Vector2i asked = f.viewport->get_size();
  if (!rect.has_area() || asked.x <= 0 || asked.y <= 0) return;
  const float sx = static_cast<float>(size.x) / static_cast<float>(asked.x);
  const float sy = static_cast<float>(size.y) / static_cast<float>(asked.y);
  const int x0 = std::max(0, static_cast<int>(std::floor(rect.position.x * sx)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(rect.position.y * sy)) - 1);
  const int x1 = std::min(size.x, static_cast<int>(std::ceil(rect.end().x * sx)) + 1);
  const int y1 = std::min(size.y, static_cast<int>(std::ceil(rect.end().y * sy)) + 1);
  if (x0 == 0 && y0 == 0 && x1 == size.x && y1 == size.y) return;
  f.shown[0] = x0;
  f.shown[1] = y0;
  f.shown[2] = std::max(0, x1 - x0);
  f.shown[3] = std::max(0, y1 - y0);
}

// The fresh ground rectangles in the target's pixels, two to spare on every side for the
// rounding of a shrunk target and the filtered reads of what changes.
void GlRenderer3D::fresh_pixels(Frame& f) {
  const Vector2i size = f.targets->size;
  const Vector2i asked = f.viewport->get_size();
  if (asked.x <= 0 || asked.y <= 0) return;
  const float sx = static_cast<float>(size.x) / static_cast<float>(asked.x);
  const float sy = static_cast<float>(size.y) / static_cast<float>(asked.y);
  for (const Rect2& rect : f.viewport->fresh_ground_rects()) {
    if (!rect.has_area()) continue;
    add_rect(f.fresh, {std::max(0, static_cast<int>(std::floor(rect.position.x * sx)) - 2),
                       std::max(0, static_cast<int>(std::floor(rect.position.y * sy)) - 2),
                       std::min(size.x, static_cast<int>(std::ceil(rect.end().x * sx)) + 2),
                       std::min(size.y, static_cast<int>(std::ceil(rect.end().y * sy)) + 2)});
  }
}

void GlRenderer3D::scissor_to_shown(const Frame& f) {
  const auto& g = gl();
  if (f.shown[2] == 0 && f.shown[3] == 0) return;
  g.Enable(GL_SCISSOR_TEST);
  g.Scissor(f.shown[0], f.shown[1], f.shown[2], f.shown[3]);
}

void GlRenderer3D::bind_frame_textures(const Frame& f) {
  const auto& g = gl();
  g.ActiveTexture(GL_TEXTURE0 + kShadowMapUnit3D);
  g.BindTexture(GL_TEXTURE_2D, f.shadow ? f.targets->shadow_depth : 0);
  g.BindSampler(kShadowMapUnit3D, shadow_sampler_);
  g.ActiveTexture(GL_TEXTURE0 + kRadianceUnit3D);
  g.BindTexture(GL_TEXTURE_CUBE_MAP, f.radiance);
  g.BindSampler(kRadianceUnit3D, radiance_sampler_);
  g.ActiveTexture(GL_TEXTURE0);
}

void GlRenderer3D::draw_opaque(Frame& f, LayerUse use) {
  const auto& g = gl();
  Targets& t = *f.targets;
  if (use == LayerUse::None) {
    if (f.use_ground) draw_ground(f);
    draw_bodies(f, f.opaque, false);
    return;
  }
  const Vector2i s = t.size;
  if (use == LayerUse::Keep) {
    // Every sample of a pixel gets the pixel's kept colour and depth: pixels no moving body
    // touches resolve to the same colour again.
    copy_layer(t);
    stats_.bodies_kept = static_cast<int>(f.settled.size());
    if (!f.patches.empty()) mend_layer(f);
    t.layer_map = t.map_serial;
    if (t.layer_ground_values != f.ground_values) {
      t.layer_ground_values = f.ground_values;
      t.layer_fresh = f.fresh;
    }
  } else {
    if (f.use_ground) draw_ground(f);
    draw_bodies(f, f.settled, false);
    if (!t.layer_fbo) {
      // Single-sampled textures: a multisampled target cannot be copied into another one.
      g.GenTextures(1, &t.layer_color);
      g.BindTexture(GL_TEXTURE_2D, t.layer_color);
      g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      g.GenTextures(1, &t.layer_depth);
      g.BindTexture(GL_TEXTURE_2D, t.layer_depth);
      g.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.x, s.y, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      g.GenFramebuffers(1, &t.layer_fbo);
      g.BindFramebuffer(GL_FRAMEBUFFER, t.layer_fbo);
      g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.layer_color,
                             0);
      g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.layer_depth, 0);
      // Without a layer every picture is simply drawn whole.
      t.layer_failed = g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
      if (!layer_program_ && !t.layer_failed) {
        std::string error;
        layer_program_ = build_layer_program(version_line_, kFirstMaterialUnit3D,
                                             kFirstMaterialUnit3D + 1, &error);
        if (!layer_program_) push_error("The kept 3D layer's program could not be built", error);
      }
      t.layer_failed = t.layer_failed || !layer_program_;
    }
    if (!t.layer_failed) {
      // The whole layer is copied: what lies outside the shown part is the clear colour.
      g.Disable(GL_SCISSOR_TEST);
      const TimedPass3D timed([] { return "kept layer made"; });
      g.BindFramebuffer(GL_READ_FRAMEBUFFER, t.draw_fbo());
      g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.layer_fbo);
      g.BlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
      t.layer = f.layer_signature;
      t.layer_map = t.map_serial;
      t.layer_scene = f.scene_signature;
      t.layer_ground_values = f.ground_values;
      t.layer_fresh = f.fresh;
      t.layer_bodies.clear();
      for (const DrawItem3D& item : f.settled)
        t.layer_bodies[item.node->get_instance_id().value] = {item.signature, body_pixels(f, item)};
      // A blit may be drawn with the first texture units (Mesa's software rasteriser's is): the
      // bodies after it bind the frame's textures and samplers again.
      for (const int unit : {kShadowMapUnit3D, kRadianceUnit3D}) g.BindSampler(unit, 0);
      bind_frame_textures(f);
    }
    g.BindFramebuffer(GL_FRAMEBUFFER, t.draw_fbo());
    scissor_to_shown(f);
  }
  draw_bodies(f, f.moving, false);
}

void GlRenderer3D::copy_layer(const Targets& t) {
  const auto& g = gl();
  g.UseProgram(layer_program_);
  draw_full_screen("kept layer copy", {t.layer_color, t.layer_depth});
}

// One triangle over the target with the bound program, `textures` texel for pixel on the
// material units from the first on; it writes the depth it gives, whatever lies there.
void GlRenderer3D::draw_full_screen(const char* name, std::initializer_list<unsigned> textures) {
  const auto& g = gl();
  int unit = kFirstMaterialUnit3D;
  for (const unsigned texture : textures) {
    g.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.BindSampler(static_cast<GLuint>(unit), samplers_[kNearestClamp]);
    ++unit;
  }
  g.ActiveTexture(GL_TEXTURE0);
  g.BindVertexArray(empty_vao_);
  g.Disable(GL_BLEND);
  g.Disable(GL_CULL_FACE);
  g.DepthMask(GL_TRUE);
  g.DepthFunc(GL_ALWAYS);
  {
    const TimedPass3D timed([&] { return name; }, 1);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
  }
  g.DepthFunc(GL_LEQUAL);
}

// The part of the kept layer the shadow's change reaches is drawn again from the still bodies
// and copied into the layer, as the layer was made.
void GlRenderer3D::mend_layer(Frame& f) {
  const auto& g = gl();
  Targets& t = *f.targets;
  std::vector<DrawItem3D> touching;
  g.Enable(GL_SCISSOR_TEST);
  for (const TexelRect& patch : f.patches) {
    touching.clear();
    for (const DrawItem3D& item : f.settled) {
      float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
      for (int corner = 0; corner < 8; ++corner) {
        const Vector2 pixel = f.view.project(item.reach.get_corner(corner));
        lo[0] = std::min(lo[0], pixel.x);
        lo[1] = std::min(lo[1], pixel.y);
        hi[0] = std::max(hi[0], pixel.x);
        hi[1] = std::max(hi[1], pixel.y);
      }
      if (hi[0] + 1.0f >= static_cast<float>(patch.x0) &&
          lo[0] - 1.0f <= static_cast<float>(patch.x1) &&
          hi[1] + 1.0f >= static_cast<float>(patch.y0) && lo[1] - 1.0f <= static_cast<float>(patch.y1))
        touching.push_back(item);
    }
    g.BindFramebuffer(GL_FRAMEBUFFER, t.draw_fbo());
    g.Scissor(patch.x0, patch.y0, patch.x1 - patch.x0, patch.y1 - patch.y0);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (f.use_ground) draw_ground(f);
    draw_bodies(f, touching, false);
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, t.draw_fbo());
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.layer_fbo);
    g.BlitFramebuffer(patch.x0, patch.y0, patch.x1, patch.y1, patch.x0, patch.y0, patch.x1,
                      patch.y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // As after the layer is made: the blit may have used the first texture units.
    for (const int unit : {kShadowMapUnit3D, kRadianceUnit3D}) g.BindSampler(unit, 0);
    bind_frame_textures(f);
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, t.draw_fbo());
  g.Disable(GL_SCISSOR_TEST);
  // Multisampled, Mesa's software rasteriser lets a scissored draw reach samples of the pixel
  // row and column just before the scissor's first ones: along those two sides of every patch
  // the layer is copied back. Bounded by the viewport, not a scissor, that copy reaches no
  // further.
  if (t.samples > 1) {
    const TexelRect shown = shown_bounds(f);
    for (const TexelRect& patch : f.patches) {
      const int x0 = std::max(shown.x0, patch.x0 - 1), y0 = std::max(shown.y0, patch.y0 - 1);
      for (const TexelRect& side :
           {TexelRect{x0, y0, patch.x1, patch.y0}, TexelRect{x0, patch.y0, patch.x0, patch.y1}}) {
        if (side.empty()) continue;
        g.Viewport(side.x0, side.y0, side.x1 - side.x0, side.y1 - side.y0);
        copy_layer(t);
      }
    }
    g.Viewport(0, 0, t.size.x, t.size.y);
  }
  scissor_to_shown(f);
}

// The ground layer stands while the ground's bodies, the camera, the lamps and the shadow map's
// place do; only the shadow falling on it is looked up again in every picture. False when it
// is not kept (a ground that changes by itself or that changed since the last picture, no float
// targets): the ground is then drawn as any body.
bool GlRenderer3D::prepare_ground(Frame& f) {
  const auto& g = gl();
  Targets& t = *f.targets;
  if (t.ground_failed || !f.ground_steady) return false;
  if (t.ground != 0 && t.ground == f.ground_signature) {
    if (t.ground_values == f.ground_values) return true;
    // Only confined values changed: where they did, the layer is drawn again. Changed with no
    // rectangle told, the whole layer is.
    std::vector<TexelRect> mended = t.last_fresh;
    for (const TexelRect& r : f.fresh) add_rect(mended, r);
    if (!mended.empty()) {
      draw_ground_layer(f, mended);
      t.ground_values = f.ground_values;
      t.last_fresh = f.fresh;
      return true;
    }
  }
  // Made only once the ground has stood over two pictures: a ground that changes picture after
  // picture (wet paint) is cheaper drawn with the bodies than made anew each time.
  const std::uint64_t previous = t.ground_candidate;
  t.ground_candidate = f.ground_signature;
  if (previous != f.ground_signature) return false;
  const Vector2i s = t.size;
  if (!t.ground_fbo) {
    auto make = [&](unsigned& name, GLenum internal, GLenum format, GLenum type) {
      g.GenTextures(1, &name);
      g.BindTexture(GL_TEXTURE_2D, name);
      g.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), s.x, s.y, 0, format, type,
                   nullptr);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    // Full floats: the light as the colour pass sums it (half floats move a tenth of the
    // pixels by a level), the lookup's map point and depth as the shadow test reads them.
    make(t.ground_light, GL_RGBA32F, GL_RGBA, GL_FLOAT);
    make(t.ground_share, GL_RGBA32F, GL_RGBA, GL_FLOAT);
    make(t.ground_lookup, GL_RGBA32F, GL_RGBA, GL_FLOAT);
    make(t.ground_depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    g.GenFramebuffers(1, &t.ground_fbo);
    g.BindFramebuffer(GL_FRAMEBUFFER, t.ground_fbo);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.ground_light, 0);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, t.ground_share, 0);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT2, GL_TEXTURE_2D, t.ground_lookup, 0);
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.ground_depth, 0);
    const GLenum buffers[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    g.DrawBuffers(3, buffers);
    t.ground_failed = g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    if (!ground_program_.id && !t.ground_failed) {
      std::string error;
      ground_program_ =
          build_ground_program(version_line_, kShadowMapUnit3D, kFirstMaterialUnit3D, &error);
      if (!ground_program_.id)
        push_error("The 3D ground layer's program could not be built", error);
    }
    t.ground_failed = t.ground_failed || !ground_program_.id;
    if (t.ground_failed) {
      push_warning("The 3D ground layer is not available; the ground is drawn with the bodies",
                   "3D viewport \"" + f.viewport->get_name() + "\"");
      return false;
    }
  }
  draw_ground_layer(f, {TexelRect{0, 0, s.x, s.y}});
  t.ground = f.ground_signature;
  t.ground_values = f.ground_values;
  t.last_fresh = f.fresh;
  return true;
}

// The ground bodies into their layer within the rectangles (target pixels), cleared first.
void GlRenderer3D::draw_ground_layer(Frame& f, const std::vector<TexelRect>& rects) {
  const auto& g = gl();
  Targets& t = *f.targets;
  g.BindFramebuffer(GL_FRAMEBUFFER, t.ground_fbo);
  g.Viewport(0, 0, t.size.x, t.size.y);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.DepthMask(GL_TRUE);
  g.Enable(GL_DEPTH_TEST);
  g.DepthFunc(GL_LEQUAL);
  g.FrontFace(GL_CW);
  bind_frame_textures(f);
  g.Enable(GL_SCISSOR_TEST);
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f}, empty[4] = {0.0f, 0.0f, 0.0f, 3.0f};
  const float far_depth = 1.0f;
  for (const TexelRect& r : rects) {
    g.Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    g.ClearBufferfv(GL_COLOR, 0, none);
    g.ClearBufferfv(GL_COLOR, 1, none);
    g.ClearBufferfv(GL_COLOR, 2, empty);
    g.ClearBufferfv(GL_DEPTH, 0, &far_depth);
    f.split = true;
    draw_bodies(f, f.ground, false);
    f.split = false;
  }
  g.Disable(GL_SCISSOR_TEST);
}

// The ground's pixels with the shadow as the map holds it now, within the scissor set.
void GlRenderer3D::draw_ground(const Frame& f) {
  const auto& g = gl();
  const Targets& t = *f.targets;
  g.UseProgram(ground_program_.id);
  g.Uniform4fv(ground_program_.shadow_params, 1, f.shadow_params);
  g.Uniform1f(ground_program_.exposure, f.has_environment ? f.environment.exposure : 1.0f);
  const Color clear = f.has_environment ? f.environment.background : f.viewport->get_clear_color();
  g.Uniform4f(ground_program_.clear, clear.r, clear.g, clear.b, clear.a);
  draw_full_screen("ground shadow lookup",
                   {t.ground_light, t.ground_share, t.ground_lookup, t.ground_depth});
}

unsigned GlRenderer3D::sky_cube(Viewport3D& viewport, const std::shared_ptr<Sky>& sky,
                                int& levels) {
  const auto& g = gl();
  std::unique_ptr<SkyCube>& slot = skies_[viewport.get_instance_id().value];
  if (slot && slot->sky.lock() == sky) {
    levels = slot->levels;
    return slot->failed ? 0 : slot->cube;
  }
  if (slot) g.DeleteTextures(1, &slot->cube);
  slot = std::make_unique<SkyCube>();
  slot->sky = sky;
  if (!sky->shader || !sky->shader->is_valid()) {
    slot->failed = true;
    return 0;
  }
  auto it = sky_programs_.find(sky->shader->id());
  if (it == sky_programs_.end()) {
    std::string error;
    SkyProgram program = build_sky_program(version_line_, *sky->shader, &error);
    if (!program.id)
      push_report(LogKind::Shader, "Sky shader could not be compiled: " + sky->shader->name(),
                  error, SourceLocation::current());
    it = sky_programs_.emplace(sky->shader->id(), std::move(program)).first;
  }
  const SkyProgram& program = it->second;
  if (!program.id) {
    slot->failed = true;
    return 0;
  }
  int size = 1;
  while (size < std::clamp(sky->radiance_size, 4, 512)) size *= 2;
  slot->levels = 1;
  for (int s = size; s > 1; s /= 2) ++slot->levels;
  g.GenTextures(1, &slot->cube);
  g.BindTexture(GL_TEXTURE_CUBE_MAP, slot->cube);
  for (int level = 0; level < slot->levels; ++level)
    for (int face = 0; face < 6; ++face)
      g.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), level,
                   GL_SRGB8_ALPHA8, std::max(1, size >> level), std::max(1, size >> level), 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, slot->levels - 1);
  unsigned fbo = 0;
  g.GenFramebuffers(1, &fbo);
  g.BindFramebuffer(GL_FRAMEBUFFER, fbo);
  g.UseProgram(program.id);
  for (const auto& [name, uniform] : program.user) {
    const auto value = sky->parameters.find(name);
    if (value == sky->parameters.end())
      upload_fallback(uniform);
    else
      upload_shader_value(uniform, value->second);
  }
  g.BindVertexArray(empty_vao_);
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_BLEND);
  g.Disable(GL_CULL_FACE);
  if (!gles_) g.Enable(kFramebufferSrgb);
  for (int level = 0; level < slot->levels; ++level) {
    const int s = std::max(1, size >> level);
    g.Viewport(0, 0, s, s);
    g.Uniform1f(program.size, static_cast<float>(s));
    g.Uniform1f(program.roughness,
                slot->levels > 1 ? static_cast<float>(level) / float(slot->levels - 1) : 0.0f);
    g.Uniform1i(program.samples, kSkySamples);
    for (int face = 0; face < 6; ++face) {
      g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), slot->cube,
                             level);
      g.Uniform1i(program.face, face);
      g.DrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  if (!gles_) g.Disable(kFramebufferSrgb);
  g.DeleteFramebuffers(1, &fbo);
  levels = slot->levels;
  return slot->cube;
}

void GlRenderer3D::render_viewport(Viewport3D& viewport) {
  const auto start = std::chrono::steady_clock::now();
  const auto& g = gl();
  GLint previous_fbo = 0;
  g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
  stats_ = {};
  release_dropped_objects();
  if (!white_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    g.GenTextures(1, &white_);
    g.BindTexture(GL_TEXTURE_2D, white_);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  Targets* targets = prepare_targets(viewport);
  if (!targets) {
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
    return;
  }
  Frame f;
  f.viewport = &viewport;
  f.targets = targets;
  f.time = time();
  collect(viewport, f);
  // An unchanged world keeps its picture: idle frames cost the walk and nothing on the GPU.
  if (f.steady && f.picture_signature == targets->picture) {
    g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
    viewport.note_rendered(targets->size, targets->samples);
    stats_.viewports = 1;
    stats_.pictures_kept = 1;
    stats_.cpu_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return;
  }
  targets->picture = f.steady ? f.picture_signature : 0;
  if (f.has_environment && f.environment.sky)
    f.radiance = sky_cube(viewport, f.environment.sky, f.radiance_levels);
  if (f.shadow) draw_shadow_map(f);
  if (!f.ground.empty()) {
    f.use_ground = f.has_camera && prepare_ground(f);
    stats_.grounds_kept = f.use_ground ? 1 : 0;
    if (!f.use_ground) {
      // Drawn with the other opaque bodies, near to far.
      f.opaque.insert(f.opaque.end(), f.ground.begin(), f.ground.end());
      std::stable_sort(
          f.opaque.begin(), f.opaque.end(),
          [](const DrawItem3D& a, const DrawItem3D& b) { return a.far_depth > b.far_depth; });
    }
  }

  g.BindFramebuffer(GL_FRAMEBUFFER, targets->draw_fbo());
  g.Viewport(0, 0, targets->size.x, targets->size.y);
  const Color clear = f.has_environment ? f.environment.background : viewport.get_clear_color();
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.DepthMask(GL_TRUE);
  g.ClearColor(clear.r, clear.g, clear.b, clear.a);
  const LayerUse layer = f.has_camera ? plan_layer(f) : LayerUse::None;
  // A kept layer is copied over the whole target instead.
  if (layer != LayerUse::Keep) {
    const TimedPass3D timed([] { return "clear"; });
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Pixels nobody sees are not shaded: on the software rasteriser the picture costs its area.
  scissor_to_shown(f);
  if (f.has_camera) {
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.FrontFace(GL_CW);  // the flipped projection turns counter-clockwise fronts clockwise
    bind_frame_textures(f);
    draw_opaque(f, layer);
    draw_bodies(f, f.transparent, true);
  }
  g.Disable(GL_SCISSOR_TEST);
  if (targets->msaa_fbo) {
    const TimedPass3D timed([] { return "multisample resolve"; });
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, targets->msaa_fbo);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, targets->resolve_fbo);
    g.BlitFramebuffer(0, 0, targets->size.x, targets->size.y, 0, 0, targets->size.x,
                      targets->size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Leave the state the 2D renderer expects to find.
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_CULL_FACE);
  g.FrontFace(GL_CCW);
  g.Enable(GL_BLEND);
  for (int unit = 0; unit < kFirstMaterialUnit3D + 8; ++unit)
    g.BindSampler(static_cast<GLuint>(unit), 0);
  g.ActiveTexture(GL_TEXTURE0);
  g.BindVertexArray(0);
  g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_fbo));
  viewport.note_rendered(targets->size, targets->samples);
  // The 2D items showing the picture cannot see it change.
  CanvasItem::note_canvas_change();
  stats_.viewports = 1;
  stats_.cpu_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image GlRenderer3D::read_pixels(const Viewport3D& viewport) const {
  const auto it = targets_.find(viewport.get_instance_id().value);
  if (it == targets_.end()) return {};
  const auto& g = gl();
  const Targets& t = *it->second;
  GLint previous = 0;
  g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  g.BindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
  Image image;
  image.width = t.size.x;
  image.height = t.size.y;
  image.pixels.resize(static_cast<std::size_t>(t.size.x) * t.size.y * 4);
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row 0 of the picture is its top row already.
  g.ReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
  return image;
}

}  // namespace engine
