#pragma once
// One run of the app with the real game node playing rounds (see RoundDriver), and the bare
// app that only clears and presents, which every figure is compared with.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/app_runner.hpp"
#include "frame_cases.hpp"

namespace frame_bench {

struct RoundRunOptions {
  engine::RunMode mode = engine::RunMode::Offscreen;
  engine::Vector2i size{720, 1280};
  std::uint64_t play_frames = 600;  // frames measured once the round is in play (0: no limit)
  double max_seconds = 0;           // wall time of the whole run (0: no limit)
  bool pace = false;
  bool fixed_delta = true;  // 1/60 s per frame whatever the frame took
  int frames_in_flight = 1;
  // Every frame drawn, so the figures are those of drawing the round, at rest or not.
  bool draw_unchanged_frames = true;
  int settle_frames = 0;    // see RoundDriverOptions
  int max_moves = -1;       // stop moving after this many (-1: play on)
  std::string draw_times;   // a file to append the frames' draw times to (see draw_timing.hpp)
  int draw_times_slowest = 0;  // with draw_times: only the frames whose draws took longest
  long draw_times_from = -1;   // with draw_times: only the frames of play from..to (-1: all)
  long draw_times_to = -1;
  std::string frame_log;    // a file to append the frame log of the frames in play to (see frame_log.hpp)
  std::string gl_calls;     // a file to append the GL calls per frame in play to (see gl_call_counter.hpp)
  std::vector<std::string> hide;  // names of the drawn nodes hidden after every frame
  // After every frame, with the frame number and whether the round is in play.
  std::function<void(engine::SceneTree&, std::uint64_t frame, bool playing)> observer;
};

struct RoundRun {
  engine::AppRunResult result;
  std::uint64_t first_play_frame = 0;  // 0: the round never started
  int moves = 0;
  int max_draw_calls = 0;
  // Triangles the rasteriser set up in each frame in play: its cost, free of the machine's load.
  std::vector<double> play_triangles;
  // CPU time per frame in play, in ms: the whole process (the rasteriser's threads too) and
  // the thread that runs the game and hands the frames over.
  double process_cpu_ms_per_frame = 0;
  double main_cpu_ms_per_frame = 0;
  // A clay 3D case: frames in play that the clay view did not draw (the case fails unless 0).
  int clay_frames_without_view = 0;
  // Frame times of the frames in play.
  std::vector<double> play_frame_ms() const;
};

RoundRun run_round(const FrameCase& c, const RoundRunOptions& options);

// `frames` frames of the app without a game or renderer: a clear and a present each.
std::vector<double> plain_clear_frames(engine::Vector2i size, std::uint64_t frames);

}  // namespace frame_bench
