#include "game/frame_renderer_factory.hpp"

#if PLINVOR_GAME_HAS_RENDERER
#include "engine/render/scene_frame_renderer.hpp"
#endif

namespace game {

engine::FrameRendererFactory make_frame_renderer_factory() {
#if PLINVOR_GAME_HAS_RENDERER
  // A renderer that cannot build its shaders comes back null: the app then shows empty frames
  // and the game plays on.
  return [](engine::Window& window) -> std::unique_ptr<engine::FrameRenderer> {
    return engine::SceneFrameRenderer::create(window);
  };
#else
  return {};
#endif
}

}  // namespace game
