// Developer tool: runs the game for a number of frames or seconds in a window, offscreen or
// headless, with scripted input, fixed seeds and a chosen user-data folder, and reports the
// frame pacing. Later work uses it to show what it built (screenshots of any frame).

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "clay_preview_install.hpp"
#include "clear_preview.hpp"
#include "diagnostic_export_trigger.hpp"
#include "drop_scene.hpp"
#include "dev/asset_contact_sheet.hpp"
#include "dev/look_contact_sheet.hpp"
#include "dev/shell_kit_sheet.hpp"
#include "engine/app/app_runner.hpp"
#include "engine/os/rng.hpp"
#include "engine/render/control.hpp"
#include "engine/render/gallery.hpp"
#include "engine/render3d/demo_world_3d.hpp"
#include "game/frame_renderer_factory.hpp"
#include "game/game.hpp"
#include "game/game_root.hpp"
#include "engine/audio/sound_library_messages.hpp"
#include "sound_sheet.hpp"
#include "sound/bank_wav.hpp"
#include "sound/sound_bank_builder.hpp"
#include "look_pin.hpp"
#include "themes/catalog/look_override.hpp"
#include "tool_options.hpp"
#include "trio_script.hpp"

namespace {

// Builds the voice in one go (no frame budget) and writes its events for listening.
int write_sound_bank(int voice, const std::string& path) {
  // run_slice() is called back to back until job() turns negative, which marks the requested voice
  // as finished. The bank is fetched only after that.
  sound::SoundBankBuilder builder;
  builder.request(voice);
  while (builder.job() >= 0) builder.run_slice();
  const sound::SoundBank* bank = builder.bank(voice);
  const auto bytes = sound::wav_pcm16(sound::bank_listening_pcm(*bank), sound::MIX_RATE);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers both a file that could not be opened and a write that failed, because a stream
  // that failed to open stays failed through write().
  if (!out) {
    std::fprintf(stderr, "plinvor-tool: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("voice %d: %zu bytes to %s\n", voice, bytes.size(), path.c_str());
  return 0;
}

}  // namespace

// Settles the options, picks what the runner shows, runs it and prints the report. The exit code
// is 2 for wrong options or scripts and 1 when the sound bank cannot be written, the run cannot
// start or the screenshot fails. Otherwise it is the code the run itself ended with.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tool::ParsedToolOptions parsed = tool::parse_tool_options(args);
  // Tested before the errors, so --help prints the usage and returns 0 even beside an option that
  // did not parse.
  if (parsed.options.show_help) {
    std::fputs(tool::tool_usage(), stdout);
    return 0;
  }
  // Errors in the input script join the list of option errors as path, line and message, for
  // example "moves.txt:3: ...". A user so sees the mistakes of the command line and of both script
  // files in one go.
  if (!parsed.options.input_path.empty()) {
    engine::InputScript script = engine::load_input_script(parsed.options.input_path);
    for (const auto& error : script.errors) {
      parsed.errors.push_back(parsed.options.input_path + ":" + std::to_string(error.line) + ": " +
                              error.message);
    }
    parsed.options.run.input = std::move(script.events);
  }
  std::vector<std::vector<board::Shape>> trios;
  if (!parsed.options.trios_path.empty()) {
    // An empty result means the file could not be read at all. A file that was read but has bad
    // lines still returns a script, with its errors listed inside it.
    if (std::optional<tool::TrioScript> script = tool::load_trio_script(parsed.options.trios_path)) {
      for (const std::string& error : script->errors) {
        parsed.errors.push_back(parsed.options.trios_path + ": " + error);
      }
      trios = std::move(script->trios);
    } else {
      parsed.errors.push_back(parsed.options.trios_path + ": cannot be read");
    }
  }
  // From here on the options and scripts are known to have parsed. This check has to stay ahead of
  // the code below, which uses the loaded events and trios without looking at the errors again.
  if (!parsed.errors.empty()) {
    for (const auto& error : parsed.errors)
      std::fprintf(stderr, "plinvor-tool: %s\n", error.c_str());
    std::fputs("Try --help.\n", stderr);
    return 2;
  }

  engine::set_sound_library_verbose(parsed.options.verbose);
  // Every run of the tool repeats: whatever the game seeds from the system (the deal without
  // --seed-deal, the nodes' own shards, bubbles and sparks) draws from one fixed stream instead.
  engine::Rng::fix_randomize_seeds(parsed.options.run.seeds.visual.value_or(1));
  // The test is for the option being given, not for its value, so voice 0 counts too. This path
  // ends the program before a runner exists, and the scene options have no effect on it.
  if (parsed.options.sound_bank) return write_sound_bank(*parsed.options.sound_bank,
                                                        parsed.options.out_path);

  const engine::RunMode mode = parsed.options.run.mode;
  engine::AppRunner runner(parsed.options.run);
  // The order of this chain is the order of precedence, since just one root factory is set. A
  // sheet scene passes over --drop-scene and the look options, and a drop scene passes over
  // --home-look, --force-look and the trio script. The factories take what they need by value, so
  // they do not depend on locals of these branches, which are gone when run() is reached.
  if (parsed.options.scene == tool::ToolOptions::Scene::Gallery) {
    runner.set_game_root_factory([](const engine::LaunchSettings&) {
      auto root = std::make_unique<engine::Control>();
      engine::build_render_gallery(*root);
      return std::unique_ptr<engine::Node>(std::move(root));
    });
  } else if (parsed.options.scene == tool::ToolOptions::Scene::Looks) {
    const engine::Vector2i size = parsed.options.run.size;
    // Another size is only reported: the sheet is still built and the run goes on with the size
    // that was asked for.
    if (size.x != dev::LOOK_SHEET_WIDTH || size.y != dev::LOOK_SHEET_HEIGHT) {
      std::fprintf(stderr, "plinvor-tool: the look sheet is laid out for --size %dx%d\n",
                   dev::LOOK_SHEET_WIDTH, dev::LOOK_SHEET_HEIGHT);
    }
    runner.set_game_root_factory([](const engine::LaunchSettings&) {
      auto root = std::make_unique<engine::Control>();
      dev::build_look_contact_sheet(*root);
      return std::unique_ptr<engine::Node>(std::move(root));
    });
  } else if (parsed.options.scene == tool::ToolOptions::Scene::Assets) {
    const int page = parsed.options.page;
    runner.set_game_root_factory([page](const engine::LaunchSettings&) {
      auto root = std::make_unique<engine::Control>();
      dev::build_asset_contact_sheet(*root, dev::asset_sheet_pages(PLINVOR_GENERATED_RES_DIR), page);
      return std::unique_ptr<engine::Node>(std::move(root));
    });
  } else if (parsed.options.scene == tool::ToolOptions::Scene::ShellKit) {
    runner.set_game_root_factory([](const engine::LaunchSettings&) {
      auto root = std::make_unique<engine::Control>();
      dev::build_shell_kit_sheet(*root);
      return std::unique_ptr<engine::Node>(std::move(root));
    });
  } else if (parsed.options.scene == tool::ToolOptions::Scene::Sounds) {
    runner.set_game_root_factory([](const engine::LaunchSettings&) {
      auto root = std::make_unique<engine::Control>();
      tool::build_sound_sheet(*root, PLINVOR_GENERATED_RES_DIR);
      return std::unique_ptr<engine::Node>(std::move(root));
    });
  } else if (parsed.options.scene == tool::ToolOptions::Scene::World3D) {
    const engine::Vector2i size = parsed.options.run.size;
    runner.set_game_root_factory([size](const engine::LaunchSettings&) {
      return std::unique_ptr<engine::Node>(std::make_unique<engine::DemoWorld3D>(size));
    });
  } else if (!parsed.options.drop_scene.empty()) {
    // The name is looked up here rather than in the factory, so an unknown one ends the program
    // with code 2 before the run starts.
    std::optional<tool::DropScene> scene = tool::find_drop_scene(parsed.options.drop_scene);
    if (!scene) {
      std::fprintf(stderr,
                   "plinvor-tool: --drop-scene must be two-lines, board-clear, opal-four-lines, "
                   "game-over, lumen-tray, lumen-placement, lumen-board-clear, lumen-storm, "
                   "lumen-preview, lumen-clusters, lumen-held, lumen-row-column or "
                   "lumen-three-lines\n");
      return 2;
    }
    // --look pins another look than the scene's own.
    if (parsed.options.look) scene->look = *parsed.options.look;
    // The captured copy already holds the look chosen above. For example, two-lines with --look 9
    // plays the same six moves, but its driver pins look 9 instead of 0.
    runner.set_game_root_factory([scene](const engine::LaunchSettings& launch) {
      return tool::make_drop_scene_root(launch, *scene);
    });
  } else if (const std::optional<int> look = parsed.options.look;
             look || parsed.options.home_look || !trios.empty()) {
    // Forcing needs a look to force, so --force-look without --look does nothing here. The call
    // comes before the factory is set, so the override is in place when the game is constructed.
    if (look && parsed.options.force_look) themes::force_look(*look);
    const std::optional<int> home_look = parsed.options.home_look;
    runner.set_game_root_factory([look, home_look, trios](const engine::LaunchSettings& launch) {
      auto game = std::make_unique<game::Game>(launch);
      if (launch.clay_node) game->add_child(std::make_unique<tool::ClayPreviewInstall>(*game));
      // Without a trio script the game keeps its own source of pieces. The source is set before
      // the game is handed to the runner, so the first deal already comes from the script.
      if (!trios.empty()) game->set_trio_source(tool::trio_source(trios));
      // The two pins can be used together because they act in different shell modes. LookPin waits
      // for "play" and acts once a round, HomeLookPin waits for "home" and acts once. With --look
      // 4 and --home-look 9 the home page shows look 9 and the rounds start in look 4.
      if (look) game->add_child(std::make_unique<tool::LookPin>(*game, *look));
      if (home_look) game->add_child(std::make_unique<tool::HomeLookPin>(*game, *home_look));
      return std::unique_ptr<engine::Node>(std::move(game));
    });
  } else {
    runner.set_game_root_factory([](const engine::LaunchSettings& launch) {
      std::unique_ptr<engine::Node> root = game::make_game_root(launch);
      // The root comes back as a plain node, so the cast finds out whether it is a game at all. If
      // it is not, or no clay node was asked for, the root is passed on unchanged.
      if (auto* game = dynamic_cast<game::Game*>(root.get()); game != nullptr && launch.clay_node)
        game->add_child(std::make_unique<tool::ClayPreviewInstall>(*game));
      return root;
    });
  }
  // Starts empty and is filled by the options below, which count only for the Game scene. With
  // neither of them given it stays empty and the runner gets no observer.
  engine::FrameObserver observer;
  if (parsed.options.scene == tool::ToolOptions::Scene::Game && !parsed.options.clear_preview.empty()) {
    std::optional<tool::ClearPreview> preview = tool::parse_clear_preview(parsed.options.clear_preview);
    if (!preview) {
      std::fprintf(stderr, "plinvor-tool: --clear-preview must be one-line, two-line, tier1 to tier8, "
                           "milestoneN (N a milestone combo level), word, clever or badge\n");
      return 2;
    }
    // The parsed text only says which preview to show. The frame at which it starts is a separate
    // option and must be filled in before the observer is made.
    preview->launch_frame = parsed.options.clear_preview_frame;
    observer = tool::clear_preview_observer(*preview);
  }
  if (parsed.options.scene == tool::ToolOptions::Scene::Game && parsed.options.export_diagnostics_frame) {
    // Chaining instead of assigning keeps a clear preview set up above, so both can be used in one
    // run, with the preview's observer called first in a frame.
    observer = tool::chain_observers(
        std::move(observer), tool::diagnostic_export_observer(*parsed.options.export_diagnostics_frame));
  }
  if (observer) runner.set_frame_observer(std::move(observer));
  // Both renderer factories are set whatever the mode is, and before run(), which does not return
  // until the run is over.
  runner.set_frame_renderer_factory(game::make_frame_renderer_factory());
  runner.set_headless_renderer_factory(game::make_headless_renderer_factory());
  const engine::AppRunResult result = runner.run();
  // A run that never started has no figures to report, so only the reason is printed.
  if (!result.started) {
    std::fprintf(stderr, "plinvor-tool: cannot start %s mode: %s\n", engine::run_mode_name(mode),
                 result.error.c_str());
    return 1;
  }

  std::printf("mode: %s\n", engine::run_mode_name(mode));
  if (mode != engine::RunMode::Headless) {
    std::printf("context: %s (%s), shaders use \"%s\"\n", result.gles ? "OpenGL ES" : "OpenGL",
                result.gl_renderer.c_str(), result.shader_version_line.c_str());
  }
  // The two sizes are printed apart because on a high-density display the framebuffer can have
  // more pixels than the window has units.
  std::printf("window: %dx%d, framebuffer: %dx%d pixels\n", result.window_size.x,
              result.window_size.y, result.framebuffer_size.x, result.framebuffer_size.y);
  std::printf("frames: %llu\n", static_cast<unsigned long long>(result.frames));
  std::printf("game time: %.3f s\n", result.simulated_seconds);
  // A median is little moved by a few slow frames, such as those at startup, where an average
  // would be.
  std::printf("median frame interval: %.3f ms\n", result.median_frame_interval_ms());
  std::printf("frames drawn: %llu\n", static_cast<unsigned long long>(result.frames_drawn));
  // Without a drawn frame there is no first-frame time to break down, so the line is left out.
  if (result.frames_drawn > 0) {
    std::string parts;
    for (const engine::StartupPart& part : result.startup_parts) {
      char text[96];
      // The separator goes before each part but the first: 12 ms and 30.5 ms give "a 12.0 ms, b
      // 30.5 ms". A long part name is cut to fit the buffer, not written past it.
      std::snprintf(text, sizeof text, "%s%s %.1f ms", parts.empty() ? "" : ", ",
                    part.name.c_str(), part.ms);
      parts += text;
    }
    std::printf("first frame: %.1f ms after start (%s)\n", result.first_frame_ms, parts.c_str());
  }
  int status = result.exit_code;
  if (!parsed.options.run.screenshot_path.empty()) {
    if (result.screenshot_written) {
      std::printf("screenshot: %s (frame %llu)\n", parsed.options.run.screenshot_path.c_str(),
                  static_cast<unsigned long long>(parsed.options.run.screenshot_frame));
    } else {
      // A failed screenshot turns a successful run into a failed one, so scripts calling the tool
      // notice it. A code that is already nonzero is kept: 0 becomes 1, but 3 stays 3.
      std::fprintf(stderr, "plinvor-tool: no screenshot: %s\n", result.screenshot_error.c_str());
      status = status != 0 ? status : 1;
    }
  }
  return status;
}
