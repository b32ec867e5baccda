#pragma once
// The cases of the frame benchmark: one per board look that draws differently, later joined by
// every look, stage and effect that adds drawing. A case names itself, picks the look the
// round is played in and may drive an effect every frame of the round; a home-page case shows
// the home page in its look instead of playing.
//
// Adding a case: append a row to frame_cases(). An effect case sets `each_frame`, which runs
// after every frame of the round with the game node and the frame number (start the effect
// there, e.g. every 90 frames); it must keep the round playable.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {
class Game;
}

namespace frame_bench {

struct FrameCase {
  std::string name;
  int look = -1;  // catalog id (-1: the default look)
  std::function<void(game::Game&, std::uint64_t frame)> each_frame;
  // The home page in the case's look instead of a round: no round starts, and the frames are
  // measured from the first one that shows the page in that look.
  bool home_page = false;
  bool clay_node = false;  // the launch setting of that name: the clay game node runs
  // With the clay node in the clay look: the look is forced from the launch, moves wait until
  // the node has prepared its 3D view and shown it, and the frames are measured from there. A
  // frame of play without the view showing fails the case.
  bool clay_3d = false;
  // A result screen the case shows stays up: the round under it is neither played on nor
  // restarted (else the next frame restarts it, as a player's replay would).
  bool keep_result = false;
  // No move is played: the board stands as `each_frame` sets it.
  bool hold_moves = false;
};

const std::vector<FrameCase>& frame_cases();

}  // namespace frame_bench
