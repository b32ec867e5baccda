/*
 * Answers questions about the machine, the process and the window from SDL, /proc, /sys and POSIX
 * calls, with a fallback value where a source gives nothing. Clipboard calls go to SDL while its
 * video part runs and otherwise to a string held in this process. That string, the vibration
 * record and the GPU name are shared state behind one mutex, which the public functions take
 * before touching them.
 */
#include "engine/os/os_info.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include <cctype>

namespace engine {
namespace {

// The accessors below hand out bare references and do not lock, so a caller holds this mutex for
// as long as it uses one. It is not recursive: a function holding it must not call another that
// takes it.
std::mutex& os_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& local_clipboard() {
  static std::string text;
  return text;
}

std::vector<VibrationCall>& vibrations() {
  static std::vector<VibrationCall> calls;
  return calls;
}

std::string& gpu_name_text() {
  static std::string name;
  return name;
}

bool video_running() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The reverse search's base() points just past the last non-space character, so the second erase
// removes only the tail. Text of spaces alone is already empty by then.
std::string trim(std::string text) {
  const auto not_space = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_space));
  text.erase(std::find_if(text.rbegin(), text.rend(), not_space).base(), text.end());
  return text;
}

// A file that cannot be opened leaves the line empty, which callers take as "unknown".
std::string first_line(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return trim(line);
}

// The value after "key:" in a /proc file, empty when absent.
std::string proc_field(const char* path, std::string_view key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Matches by prefix, since /proc pads some keys before the colon: "model name", a tab, then ":
    // X" gives "X". The first matching line with a colon wins.
    if (line.compare(0, key.size(), key) != 0) continue;
    const auto colon = line.find(':', key.size());
    if (colon != std::string::npos) return trim(line.substr(colon + 1));
  }
  return {};
}

// Keeps the leading letters only: "de_DE.UTF-8" gives "de", while "C" and "POSIX" give nothing
// because of their length.
std::string language_of(std::string_view code) {
  std::string out;
  for (const char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out.size() >= 2 && out.size() <= 3 ? out : std::string();
}

}  // namespace

std::vector<std::string> feature_tags() {
  std::vector<std::string> tags{"linux", "pc"};
  if (PLINVOR_FEATURE_DEV) tags.emplace_back(DEV_FEATURE_TAG);
  return tags;
}

bool has_feature(std::string_view tag) {
  const auto tags = feature_tags();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// SDL's first preferred locale wins. The environment is tried next, in the order POSIX gives these
// variables, and a value without a usable language falls through to the next one.
std::string locale_language_code() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string code = locales[0].language != nullptr ? language_of(locales[0].language) : "";
    SDL_free(locales);
    if (!code.empty()) return code;
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string code = language_of(value);
    if (!code.empty() && code != "c") return code;
  }
  return "en";
}

std::string clipboard_get() {
  if (video_running()) {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    // SDL allocates the text for the caller, so it is copied first and then released with SDL's
    // own function.
    SDL_free(text);
    return out;
  }
  std::lock_guard lock(os_mutex());
  return local_clipboard();
}

bool clipboard_set(std::string_view text) {
  if (video_running()) return SDL_SetClipboardText(std::string(text).c_str()) == 0;
  std::lock_guard lock(os_mutex());
  local_clipboard() = std::string(text);
  return true;
}

bool is_openable_url(std::string_view url) {
  constexpr std::string_view SCHEME = "https://";
  if (url.size() <= SCHEME.size() || url.substr(0, SCHEME.size()) != SCHEME) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`';
  });
}

bool open_url(std::string_view url) {
  if (!is_openable_url(url)) return false;
  return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void vibrate(int duration_ms, double amplitude) {
  std::lock_guard lock(os_mutex());
  vibrations().push_back(VibrationCall{duration_ms, amplitude});
}

std::vector<VibrationCall> recorded_vibrations() {
  std::lock_guard lock(os_mutex());
  // Returns a copy made under the lock, so later calls to vibrate do not change what the caller
  // holds.
  return vibrations();
}

void clear_recorded_vibrations() {
  std::lock_guard lock(os_mutex());
  vibrations().clear();
}

std::string os_name() {
  return "Linux";
}
std::string engine_name() {
  return "Plinvor Engine";
}
std::string engine_version() {
  return PLINVOR_VERSION_TEXT;
}
std::int64_t process_id() {
  return static_cast<std::int64_t>(::getpid());
}

std::string device_name() {
  std::string model = first_line("/sys/devices/virtual/dmi/id/product_name");
  if (!model.empty()) return model;
  char host[256] = {};
  // Passing one byte less than the buffer keeps the last zero in place, so even a cut-off host
  // name stays terminated.
  if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') return host;
  return "PC";
}

std::string device_model() {
  std::string model = first_line("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "PC" : model;
}

std::string cpu_name() {
  std::string name = proc_field("/proc/cpuinfo", "model name");
  return name.empty() ? "Unknown CPU" : name;
}

std::string gpu_name() {
  std::lock_guard lock(os_mutex());
  return gpu_name_text();
}

void set_gpu_name(std::string_view name) {
  std::lock_guard lock(os_mutex());
  gpu_name_text() = std::string(name);
}

std::uint64_t memory_in_use_bytes() {
  std::ifstream in("/proc/self/statm");
  std::uint64_t total_pages = 0;
  std::uint64_t resident_pages = 0;
  // The second field of statm is the resident size in pages: 2500 pages of 4096 bytes give
  // 10240000.
  if (!(in >> total_pages >> resident_pages)) return 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  return resident_pages * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

// The kernel reports tracer 0 when no process traces this one. An unreadable status file counts as
// not attached.
bool debugger_attached() {
  const std::string tracer = proc_field("/proc/self/status", "TracerPid");
  return !tracer.empty() && tracer != "0";
}

// Fills in facts step by step over the defaults, so a query that fails leaves its own default
// standing, such as 96 dpi.
ScreenInfo screen_info(SDL_Window* window) {
  ScreenInfo info;
  if (window == nullptr || !video_running()) return info;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) return info;
  // Desktop windows have no cut-outs: the safe area is the whole window.
  info.safe_area = SafeArea{0, 0, width, height};
  int drawable_width = 0;
  int drawable_height = 0;
  SDL_GL_GetDrawableSize(window, &drawable_width, &drawable_height);
  // A window 720 units wide with a 1440 pixel drawable gives a scale of 2.0. The width was checked
  // above, so this cannot divide by zero.
  if (drawable_width > 0) info.scale = static_cast<double>(drawable_width) / width;
  const int display = SDL_GetWindowDisplayIndex(window);
  float diagonal_dpi = 0.0f;
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal_dpi, nullptr, nullptr) == 0 &&
      diagonal_dpi > 0.0f)
    info.dpi = diagonal_dpi;
  return info;
}

}  // namespace engine
