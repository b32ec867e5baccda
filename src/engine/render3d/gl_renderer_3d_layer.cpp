// The kept layer: the resolved colour and depth of the opaque bodies that stood still, kept so
// that a picture where a few bodies move draws only those over it. Here it is planned, made,
// copied back and mended where a shadow, the ground's confined values or a leaving body changed
// it, with the rectangles of texels and pixels that bound those mends.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render3d/shadow_reach.hpp"
#include "engine/render3d/timed_pass_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

// Still bodies outside the kept layer it tolerates before a new layer is made with them.
constexpr int kStillOutsideLayer = 4;

// Where a box can show on the target: its eight corners projected, in pixels.
struct ScreenBounds {
  float lo[2] = {1e30f, 1e30f};
  float hi[2] = {-1e30f, -1e30f};
};

ScreenBounds screen_bounds(const OrthographicView& view, const AABB& box) {
  ScreenBounds b;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector2 pixel = view.project(box.get_corner(corner));
    b.lo[0] = std::min(b.lo[0], pixel.x);
    b.lo[1] = std::min(b.lo[1], pixel.y);
    b.hi[0] = std::max(b.hi[0], pixel.x);
    b.hi[1] = std::max(b.hi[1], pixel.y);
  }
  return b;
}

}  // namespace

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
    const Vector3 c =
        box.position + Vector3(corner & 1 ? box.size.x : 0, corner & 2 ? box.size.y : 0,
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
    const bool still =
        scene_still && item.steady && last != t.last_bodies.end() && last->second == item.signature;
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
  const ScreenBounds b = screen_bounds(f.view, item.reach);
  const Vector2i size = f.targets->size;
  auto at = [](float v, int limit) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit) + 1.0f));
  };
  return {std::max(0, at(std::floor(b.lo[0]), size.x) - 2),
          std::max(0, at(std::floor(b.lo[1]), size.y) - 2),
          std::min(size.x, at(std::ceil(b.hi[0]), size.x) + 2),
          std::min(size.y, at(std::ceil(b.hi[1]), size.y) + 2)};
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
      g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.layer_color, 0);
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
      const ScreenBounds b = screen_bounds(f.view, item.reach);
      if (b.hi[0] + 1.0f >= static_cast<float>(patch.x0) &&
          b.lo[0] - 1.0f <= static_cast<float>(patch.x1) &&
          b.hi[1] + 1.0f >= static_cast<float>(patch.y0) &&
          b.lo[1] - 1.0f <= static_cast<float>(patch.y1))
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

}  // namespace engine
