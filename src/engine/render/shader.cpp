/*
 * Turns shader source into a Shader: expands its includes, then finds out from the text which
 * built-ins it reads and which uniforms it declares. Source text goes through from_source_in; a
 * file that cannot be read goes straight to finish, so an invalid shader gets an id too. finish
 * must run after the includes are expanded, as names and uniforms may come from an included file.
 * code_with later derives a variant of the finished text for given constants.
 */
#include "engine/render/shader.hpp"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/shader_text_scan.hpp"

namespace engine {
namespace {

// Starts at 1, so the 0 a Shader holds before finish is not an id in use. Atomic, as from_source
// takes no lock.
std::atomic<std::uint64_t> g_next_id{1};

std::optional<std::string> read_text(const std::string& file) {
  auto bytes = read_file_bytes(file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Expands `#include "path"` lines; each file is pulled in once, so cycles end.
bool expand_includes(const std::string& source, const std::string& dir, std::set<std::string>& seen,
                     std::string& out, std::string& missing) {
  // The whole line has to match, so an include with anything after the closing quote is passed on
  // as ordinary text.
  static const std::regex include_line(R"(^\s*#\s*include\s+[\"<]([^\">]+)[\">]\s*$)");
  std::istringstream in(source);
  std::string line;
  bool ok = true;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, include_line)) {
      out += line;
      out += '\n';
      continue;
    }
    // "./name" is next to the including file; anything else is a resource path.
    const std::string wanted = m[1].str();
    // With dir "a/b", "./noise" asks for "a/b/noise"; with an empty dir, as from from_source, the
    // path is resolved as it was written.
    const std::string file = wanted.starts_with("./") && !dir.empty()
                                 ? shader_file_path(dir + "/" + wanted.substr(2))
                                 : shader_file_path(wanted);
    // Entered before the file is read and recursed into, so a cycle back to a file still being
    // expanded stops here.
    if (!seen.insert(file).second) continue;
    const auto text = read_text(file);
    if (!text) {
      // Expansion goes on after a missing file; if several are missing, the last one met is the
      // one reported.
      missing = file;
      ok = false;
      continue;
    }
    const std::string next_dir = std::filesystem::path(file).parent_path().string();
    // The recursive call stands before `&& ok` so that it still runs after an earlier failure; the
    // other way round its text would be left out.
    ok = expand_includes(*text, next_dir, seen, out, missing) && ok;
  }
  return ok;
}

}  // namespace

std::string shader_file_path(std::string_view path) {
  std::string key(path);
  if (key.starts_with("res://")) key = key.substr(6);
  if (std::filesystem::path(key).extension().empty()) key += ".glsl";
  return resolve_resource_path(key);
}

std::shared_ptr<Shader> Shader::from_source(std::string source, std::string name) {
  return from_source_in(std::move(source), std::move(name), {});
}

std::shared_ptr<Shader> Shader::from_source_in(std::string source, std::string name,
                                               const std::string& dir) {
  auto shader = std::shared_ptr<Shader>(new Shader());
  shader->name_ = std::move(name);
  std::set<std::string> seen;
  std::string missing;
  if (!expand_includes(source, dir, seen, shader->code_, missing)) {
    push_report(LogKind::Shader, "Shader include not found: " + missing, shader->name_,
                SourceLocation::current());
    shader->valid_ = false;
  }
  shader->finish();
  return shader;
}

std::shared_ptr<Shader> Shader::load(std::string_view path) {
  // Cached by file, so materials loading one path share one program and a broken or missing
  // file is reported once.
  static std::mutex mutex;
  // Weak entries keep no shader alive: once the last holder lets go, the next load reads the file
  // again.
  static std::unordered_map<std::string, std::weak_ptr<Shader>> cache;
  const std::string file = shader_file_path(path);
  // Held while the file is read as well, so two threads asking for one file cannot both load it.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(file); it != cache.end())
    if (auto shader = it->second.lock()) return shader;
  auto shader = load_uncached(path, file);
  cache[file] = shader;
  return shader;
}

std::shared_ptr<Shader> Shader::load_uncached(std::string_view path, const std::string& file) {
  const auto text = read_text(file);
  if (!text) {
    auto shader = std::shared_ptr<Shader>(new Shader());
    shader->name_ = std::string(path);
    // Callers get an invalid shader instead of null, and it is cached like any other.
    shader->valid_ = false;
    push_report(LogKind::Shader, "Shader file not found: " + file, {}, SourceLocation::current());
    shader->finish();
    return shader;
  }
  return from_source_in(*text, std::string(path),
                        std::filesystem::path(file).parent_path().string());
}

void Shader::finish() {
  id_ = g_next_id++;
  specialised_ = shader_text::take_specialise_pragmas(code_);
  reads_time_ = shader_text::contains_word(code_, "TIME");
  reads_local_position_ = shader_text::contains_word(code_, "LOCAL_POSITION");
  reads_uv_ = shader_text::contains_word(code_, "UV");
  reads_screen_texture_ = shader_text::contains_word(code_, "SCREEN_TEXTURE");
  // The frame's own names too: a body may read them past the built-ins.
  reads_screen_place_ = false;
  for (const char* word : {"SCREEN_UV", "SCREEN_PIXEL_SIZE", "FRAGCOORD", "gl_FragCoord",
                           "v_screen", "v_screen_uv", "u_screen"})
    reads_screen_place_ = reads_screen_place_ || shader_text::contains_word(code_, word);
  reads_canvas_place_ = false;
  for (const char* word : {"CANVAS_POSITION", "v_canvas", "u_screen_to_canvas"})
    reads_canvas_place_ = reads_canvas_place_ || shader_text::contains_word(code_, word);
  // Initialisers become defaults; the compiler sees plain declarations.
  std::map<std::string, std::vector<float>> defaults;
  code_ = shader_text::strip_uniform_initialisers(code_, defaults);
  // Declarations such as `uniform highp vec2 offsets[9];` or `uniform float a, b;`.
  for (const shader_text::UniformDeclaration& declaration : shader_text::uniform_declarations(code_)) {
    std::stringstream names(declaration.names);
    std::string part, name;
    int array_size = 0;
    while (std::getline(names, part, ',')) {
      if (!shader_text::parse_uniform_name(part, name, array_size)) continue;
      ShaderUniformInfo info{declaration.type, array_size, {}};
      // `uniform vec2 band = vec2(0.72, 0.85);` is stored as type vec2, array size 0 and default
      // {0.72, 0.85}; without an initialiser the default stays empty.
      if (auto d = defaults.find(name); d != defaults.end()) info.default_value = d->second;
      uniforms_[name] = std::move(info);
    }
  }
}

// Names and values pair up by position and the shorter list ends the pairing, so a name without a
// value stays a uniform. With the name `look` and the value 2, its declaration becomes `const int
// look = 2;`. Works on a copy, so one shader can serve many sets of values.
std::string Shader::code_with(const std::vector<int>& values) const {
  std::string code = code_;
  for (std::size_t i = 0; i < specialised_.size() && i < values.size(); ++i) {
    code = shader_text::replace_int_uniform(
        code, specialised_[i],
        "const int " + specialised_[i] + " = " + std::to_string(values[i]) + ";");
  }
  return code;
}

bool Shader::has_uniform(std::string_view name) const {
  return uniforms_.find(name) != uniforms_.end();
}

}  // namespace engine
