/*
 * Keeps a borrowed window pointer, null until set, in one process-wide variable.
 */
#include "engine/app/main_window.hpp"

namespace engine {
namespace {

SDL_Window* g_main_window = nullptr;

}  // namespace

SDL_Window* main_window() {
  return g_main_window;
}

void set_main_window(SDL_Window* window) {
  g_main_window = window;
}

}  // namespace engine
