// Drawing bodies: the program a shader, pass and variant build (kept by key), the frame's and
// a material's uniforms and textures, and the draw calls of a list of bodies, whole or in
// pieces around the pixels they are hidden in.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/timed_pass_3d.hpp"

namespace engine {
namespace {

// Turns a list of bodies into GL draw calls. For each body, draw_items derives a variant from the
// frame and the material, gets the program kept under that shader, pass and variant, and uploads
// frame uniforms when the program changes and material state when the program or material changes.
// The body is then drawn whole, or by draw_around in scissored pieces that each go through
// draw_item. Uniform uploads land in the program in use, so UseProgram has to come before both
// bind steps. The shadow map and radiance cube sit on units of their own, set by
// bind_frame_textures before the draws that sample them.
int sampler_slot(const ShaderTexture& t) {
  const bool repeat = t.repeat == TextureRepeat::Repeat;
  // Float textures are not filterable in GLES 3.0: they are always read nearest.
  const bool floats = t.texture && t.texture->format() == ImageFormat::Rgba32F;
  if (floats || t.filter == TextureFilter::Nearest) return repeat ? kNearestRepeat : kNearestClamp;
  // Without mipmaps in the texture, a LinearMipmap request falls through to plain linear
  // filtering.
  if (t.filter == TextureFilter::LinearMipmap && t.texture && t.texture->mipmaps())
    return repeat ? kMipRepeat : kMipClamp;
  return repeat ? kLinearRepeat : kLinearClamp;
}

void upload_matrix(int location, const std::array<float, 16>& m) {
  if (location >= 0) gl().UniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

}  // namespace

// Alpha is dropped here; callers that need it carry it over unconverted.
Vector3 linear_rgb(Color c) {
  return {Color::srgb_to_linear(c.r), Color::srgb_to_linear(c.g), Color::srgb_to_linear(c.b)};
}

const GlRenderer3D::ProgramEntry* GlRenderer3D::program_for(const Shader* shader, Pass3D pass,
                                                            const ProgramVariant& variant) {
  if (!shader || !shader->is_valid()) return nullptr;  // a bad file was reported when loaded
  // The pass takes bit 0, the variant's key starts at bit 1 and the shader's id at bit 20, so the
  // variant's key has to stay below 2^19 or it would run into the id. Shader 3 with variant key 5
  // in the shadow pass gives 3145728 + 10 + 1 = 3145739.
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
    // A failed build is kept too, with program id 0: later calls find it and return null instead
    // of compiling again for every body.
    it = programs_.emplace(key, std::move(entry)).first;
  }
  return it->second->program.id ? it->second.get() : nullptr;
}

ProgramVariant GlRenderer3D::variant_for(const Frame& f, const DrawItem3D& item,
                                         Pass3D pass) const {
  ProgramVariant v;
  v.instanced = item.instances != nullptr;
  // Shadow programs differ only by instancing, so changes of lamps or radiance add no shadow
  // variants.
  if (pass == Pass3D::Shadow) return v;
  v.lamps = static_cast<int>(f.lamps.size());
  // One bit per lamp with a highlight: lamps 0 and 2 of three give binary 101, which is 5.
  for (std::size_t k = 0; k < f.lamps.size(); ++k)
    if (f.lamps[k].specular > 0.0f) v.specular_lamps |= 1u << k;
  v.shadow_lamp = item.material->get_receive_shadows() ? f.shadow_lamp : -1;
  v.radiance = f.radiance != 0;
  v.transparent = item.material->is_transparent();
  v.split_shadow = f.split;
  return v;
}

// Needs the entry's program to be in use already. In the shadow pass the light's view and
// projection stand in for the camera's and the map's size for the viewport; the lamp and
// environment uniforms are left alone.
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
  // The camera's own transform is the inverse of the view matrix, so nothing has to be inverted
  // here.
  upload_matrix(p.inv_view, f.view.camera.to_matrix());
  upload_matrix(p.projection, f.projection.m);
  g.Uniform2f(p.viewport, f.view.viewport.x, f.view.viewport.y);
  g.Uniform1f(p.time, f.time);
  const Vector3 back = f.view.camera.basis.z.normalized();
  g.Uniform3f(p.view_back, back.x, back.y, back.z);
  // Zero-filled and uploaded at full length, so slots past the frame's lamps read as black rather
  // than keeping values from an earlier frame. The frame must hold no more than kMaxLamps3D lamps.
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
  // The index of the last level, not their number: 5 levels give 4, and no radiance gives 0.
  g.Uniform1f(p.radiance_lods, static_cast<float>(std::max(0, f.radiance_levels - 1)));
}

