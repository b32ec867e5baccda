/*
 * Opens an SDL window with a GL context, trying ES 3.0 first unless told not to, then desktop GL
 * 3.3 core, and gathers the failure text of each attempt for the caller. Window::open() starts the
 * video subsystem, creates window and context, loads the function table, and makes that table the
 * current one only once an attempt has succeeded. The destructor undoes these steps in reverse and
 * also cleans up after an open() that failed halfway. The table lives inside the Window, so the
 * current-table pointer is valid only as long as that object.
 */
#include "engine/app/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

void set_error(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// Starts SDL's video subsystem (reference-counted by SDL), with a named driver if asked.
bool start_video(const std::string& driver, std::string* error) {
  // A running video subsystem keeps its driver, since a further SDL_InitSubSystem() only raises
  // the count. Asking for a different driver by name is therefore an error, while an empty name
  // accepts whichever one runs.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !driver.empty()) {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr || driver != current) {
      set_error(error, "video already started with driver \"" +
                           std::string(current ? current : "?") + "\", not \"" + driver + "\"");
      return false;
    }
  }
  if (!driver.empty())
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The override matters only during initialisation; resetting it keeps it from affecting a later
  // start that names no driver.
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (result != 0) {
    set_error(error, std::string("SDL video could not start: ") + SDL_GetError());
    return false;
  }
  return true;
}

// SDL reads these attributes when the window and context are created, so open() calls this before
// each attempt and makes a new window every time instead of reusing the first.
void request_context(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // No stencil: a software rasteriser copies and fills a screen without one several times
  // faster. The 2D renderer draws a frame with a stencil clip offscreen and copies it over.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The window size that fits the primary display's usable area, keeping the aspect.
Vector2i fitted_to_display(Vector2i size) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
  // Leave room for the window frame the usable area does not count.
  const double scale =
      std::min({1.0, 0.92 * usable.w / double(size.x), 0.92 * usable.h / double(size.y)});
  // A 720x1280 window on a usable area of 1920x1040 gets min(1, 2.45, 0.7475) = 0.7475 and becomes
  // 538x956.
  if (scale >= 1.0) return size;
  return {std::max(1, int(size.x * scale)), std::max(1, int(size.y * scale))};
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  if (!start_video(options.video_driver, error)) return nullptr;
  std::unique_ptr<Window> self(new Window());
  // Set as soon as the subsystem runs, so each later return, failed or not, leaves the matching
  // SDL_QuitSubSystem() to the destructor.
  self->video_started_ = true;

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // Raising sizes to at least 1 also keeps fitted_to_display() from dividing by zero.
  Vector2i size{std::max(1, options.size.x), std::max(1, options.size.y)};
  if (options.fit_to_display) size = fitted_to_display(size);

  std::string failures;
  for (const bool gles : {true, false}) {
    if (gles && !options.try_gles) continue;
    request_context(gles);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (window == nullptr) {
      failures += std::string(gles ? "ES 3.0" : "GL 3.3") + " window: " + SDL_GetError() + "; ";
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      failures += std::string(gles ? "ES 3.0" : "GL 3.3") + " context: " + SDL_GetError() + "; ";
      SDL_DestroyWindow(window);
      continue;
    }
    std::vector<std::string> missing;
    // Loading relies on SDL_GL_CreateContext() having made the new context current. On failure the
    // attempt destroys its own context and window, and window_ stays null, which is what the check
    // after the loop tests.
    if (!load_gl_functions(self->functions_, &missing)) {
      failures += std::string(gles ? "ES 3.0" : "GL 3.3") + " lacks " + missing.front() + " (" +
                  std::to_string(missing.size()) + " missing); ";
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      continue;
    }
    self->window_ = window;
    self->context_ = context;
    self->gles_ = gles;
    break;
  }
  if (self->window_ == nullptr) {
    set_error(error, "no GL context: " + failures);
    return nullptr;  // the destructor stops the video subsystem again
  }
  set_current_gl_functions(&self->functions_);
  // SDL returns 0 when it accepts the interval, so vsync_ is true only if vsync was both requested
  // and granted. The interval applies to the context that is current now.
  self->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return self;
}

Window::~Window() {
  // Only this window's own table is withdrawn, so destroying one window leaves another's table in
  // place.
  if (has_current_gl_functions() && &gl() == &functions_) set_current_gl_functions(nullptr);
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::window_id() const {
  return SDL_GetWindowID(window_);
}

std::string Window::gl_renderer() const {
  // GL answers for the context current on this thread, so with several windows call make_current()
  // first. A null answer becomes an empty string.
  const auto* text = functions_.GetString(GL_RENDERER);
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::string Window::gl_version() const {
  const auto* text = functions_.GetString(GL_VERSION);
  return text ? reinterpret_cast<const char*>(text) : "";
}

Vector2i Window::size() const {
  Vector2i size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

Vector2i Window::framebuffer_size() const {
  Vector2i size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void Window::set_title(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

// The table is switched only after SDL has accepted the context, so after a failure gl() still
// matches the previous one.
bool Window::make_current() {
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) return false;
  set_current_gl_functions(&functions_);
  return true;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

std::unique_ptr<Window> create_offscreen_gl_context(Vector2i size, std::string* error,
                                                    bool try_gles) {
  WindowOptions options;
  options.title = "Plinvor offscreen";
  options.size = size;
  options.resizable = false;
  options.high_dpi = false;  // pixel size must equal the requested size
  options.hidden = true;
  options.vsync = false;
  options.try_gles = try_gles;
  return Window::open(options, error);
}

}  // namespace engine
