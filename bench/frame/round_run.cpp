#include "round_run.hpp"

#include <algorithm>

#include "board/starter_bag.hpp"
#include "draw_times_file.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/draw_timing.hpp"
#include "engine/render/scene_frame_renderer.hpp"
#include "frame_log.hpp"
#include "frame_stats.hpp"
#include "game/frame_renderer_factory.hpp"
#include "game/game.hpp"
#include "game/game_root.hpp"
#include "gl_call_counter.hpp"
#include "round_driver.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace frame_bench {

namespace {

// Whether the clay node's 3D view drew the last frame: made, presented and shown.
bool clay_view_shows(const game::Game& g) {
  const auto* node = dynamic_cast<const themes::ClayGameExtension*>(&g.components().extension.get());
  const themes::ClayView* view = node != nullptr ? node->pc_clay : nullptr;
  return view != nullptr && view->presentation_ready && view->is_visible();
}

// Hides every drawn node under `node` whose name is one of `names`.
void hide_named(engine::Node& node, const std::vector<std::string>& names) {
  if (auto* item = dynamic_cast<engine::CanvasItem*>(&node);
      item != nullptr && item->is_visible() &&
      std::find(names.begin(), names.end(), node.get_name()) != names.end()) {
    item->hide();
  }
  for (engine::Node* child : node.get_children()) hide_named(*child, names);
}

// Frames a clay 3D case waits for the node to prepare and show its view (a minute of play).
constexpr std::uint64_t kClayViewWaitFrames = 3600;

}  // namespace

std::vector<double> RoundRun::play_frame_ms() const {
  const auto& all = result.frame_times_ms;
  if (first_play_frame == 0 || first_play_frame > all.size()) return {};
  return {all.begin() + std::ptrdiff_t(first_play_frame - 1), all.end()};
}

