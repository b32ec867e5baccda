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

namespace engine {
namespace {

std::atomic<std::uint64_t> g_next_id{1};

std::optional<std::string> read_text(const std::string& file) {
  auto bytes = read_file_bytes(file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Expands `#include "path"` lines; each file is pulled in once, so cycles end.
bool expand_includes(const std::string& source, const std::string& dir, std::set<std::string>& seen,
                     std::string& out, std::string& missing) {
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
    const std::string file = wanted.starts_with("./") && !dir.empty()
                                 ? shader_file_path(dir + "/" + wanted.substr(2))
                                 : shader_file_path(wanted);
    if (!seen.insert(file).second) continue;
    const auto text = read_text(file);
    if (!text) {
      missing = file;
      ok = false;
      continue;
    }
    const std::string next_dir = std::filesystem::path(file).parent_path().string();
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
  static std::unordered_map<std::string, std::weak_ptr<Shader>> cache;
  const std::string file = shader_file_path(path);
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
  static const std::regex specialise_line(R"(^[ \t]*#[ \t]*pragma[ \t]+specialise\((\w+)\)[ \t]*$)",
                                          std::regex::ECMAScript | std::regex::multiline);
  for (auto it = std::sregex_iterator(code_.begin(), code_.end(), specialise_line);
       it != std::sregex_iterator(); ++it)
    specialised_.push_back((*it)[1].str());
  code_ = std::regex_replace(code_, specialise_line, "");
  static const std::regex time_word(R"(\bTIME\b)");
  reads_time_ = std::regex_search(code_, time_word);
  static const std::regex local_word(R"(\bLOCAL_POSITION\b)");
  reads_local_position_ = std::regex_search(code_, local_word);
  static const std::regex screen_word(R"(\bSCREEN_TEXTURE\b)");
  reads_screen_texture_ = std::regex_search(code_, screen_word);
  // Initialisers become defaults; the compiler sees plain declarations.
  static const std::regex initialised(
      R"(\buniform\s+((?:(?:lowp|mediump|highp)\s+)?\w+)\s+(\w+)\s*=\s*([^;]+);)");
  static const std::regex number(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?|true|false)");
  std::map<std::string, std::vector<float>> defaults;
  std::string plain;
  auto last = code_.cbegin();
  for (auto it = std::sregex_iterator(code_.begin(), code_.end(), initialised);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    plain.append(last, m[0].first);
    plain += "uniform " + m[1].str() + " " + m[2].str() + ";";
    last = m[0].second;
    std::vector<float> values;
    // vec2(0.72, 0.85) -> (0.72, 0.85): the constructor's name holds digits of its own.
    static const std::regex constructor(R"([A-Za-z_]\w*\s*\()");
    const std::string text = std::regex_replace(m[3].str(), constructor, "(");
    for (auto n = std::sregex_iterator(text.begin(), text.end(), number);
         n != std::sregex_iterator(); ++n) {
      const std::string v = n->str();
      values.push_back(v == "true" ? 1.0f : v == "false" ? 0.0f : std::stof(v));
    }
    defaults[m[2].str()] = std::move(values);
  }
  plain.append(last, code_.cend());
  code_ = std::move(plain);
  // Declarations such as `uniform highp vec2 offsets[9];` or `uniform float a, b;`.
  static const std::regex decl(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+([^;]+);)");
  static const std::regex item(R"(^\s*(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*$)");
  for (auto it = std::sregex_iterator(code_.begin(), code_.end(), decl);
       it != std::sregex_iterator(); ++it) {
    std::stringstream names((*it)[2].str());
    std::string part;
    while (std::getline(names, part, ',')) {
      std::smatch m;
      if (!std::regex_match(part, m, item)) continue;
      ShaderUniformInfo info{(*it)[1].str(), m[2].matched ? std::stoi(m[2].str()) : 0, {}};
      if (auto d = defaults.find(m[1].str()); d != defaults.end()) info.default_value = d->second;
      uniforms_[m[1].str()] = std::move(info);
    }
  }
}

std::string Shader::code_with(const std::vector<int>& values) const {
  std::string code = code_;
  for (std::size_t i = 0; i < specialised_.size() && i < values.size(); ++i) {
    const std::regex declaration(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?int\s+)" +
                                 specialised_[i] + R"(\s*;)");
    code = std::regex_replace(code, declaration,
                              "const int " + specialised_[i] + " = " + std::to_string(values[i]) +
                                  ";");
  }
  return code;
}

bool Shader::has_uniform(std::string_view name) const {
  return uniforms_.find(name) != uniforms_.end();
}

}  // namespace engine