void GlRenderer3D::bind_material(const ProgramEntry& entry, const Material3D& material,
                                 Pass3D pass) {
  const auto& g = gl();
  const Program3D& p = entry.program;
  // Each sampler uniform takes the next unit, counted anew for every material.
  int unit = kFirstMaterialUnit3D;
  auto bind = [&](const ShaderTexture* t, const ProgramUniform& uniform, bool srgb) {
    g.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (t && t->texture) {
      g.BindTexture(GL_TEXTURE_2D, texture_name(t->texture, srgb));
      g.BindSampler(static_cast<GLuint>(unit), samplers_[sampler_slot(*t)]);
    } else {
      // A sampler with no texture, or with a value of another type, reads the white texture, so no
      // binding from the previous material shows through.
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
    // Colours are converted to linear on the CPU, alpha or the fourth component passing unchanged.
    // Values of other types fall through to the plain upload below.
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

void GlRenderer3D::draw_item(const ProgramEntry& entry, const DrawItem3D& item) {
  const auto& g = gl();
  const Program3D& p = entry.program;
  upload_mesh(*item.mesh);
  upload_matrix(p.model, item.global.to_matrix());
  const GLsizei indices = static_cast<GLsizei>(item.mesh->arrays().indices.size());
  const int copies = item.instances ? item.instances->drawn_instance_count() : 1;
  // A named object, so it lives until the function returns and spans whichever draw is taken. Its
  // work figure is in triangles: 36 indices and 10 copies make 36 / 3 * 10 = 120.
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
  // The buffer is filled again only when the node's version has moved on, so further passes or
  // scissored pieces of the same body reuse it.
  if (inst.uploaded_version != inst.version()) {
    const auto& data = inst.instance_buffer();
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    inst.uploaded_version = inst.version();
  }
  const GLsizei stride = InstancedMeshNode3D::kFloatsPerInstance * sizeof(float);
  // Five vec4 attributes per instance, at byte offsets 0, 16, 32, 48 and 64. The divisor of 1
  // makes them advance once per instance instead of once per vertex.
  for (unsigned i = 0; i < 5; ++i) {
    const unsigned location = kAttrInstance0 + i;
    g.EnableVertexAttribArray(location);
    g.VertexAttribPointer(
        location, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 4 * sizeof(float))));
    g.VertexAttribDivisor(location, 1);
  }
  g.DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count);
  // Enabled arrays are lasting state; left on, they would feed instance data to later draws using
  // the same vertex array.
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
  // With a clip of (0,0)-(100,80) and hidden pixels (20,10)-(60,50), the pieces are the full-width
  // strips y 0-10 and y 50-80, then x 0-20 and x 60-100 between them. Hidden pixels covering the
  // whole clip leave four empty pieces, and nothing is drawn.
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
  // The box is put back even when the test was off, since the pieces overwrote it.
  g.Scissor(box[0], box[1], box[2], box[3]);
  if (!scissored) g.Disable(GL_SCISSOR_TEST);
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
      // Uniforms belong to a program, so after a switch the material has to be bound again even if
      // it is the same one.
      bound = nullptr;
      g.UseProgram(entry->program.id);
      bind_frame_uniforms(*entry, f);
    }
    if (item.material != bound) {
      bound = item.material;
      bind_material(*entry, *item.material, pass);
    }
    // Hidden pixels are left out only in the picture itself: shadow maps and the ground layer get
    // the whole body.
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
    // Transparent bodies are tested against depth but do not write it, so the list's order decides
    // how they blend.
    g.DepthMask(GL_FALSE);
  } else {
    g.Disable(GL_BLEND);
    g.DepthMask(GL_TRUE);
  }
  stats_.bodies_drawn += draw_items(f, items, Pass3D::Color);
  // Depth writes go back on because clearing a depth buffer obeys this mask too.
  g.DepthMask(GL_TRUE);
}

// Sampler objects override the textures' own filter and wrap settings on these units. Without a
// shadow, texture 0 is bound so no earlier map stays attached.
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

}  // namespace engine
