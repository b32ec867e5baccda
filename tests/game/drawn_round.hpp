#pragma once
// A round at 720 x 1280 whose every frame the shared test renderer draws offscreen, for the
// tests that count the programs a frame builds.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game_harness.hpp"
#include "material_canvas.hpp"

namespace game::testing {

struct DrawnRound {
  // `look`: switched to once the round has started (none: the round's own). `trios`: the
  // dealt trios in order (none: the dealer's).
  explicit DrawnRound(engine::CanvasRenderer& renderer, std::optional<int> look = std::nullopt,
                      std::vector<std::vector<board::Shape>> trios = {})
      : renderer(renderer),
        h(user.path(), {720, 1280}, trios.empty() ? TrioSource{} : scripted_trios(std::move(trios))) {
    started = h.start_round();
    if (started && look) h.game()._set_board_look(*look, false, false);
  }
  void draw() {
    target->bind();
    renderer.render(*h.tree().get_root(), 720, 1280);
    h.tree().notify_frame_drawn();
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      h.frames(1);
      draw();
    }
  }
  engine::CanvasRenderer& renderer;
  TempFolder user;
  GameHarness h;
  bool started = false;
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::create(720, 1280);
};

}  // namespace game::testing
