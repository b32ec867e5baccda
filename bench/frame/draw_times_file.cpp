#include "draw_times_file.hpp"

#include <cstdio>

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
  std::fprintf(file,
               "# %s: %zu frames, %.2f ms of draws per frame: ms/frame draws/frame share "
               "ms/draw quickest-ms name\n",
               case_name.c_str(), frames, total / double(frames));
  for (const engine::DrawTime& t : times) {
    std::fprintf(file, "%8.3f %6.1f %5.1f%% %7.3f %7.3f %s\n", t.ms / double(frames),
                 double(t.draws) / double(frames), total > 0 ? 100.0 * t.ms / total : 0.0,
                 t.draws > 0 ? t.ms / t.draws : 0.0, t.fastest, t.name.c_str());
  }
  std::fclose(file);
}

}  // namespace frame_bench
