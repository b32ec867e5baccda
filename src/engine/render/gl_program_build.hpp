#pragma once
// The steps every GL program of ours takes, whichever renderer builds it: compile two stages,
// bind the attribute names to their slots, link, and read back the shader's own uniforms with
// their fallbacks. Needs a current GL context.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/canvas_program.hpp"

namespace engine {

class Shader;

// A vertex stage drawing one triangle over the whole target from three vertices and no
// attributes (a scissor or the fragment stage keeps it to its part).
inline constexpr const char* kFullScreenTriangleVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiles and links; attribute i is bound to slot i. Returns 0 and fills `error` with the
// stage ("vertex: ", "fragment: ", "link: ") and the driver's log on failure.
unsigned link_gl_program(const std::string& vertex, const std::string& fragment,
                         std::initializer_list<const char*> attributes, std::string* error);

// Floats per element of a uniform type the fallback covers; 0 for samplers and the rest.
int uniform_component_count(unsigned type);

// The program's uniforms other than the frame's own (names starting "u_" or "gl_", and those in
// `frame_names`), keyed without a trailing "[0]", each with the shader text's default (or zeros)
// as the value a material without one draws with.
std::unordered_map<std::string, ProgramUniform> shader_uniforms(
    unsigned program, const Shader* shader, std::initializer_list<std::string_view> frame_names);

}  // namespace engine
