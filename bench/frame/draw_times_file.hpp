#pragma once
// The round cases' draw times as text: one block per case, a line per kind of draw, the dearest
// first, with its ms and draws per frame in play.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/draw_timing.hpp"

namespace frame_bench {

void write_draw_times(const std::string& path, const std::string& case_name, std::size_t frames,
                      const std::vector<engine::DrawTime>& times);

}  // namespace frame_bench
