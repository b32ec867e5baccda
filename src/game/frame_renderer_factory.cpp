#include "game/frame_renderer_factory.hpp"

#if PLINVOR_GAME_HAS_RENDERER
#include "engine/render3d/world_frame_renderer.hpp"
#endif

namespace game {

engine::FrameRendererFactory make_frame_renderer_factory() {
#if PLINVOR_GAME_HAS_RENDERER
  // A renderer that cannot build its shaders comes back null: the app then shows empty frames
  // and the game plays on. The 3D worlds (offscreen viewports) render before the 2D frame.
  return [](engine::Window& window) -> std::unique_ptr<engine::FrameRenderer> {
    return engine::WorldFrameRenderer::create(window);
  };
#else
  return {};
#endif
}

engine::HeadlessRendererFactory make_headless_renderer_factory() {
#if PLINVOR_GAME_HAS_RENDERER
  return []() -> std::unique_ptr<engine::FrameRenderer> {
    return engine::WorldFrameRenderer::create_headless();
  };
#else
  return {};
#endif
}

}  // namespace game
