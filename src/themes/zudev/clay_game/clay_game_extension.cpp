/*
 * Runs the clay look around the game: a start-up flow requests the assets, hands them over in
 * quiet frames, then makes the hidden view and warms it. after_frame later switches the 3D
 * presentation on once, when the view is ready and clay play is at rest. The hooks either pass a
 * clear, spray or press to the view or return false. Round starts are wrapped in the loading
 * curtain. What they share is context_, view_owner_ and pc_clay; each is empty at first, so the
 * hooks test them before use.
 */
#include "themes/zudev/clay_game/clay_game_extension.hpp"

#include <string>
#include <utility>
#include <variant>

#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/flow.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/zudev/combo_paint/combo_paint.hpp"
#include "themes/zudev/heart/heart.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {

ClayGameExtension::ClayGameExtension(ClayNodeOptions options) : options_(std::move(options)) {}

ClayGameExtension::~ClayGameExtension() { shutdown(); }

// context_ is set even without a display, so the hooks that only read play still work; view_owner_
// then stays empty, no asset is requested and no view is made.
void ClayGameExtension::after_startup(const play::PlayContext& context) {
  context_.emplace(context);
  engine::SceneTree* tree = context.host.get_tree();
  // An explicit display option wins over the scene tree; without one, a missing tree counts as no
  // display.
  display_ = options_.display.value_or(tree != nullptr && !tree->is_headless());
  if (!display_) return;
  if (!options_.assets) options_.assets = std::make_unique<InstallAssetLoader>();
  // The asset loader has to exist by now, because the view owner is given the engine loader behind
  // it.
  view_owner_.emplace(context.view, options_.assets->engine_loader(),
                      dynamic_cast<const engine::CanvasItem*>(&context.host), &context.components);
  // Once the start-up frame is done, so the first frame is not held up by the requests.
  engine::Node& host = context.host;
  host.call_deferred([this, &host] { engine::start_flow(host, _prepare_clay_in_background()); });
}

engine::Task<> ClayGameExtension::round_start(engine::Task<> base) {
  // 1. Without a display the base alone.
  if (!display_ || !context_) {
    co_await std::move(base);
    co_return;
  }
  const play::PlayView& view = context_->view;
  engine::SceneTree& tree = *context_->host.get_tree();
  // 2 to 4. A curtain that stands already is kept: both round starts hold the same one.
  const std::uint64_t started = engine::ticks_msec();
  const engine::WeakRef<engine::CanvasLayer> curtain = LoadingScreen::show_for(_curtain_host());
  // An undisturbed round start raises the serial by exactly one: from 4 it must read 5 after the
  // base. 4 means that no result came of it, 6 that another start got in between.
  const int expected = view.result_serial() + 1;
  // 5.
  ++running_round_starts_;
  // The count spans just the wait for the base, so after the decrement zero means that no other
  // round start is still waiting for its own.
  co_await std::move(base);
  --running_round_starts_;
  // 6. Overtaken: a newer round start owns the curtain, or, when none runs any more (the base
  // fell back to the home page), this one takes it down.
  if (view.result_serial() != expected) {
    if (running_round_starts_ == 0) LoadingScreen::finish(_curtain_host(), curtain.get());
    co_return;
  }
  // 7. The round's first frame is on screen before the curtain goes.
  if (view.shell_mode() == "play") {
    co_await engine::frame_drawn(tree);
    if (view.result_serial() != expected) co_return;  // a round start began meanwhile
  }
  // 8 and 9.
  LoadingScreen::finish(_curtain_host(), curtain.get());
  _mark("round_ready", started, view.look_id());
}

void ClayGameExtension::after_session_look_restored() {
  if (!context_) return;
  if (engine::CanvasLayer* curtain = LoadingScreen::standing(context_->host))
    LoadingScreen::style(_curtain_host(), *curtain);
}

bool ClayGameExtension::covers_play() const {
  return context_ && LoadingScreen::standing(context_->host) != nullptr;
}

// Reached as a hook and again from the destructor, so the loader's shutdown must bear being called
// twice. There is no loader when the node runs without a display and none was handed in.
void ClayGameExtension::shutdown() {
  if (options_.assets) options_.assets->shutdown();
}

// Reads context_ unchecked, so it may be called only after start-up. A negative slot means that no
// piece is held.
bool ClayGameExtension::_quiet() const {
  const play::PlayView& view = context_->view;
  return view.app_in_foreground() && view.held_piece().slot < 0 && !view.is_placement_animating();
}

// Timings from the options take precedence over the game's own; with neither, the mark is dropped.
void ClayGameExtension::_mark(std::string_view stage, std::uint64_t started_ms, int look_id) {
  play::LoadingTimings* timings = options_.timings;
  if (timings == nullptr && context_) timings = context_->loading_timings;
  if (timings != nullptr) timings->record_loading_timing(stage, started_ms, look_id);
}

