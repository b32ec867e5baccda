/*
 * Gathers the play state of one sync from the play view into a plain struct. The highlight list
 * and the model are held as pointers to what the view returns, so the result is usable only while
 * those objects live.
 */
#include "themes/lumen/stage/lumen_play.hpp"

namespace themes::lumen {

LumenPlay LumenPlay::from(const play::PlayView& view) {
  LumenPlay play;
  play.combo_level = view.combo_level();
  const play::HeldPiece piece = view.held_piece();
  const int held = piece.slot;
  const play::LumenLanding landing = view.lumen_landing();
  play.active_piece = held;
  // The slot test comes first, so without a held piece the preview is never valid, whatever the
  // target flag says.
  play.preview_is_valid = held >= 0 && piece.target_valid;
  play.completion_highlight_indices = &view.completion_highlight_indices();
  play.held_index = held >= 0 ? held : landing.slot;
  play.landing_index = landing.slot;
  play.landing_progress = float(landing.progress);
  play.game_over = view.is_game_over();
  play.reduced_motion = view.reduced_motion();
  // The game has no one-colour view yet; `mono_view` stays off until it does.
  play.board_position = view.board_rect().position;
  play.model = &view.model();
  play.cells = view.board_nodes().cells;
  for (int i = 0; i < int(play.pieces.size()); ++i) {
    play.pieces[std::size_t(i)] = view.tray_piece_node(i);
    play.piece_colors[std::size_t(i)] = view.tray_piece_color(i);
  }
  return play;
}

}  // namespace themes::lumen
