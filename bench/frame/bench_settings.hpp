#pragma once
// Settings of the long benchmarks, from the command line (before Google Benchmark's own flags):
//   --memory-seconds=S   length of each memory run (default 60)
//   --idle-seconds=S     CPU measured over this long at rest in a window (default 10)
//   --frame-log=FILE     the round cases append a line per frame in play to FILE: its time,
//                        drawing and events (see frame_log.hpp)
//   --draw-times=FILE    the round cases append what each kind of draw cost per frame in play
//                        (the GPU waited for around every draw, so the frames themselves slow),
//                        with its triangles and samples; samples only on a desktop GL context
//                        (the app takes ES 3.0 where it opens, which counts none)
//   --draw-times-slowest=N  with --draw-times: only the N frames whose draws took longest, and
//                        which frames of play they were (the p99 frames, as a rule)
//   --draw-times-frames=A-B  with --draw-times: only the frames of play A to B (the frame log's
//                        indices, both included), added up: what a chosen stretch draws, such
//                        as the frames after a clear, whatever the machine's load did to them
//   --gl-calls=FILE      the round cases append the GL calls of the game thread per frame in
//                        play, by entry point (see gl_call_counter.hpp)
//   --settle-frames=N    the round cases leave the board alone N frames after each move, as a
//                        player pauses between moves (default 0: the next move at once); what
//                        the idle warm-ups do in those pauses then stays out of the moves' frames
//   --hide=NAME[,NAME]   the round cases hide every drawn node of these names after each frame:
//                        what a part costs the frames, read from a run without the draw timer's
//                        waits (a node that shows itself again draws until the frame ends)

#include <string>
#include <vector>

namespace frame_bench {

struct BenchSettings {
  double memory_seconds = 60;
  double idle_seconds = 10;
  int settle_frames = 0;
  std::string frame_log;
  std::string draw_times;
  int draw_times_slowest = 0;
  long draw_times_from = -1;  // --draw-times-frames (-1: not given)
  long draw_times_to = -1;
  std::string gl_calls;
  std::vector<std::string> hide;
};

BenchSettings& bench_settings();

}  // namespace frame_bench
