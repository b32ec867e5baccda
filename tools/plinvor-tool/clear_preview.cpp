#include "clear_preview.hpp"

#include <memory>
#include <vector>

#include "board/combo_palette.hpp"
#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"
#include "game/game.hpp"

namespace tool {
namespace {

// STAND-IN for the line-clear dispatcher until it lands: holds the progression where the
// dispatcher will, tints its combo parts from the title and keeps them above the title's ink
// after the effect's own frame, as the dispatcher will.
class DispatcherStandIn : public engine::Node2D {
 public:
  line_clears::ClearProgression* effect = nullptr;

 protected:
  void _process(double) override {
    if (effect != nullptr && effect->is_playing())
      line_clears::keep_combo_above(effect->title(), effect->combo(), effect->combo_number());
  }
};

game::Game* find_game(engine::SceneTree& tree) {
  for (engine::Node* child : tree.get_root()->get_children())
    if (auto* g = dynamic_cast<game::Game*>(child)) return g;
  return nullptr;
}

engine::Color combo_tint(const game::Game& g, engine::Color face) {
  return board::ComboPalette::contrasting_color(face, g.board_look().accent, g.board_look().light,
                                                board::ComboPalette::TRIAD);
}

// The cleared lines of a tier: rows and columns through the board's middle.
void lines_for(int tier, std::vector<std::int32_t>& rows, std::vector<std::int32_t>& columns) {
  static constexpr std::int32_t kRows[] = {3, 4, 2, 5};
  static constexpr std::int32_t kColumns[] = {3, 4, 1, 6};
  for (int i = 0; i < tier; ++i)
    (i % 2 == 0 ? rows : columns).push_back(i % 2 == 0 ? kRows[i / 2] : kColumns[i / 2]);
}

void launch(game::Game& g, const ClearPreview& preview) {
  const engine::Vector2 board = g.board_container()->get_position();
  if (preview.kind != ClearPreview::Kind::Progression) {
    auto* lettering = g.make_child<line_clears::ClearLettering>();
    lettering->set_z_index(game::Game::Z_HUD + 3);
    lettering->set_position(board + engine::Vector2(295.0f, 196.0f));
    const bool two = preview.kind == ClearPreview::Kind::TwoLine;
    lettering->play(two ? "Doppelt!" : "Sauber!", "Combo " + std::to_string(preview.combo),
                    two ? 2 : 1, false, combo_tint(g, engine::Color::hex_rgb(0xBF81EC)));
    return;
  }
  auto* host = g.make_child<DispatcherStandIn>();
  host->set_z_index(game::Game::Z_HUD + 3);
  host->set_process_priority(5);
  host->set_position(board + engine::Vector2(295.0f, 176.0f));
  auto* effect = host->make_child<line_clears::ClearProgression>();
  host->effect = effect;
  effect->set_aqua(g.board_look().aqua);
  std::vector<std::int32_t> rows, columns;
  lines_for(preview.tier, rows, columns);
  effect->launch_tier(preview.tier, preview.combo, engine::Rect2(-295.0f, -176.0f, 590.0f, 590.0f),
                      rows, columns, 74.0f);
  const engine::Color tint = combo_tint(g, effect->title().colors().peach);
  effect->combo().tint(tint);
  effect->combo_number().tint(tint);
}

}  // namespace

std::optional<ClearPreview> parse_clear_preview(std::string_view text) {
  ClearPreview preview;
  if (text == "one-line") return preview;
  if (text == "two-line") {
    preview.kind = ClearPreview::Kind::TwoLine;
    return preview;
  }
  if (text.size() == 5 && text.substr(0, 4) == "tier" && text[4] >= '3' && text[4] <= '8') {
    preview.kind = ClearPreview::Kind::Progression;
    preview.tier = text[4] - '0';
    return preview;
  }
  return std::nullopt;
}

engine::FrameObserver clear_preview_observer(const ClearPreview& preview) {
  auto started = std::make_shared<bool>(false);
  return [preview, started](engine::SceneTree& tree, std::uint64_t frame) {
    game::Game* g = find_game(tree);
    if (g == nullptr) return;
    if (g->shell_mode() == "home" && !*started) {
      *started = true;
      g->_request_start();
      return;
    }
    if (g->shell_mode() == "play" && frame == preview.launch_frame) launch(*g, preview);
  };
}

}  // namespace tool