RoundRun run_round(const FrameCase& c, const RoundRunOptions& options) {
  ScratchFolder folder;
  // Each run is one launch of the app: its first round starts on the empty board.
  game::Game::starter_bag() = board::StarterBag{};

  engine::AppRunOptions run;
  run.mode = options.mode;
  run.size = options.size;
  run.pace = options.pace;
  if (options.fixed_delta) run.fixed_delta = 1.0 / 60.0;
  run.frames_in_flight = options.frames_in_flight;
  run.draw_unchanged_frames = options.draw_unchanged_frames;
  // The draw-time table counts each draw's pixels, which only desktop GL can.
  run.try_gles = options.draw_times.empty();
  run.max_seconds = options.max_seconds;
  run.seeds.deal = 7;
  run.seeds.visual = 7;
  run.seeds.theme = 7;
  run.user_data_dir = folder.path();
  run.clay_node = c.clay_node;
  // The clay look from the launch on, as the developer build's look override gives it, so the
  // node prepares its view for the first round.
  if (c.clay_3d) themes::force_look(themes::ClayTheme::ID);
  engine::AppRunner runner(run);
  runner.set_game_root_factory(game::make_game_root);
  runner.set_frame_renderer_factory(game::make_frame_renderer_factory());

  RoundRun out;
  RoundDriverOptions driving;
  driving.look = c.look;
  driving.settle_frames = options.settle_frames;
  driving.stay_home = c.home_page;
  driving.keep_result = c.keep_result;
  RoundDriver driver(driving);
  driver.each_frame = c.each_frame;
  driver.hold_moves = c.hold_moves;
  // CPU time of the frames alone: what the observer itself does (the bot's moves) is left out.
  double process_cpu_sum = 0, main_cpu_sum = 0;
  double process_cpu_left = 0, main_cpu_left = 0;  // when the last observer call ended
  std::uint64_t cpu_frames = 0;
  const bool logging = !options.frame_log.empty();
  FrameSnapshot last_snapshot;
  std::vector<FrameLogLine> log_lines;
  engine::set_draw_timing(!options.draw_times.empty());
  std::vector<std::vector<engine::DrawTime>> frame_draws;  // per frame in play, for the slowest
  runner.set_frame_observer([&](engine::SceneTree& tree, std::uint64_t frame) {
    const bool playing = out.first_play_frame != 0;
    if (!playing) {
      engine::take_draw_times();  // only the frames in play count
    } else if (options.draw_times_slowest > 0 || options.draw_times_from >= 0) {
      frame_draws.push_back(engine::take_draw_times());
    }
    if (!options.gl_calls.empty()) {
      start_counting_gl_calls();
      if (!playing) take_gl_call_counts();
    }
    const double main_cpu = thread_cpu_seconds() - main_cpu_left;
    const double process_cpu = process_cpu_seconds() - process_cpu_left;
    game::Game* g = find_game(tree);
    if (playing) {
      process_cpu_sum += process_cpu;
      main_cpu_sum += main_cpu;
      ++cpu_frames;
      const engine::RenderStats& render = engine::last_frame_render_stats();
      out.max_draw_calls = std::max(out.max_draw_calls, render.draw_calls);
      out.play_triangles.push_back(render.triangles);
      if (logging) {
        FrameSnapshot now = take_snapshot(g, folder.path());
        const engine::RenderPhaseTimes& ph = render.phases;
        log_lines.push_back({main_cpu * 1e3, process_cpu * 1e3, render.draw_calls,
                             render.triangles, monotonic_seconds(), ph.offscreen_ms,
                             ph.collect_ms, ph.pictures_ms, ph.cut_ms, ph.submit_setup_ms, ph.submit_to_flush_ms,
                             ph.submit_rest_ms, frame_events(last_snapshot, now)});
        last_snapshot = std::move(now);
      }
    } else if (logging) {
      last_snapshot = take_snapshot(g, folder.path());
    }
    if (c.clay_3d && g != nullptr) {
      const bool shows = clay_view_shows(*g);
      // The node prepares the view only in quiet moments: no move until it shows.
      driver.hold_moves = c.hold_moves || (!playing && !shows);
      if (playing && !shows && g->shell_mode() == "play") ++out.clay_frames_without_view;
      if (!playing && shows && g->shell_mode() == "play") out.first_play_frame = frame + 1;
      if (!playing && !shows && frame >= kClayViewWaitFrames) tree.quit(0);
    }
    if (options.max_moves < 0 || driver.moves_played() < options.max_moves) driver.after_frame(tree);
    // A clay 3D case is measured from the first frame after the view shows (above).
    if (!c.clay_3d && !playing) {
      if (c.home_page && driver.home_shown()) {
        out.first_play_frame = frame + 1;
      } else if (driver.moves_played() + driver.rounds_started() > 0) {
        // The round's first frame of play is the first one measured.
        if (g != nullptr && g->shell_mode() == "play") out.first_play_frame = frame + 1;
      }
    }
    if (options.observer) options.observer(tree, frame, playing);
    // In the observer, so that the walk counts in no frame's CPU time.
    if (!options.hide.empty()) hide_named(*tree.get_root(), options.hide);
    process_cpu_left = process_cpu_seconds();
    main_cpu_left = thread_cpu_seconds();
    if (out.first_play_frame != 0 && options.play_frames != 0 &&
        frame + 1 >= out.first_play_frame + options.play_frames) {
      if (!options.gl_calls.empty()) stop_counting_gl_calls(true);
      tree.quit(0);
    }
  });
  out.result = runner.run();
  if (logging) {
    const std::string name =
        c.name + "/" + std::to_string(options.size.x) + "x" + std::to_string(options.size.y);
    write_frame_log(options.frame_log, name, out.play_frame_ms(), log_lines);
  }
  if (!options.draw_times.empty()) {
    engine::set_draw_timing(false);
    if (options.draw_times_from >= 0) {
      const SlowestDrawFrames chosen = draw_frames_between(
          frame_draws, std::size_t(options.draw_times_from), std::size_t(options.draw_times_to));
      const std::string name = c.name + ", frames of play " +
                               std::to_string(options.draw_times_from) + " to " +
                               std::to_string(options.draw_times_to);
      write_draw_times(options.draw_times, name, chosen.frames.size(), chosen.times);
    } else if (options.draw_times_slowest > 0) {
      const SlowestDrawFrames slowest =
          slowest_draw_frames(frame_draws, std::size_t(options.draw_times_slowest));
      std::string name = c.name + ", its slowest frames of play:";
      for (const std::size_t f : slowest.frames) name += " " + std::to_string(f);
      write_draw_times(options.draw_times, name, slowest.frames.size(), slowest.times);
    } else {
      write_draw_times(options.draw_times, c.name, out.play_frame_ms().size(),
                       engine::take_draw_times());
    }
  }
  if (!options.gl_calls.empty()) {
    stop_counting_gl_calls(false);  // the window is gone
    write_gl_calls(options.gl_calls,
                   c.name + "/" + std::to_string(options.size.x) + "x" + std::to_string(options.size.y),
                   out.play_frame_ms().size(), take_gl_call_counts());
  }
  if (c.clay_3d) themes::clear_forced_look();
  if (cpu_frames > 0) {
    out.process_cpu_ms_per_frame = process_cpu_sum * 1e3 / double(cpu_frames);
    out.main_cpu_ms_per_frame = main_cpu_sum * 1e3 / double(cpu_frames);
  }
  out.moves = driver.moves_played();
  return out;
}

std::vector<double> plain_clear_frames(engine::Vector2i size, std::uint64_t frames) {
  engine::AppRunOptions run;
  run.mode = engine::RunMode::Offscreen;
  run.size = size;
  run.pace = false;
  run.frames_in_flight = 1;
  run.draw_unchanged_frames = true;
  run.max_frames = frames;
  engine::AppRunner runner(run);
  const engine::AppRunResult result = runner.run();
  // The first frames start the context up.
  if (result.frame_times_ms.size() <= 10) return result.frame_times_ms;
  return {result.frame_times_ms.begin() + 10, result.frame_times_ms.end()};
}

}  // namespace frame_bench
