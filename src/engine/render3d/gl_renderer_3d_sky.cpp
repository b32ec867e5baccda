// The sky cube: a world's sky baked once per viewport into a cube map whose mip levels are
// prefiltered for rougher and rougher reflections, read by the bodies as their radiance.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

constexpr GLenum kFramebufferSrgb = 0x8DB9;  // desktop GL only; ES always encodes

// The same sample count goes to every mip level, whatever its roughness or size.
constexpr int kSkySamples = 64;

}  // namespace

// Returns the cube's GL name, or 0 when the sky has no usable shader; `levels` carries a meaning
// only with a non-zero return. `sky` must not be null. A bake leaves depth test, blending and
// culling off and changes the viewport, program and framebuffer binding, so the caller has to set
// its own state afterwards.
unsigned GlRenderer3D::sky_cube(Viewport3D& viewport, const std::shared_ptr<Sky>& sky,
                                int& levels) {
  const auto& g = gl();
  std::unique_ptr<SkyCube>& slot = skies_[viewport.get_instance_id().value];
  // The match is on the sky object itself, not on its parameters. Failure is remembered in the
  // slot too, so a broken sky is not tried again on each call.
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
    // A program that failed is stored as well, with id 0, so its compile error is reported once
    // per shader id.
    it = sky_programs_.emplace(sky->shader->id(), std::move(program)).first;
  }
  const SkyProgram& program = it->second;
  if (!program.id) {
    slot->failed = true;
    return 0;
  }
  // Rounds up to a power of two within 4..512: 100 becomes 128, and 1000 becomes 512.
  int size = 1;
  while (size < std::clamp(sky->radiance_size, 4, 512)) size *= 2;
  slot->levels = 1;
  // Counts the halvings down to one texel: 128 gives 8 levels.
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
  // The user uniforms stay the same for the whole bake, so they are set once; a uniform the sky
  // gives no value for gets its fallback.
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
  // The cube is sRGB and is decoded when sampled, so writes have to be encoded. Without this,
  // desktop GL would store the linear values as they are and reflections would come out too dark.
  if (!gles_) g.Enable(kFramebufferSrgb);
  for (int level = 0; level < slot->levels; ++level) {
    const int s = std::max(1, size >> level);
    g.Viewport(0, 0, s, s);
    g.Uniform1f(program.size, static_cast<float>(s));
    // Spreads roughness evenly from 0 at the largest level to 1 at the 1x1 level: with 8 levels,
    // level 3 gets 3/7, about 0.43.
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
  // Deleting the bound framebuffer returns the binding to 0.
  g.DeleteFramebuffers(1, &fbo);
  levels = slot->levels;
  return slot->cube;
}

}  // namespace engine
