#pragma once
// The clay game node: the game node with the clay look's 3D presentation. After start-up it
// preloads the clay view's runtime assets on the threaded loader, one hand-over a frame and
// never while a piece is held, a placement animates or the app is in the background; then it
// makes the view and warms it while it stays hidden. It covers every round start with the
// loading curtain, writes a release record on every dropped piece and hands the clay press to
// the view. Without a display none of it runs: the node then behaves as the plain game node.
//
// Every flow here is owned by the game node, so none resumes once the node has left the tree;
// the loader's threads are joined when it leaves.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/render3d/mesh.hpp"
#include "play/game_extension.hpp"
#include "play/play_context.hpp"
#include "themes/zudev/clay_game/clay_assets.hpp"
#include "themes/zudev/clay_game/loading_screen.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/play_clay_view_game.hpp"

namespace themes {

class ClayView;

struct ClayNodeOptions {
  // Null: the install tree's threaded loader.
  std::unique_ptr<ClayAssetLoader> assets;
  // Unset: whether the scene tree has a display.
  std::optional<bool> display;
  // Null: the game's loading-timing hook.
  play::LoadingTimings* timings = nullptr;
};

class ClayGameExtension final : public play::GameExtension {
 public:
  static constexpr int CLAY_THEME = 11;
  static constexpr Color PC_BACKGROUND = rgb(0xFAF6ED);
  static constexpr Color PC_INK = rgb(0x25205E);

  explicit ClayGameExtension(ClayNodeOptions options = {});
  ~ClayGameExtension() override;

  void after_startup(const play::PlayContext& context) override;
  engine::Task<> round_start(engine::Task<> base) override;
  void after_session_look_restored() override;
  void after_clay_visual(engine::Control& square) override;
  void after_frame(double delta) override;
  bool instead_of_line_clear(const board::ClearResult& result) override;
  bool instead_of_clay_spray(const std::vector<int>& cells, engine::Color tint) override;
  void after_look_set(int index) override;
  void after_look_resolved(int index, BoardLook& look) override;
  bool instead_of_clay_press(int cell) override;
  void before_finish_drag() override;
  void shutdown() override;
  bool covers_play() const override;

  // The background preparation (a flow of the game node).
  engine::Task<> _prepare_clay_in_background();
  // Makes the clay view once.
  void _ensure_clay_view();
  // Records "clay_first_frame" once, after the first drawn frame of the 3D board.
  engine::Task<> _note_clay_frame();

  // The clay view; null until `_ensure_clay_view` makes it, then kept for the run.
  ClayView* pc_clay = nullptr;
  // Preloaded images as textures under their file names ("clay-tray.png").
  std::map<std::string, std::shared_ptr<engine::Texture>> clay_preloaded_textures;
  // Preloaded meshes, held so that the view's loads by path are served from memory.
  std::vector<std::shared_ptr<engine::Mesh>> clay_preloaded_meshes;
  // The millisecond tick at which the preparation began; -1 while no first-frame mark waits.
  std::int64_t clay_preload_started = -1;

  // Whether the node runs with a display (decided at start-up).
  bool has_display() const { return display_; }
  // The game as its components see it; null until start-up has ended.
  const play::PlayContext* play_context() const { return context_ ? &*context_ : nullptr; }

 private:
  // False while the app is in the background, a piece is held or a placement animates.
  bool _quiet() const;
  // The view exists and the clay look is current: press and spray go to the view.
  bool _clay_hands_over() const;
  void _mark(std::string_view stage, std::uint64_t started_ms, int look_id = -1);

  CurtainHost _curtain_host() const { return {context_->host, context_->view}; }

  ClayNodeOptions options_;
  // Round starts whose base has not returned yet: the last to end takes the curtain down
  // whichever way it ended, so the curtain never stays over the home page.
  int running_round_starts_ = 0;
  std::optional<play::PlayContext> context_;
  std::optional<PlayClayViewGame> view_owner_;
  bool display_ = false;
};

// The clay look record: the base record with the seven colours of `variant`.
BoardLook clay_look_record(BoardLook base, const ClayVariant& variant);

}  // namespace themes
