/*
 * Turns a preview name into settings and returns a frame observer that shows that preview in the
 * running game. On each frame the observer looks up the game, requests a round once if the shell
 * is at home, and launches the preview when the chosen frame arrives during play. Launching goes
 * to the word popup, the reward celebration, a new lettering node or the look's own line-clear
 * effect, depending on the kind. The board's cells are not changed by this code.
 */
#include "clear_preview.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/text_translation.hpp"
#include "feedback/combo_caption_color.hpp"
#include "feedback/line_clears/celebration_rules.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/words/combo_words.hpp"
#include "game/game.hpp"

namespace tool {
namespace {

// Looks only at the root's direct children and returns null when none of them is a game; the
// observer then skips the frame.
game::Game* find_game(engine::SceneTree& tree) {
  for (engine::Node* child : tree.get_root()->get_children())
    if (auto* g = dynamic_cast<game::Game*>(child)) return g;
  return nullptr;
}

// The cleared lines of a tier: rows and columns through the board's middle.
void lines_for(int tier, std::vector<int>& rows, std::vector<int>& columns) {
  static constexpr int kRows[] = {3, 4, 2, 5};
  static constexpr int kColumns[] = {3, 4, 1, 6};
  // Alternates between the tables, starting with a row: tier 3 gives rows 3 and 4 and column 3.
  // Tier 8 uses up both tables, so a larger tier must not reach this loop.
  for (int i = 0; i < tier; ++i)
    (i % 2 == 0 ? rows : columns).push_back(i % 2 == 0 ? kRows[i / 2] : kColumns[i / 2]);
}

void launch(game::Game& g, const ClearPreview& preview) {
  if (preview.kind == ClearPreview::Kind::Word || preview.kind == ClearPreview::Kind::Clever ||
      preview.kind == ClearPreview::Kind::Badge) {
    auto* words = dynamic_cast<feedback::words::ComboWords*>(&g.components().combo_feedback.get());
    // With a combo feedback of another type the launch ends here, showing nothing and printing no
    // message.
    if (words == nullptr) return;
    if (preview.kind == ClearPreview::Kind::Word) {
      // As the router presents a two-line clear that reached combo 3.
      words->present(engine::translate_text("Doppelt!"), "", 2, feedback::words::PRIORITY_CLEAR,
                     {preview.combo - 1, preview.combo}, false, 2);
    } else if (preview.kind == ClearPreview::Kind::Clever) {
      words->present("Clever!",
                     feedback::words::fill_count(engine::translate_text("Combo ×%d"), preview.combo),
                     2, feedback::words::PRIORITY_SOLUTION);
    } else {
      // The badge shows the level the staged counter holds; held for the rest of the run.
      words->stage_combo_counter(preview.combo, 1.0e9);
    }
    return;
  }
  if (preview.kind == ClearPreview::Kind::Milestone) {
    // As the clear router starts it when a clear reaches the level.
    g.components().rewards.get().celebrate(preview.combo - 1, preview.combo, false);
    return;
  }
  const engine::Vector2 board = g.board_container()->get_position();
  if (preview.kind != ClearPreview::Kind::LookEffect) {
    auto* lettering = g.make_child<line_clears::ClearLettering>();
    lettering->set_z_index(game::Game::Z_HUD + 3);
    // The offset is added to the board container's position, so the lettering moves with the board
    // when the layout places it elsewhere.
    lettering->set_position(board + engine::Vector2(295.0f, 196.0f));
    const bool two = preview.kind == ClearPreview::Kind::TwoLine;
    lettering->play(two ? "Doppelt!" : "Sauber!", "Combo " + std::to_string(preview.combo),
                    two ? 2 : 1, false,
                    feedback::combo_caption_color(engine::Color::hex_rgb(0xBF81EC), g.board_look()));
    return;
  }
  // The look's own effect, started by the game's line-clear dispatcher as a clear would.
  board::ClearResult result;
  // lines has to equal the number of entries that lines_for adds to rows and columns; both come
  // from the same tier.
  result.lines = preview.tier;
  lines_for(preview.tier, result.rows, result.columns);
  // A negative result means that the look played nothing. It is reported because the screenshot
  // alone would not tell why the effect is absent.
  if (g.components().line_clear_effects.get().play(result, preview.combo) < 0.0)
    std::fprintf(stderr, "plinvor-tool: this look shows no line-clear effect for %d lines\n",
                 preview.tier);
}

}  // namespace

// Names must match exactly, and an unknown one gives nullopt. Fields that a name does not set keep
// their defaults, so "one-line" is simply the default preview.
std::optional<ClearPreview> parse_clear_preview(std::string_view text) {
  ClearPreview preview;
  if (text == "one-line") return preview;
  if (text == "word" || text == "clever" || text == "badge") {
    preview.kind = text == "word"     ? ClearPreview::Kind::Word
                   : text == "clever" ? ClearPreview::Kind::Clever
                                      : ClearPreview::Kind::Badge;
    return preview;
  }
  if (text == "two-line") {
    preview.kind = ClearPreview::Kind::TwoLine;
    return preview;
  }
  if (text.size() == 5 && text.substr(0, 4) == "tier" && text[4] >= '1' && text[4] <= '8') {
    preview.kind = ClearPreview::Kind::LookEffect;
    preview.tier = text[4] - '0';
    return preview;
  }
  constexpr std::string_view kMilestone = "milestone";
  if (text.substr(0, kMilestone.size()) == kMilestone) {
    const std::string_view digits = text.substr(kMilestone.size());
    int level = 0;
    for (const char c : digits) {
      // The limit is tested before the next digit is added, so level never exceeds 1000009 and
      // cannot overflow. "milestone15" goes from 1 to 15.
      if (c < '0' || c > '9' || level > 100000) return std::nullopt;
      level = level * 10 + (c - '0');
    }
    // Without digits level would still be 0, so the bare word "milestone" is refused before the
    // level is looked at.
    if (digits.empty() || !line_clears::is_milestone(level)) return std::nullopt;
    preview.kind = ClearPreview::Kind::Milestone;
    preview.combo = level;
    return preview;
  }
  return std::nullopt;
}

engine::FrameObserver clear_preview_observer(const ClearPreview& preview) {
  // The flag is shared because the lambda's own captures are const, and copies of the observer
  // must agree on whether the round was requested.
  auto started = std::make_shared<bool>(false);
  return [preview, started](engine::SceneTree& tree, std::uint64_t frame) {
    game::Game* g = find_game(tree);
    if (g == nullptr) return;
    // The shell may still report home on later frames; the flag keeps the request from being
    // repeated.
    if (g->shell_mode() == "home" && !*started) {
      *started = true;
      g->_request_start();
      return;
    }
    // The frame must match exactly. If the shell is not in play on that frame, the preview is not
    // launched later.
    if (g->shell_mode() == "play" && frame == preview.launch_frame) launch(*g, preview);
  };
}

}  // namespace tool