engine::Task<> ClayGameExtension::_prepare_clay_in_background() {
  engine::SceneTree& tree = *context_->host.get_tree();
  // 1 and 2.
  const std::vector<std::string> names = clay_runtime_names();
  std::uint64_t started = engine::ticks_msec();
  // Kept apart from the local start time, which is restarted below: the first-frame mark measures
  // from here, long after this flow has ended.
  clay_preload_started = static_cast<std::int64_t>(started);
  // 3. Every request in one frame; a missing file or a refused request is simply not asked.
  ClayAssetLoader& assets = *options_.assets;
  std::vector<std::string> requested;
  for (const std::string& name : names) {
    const std::string path = std::string(CLAY_RUNTIME) + name;
    // The file is looked up first, so a missing one is never requested. Only accepted names are
    // kept, and the loop below waits for nothing else.
    if (assets.exists(path) && assets.request(path)) requested.push_back(name);
  }
  // 4. One hand-over a frame, and only in a quiet moment of play.
  for (const std::string& name : requested) {
    // A view that exists already has taken over the texture map, so further hand-overs would come
    // too late.
    if (pc_clay != nullptr) break;
    const std::string path = std::string(CLAY_RUNTIME) + name;
    while (assets.status(path) == engine::LoadStatus::InProgress) co_await engine::next_frame(tree);
    if (assets.status(path) == engine::LoadStatus::Loaded) {
      // The resource is taken at once but kept in the flow until play is quiet. That wait can last
      // many frames, hence the second look at pc_clay after it.
      std::optional<engine::LoadedResource> loaded = assets.take(path);
      while (!_quiet()) co_await engine::next_frame(tree);
      if (pc_clay != nullptr) break;
      if (loaded) {
        if (auto* image = std::get_if<std::shared_ptr<engine::LoadedImage>>(&*loaded)) {
          // The request name has no extension but the view's cache key has: "clay-tray" is stored
          // as "clay-tray.png". Null images and empty meshes are skipped.
          if (*image) clay_preloaded_textures[name + ".png"] = engine::texture_from_loaded(*image);
        } else if (auto* mesh = std::get_if<std::shared_ptr<engine::Mesh>>(&*loaded)) {
          if (*mesh && (*mesh)->vertex_count() > 0) clay_preloaded_meshes.push_back(*mesh);
        }
      }
    }
    // Passed after a failed load too, so a run of finished loads is still spread at one name a
    // frame.
    co_await engine::next_frame(tree);
  }
  // 5.
  if (pc_clay != nullptr) co_return;
  // after_startup sets context_ and view_owner_ before it starts this flow, so the call does make
  // the view and pc_clay can be used below.
  _ensure_clay_view();
  _mark("clay_assets", started);
  // Restarted so that the shader mark covers the warm-up alone and not the loading before it.
  started = engine::ticks_msec();
  co_await pc_clay->warm_hidden();
  _mark("clay_shaders", started);
}

void ClayGameExtension::_ensure_clay_view() {
  if (pc_clay != nullptr || !context_ || !view_owner_) return;
  auto view = std::make_unique<ClayView>();
  view->set_name("Clay3D");
  view->set_combo_paint(std::make_unique<ComboPaint>());
  view->set_score_heart(std::make_unique<ClayHeart>());
  // The textures move in before setup, while the meshes are released only after it, so that loads
  // by path during setup still find them in memory.
  view->texture_cache = std::move(clay_preloaded_textures);
  clay_preloaded_textures = {};
  // The host node owns the view from here on; pc_clay only points to it.
  pc_clay = context_->host.add_child(std::move(view));
  pc_clay->setup(&*view_owner_);
  clay_preloaded_meshes.clear();
}

// Every guard must pass in the same frame, otherwise the next frame tries again. Once
// presentation_ready is set, the second guard ends every later call.
void ClayGameExtension::after_frame(double) {
  // The presentation switch: once, in a quiet moment of clay play.
  ClayView* view = pc_clay;
  if (view == nullptr || !context_) return;
  if (!view->pipelines_ready || view->preparing || view->presentation_ready) return;
  const play::PlayView& play = context_->view;
  if (play.held_piece().slot >= 0 || play.is_placement_animating()) return;
  if (play.look_id() != CLAY_THEME || !play.is_run_initialized()) return;
  // Settings opened from the game still count as play, though the shell mode is then a different
  // one.
  if (play.shell_mode() != "play" && !play.is_settings_from_game()) return;
  view->presentation_ready = true;
  // The 2D pebbles stay off for the rest of the run, whatever look follows.
  context_->components.stage.get().retire_clay_ground();
  engine::Node& host = context_->host;
  engine::start_flow(host, _note_clay_frame());
}

