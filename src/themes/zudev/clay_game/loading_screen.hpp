#pragma once
// The loading curtain over a round start: an opaque full-window layer of one flat colour with
// one centred caption, above the board, the tray and the front end's pages. It has no state of
// its own: the entry "clay_loading_screen" on the game node refers to it while it stands, and
// that entry is how other code tells that it is up. No animation, no timer: it changes only
// through these three operations.

#include <string_view>

#include "play/play_view.hpp"

namespace engine {
class CanvasLayer;
class Node;
}  // namespace engine

namespace themes {

// The game node the curtain hangs from, and what it reads of play (the look and its record).
struct CurtainHost {
  engine::Node& node;
  const play::PlayView& view;
};

class LoadingScreen {
 public:
  static constexpr int LAYER = 100;
  static constexpr std::string_view ENTRY = "clay_loading_screen";
  static constexpr float CAPTION_SIZE = 36.0f;

  // The standing curtain, or a new one added as the game node's last child.
  static engine::CanvasLayer* show_for(CurtainHost game);
  // Colours the standing curtain for the current look.
  static void style(CurtainHost game, engine::CanvasLayer& layer);
  // Lifts `layer`: hidden at once, freed at the end of the frame; the entry goes only when it
  // refers to this curtain.
  static void finish(CurtainHost game, engine::CanvasLayer* layer);
  // The curtain the entry refers to, while it still exists.
  static engine::CanvasLayer* standing(const engine::Node& game);
};

}  // namespace themes
