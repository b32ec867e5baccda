#pragma once
// Command line of the developer tool: how long to run, in which mode, with which input,
// seeds, user-data folder and screenshot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app_runner.hpp"

namespace tool {

struct ToolOptions {
  engine::AppRunOptions run;
  std::string input_path;
  // What runs: the game, the renderer's gallery of every control and primitive, the contact
  // sheet of every board look, the spectrogram sheet of the generated sound files, a page of
  // the contact sheet of every generated picture, the front end's kit, or the 3D demo world.
  enum class Scene { Game, Gallery, Looks, Sounds, Assets, ShellKit, World3D } scene = Scene::Game;
  int page = 1;  // of the generated pictures' sheet
  // A line-clear lettering launched over the game at a frame ("one-line", "two-line", "tier3"
  // to "tier8"); empty: none.
  std::string clear_preview;
  std::uint64_t clear_preview_frame = 90;
  // Scripted drops with fixed trios in a pinned look ("two-lines", "board-clear", "game-over");
  // empty: none.
  std::string drop_scene;
  // The frame after which the game is paused and the diagnostic report export asked for.
  std::optional<std::uint64_t> export_diagnostics_frame;
  bool show_help = false;
  bool verbose = false;  // the sound library's own messages go to the log
  // The board look every round of the game scene is shown in (-1 to 15), from its first frame
  // of play on; a board clear may still change it within the round.
  std::optional<int> look;
  // `--home-look`: the look the home page is shown in at start-up (-1 to 15).
  std::optional<int> home_look;
  // `--force-look`: `look` is one the selection keeps off (the clay look, 11), let through by
  // the developer build's look override. Refused in a build without the developer tools.
  bool force_look = false;
  // `--trios FILE`: the game deals these trios in order (trio_script.hpp) instead of its dealer.
  std::string trios_path;
  // Instead of running anything: synthesise this voice's seven events into `out_path` (WAV).
  std::optional<int> sound_bank;
  std::string out_path;
};

struct ParsedToolOptions {
  ToolOptions options;
  std::vector<std::string> errors;
};

// `developer_tools`: whether this build has them (tests pass false to see what a release refuses).
ParsedToolOptions parse_tool_options(const std::vector<std::string>& args,
                                     bool developer_tools = PLINVOR_DEVELOPER_TOOLS_ENABLED);

const char* tool_usage();

}  // namespace tool
