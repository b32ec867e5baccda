#pragma once
// The app loop and its test/tool face. One frame: pump SDL events into the tree (input,
// notifications, size changes, quit), process the tree, render, optionally capture, present,
// then signal "frame drawn". Without vsync the loop paces itself to 60 Hz.
//
// Three modes: a real window; offscreen (the SDL offscreen driver: real GL through Mesa's
// software rasteriser, no display); headless (no SDL video, no GPU, simulated time in fixed
// 1/60 s steps without sleeping).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/input_script.hpp"
#include "engine/app/launch_settings.hpp"
#include "engine/core/math.hpp"
#include "engine/core/startup_timing.hpp"

namespace engine {

class FrameRenderer;
class SceneTree;
class Window;

enum class RunMode { Window, Offscreen, Headless };

// "window", "offscreen", "headless"; nullopt for anything else.
std::optional<RunMode> run_mode_from_name(std::string_view name);
const char* run_mode_name(RunMode mode);

inline constexpr double kFrameRateHz = 60.0;
// Longer frames (a stall, a debugger stop) count as this much time, so animations skip
// ahead instead of leaping.
inline constexpr double kMaxFrameDelta = 0.25;

struct AppRunOptions {
  RunMode mode = RunMode::Window;
  Vector2i size{720, 1280};     // window size; the framebuffer's in offscreen and headless
  bool fit_to_display = false;  // window mode: shrink to the desktop, keeping the aspect
  std::string title = "Plinvor";
  std::uint64_t max_frames = 0;       // 0: no limit
  double max_seconds = 0.0;           // 0: no limit; simulated seconds when headless
  std::optional<double> fixed_delta;  // seconds per frame; headless always uses a fixed step
  bool pace = true;                   // sleep to 60 Hz (never when headless)
  // Presented frames the GPU may still be drawing when the next one starts (a fence per
  // frame). 1 waits for each frame to be drawn: benchmarks count the rasteriser's work in the
  // frame it belongs to.
  int frames_in_flight = 2;
  // Draw every frame, also when nothing on screen changed (benchmarks of the drawing itself).
  // Otherwise an unchanged frame is neither drawn nor presented, and a window waits for the
  // next input event or frame time, whichever comes first.
  bool draw_unchanged_frames = false;
  std::vector<ScriptedInput> input;
  GameSeeds seeds;
  std::filesystem::path user_data_dir;  // empty: the platform's folder
  bool clay_node = false;               // the game's launch setting of that name
  std::filesystem::path screenshot_path;
  std::uint64_t screenshot_frame = 0;  // 1-based frame to capture; needs a GL mode
  // False asks for desktop GL 3.3 core directly: only it counts the samples a draw shades.
  bool try_gles = true;
};

struct AppRunResult {
  bool started = false;  // false: no window or context could be had (see error)
  std::string error;
  int exit_code = 0;
  std::uint64_t frames = 0;
  std::uint64_t frames_drawn = 0;          // frames drawn and presented
  double simulated_seconds = 0.0;          // sum of the deltas handed to the tree
  std::vector<double> frame_intervals_ms;  // wall time between consecutive frame starts
  // Wall time of each frame's own work: events, the tree, drawing and presenting (with the
  // wait for the GPU that frames_in_flight asks for); the pacer's sleep is not in it.
  std::vector<double> frame_times_ms;
  Vector2i window_size;                    // at the end of the run, screen coordinates
  Vector2i framebuffer_size;               // at the end of the run, pixels
  bool gles = false;
  std::string gl_renderer;
  std::string shader_version_line;
  bool screenshot_written = false;
  std::string screenshot_error;
  // The first frame presented, in ms since the process started, and the parts of the
  // start-up timed until then (window and GL context, shader compiles, font load, ...).
  double first_frame_ms = 0;
  std::vector<StartupPart> startup_parts;

  double median_frame_interval_ms() const;
};

using FrameRendererFactory = std::function<std::unique_ptr<FrameRenderer>(Window& window)>;
// A renderer for headless runs: it draws nothing but keeps what rendering updates (null back
// ends of the renderers).
using HeadlessRendererFactory = std::function<std::unique_ptr<FrameRenderer>()>;
using FrameObserver = std::function<void(SceneTree& tree, std::uint64_t frame)>;

class AppRunner {
 public:
  explicit AppRunner(AppRunOptions options) : options_(std::move(options)) {}

  // The game root, created once the tree knows its viewport and mode.
  void set_game_root_factory(GameRootFactory factory) { root_factory_ = std::move(factory); }
  // The 2D renderer, created once the GL context is current; unset: empty frames.
  void set_frame_renderer_factory(FrameRendererFactory factory) {
    renderer_factory_ = std::move(factory);
  }
  // Headless runs only; unset: no renderer at all.
  void set_headless_renderer_factory(HeadlessRendererFactory factory) {
    headless_renderer_factory_ = std::move(factory);
  }
  // Called after every frame is drawn, for tests and tools.
  void set_frame_observer(FrameObserver observer) { observer_ = std::move(observer); }

  AppRunResult run();

 private:
  AppRunOptions options_;
  GameRootFactory root_factory_;
  FrameRendererFactory renderer_factory_;
  HeadlessRendererFactory headless_renderer_factory_;
  FrameObserver observer_;
};

// Median of the values, 0 for none.
double median_of(std::vector<double> values);

// The game's own start: a fitted 720 x 1280 window, no options, until the player quits.
// Returns the process exit code.
int run_game(GameRootFactory root_factory, FrameRendererFactory renderer_factory = {});

}  // namespace engine
