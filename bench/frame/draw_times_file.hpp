#pragma once
// The round cases' draw times as text: one block per case, a line per kind of draw, the dearest
// first, with its ms, draws, triangles and samples per frame in play.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/draw_timing.hpp"

namespace frame_bench {

void write_draw_times(const std::string& path, const std::string& case_name, std::size_t frames,
                      const std::vector<engine::DrawTime>& times);

// The `count` frames whose timed draws took longest, by their index among the frames in play
// (the frame log's), in order, and their draws added up by name, the dearest first.
struct SlowestDrawFrames {
  std::vector<std::size_t> frames;
  std::vector<engine::DrawTime> times;
};
SlowestDrawFrames slowest_draw_frames(const std::vector<std::vector<engine::DrawTime>>& per_frame,
                                      std::size_t count);

// The frames `from` to `to` (both included, clipped to those played) and their draws added up.
SlowestDrawFrames draw_frames_between(const std::vector<std::vector<engine::DrawTime>>& per_frame,
                                      std::size_t from, std::size_t to);

}  // namespace frame_bench
