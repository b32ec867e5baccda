#include "line_clear_cases.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "feedback/line_clears/lettering/clear_progression.hpp"
#include "game/game.hpp"

namespace frame_bench {
namespace {

// STAND-IN for the line-clear dispatcher until it lands: holds the effect where the dispatcher
// will (the board's top-left plus (295, 176), over the heads-up display) and keeps its combo
// parts above the title after the effect's own frame.
class DispatcherStandIn : public engine::Node2D {
 public:
  line_clears::ClearProgression* effect = nullptr;

 protected:
  void _process(double) override {
    if (effect != nullptr && effect->is_playing())
      line_clears::keep_combo_above(effect->title(), effect->combo(), effect->combo_number());
  }
};

// Every row and column but one: eight lines through the whole board.
void tier_lines(int tier, std::vector<std::int32_t>& rows, std::vector<std::int32_t>& columns) {
  for (int i = 0; i < tier; ++i)
    (i % 2 == 0 ? rows : columns).push_back(std::int32_t(1 + i / 2 * 2));
}

}  // namespace

FrameCase apricot_progression_case(std::string name, int tier) {
  return {
      std::move(name), 2,
      [tier, host = static_cast<DispatcherStandIn*>(nullptr)](game::Game& g,
                                                              std::uint64_t) mutable {
        if (host == nullptr || host->get_parent() != &g) {
          host = g.make_child<DispatcherStandIn>();
          host->set_z_index(game::Game::Z_HUD + 3);
          host->set_process_priority(5);
          host->effect = host->make_child<line_clears::ClearProgression>();
        }
        host->set_position(g.board_container()->get_position() + engine::Vector2(295.0f, 176.0f));
        line_clears::ClearProgression& effect = *host->effect;
        if (effect.is_playing()) return;
        std::vector<std::int32_t> rows, columns;
        tier_lines(tier, rows, columns);
        effect.launch_tier(tier, 4, engine::Rect2(-295.0f, -176.0f, 590.0f, 590.0f), rows, columns,
                           74.0f);
      }};
}

}  // namespace frame_bench
