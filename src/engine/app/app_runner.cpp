#include "engine/app/app_runner.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/frame_pacer.hpp"
#include "engine/app/frame_renderer.hpp"
#include "engine/app/gl_video_backend.hpp"
#include "engine/app/main_window.hpp"
#include "engine/app/sdl_input_translator.hpp"
#include "engine/app/user_data.hpp"
#include "engine/app/video_backend.hpp"
#include "engine/app/window.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/app/large_blocks.hpp"

namespace engine {
namespace {

std::uint64_t steady_usec() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Deal workers and the frames' own scratch free memory in the allocator's arenas that it does
// not hand back by itself; every few seconds it is asked to, so the resident size follows
// what is in use instead of its highest mark.
void return_free_memory(std::uint64_t now_usec) {
#if defined(__GLIBC__)
  static std::uint64_t last = 0;
  constexpr std::uint64_t kEvery = 2'000'000;
  if (now_usec - last < kEvery) return;
  last = now_usec;
  malloc_trim(0);
#else
  (void)now_usec;
#endif
}

// Applies translated platform events to the tree.
class TreeEventSink final : public AppEventSink {
 public:
  TreeEventSink(SceneTree& tree, VideoBackend& backend, SdlInputTranslator& translator)
      : tree_(tree), backend_(backend), translator_(translator) {}

  void input(std::unique_ptr<InputEvent> event) override {
    tree_.push_input(std::move(event));
    news = true;
  }

  void notification(int what) override {
    news = true;
    if (what == NOTIFICATION_APPLICATION_PAUSED) in_background = true;
    if (what == NOTIFICATION_APPLICATION_RESUMED) {
      in_background = false;
      resumed = true;
    }
    tree_.notify(what);
    if (what == NOTIFICATION_WM_CLOSE_REQUEST) tree_.quit(0);
  }

  void window_resized(Vector2i) override {
    news = true;
    refresh_viewport();
  }

  void quit() override { tree_.quit(0); }

  void refresh_viewport() {
    const Vector2i framebuffer = backend_.framebuffer_size();
    translator_.set_surface_sizes(backend_.window_size(), framebuffer);
    if (framebuffer.x > 0 && framebuffer.y > 0) tree_.set_viewport_size(framebuffer);
  }

  bool in_background = false;
  bool resumed = false;  // set when the app came back; the loop restarts its pacing
  bool news = false;     // input or a window event since the last frame: it is drawn

 private:
  SceneTree& tree_;
  VideoBackend& backend_;
  SdlInputTranslator& translator_;
};

std::unique_ptr<Window> open_window(const AppRunOptions& options, std::string* error) {
  WindowOptions window;
  window.title = options.title;
  window.size = options.size;
  window.try_gles = options.try_gles;
  if (options.mode == RunMode::Offscreen) {
    window.video_driver = "offscreen";
    window.resizable = false;
    window.high_dpi = false;  // the capture's size is the size asked for
    window.vsync = false;
  } else {
    window.fit_to_display = options.fit_to_display;
  }
  return Window::open(window, error);
}

// Publishes the run's window for as long as the run lasts.
class MainWindowScope {
 public:
  explicit MainWindowScope(SDL_Window* window) : previous_(main_window()) {
    set_main_window(window);
  }
  ~MainWindowScope() { set_main_window(previous_); }
  MainWindowScope(const MainWindowScope&) = delete;
  MainWindowScope& operator=(const MainWindowScope&) = delete;

 private:
  SDL_Window* previous_;
};

// Restores the user-data folder a run overrode.
class UserDataOverride {
 public:
  explicit UserDataOverride(const std::filesystem::path& folder) : active_(!folder.empty()) {
    if (active_) set_user_data_dir(folder);
  }
  ~UserDataOverride() {
    if (active_) set_user_data_dir({});
  }
  UserDataOverride(const UserDataOverride&) = delete;
  UserDataOverride& operator=(const UserDataOverride&) = delete;

 private:
  bool active_;
};

}  // namespace

std::optional<RunMode> run_mode_from_name(std::string_view name) {
  if (name == "window") return RunMode::Window;
  if (name == "offscreen") return RunMode::Offscreen;
  if (name == "headless") return RunMode::Headless;
  return std::nullopt;
}

const char* run_mode_name(RunMode mode) {
  switch (mode) {
    case RunMode::Window:
      return "window";
    case RunMode::Offscreen:
      return "offscreen";
    case RunMode::Headless:
      return "headless";
  }
  return "?";
}

double median_of(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(mid), values.end());
  if (values.size() % 2 == 1) return values[mid];
  const double upper = values[mid];
  const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(mid));
  return (lower + upper) / 2.0;
}

