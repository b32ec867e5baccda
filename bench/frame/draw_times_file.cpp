#include "draw_times_file.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>

namespace frame_bench {

void write_draw_times(const std::string& path, const std::string& case_name, std::size_t frames,
                      const std::vector<engine::DrawTime>& times) {
  if (frames == 0) return;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) return;
  double total = 0;
  for (const engine::DrawTime& t : times) total += t.ms;
  // Every timed draw waits for the rasteriser before and after it, and on a busy machine the
  // wait (its threads waking) can outweigh a small draw: a name whose mean draw is far above its
  // quickest one pays mostly waiting, and costs an untimed frame much less than its share.
  // Its triangles and samples tell a wide sparse draw (few triangles, many samples) from one
  // the rasteriser's binning pays for (many triangles).
  std::fprintf(file,
               "# %s: %zu frames, %.2f ms of draws per frame; samples are pixels shaded (no "
               "multisampling), - where uncounted: ms/frame draws/frame share ms/draw "
               "quickest-ms tris/frame samples/frame name\n",
               case_name.c_str(), frames, total / double(frames));
  const auto per_frame = [&](long long count) {
    char text[32] = "-";
    if (count >= 0) std::snprintf(text, sizeof text, "%.1f", double(count) / double(frames));
    return std::string(text);
  };
  for (const engine::DrawTime& t : times) {
    std::fprintf(file, "%8.3f %6.1f %5.1f%% %7.3f %7.3f %10s %11s %s\n", t.ms / double(frames),
                 double(t.draws) / double(frames), total > 0 ? 100.0 * t.ms / total : 0.0,
                 t.draws > 0 ? t.ms / t.draws : 0.0, t.fastest,
                 per_frame(t.counts.triangles).c_str(), per_frame(t.counts.samples).c_str(),
                 t.name.c_str());
  }
  std::fclose(file);
}

namespace {

// The chosen frames' draws added up by name, the dearest first.
std::vector<engine::DrawTime> sum_by_name(
    const std::vector<std::vector<engine::DrawTime>>& per_frame,
    const std::vector<std::size_t>& frames) {
  std::map<std::string, engine::DrawTime> by_name;
  for (const std::size_t f : frames)
    for (const engine::DrawTime& t : per_frame[f]) {
      engine::add_draws(
          by_name.try_emplace(t.name, engine::DrawTime{t.name, 0, 0, 0, {}}).first->second, t);
    }
  std::vector<engine::DrawTime> out;
  for (auto& [name, t] : by_name) out.push_back(std::move(t));
  std::sort(out.begin(), out.end(),
            [](const engine::DrawTime& a, const engine::DrawTime& b) { return a.ms > b.ms; });
  return out;
}

}  // namespace

SlowestDrawFrames slowest_draw_frames(const std::vector<std::vector<engine::DrawTime>>& per_frame,
                                      std::size_t count) {
  std::vector<double> total;
  for (const std::vector<engine::DrawTime>& times : per_frame)
    total.push_back(std::accumulate(times.begin(), times.end(), 0.0,
                                    [](double sum, const engine::DrawTime& t) { return sum + t.ms; }));
  std::vector<std::size_t> order(per_frame.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  count = std::min(count, order.size());
  std::partial_sort(
      order.begin(), order.begin() + std::ptrdiff_t(count), order.end(),
      [&](std::size_t a, std::size_t b) { return total[a] > total[b]; });
  SlowestDrawFrames out;
  out.frames.assign(order.begin(), order.begin() + std::ptrdiff_t(count));
  std::sort(out.frames.begin(), out.frames.end());
  out.times = sum_by_name(per_frame, out.frames);
  return out;
}

SlowestDrawFrames draw_frames_between(const std::vector<std::vector<engine::DrawTime>>& per_frame,
                                      std::size_t from, std::size_t to) {
  SlowestDrawFrames out;
  for (std::size_t f = from; f <= to && f < per_frame.size(); ++f) out.frames.push_back(f);
  out.times = sum_by_name(per_frame, out.frames);
  return out;
}

}  // namespace frame_bench
