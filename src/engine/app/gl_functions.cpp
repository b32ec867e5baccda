/*
 * Keeps one pointer to the table in use and fills tables by looking up each listed name as a
 * string. Loading and installing are separate steps: load_gl_functions writes only to the caller's
 * table, and gl() sees nothing of it until set_current_gl_functions is given its address. Error
 * reading goes through gl() as well, so it too needs an installed table.
 */
#include "engine/app/gl_functions.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Borrowed, never freed here. It is a plain global shared by all threads and without a lock,
// whereas GL tracks the current context per thread.
const GlFunctions* g_current = nullptr;

// SDL looks names up in the GL driver it has loaded, so a context should exist and be current
// before this runs.
void* sdl_loader(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

template <typename Fn>
bool load_one(Fn& slot, const char* name, GlProcLoader loader) {
  // The loader hands back an untyped address; the cast gives it the member's own signature. Name
  // and member must match, which the macros below ensure by building both from one token.
  slot = reinterpret_cast<Fn>(loader(name));
  return slot != nullptr;
}

}  // namespace

// Goes through both lists to the end even after a failure, so `missing` names every absent
// required function at once. Names are appended, so entries already in the vector stay.
bool load_gl_functions(GlFunctions& out, std::vector<std::string>* missing, GlProcLoader loader) {
  if (loader == nullptr) loader = sdl_loader;
  // Clears what an earlier load left, so no pointer from another context survives in the table.
  out = GlFunctions{};
  bool complete = true;
// For Clear this looks up "glClear" and stores it in out.Clear; a null result makes the load fail
// and adds "glClear" to the list.
#define PLINVOR_GL_LOAD_REQUIRED(name)                      \
  if (!load_one(out.name, "gl" #name, loader)) {            \
    complete = false;                                       \
    if (missing != nullptr) missing->push_back("gl" #name); \
  }
// The result is dropped on purpose: an absent optional function leaves its member null and the
// load still succeeds.
#define PLINVOR_GL_LOAD_OPTIONAL(name) load_one(out.name, "gl" #name, loader);
  PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_LOAD_REQUIRED)
  PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_LOAD_OPTIONAL)
#undef PLINVOR_GL_LOAD_REQUIRED
#undef PLINVOR_GL_LOAD_OPTIONAL
  return complete;
}

// Returns a reference to the installed table, not a copy: installing another one changes what the
// next call returns, but not a reference a caller already holds.
const GlFunctions& gl() {
  if (g_current == nullptr) {
    std::fputs("engine::gl() called with no GL context current\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool has_current_gl_functions() {
  return g_current != nullptr;
}

void set_current_gl_functions(const GlFunctions* functions) {
  g_current = functions;
}

// glGetError hands out and clears one recorded error per call, so it is called until it reports
// none. With GL_INVALID_ENUM and then GL_OUT_OF_MEMORY read, the result is GL_INVALID_ENUM and
// both are gone. Errors left by earlier, unrelated calls are returned too, so drain the queue
// before the calls to be checked. Aborts through gl() when no table is installed.
GLenum gl_take_error() {
  GLenum first = GL_NO_ERROR;
  // Bounded: a lost context can report errors forever.
  for (int i = 0; i < 64; ++i) {
    const GLenum error = gl().GetError();
    if (error == GL_NO_ERROR) break;
    if (first == GL_NO_ERROR) first = error;
  }
  return first;
}

// Returns a string literal, never null, so the caller need not free or copy it. Needs no context.
const char* gl_error_name(GLenum error) {
  switch (error) {
    case GL_NO_ERROR:
      return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

}  // namespace engine
