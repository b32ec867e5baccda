#include "frame_cases.hpp"

namespace frame_bench {

const std::vector<FrameCase>& frame_cases() {
  // One look for each way the tiles, wells and frame are drawn today: own edges or clipped
  // faces, rounder blocks, self-cut facets, joined or single blocks, wells behind the board.
  static const std::vector<FrameCase> cases = {
      {"graphit-toybox", -1, {}},  // own edges, wells for the textured board
      {"porzellan", 0, {}},        // clipped faces, rounder blocks
      {"neon", 1, {}},             // facets cut to the corners, plate glow
      {"apricot", 2, {}},          // the plain clipped block
      {"pluesch", 3, {}},          // plush: own edges, wells
      {"opal", 4, {}},             // glass: wells
      {"glitch", 7, {}},           // lux: own edges, wells
      {"lumen", 9, {}},            // single blocks, own edges
      {"vezodarer", 12, {}},       // butter: wells
      {"glasierte-keramik", 13, {}},
      {"bleistift", 14, {}},       // single blocks
      {"retro", 15, {}},           // single blocks, textured board
  };
  return cases;
}

}  // namespace frame_bench
