/*
 * Turns the state after a frame into the words and columns of the log. take_snapshot copies the
 * game's state, the renderer's counts and the file times into a plain struct, frame_events
 * compares two such structs, and write_frame_log prints the finished lines. Running totals, such
 * as programs linked, are told by their difference, while counts of the last frame, such as
 * pictures made, come from the later snapshot alone. Snapshots further than one frame apart would
 * therefore miss the pictures and copies of the frames between.
 */
#include "frame_log.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/scene_frame_renderer.hpp"
#include "game/game.hpp"

namespace frame_bench {

FrameSnapshot take_snapshot(const game::Game* g, const std::filesystem::path& user_data) {
  FrameSnapshot s;
  // With an error code, a folder that cannot be opened gives an empty walk instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(user_data, error)) {
    if (entry.is_regular_file(error))
      s.writes[entry.path().filename().string()] = entry.last_write_time(error);
  }
  // Without a game the defaults stay and has_game is false, which makes frame_events skip the
  // game's words.
  if (g != nullptr) {
    s.has_game = true;
    s.board = g->board_mask();
    s.active_piece = g->active_piece();
    s.combo = g->combo_level();
    s.offer_epoch = g->offer_epoch();
    s.look = g->look_switcher().board_look_index;
    s.mode = g->shell_mode();
    s.result_shown = g->is_result_shown();
  }
  const engine::GlWorkCounts& gl = engine::gl_work_counts();
  s.programs_linked = gl.programs_linked;
  s.texture_uploads = gl.texture_uploads;
  s.texels_uploaded = gl.texels_uploaded;
  const engine::GlyphAtlas& atlas = engine::GlyphAtlas::instance();
  s.atlas_growths = atlas.growth_count();
  s.atlas_evictions = atlas.eviction_count();
  const engine::RenderStats& render = engine::last_frame_render_stats();
  s.pictures_made = render.pictures_made;
  s.screen_copies = render.screen_copies;
  s.drawn_for_clips = render.drawn_for_clips;
  s.shadow_maps_traced = render.shadow_maps_traced;
  s.shadow_texels_traced = render.shadow_texels_traced;
  s.light_maps_drawn = render.light_maps_drawn;
  s.light_map_pixels = render.light_map_pixels;
  return s;
}

std::string frame_events(const FrameSnapshot& before, const FrameSnapshot& after) {
  std::string out;
  auto add = [&](const std::string& word) {
    if (!out.empty()) out += ' ';
    out += word;
  };
  // Both sides need a game: compared with the default empty board, the first snapshot of a game
  // would report its standing cells as placed.
  if (after.has_game && before.has_game) {
    // A negative index means no piece is held, so only the change of sign counts: -1 to 2 is a
    // lift, 2 to -1 a drop.
    if (before.active_piece < 0 && after.active_piece >= 0) add("lift");
    if (before.active_piece >= 0 && after.active_piece < 0) add("drop");
    // Only the net change of the mask shows. If four cells complete a row that held four and the
    // row is gone by the next snapshot, there is no place word and the clear reads "clear-4".
    if (const int placed = std::popcount(after.board & ~before.board))
      add("place+" + std::to_string(placed));
    if (const int cleared = std::popcount(before.board & ~after.board))
      add("clear-" + std::to_string(cleared));
    if (after.combo != before.combo) add("combo=" + std::to_string(after.combo));
    if (after.offer_epoch != before.offer_epoch) add("deal");
    if (after.look != before.look) add("look=" + std::to_string(after.look));
    if (after.mode != before.mode) add("mode=" + after.mode);
    if (after.result_shown && !before.result_shown) add("result");
  }
  for (const auto& [name, time] : after.writes) {
    // A name the earlier snapshot lacks counts as written too; a file that was removed gives no
    // word.
    const auto it = before.writes.find(name);
    if (it == before.writes.end() || it->second != time) add("write=" + name);
  }
  if (after.programs_linked != before.programs_linked) {
    add("link=" + std::to_string(after.programs_linked - before.programs_linked));
  }
  if (after.texture_uploads != before.texture_uploads) {
    // Thousands are rounded up, so that a small upload does not read as nothing: 1 texel gives 1k,
    // 39001 give 40k.
    const std::uint64_t texels = after.texels_uploaded - before.texels_uploaded;
    add("upload=" + std::to_string(after.texture_uploads - before.texture_uploads) + "/" +
        std::to_string((texels + 999) / 1000) + "k");
  }
  if (after.atlas_growths != before.atlas_growths) add("atlas-grow");
  if (after.atlas_evictions != before.atlas_evictions) add("atlas-evict");
  // These counts already belong to one frame, so they are tested against zero and not against the
  // earlier snapshot.
  if (after.pictures_made > 0) add("pictures=" + std::to_string(after.pictures_made));
  if (after.screen_copies > 0) add("copies=" + std::to_string(after.screen_copies));
  const auto kilo = [](long long pixels) { return std::to_string((pixels + 999) / 1000) + "k"; };
  if (after.shadow_maps_traced > 0)
    add("shadows=" + std::to_string(after.shadow_maps_traced) + "/" +
        kilo(after.shadow_texels_traced));
  if (after.light_maps_drawn > 0)
    add("light-map=" + std::to_string(after.light_maps_drawn) + "/" + kilo(after.light_map_pixels));
  if (after.drawn_for_clips) add("clipped");
  return out;
}

void write_frame_log(const std::string& path, const std::string& case_name,
                     const std::vector<double>& frame_ms, const std::vector<FrameLogLine>& lines) {
  // Appending keeps the cases written before this one in the same file. If the file cannot be
  // opened, the log is skipped without a message.
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file,
               "# %s: frame ms main_cpu_ms cpu_ms draw_calls triangles end_s "
               "offscreen/collect/pictures/cut/setup/to_flush/after_flush events\n",
               case_name.c_str());
  // Entry i of both vectors must describe the same frame; the loop ends with the shorter one.
  for (std::size_t i = 0; i < lines.size() && i < frame_ms.size(); ++i) {
    const FrameLogLine& l = lines[i];
    std::fprintf(file, "%zu %.2f %.2f %.2f %d %d %.4f %.2f/%.2f/%.2f/%.2f/%.2f/%.2f/%.2f %s\n", i,
                 frame_ms[i], l.main_cpu_ms, l.process_cpu_ms, l.draw_calls, l.triangles, l.end_s,
                 l.offscreen_ms, l.collect_ms, l.pictures_ms, l.cut_ms, l.submit_setup_ms,
                 l.submit_to_flush_ms, l.submit_rest_ms, l.events.c_str());
  }
  std::fclose(file);
}

}  // namespace frame_bench
