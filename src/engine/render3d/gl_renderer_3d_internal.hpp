#pragma once
// The records the 3D renderer's own files share: a body as drawn (DrawItem3D), the rectangles of
// texels and pixels its kept layers are mended by and their helpers, the fingerprint pictures
// are compared by, the GL objects a viewport keeps (Targets) and all one picture is drawn from
// (Frame). The renderer is split over several files by job; only those files include this one,
// so the public header stays as narrow as the renderer's users need.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/core/math3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/shadow_box.hpp"
#include "engine/render3d/unseen_pixels.hpp"

namespace engine {

enum SamplerSlot {
  kNearestClamp,
  kNearestRepeat,
  kLinearClamp,
  kLinearRepeat,
  kMipClamp,
  kMipRepeat
};

Vector3 linear_rgb(Color c);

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

// Shadow maps' depth textures, each a framebuffer's only attachment.
bool make_depth_map(int size, GLint filter, unsigned& texture, unsigned& fbo);
void release_depth_map(unsigned& texture, unsigned& fbo);

struct DrawItem3D {
  GeometryNode3D* node = nullptr;
  InstancedMeshNode3D* instances = nullptr;
  Mesh* mesh = nullptr;
  Material3D* material = nullptr;
  Transform3D global;
  float depth = 0.0f;           // view-space z of the bounds' centre (more negative: farther)
  float far_depth = 0.0f;       // view-space z of the bounds' far side
  std::uint64_t signature = 0;  // what the body's pixels (or its shadow) are drawn from
  // A ground body's signature without its confined parameters (the viewport's): what its kept
  // layer stands on.
  std::uint64_t kept_signature = 0;
  bool steady = true;  // false: they change by themselves
  AABB bounds;         // world space, grown by the cull margin
  AABB reach;          // world space, grown by as far as the shader moves vertices
  PixelRect unseen;    // pixels the colour pass leaves out (the body is hidden there)
};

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

// Adds a rectangle to a few disjoint ones, joining it with those it overlaps.
void add_rect(std::vector<TexelRect>& rects, TexelRect r);
long long area_of(const std::vector<TexelRect>& rects);
// The texels a box can cover in the shadow map, with a texel to spare on every side.
TexelRect map_texels(const Projection& world_to_map, const AABB& box, int size);

struct GlRenderer3D::Targets {
  Vector2i size;
  int asked_samples = 0, most_samples = 0;  // the viewport's request and the GPU's limit
  int samples = 0;                          // in use (1 when multisampling would not complete)
  unsigned msaa_fbo = 0, msaa_color = 0, msaa_depth = 0;
  unsigned resolve_fbo = 0, resolve_depth = 0;
  unsigned shadow_fbo = 0, shadow_depth = 0;  // made when the world first casts a shadow
  int shadow_size = 0;
  bool shadow_failed = false;  // the map of this size could not be made: pictures go unshadowed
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
  std::uint64_t layer = 0;        // what the kept layer holds (0: nothing)
  std::uint64_t layer_map = 0;    // the shadow map's redraw the layer's pixels show
  std::uint64_t layer_scene = 0;  // the scene the layer was drawn in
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

}  // namespace engine
