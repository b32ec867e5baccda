#include "engine/audio/sound_library_messages.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::atomic<bool> g_verbose{false};

// The signature of ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler handler);

void quiet_alsa_handler(const char*, int, const char*, int, const char*, ...) {}

void verbose_alsa_handler(const char* file, int line, const char* function, int err,
                          const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  std::string message = std::string("ALSA: ") + text;
  if (err != 0) message += " (error " + std::to_string(err) + ")";
  message += std::string(" at ") + (file ? file : "?") + ":" + std::to_string(line) + " " +
             (function ? function : "");
  log_print(message);
}

}  // namespace

void route_sound_library_messages(bool verbose) {
  // SDL loads the library itself when its ALSA driver starts; opening it first, and never
  // closing it, keeps the one copy SDL will use, with our handler in it. No library, nothing
  // to quiet.
  static void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (library == nullptr) return;
  auto set_handler = reinterpret_cast<AlsaSetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set_handler == nullptr) return;
  set_handler(verbose ? &verbose_alsa_handler : &quiet_alsa_handler);
}

void set_sound_library_verbose(bool verbose) {
  g_verbose.store(verbose);
}

bool sound_library_verbose() {
  return g_verbose.load();
}

}  // namespace engine
