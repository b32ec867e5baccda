// The key lamp's shadow map: depth only, kept while its casters, lamp and box stand, and when
// a few casters change, drawn again only over the texels they covered and cover, with the
// ground's casters' depths copied in from their own map.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render3d/timed_pass_3d.hpp"

namespace engine {

// A square depth texture of `size` texels as a framebuffer's only attachment, for shadow maps.
// False when the framebuffer is incomplete (the names are made either way).
namespace {
bool g_fail_shadow_maps = false;
}  // namespace

namespace testing {
void fail_shadow_maps_3d(bool fail) {
  g_fail_shadow_maps = fail;
}
}  // namespace testing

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

void GlRenderer3D::draw_shadow_map(Frame& f) {
  const auto& g = gl();
  Targets& t = *f.targets;
  if (t.shadow_fbo && t.shadow_size != f.map_size) {
    release_depth_map(t.shadow_depth, t.shadow_fbo);
    t.shadow = 0;
  }
  // A map that could not be made is not tried again at the same size, nor drawn into.
  if (t.shadow_failed && t.shadow_size == f.map_size) {
    f.shadow.reset();
    f.shadow_lamp = -1;
    return;
  }
  if (!t.shadow_fbo) {
    t.shadow_size = f.map_size;
    t.shadow_failed =
        !make_depth_map(f.map_size, GL_LINEAR, t.shadow_depth, t.shadow_fbo) || g_fail_shadow_maps;
    if (t.shadow_failed) {
      push_error("The shadow map framebuffer is incomplete");
      release_depth_map(t.shadow_depth, t.shadow_fbo);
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

}  // namespace engine
