/*
 * Runs the app for a single unpaced offscreen frame, then converts that frame's process-relative
 * time to the monotonic clock, so the parent can subtract its own spawn time.
 */
#include "cold_start_child.hpp"

#include <cstdio>
#include <string>

#include "engine/app/app_runner.hpp"
#include "frame_stats.hpp"
#include "game/frame_renderer_factory.hpp"
#include "game/game_root.hpp"

namespace frame_bench {

std::optional<int> run_cold_start_child(std::string_view arg) {
  if (!arg.starts_with(kColdStartChildFlag)) return std::nullopt;
  // Any other ending, "=clear" included, runs the bare app.
  const bool game = arg.ends_with("=game");
  // Declared before the runner, so it is destroyed after it.
  ScratchFolder folder;
  engine::AppRunOptions options;
  options.mode = engine::RunMode::Offscreen;
  options.max_frames = 1;
  options.pace = false;
  options.user_data_dir = folder.path();
  engine::AppRunner runner(options);
  if (game) {
    runner.set_game_root_factory(game::make_game_root);
    runner.set_frame_renderer_factory(game::make_frame_renderer_factory());
  }
  const engine::AppRunResult result = runner.run();
  // Nothing is printed here, so the parent finds no "presented=" and keeps its -1.
  if (result.frames_drawn == 0) return 1;
  // The first frame's moment on the monotonic clock the parent reads too.
  const double presented =
      monotonic_seconds() - (engine::ms_since_process_start() - result.first_frame_ms) / 1000.0;
  std::string parts;
  for (const engine::StartupPart& part : result.startup_parts) {
    char text[96];
    // Longer entries are cut to 95 characters.
    std::snprintf(text, sizeof text, "%s%s %.1f", parts.empty() ? "" : ", ", part.name.c_str(),
                  part.ms);
    parts += text;
  }
  // Clock 100.5 s, 300 ms since process start, first frame at 250 ms: prints 100.450000.
  std::printf("presented=%.6f\nparts=%s\n", presented, parts.c_str());
  return 0;
}

}  // namespace frame_bench
