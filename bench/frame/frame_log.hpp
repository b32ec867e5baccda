#pragma once
// The frame log of a round run: one line per frame in play with its time, its drawing and what
// happened in the game and the renderer since the frame before, to tell what makes the slow
// frames slow. Written with --frame-log=FILE; off by default.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/board_mask.hpp"

namespace game {
class Game;
}

namespace frame_bench {

// What a frame's events are told from: the game and the renderer after the frame.
struct FrameSnapshot {
  bool has_game = false;
  board::BoardMask board = 0;
  int active_piece = -1;
  int combo = 0;
  int offer_epoch = 0;
  int look = -1;
  std::string mode;
  bool result_shown = false;
  std::uint64_t programs_linked = 0, texture_uploads = 0, texels_uploaded = 0;
  int atlas_growths = 0, atlas_evictions = 0;
  int pictures_made = 0, screen_copies = 0;
  int shadow_maps_traced = 0, light_maps_drawn = 0;
  long long shadow_texels_traced = 0, light_map_pixels = 0;
  bool drawn_for_clips = false;
  // When each file of the user-data folder was last written, by name: the game writes them on
  // its own thread, and a save waits for the disk.
  std::map<std::string, std::filesystem::file_time_type> writes;
};

// The game's and renderer's state now (the renderer's counts of the last frame drawn), and
// the files under `user_data`.
FrameSnapshot take_snapshot(const game::Game* g, const std::filesystem::path& user_data);

// What happened between two snapshots, as short words: "lift", "drop", "place+4", "clear-16",
// "combo=3", "deal", "look=15", "mode=play", "result", "write=NAME" (a user-data file written),
// "link=2" (programs built), "upload=3/40k" (textures and texels), "atlas-grow", "atlas-evict",
// "pictures=2", "copies=1", "shadows=2/180k" (shadow maps traced and their texels),
// "light-map=1/90k" (light map channels drawn and their pixels).
std::string frame_events(const FrameSnapshot& before, const FrameSnapshot& after);

struct FrameLogLine {
  double main_cpu_ms = 0;     // the game's thread
  double process_cpu_ms = 0;  // every thread, the rasteriser's and the dealer's too
  int draw_calls = 0;
  int triangles = 0;
  // When the frame ended on CLOCK_MONOTONIC: `perf record -k CLOCK_MONOTONIC` samples of a
  // frame fall between its line's and the line before's.
  double end_s = 0;
  // The renderer's parts of the game thread's CPU ms (engine::RenderPhaseTimes).
  double offscreen_ms = 0, collect_ms = 0, pictures_ms = 0, cut_ms = 0;
  double submit_setup_ms = 0, submit_to_flush_ms = 0, submit_rest_ms = 0;
  std::string events;
};

// Appends "# case" and a line per frame in play: index, ms, main-thread and process CPU ms,
// draw calls, triangles, end time, the renderer's phases on the game thread as
// offscreen/collect/pictures/cut/setup/to-flush/after-flush CPU ms, and the events; `frame_ms` are the
// times of those frames.
void write_frame_log(const std::string& path, const std::string& case_name,
                     const std::vector<double>& frame_ms, const std::vector<FrameLogLine>& lines);

}  // namespace frame_bench
