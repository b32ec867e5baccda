#pragma once
// A 2D shader: the body of a GLSL ES 3.00 fragment stage that the renderer wraps in its own
// vertex and fragment frame. The body declares its uniforms and helpers and defines
//
//   void fragment() { COLOR = ...; }
//
// Built-ins it may read (and COLOR write):
//   COLOR              texture * vertex colour on entry, the output on return
//   VERTEX_COLOR       the item's modulation (times the instance colour when instanced)
//   UV                 normalised texture coordinate; TEXTURE, TEXTURE_PIXEL_SIZE
//   TIME               seconds, set by the renderer
//   SCREEN_UV, SCREEN_PIXEL_SIZE, SCREEN_TEXTURE   (the latest screen copy, top-left origin)
//   FRAGCOORD          gl_FragCoord
//   LOCAL_POSITION     the fragment in the item's local space
//   CANVAS_POSITION    the fragment in canvas units (before the canvas layer and window stretch)
//   INSTANCE_ID, INSTANCE_CUSTOM                   instanced draws (0 and vec4(0) otherwise)
// Lights of the item's mask and the canvas modulation are applied after fragment() returns,
// unless the material is unshaded. A line `#include "path"` pulls in a shared file (a resource
// path, or "./name" next to the including file; ".glsl" is appended when the path has no
// extension), once per shader. `uniform vec2 band = vec2(0.72, 0.85);` gives a default: the
// initialiser is taken out before compiling (GLSL ES has none) and materials without a value
// for that uniform draw with it (uniforms without one read zero).
//
// A line `#pragma specialise(name)` makes the int uniform `name` a constant of the program:
// the renderer compiles one program per value a material gives it, so the compiler drops the
// branches that value does not take. A software rasteriser runs every side of a branch on a
// uniform for every pixel; a shader whose int picks one of several looks pays them all.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShaderUniformInfo {
  std::string type;                  // GLSL type name, e.g. "vec2" or "sampler2D"
  int array_size = 0;                // 0: not an array
  std::vector<float> default_value;  // from `uniform T name = value;`, empty: zero
};

class Shader {
 public:
  // Source given in code; `name` identifies it in error reports.
  static std::shared_ptr<Shader> from_source(std::string source, std::string name = "inline");
  // Loads `path` under the resource root (".glsl" appended when the path has no extension),
  // cached while anyone holds it. A missing file or include reports one shader error; the
  // shader then draws the fallback.
  static std::shared_ptr<Shader> load(std::string_view path);

  const std::string& name() const { return name_; }
  // The body with includes expanded.
  const std::string& code() const { return code_; }
  // False when the source (or an include) could not be read.
  bool is_valid() const { return valid_; }
  bool has_uniform(std::string_view name) const;
  const std::map<std::string, ShaderUniformInfo, std::less<>>& uniforms() const {
    return uniforms_;
  }
  // Unique for the life of the process; programs are cached by it.
  std::uint64_t id() const { return id_; }
  // Whether it reads TIME: an item drawn with it changes every frame.
  bool reads_time() const { return reads_time_; }
  // Whether it reads LOCAL_POSITION: each item drawn with it needs its own transform.
  bool reads_local_position() const { return reads_local_position_; }
  // Whether it reads UV: only then does a flat shape drawn with it carry UVs of its own.
  bool reads_uv() const { return reads_uv_; }
  // Whether it samples SCREEN_TEXTURE, the copy a screen copy step makes.
  bool reads_screen_texture() const { return reads_screen_texture_; }
  // Whether it reads where the fragment lies on the screen (SCREEN_UV, SCREEN_PIXEL_SIZE,
  // FRAGCOORD): drawn elsewhere, it draws other pixels.
  bool reads_screen_place() const { return reads_screen_place_; }
  // Whether it reads where the fragment lies on the canvas (CANVAS_POSITION): the same, but a
  // picture keeps the canvas places of what it holds.
  bool reads_canvas_place() const { return reads_canvas_place_; }
  // The int uniforms made constants of the program, in the order of their pragmas.
  const std::vector<std::string>& specialised() const { return specialised_; }
  // The body with each specialised uniform declared as a constant of `values` (one per name).
  std::string code_with(const std::vector<int>& values) const;

 private:
  Shader() = default;
  static std::shared_ptr<Shader> load_uncached(std::string_view path, const std::string& file);
  static std::shared_ptr<Shader> from_source_in(std::string source, std::string name,
                                                const std::string& dir);
  void finish();
  std::string name_;
  std::string code_;
  bool valid_ = true;
  std::map<std::string, ShaderUniformInfo, std::less<>> uniforms_;
  std::uint64_t id_ = 0;
  bool reads_time_ = false;
  bool reads_local_position_ = true;
  bool reads_uv_ = true;
  bool reads_screen_texture_ = true;
  bool reads_screen_place_ = true;
  bool reads_canvas_place_ = true;
  std::vector<std::string> specialised_;
};

// Resolves a shader resource path to a file name under the resource root.
std::string shader_file_path(std::string_view path);

}  // namespace engine
