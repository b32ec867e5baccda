#pragma once
// A window (or, under the offscreen video driver, a pbuffer surface) with a GL context: OpenGL ES
// 3.0 where the driver has it, desktop GL 3.3 core otherwise. Opening one makes its context
// current on the calling thread and its function table the one gl() returns. GL is used from
// the main thread only.

#include <memory>
#include <string>

#include "engine/app/gl_functions.hpp"
#include "engine/core/math.hpp"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Plinvor";
  Vector2i size{720, 1280};  // in screen coordinates (points on high-DPI screens)
  bool resizable = true;
  bool high_dpi = true;
  bool hidden = false;
  bool vsync = true;
  // Shrinks the window, keeping its aspect, so it fits the desktop's usable area.
  bool fit_to_display = false;
  // False skips OpenGL ES and asks for desktop GL 3.3 core directly (tests of the fallback).
  bool try_gles = true;
  // SDL video driver to start ("offscreen", "dummy", ...); empty keeps SDL's own choice.
  std::string video_driver;
};

class Window {
 public:
  // Returns null and fills `error` (if given) when no window or no usable context can be made.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl_window() const { return window_; }
  unsigned window_id() const;

  bool is_gles() const { return gles_; }
  // First line every shader source needs for this context.
  const char* shader_version_line() const {
    return gles_ ? "#version 300 es" : "#version 330 core";
  }
  std::string gl_renderer() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  std::string gl_version() const;   // GL_VERSION
  const GlFunctions& functions() const { return functions_; }

  Vector2i size() const;              // in screen coordinates
  Vector2i framebuffer_size() const;  // drawable size in pixels
  void set_title(const std::string& title);

  bool vsync_requested_and_accepted() const { return vsync_; }

  // Makes this context current on the calling thread and its table the one gl() returns.
  bool make_current();
  void swap();

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool gles_ = false;
  bool vsync_ = false;
  bool video_started_ = false;
  GlFunctions functions_;
};

// A hidden GL surface of the given pixel size for tests and tools (golden images, screenshots).
// It uses whichever video driver SDL picks; tests set SDL_VIDEODRIVER=offscreen in their
// environment to get Mesa's software rasteriser with no display.
// `try_gles` false asks for desktop GL 3.3 core directly.
std::unique_ptr<Window> create_offscreen_gl_context(Vector2i size, std::string* error = nullptr,
                                                    bool try_gles = true);

}  // namespace engine
