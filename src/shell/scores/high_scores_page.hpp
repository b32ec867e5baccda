#pragma once
// The high scores page (route "scores"), built into the emptied page under its heading and back
// button: a row per run for the best eight runs, best first (place, score, best combo with "×",
// plain digits), or, before the first recorded run, an invitation with a start button.
//
//   ScoreRecord0 … ScoreRecord7   (64, 306 + 92 i) 592 x 76 on the page's card colour
//   ScoreInvitation, ScoreStart   the empty page: the line and the start button

#include <functional>
#include <string>
#include <vector>

#include "board/records.hpp"
#include "engine/render/control.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace shell {

inline constexpr int HIGH_SCORE_ROWS = 8;

// What the page needs of the front end around it.
struct HighScoresPage {
  engine::Control* page = nullptr;  // the front-end page, emptied for the route "scores"
  ButtonKit buttons;
  LabelPlace labels;
  game::ShellColors colors;
  std::vector<board::RunRecord> runs;  // best first
  std::function<void()> start;         // the start button's round request
};

// The three texts of a row, in plain digits: place, score, combo followed by "×".
struct HighScoreRow {
  std::string place, score, combo;
};
HighScoreRow high_score_row(int index, const board::RunRecord& run);

void build_high_scores(const HighScoresPage& services);

}  // namespace shell