double AppRunResult::median_frame_interval_ms() const {
  return median_of(frame_intervals_ms);
}

AppRunResult AppRunner::run() {
  map_large_blocks_apart();
  AppRunResult result;
  const bool headless = options_.mode == RunMode::Headless;
  const Vector2i requested_size{std::max(1, options_.size.x), std::max(1, options_.size.y)};

  std::unique_ptr<VideoBackend> backend;
  if (headless) {
    backend = make_null_video_backend(requested_size);
  } else {
    std::unique_ptr<Window> window;
    {
      const StartupPartTimer timer("window and GL context");
      window = open_window(options_, &result.error);
    }
    if (window == nullptr) return result;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (options_.mode == RunMode::Window && driver != nullptr &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
      // SDL falls back to these when no display answers; say so instead of running unseen.
      push_warning("no display found",
                   std::string("the window is invisible (video driver \"") + driver + "\")");
    }
    result.gles = window->is_gles();
    result.gl_renderer = window->gl_renderer();
    result.shader_version_line = window->shader_version_line();
    auto gl_backend =
        std::make_unique<GlVideoBackend>(std::move(window), options_.mode == RunMode::Offscreen);
    gl_backend->set_frames_in_flight(options_.frames_in_flight);
    backend = std::move(gl_backend);
  }
  result.started = true;
  const UserDataOverride user_data(options_.user_data_dir);
  const MainWindowScope main_window_scope(backend->sdl_window());

  // Destroyed in reverse: the tree first (its nodes may free GL objects), then the renderer,
  // then the window and context.
  std::unique_ptr<FrameRenderer> renderer;
  if (!headless && renderer_factory_) {
    const StartupPartTimer timer("renderer");
    renderer = renderer_factory_(static_cast<GlVideoBackend&>(*backend).window());
  } else if (headless && headless_renderer_factory_) {
    renderer = headless_renderer_factory_();
  }
  SceneTree tree;
  tree.set_headless(headless);
  SdlInputTranslator translator;
  TreeEventSink sink(tree, *backend, translator);
  if (SDL_Window* window = backend->sdl_window()) translator.set_window_id(SDL_GetWindowID(window));
  sink.refresh_viewport();

  if (root_factory_) {
    const StartupPartTimer timer("tree build");
    LaunchSettings launch;
    launch.seeds = options_.seeds;
    launch.headless = headless;
    launch.fixed_step = options_.fixed_delta.has_value();
    launch.user_data_dir = user_data_dir();
    launch.clay_node = options_.clay_node;
    if (auto root = root_factory_(launch)) {
      tree.get_root()->add_child(std::move(root));
    } else {
      push_warning("game root factory returned nothing", "running an empty tree");
    }
  }

  FramePacer pacer(kFrameRateHz);
  const double step = options_.fixed_delta.value_or(1.0 / kFrameRateHz);
  const bool pace = options_.pace && !headless;
  const std::uint64_t start_usec = steady_usec();
  std::uint64_t last_frame_usec = 0;
  std::size_t next_script = 0;
  bool screenshot_pending = !options_.screenshot_path.empty();

  for (;;) {
    const double measured = pacer.begin_frame();
    const std::uint64_t now = steady_usec();
    if (last_frame_usec != 0)
      result.frame_intervals_ms.push_back(double(now - last_frame_usec) / 1e3);
    last_frame_usec = now;
    const std::uint64_t frame = tree.get_frame_count() + 1;

    while (next_script < options_.input.size() && options_.input[next_script].frame <= frame) {
      const ScriptedInput& item = options_.input[next_script++];
      sink.news = true;
      switch (item.kind) {
        case ScriptedInput::Kind::Input:
          tree.push_input(item.event->clone());
          break;
        case ScriptedInput::Kind::Notification:
          sink.notification(item.notification);
          break;
        case ScriptedInput::Kind::Quit:
          tree.quit(0);
          break;
        case ScriptedInput::Kind::Resize:
          // A window reports its new size through a window event; headless applies it now.
          backend->resize(item.size);
          if (headless) sink.refresh_viewport();
          break;
      }
    }
    if (!headless) {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) translator.translate(event, sink);
    }
    if (sink.resumed) {
      sink.resumed = false;
      pacer.reset();
    }

    double delta = step;
    if (!headless && !options_.fixed_delta) delta = std::min(measured, kMaxFrameDelta);
    tree.process_frame(delta);
    result.simulated_seconds += delta;
    // With a fixed delta the shaders' clock is the simulated one: screenshots and goldens of
    // looks that animate by TIME come out the same on every run.
    if (renderer && options_.fixed_delta) renderer->set_shader_clock(result.simulated_seconds);

    const bool capture = screenshot_pending && frame == options_.screenshot_frame;
    const bool draw = !headless && !sink.in_background &&
                      (options_.draw_unchanged_frames || frame == 1 || sink.news || capture ||
                       renderer == nullptr ||
                       renderer->needs_frame(tree, backend->framebuffer_size()));
    sink.news = false;
    if (draw) {
      backend->render(tree, renderer.get());
      if (screenshot_pending && frame == options_.screenshot_frame) {
        screenshot_pending = false;
        RgbaImage image;
        if (!backend->capture(image)) {
          result.screenshot_error = headless ? "a headless run has no pixels to capture"
                                             : "reading the framebuffer failed";
        } else if (write_png(options_.screenshot_path, image, &result.screenshot_error)) {
          result.screenshot_written = true;
        }
      }
      // The frame is the rasteriser's now: the main thread's work that no picture of it waits
      // for runs meanwhile.
      tree.process_while_drawing();
      const std::uint64_t present_start = steady_usec();
      backend->present();
      pacer.note_present_duration(steady_usec() - present_start);
      if (++result.frames_drawn == 1) {
        result.first_frame_ms = ms_since_process_start();
        result.startup_parts = startup_parts();
      }
    } else if (headless && renderer && !sink.in_background) {
      // Headless runs draw nothing; a headless renderer keeps its bookkeeping every frame.
      backend->render(tree, renderer.get());
    }
    // An undrawn frame is on screen all the same: what waits for a drawn frame goes on.
    if (!sink.in_background) tree.notify_frame_drawn();
    result.frame_times_ms.push_back(double(steady_usec() - now) / 1e3);
    if (!headless) return_free_memory(steady_usec());
    result.frames = frame;
    if (observer_) observer_(tree, frame);

    if (tree.is_quit_requested()) break;
    if (options_.max_frames != 0 && frame >= options_.max_frames) break;
    if (options_.max_seconds > 0.0) {
      const double elapsed =
          headless ? result.simulated_seconds : double(steady_usec() - start_usec) / 1e6;
      // A hair of tolerance so 60 steps of 1/60 s make exactly one second.
      if (elapsed >= options_.max_seconds - 1e-9) break;
    }
    if (pace) {
      // A window with nothing to draw sleeps until the next event or frame time.
      FramePacer::Wait wake_on_event;
      if (!draw && options_.mode == RunMode::Window) {
        wake_on_event = [](std::uint64_t usec) {
          const int ms = int((usec + 999) / 1000);
          return SDL_WaitEventTimeout(nullptr, ms) == 1;
        };
      }
      pacer.wait_for_next_frame(draw, wake_on_event);
    }
  }

  if (screenshot_pending) {
    result.screenshot_error =
        "the run ended before frame " + std::to_string(options_.screenshot_frame) + " was drawn";
  }
  result.exit_code = tree.get_exit_code();
  result.window_size = backend->window_size();
  result.framebuffer_size = backend->framebuffer_size();
  return result;
}

int run_game(GameRootFactory root_factory, FrameRendererFactory renderer_factory) {
  // Phones: deliver the back button as a key instead of ending the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  AppRunOptions options;
  options.mode = RunMode::Window;
  options.fit_to_display = true;
  AppRunner runner(std::move(options));
  runner.set_game_root_factory(std::move(root_factory));
  runner.set_frame_renderer_factory(std::move(renderer_factory));
  const AppRunResult result = runner.run();
  if (!result.started) {
    log_print_error("Plinvor cannot open its window: " + result.error);
    return 1;
  }
  return result.exit_code;
}

}  // namespace engine