engine::Task<> ClayGameExtension::_note_clay_frame() {
  if (clay_preload_started < 0) co_return;
  const std::int64_t started = clay_preload_started;
  // Cleared before the wait, so a second call meanwhile finds -1 and the mark is recorded once.
  clay_preload_started = -1;
  co_await engine::frame_drawn(*context_->host.get_tree());
  _mark("clay_first_frame", static_cast<std::uint64_t>(started), CLAY_THEME);
}

bool ClayGameExtension::_clay_hands_over() const {
  return pc_clay != nullptr && context_ && context_->view.look_id() == CLAY_THEME;
}

bool ClayGameExtension::instead_of_line_clear(const board::ClearResult& result) {
  // Until the presentation switch the 2D board is what is seen, so the clear is left to the
  // caller.
  if (!_clay_hands_over() || !pc_clay->presentation_ready) return false;
  if (result.indices.empty()) return true;
  // The origin is the mean of the cleared cell centres: x values 10, 20 and 60 give 30. The empty
  // case has returned above, so the division never meets zero.
  engine::Vector2 sum;
  for (int cell : result.indices) sum = sum + context_->view.cell_center(cell);
  context_->components.drop_feedback.get().note_clear_origin(sum / static_cast<float>(result.indices.size()));
  pc_clay->begin_clear(result);
  return true;
}

bool ClayGameExtension::instead_of_clay_spray(const std::vector<int>& cells, engine::Color tint) {
  if (!_clay_hands_over()) return false;
  // With reduced motion the spray is dropped but still reported as handled, so no 2D spray takes
  // its place.
  if (!context_->view.reduced_motion()) pc_clay->emit_spray(cells, tint);
  return true;
}

void ClayGameExtension::after_clay_visual(engine::Control& square) {
  if (!display_) return;
  // Once the view draws the tile in 3D its 2D face stays hidden, whoever restyles it.
  if (!square.get_meta("pc_clay_mesh", false)) return;
  if (auto* tile = dynamic_cast<game::BoardTile*>(&square); tile && tile->face()) tile->face()->hide();
}

void ClayGameExtension::after_look_set(int) {
  if (pc_clay != nullptr && view_owner_ && context_->view.look_id() == CLAY_THEME)
    pc_clay->apply_variant(view_owner_->session_clay_variant());
}

void ClayGameExtension::after_look_resolved(int index, BoardLook& look) {
  if (index != CLAY_THEME) return;
  // Variant 0 applies while there is no view owner. The index must lie within VARIANTS, since at()
  // throws beyond it.
  const int variant = view_owner_ ? view_owner_->session_clay_variant() : 0;
  look = clay_look_record(look, ClayTheme::VARIANTS.at(static_cast<std::size_t>(variant)));
}

bool ClayGameExtension::instead_of_clay_press(int cell) {
  if (pc_clay == nullptr || context_->view.look_id() != CLAY_THEME) return false;
  if (context_->view.reduced_motion()) return true;
  const play::BoardNodes nodes = context_->view.board_nodes();
  // Once the clay look has taken the press, a cell off the board or without a tile is ignored but
  // still answered with true.
  if (cell < 0 || cell >= static_cast<int>(nodes.cells.size())) return true;
  game::BoardTile* square = nodes.cells[static_cast<std::size_t>(cell)];
  if (square == nullptr) return true;
  // The press is only a time stamp on the tile; nothing is animated here.
  square->set_meta("pc_clay_press_time", static_cast<std::int64_t>(engine::ticks_msec()));
  return true;
}

// Must run while the piece is still held: the slot, target and pickup progress are read from the
// live held piece.
void ClayGameExtension::before_finish_drag() {
  // Every look: the clay view lowers a dropped piece's 3D tiles from its release record.
  if (!context_) return;
  const play::HeldPiece held = context_->view.held_piece();
  if (held.slot < 0) return;
  engine::Control* piece = context_->view.tray_piece_node(held.slot);
  if (piece == nullptr) return;
  piece->set_meta("pc_release", ClayRelease{static_cast<std::int64_t>(engine::ticks_msec()),
                                            held.target_valid, held.pickup_progress});
}

BoardLook clay_look_record(BoardLook base, const ClayVariant& variant) {
  const auto lighten = [](Color c, float by) {
    return Color{c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a};
  };
  const auto darken = [](Color c, float by) {
    return Color{c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a};
  };
  base.palette = variant.palette;
  base.top = lighten(variant.background, 0.04f);
  base.bottom = darken(variant.background, 0.05f);
  base.empty = variant.board;
  base.frame = variant.board;
  base.ink = ClayGameExtension::PC_INK;
  base.accent = ClayGameExtension::PC_INK;
  return base;
}

}  // namespace themes
