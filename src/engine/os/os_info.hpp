#pragma once
// Facts about and services of the operating system: language, clipboard, URLs, vibration,
// names, process and memory figures, build switches and screen facts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {

// Developer menu and board tools; off in a published build (release preset).
inline constexpr bool DEVELOPER_TOOLS_ENABLED = PLINVOR_DEVELOPER_TOOLS_ENABLED != 0;
inline constexpr std::string_view DEV_FEATURE_TAG = "plinvor_dev";

// Feature tags of this build: "linux", "pc", and "plinvor_dev" with the developer feature switch.
std::vector<std::string> feature_tags();
bool has_feature(std::string_view tag);

// Lower-case ISO 639 language code of the user's preferred locale ("de"), "en" when unknown.
std::string locale_language_code();

// Clipboard. Through SDL when its video part is running; otherwise an in-process clipboard,
// so headless runs and tests work the same.
std::string clipboard_get();
bool clipboard_set(std::string_view text);

// Only https URLs without spaces or control characters qualify; callers pass compiled-in
// addresses only.
bool is_openable_url(std::string_view url);
// Opens the URL in the system browser; false when it does not qualify or could not be opened.
bool open_url(std::string_view url);

// Vibration: desktop has none, so the call is recorded (for tests) and otherwise ignored.
struct VibrationCall {
  int duration_ms = 0;
  double amplitude = 0.0;
};
void vibrate(int duration_ms, double amplitude = -1.0);
std::vector<VibrationCall> recorded_vibrations();
void clear_recorded_vibrations();

std::string os_name();         // "Linux"
std::string engine_name();     // "Plinvor Engine"
std::string engine_version();  // the build's version text
std::int64_t process_id();
std::string device_name();  // the machine's model name, else its host name
// The machine's model name alone, "PC" when it has none: never the host name, which names this
// one machine rather than its kind.
std::string device_model();
std::string cpu_name();
// The renderer reports the GPU name once it has a context; empty until then.
std::string gpu_name();
void set_gpu_name(std::string_view name);
// Resident memory of this process in bytes, 0 when unknown.
std::uint64_t memory_in_use_bytes();
bool debugger_attached();

struct SafeArea {
  int x = 0;
  int y = 0;
  int width = 720;
  int height = 1280;
};
struct ScreenInfo {
  SafeArea safe_area;  // in window pixels
  double dpi = 96.0;
  double scale = 1.0;  // drawable pixels per window unit
};
// From SDL when `window` is a live window, else the defaults above (720 x 1280, 96 dpi, 1).
ScreenInfo screen_info(SDL_Window* window = nullptr);

}  // namespace engine
