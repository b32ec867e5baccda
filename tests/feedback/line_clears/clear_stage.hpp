#pragma once
// A look's line-clear effect in a headless scene tree, for its tests: `Stage<NeonClears> s;
// s.launch(3); s.effect->at(0.5);` launches it on a 590-unit board of 74-unit cells and poses
// and draws it at any age, as its own frame would.

#include <cstdint>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/line_clear_effect.hpp"

namespace line_clears::testing {

inline const Rect2 kBoard{-295.0f, -176.0f, 590.0f, 590.0f};
inline constexpr double kFrame = 1.0 / 60.0;

// The effect opened up: set to an age and posed and drawn there, with the timing it keeps to
// itself. Derive from it to reach more of an effect's inside.
template <class Effect>
class Probe : public Effect {
 public:
  void at(double age) {
    this->age_ = age;
    this->_update_pose();
    this->update_draw_commands();
  }
  double word_time() const { return this->_word_time(); }
  float edge() const { return this->_caption_edge(); }
};

template <class Effect, class Probed = Probe<Effect>>
struct Stage {
  engine::SceneTree tree;
  Probed* effect = tree.get_root()->template make_child<Probed>();

  // As the dispatcher launches it for these cleared lines.
  void launch(int tier, std::vector<std::int32_t> rows = {2}, std::vector<std::int32_t> columns = {},
              int combo = 3) {
    effect->launch_tier(tier, combo, kBoard, rows, columns, 74.0f);
  }
  // `tier` lines cleared, rows and columns in turn: rows 0, 2, …, columns 1, 3, ….
  void launch_alternating(int tier, int combo = 3) {
    std::vector<std::int32_t> rows, columns;
    for (int i = 0; i < tier; ++i) (i % 2 == 0 ? rows : columns).push_back(i);
    launch(tier, rows, columns, combo);
  }
  // Runs whole frames until the effect stops itself (10 s at most); the seconds it took.
  double run_to_end() {
    double t = 0.0;
    while (effect->is_playing() && t < 10.0) {
      tree.process_frame(kFrame);
      t += kFrame;
    }
    return t;
  }
};

}  // namespace line_clears::testing
