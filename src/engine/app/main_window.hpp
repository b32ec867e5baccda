#pragma once
// The window the app loop is running, for services that ask the platform about it (screen
// facts, safe area, clipboard). Main thread only.

struct SDL_Window;

namespace engine {

// nullptr when no loop runs or it runs headless.
SDL_Window* main_window();
void set_main_window(SDL_Window* window);

}  // namespace engine
