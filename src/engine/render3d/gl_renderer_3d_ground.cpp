// The ground layer: the ground bodies' light without the key lamp's share, that share and their
// shadow lookups, kept in float textures while the ground stands, so each picture only looks
// the shadow up again; and the ground casters' own shadow map, whose depths the key lamp's map
// starts from.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {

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

}  // namespace engine
