/*
 * Builds GL programs from source text and reads back the uniforms a material may set. Linking goes
 * through the stage compiler twice and hands the caller a program to own, or 0 with nothing left
 * allocated. The uniform reader then works on such a linked program, sizing each fallback by the
 * component count of its type.
 */
#include "engine/render/gl_program_build.hpp"

#include <algorithm>

#include "engine/app/gl_functions.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/shader.hpp"

namespace engine {
namespace {

unsigned compile_stage(GLenum type, const std::string& source, std::string* error) {
  const auto& g = gl();
  const unsigned shader = g.CreateShader(type);
  const char* text = source.c_str();
  g.ShaderSource(shader, 1, &text, nullptr);
  g.CompileShader(shader);
  GLint ok = 0;
  g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[4096] = {};
    g.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    // The log buffer bounds the message: a longer driver log arrives cut short.
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    g.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned link_gl_program(const std::string& vertex, const std::string& fragment,
                         std::initializer_list<const char*> attributes, std::string* error) {
  const auto& g = gl();
  const unsigned vs = compile_stage(GL_VERTEX_SHADER, vertex, error);
  // The fragment stage is compiled only once the vertex stage has passed, so the error text is
  // that of the first failure.
  const unsigned fs = vs ? compile_stage(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!vs || !fs) {
    if (vs) g.DeleteShader(vs);
    return 0;
  }
  const unsigned program = g.CreateProgram();
  g.AttachShader(program, vs);
  g.AttachShader(program, fs);
  unsigned slot = 0;
  // Must come before the link, as GL applies attribute bindings only when a program is linked.
  for (const char* name : attributes) g.BindAttribLocation(program, slot++, name);
  g.LinkProgram(program);
  // Counts link attempts, failed ones included.
  ++gl_work_counts().programs_linked;
  // An attached shader is only marked for deletion here and goes when the program does, so no
  // later cleanup is needed on either path.
  g.DeleteShader(vs);
  g.DeleteShader(fs);
  GLint linked = 0;
  g.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[4096] = {};
    g.GetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    g.DeleteProgram(program);
    return 0;
  }
  return program;
}

int uniform_component_count(unsigned type) {
  switch (type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL:
      return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
      return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
      return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
      return 4;
    // Matrices and bool vectors land here too and get an empty fallback.
    default:
      return 0;
  }
}

std::unordered_map<std::string, ProgramUniform> shader_uniforms(
    unsigned program, const Shader* shader, std::initializer_list<std::string_view> frame_names) {
  const auto& g = gl();
  std::unordered_map<std::string, ProgramUniform> out;
  GLint count = 0;
  g.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    g.GetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    std::string n = name;
    // Compared before the "[0]" is cut off, so an array in frame_names has to be listed with it.
    if (n.starts_with("u_") || n.starts_with("gl_") ||
        std::find(frame_names.begin(), frame_names.end(), n) != frame_names.end())
      continue;
    // Only the key loses the suffix; the location below is still asked for with the name GL
    // reported.
    if (n.ends_with("[0]")) n.resize(n.size() - 3);
    ProgramUniform u{g.GetUniformLocation(program, name), static_cast<unsigned>(type), size, {}};
    // Samplers (no components) have no fallback: they keep their last unit.
    u.fallback.assign(static_cast<std::size_t>(uniform_component_count(type) * size), 0.0f);
    if (shader) {
      const auto it = shader->uniforms().find(n);
      if (it != shader->uniforms().end() && !it->second.default_value.empty()) {
        const auto& d = it->second.default_value;
        // A single default value spreads over every component, a shorter list is padded with zeros
        // and a longer one is cut: for a vec4, {1} gives 1, 1, 1, 1 and {1, 2} gives 1, 2, 0, 0.
        for (std::size_t k = 0; k < u.fallback.size(); ++k)
          u.fallback[k] = d.size() == 1 ? d[0] : (k < d.size() ? d[k] : 0.0f);
      }
    }
    out[n] = std::move(u);
  }
  return out;
}

}  // namespace engine
