/*
 * Fills the page with either run rows or an invitation, choosing by whether the run list is empty.
 * Runs are shown in the order they arrive, with no sorting here, so the caller must hand them over
 * best first. Each row is a panel added to the page, and its three labels use coordinates relative
 * to that panel.
 */
#include "shell/scores/high_scores_page.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/simple_controls.hpp"

namespace shell {

// The index counts from zero and the place from one: index 0 with score 1200 and combo 7 gives
// "1", "1200" and "7×".
HighScoreRow high_score_row(int index, const board::RunRecord& run) {
  return {std::to_string(index + 1), std::to_string(run.score), std::to_string(run.combo) + "×"};
}

namespace {

void build_invitation(const HighScoresPage& s) {
  engine::Label* line = make_label(*s.page, "Dein erster Rekord wartet.", {{70, 360}, {580, 70}},
                                   28, s.colors.muted, true, s.labels);
  line->set_name("ScoreInvitation");
  MenuPressButton* start =
      shell_button(*s.page, "Los geht’s", {{100, 500}, {520, 108}}, s.start, s.buttons, true);
  start->set_name("ScoreStart");
}

void build_rows(const HighScoresPage& s) {
  // Twelve runs give eight rows, three runs give three.
  const int count = std::min(HIGH_SCORE_ROWS, int(s.runs.size()));
  for (int i = 0; i < count; ++i) {
    auto panel = std::make_unique<engine::Panel>();
    panel->set_name("ScoreRecord" + std::to_string(i));
    panel->set_style(style_box(s.colors.card, 22));
    // A step of 92 with a height of 76 leaves a gap of 16; the eighth row starts at 306 + 644 =
    // 950.
    panel->set_position({64, 306 + 92.0f * float(i)});
    panel->set_size({592, 76});
    panel->set_mouse_filter(engine::MouseFilter::Ignore);
    // The page takes over the panel here; the returned pointer is kept only to hang the labels on
    // it.
    engine::Panel* row = s.page->add_child(std::move(panel));
    const HighScoreRow texts = high_score_row(i, s.runs[std::size_t(i)]);
    make_label(*row, texts.place, {{20, 8}, {52, 60}}, 26, s.colors.accent, true, s.labels)
        ->set_name("Place");
    make_label(*row, texts.score, {{95, 8}, {310, 60}}, 34, s.colors.ink, false, s.labels)
        ->set_name("Score");
    make_label(*row, texts.combo, {{430, 8}, {130, 60}}, 25, s.colors.muted, true, s.labels)
        ->set_name("Combo");
  }
}

}  // namespace

void build_high_scores(const HighScoresPage& services) {
  if (services.page == nullptr) return;
  if (services.runs.empty()) {
    build_invitation(services);
  } else {
    build_rows(services);
  }
}

}  // namespace shell
