#pragma once
// A variant of the game node: the game keeps all of its own work and calls one extension around
// eleven of its routines, after each, before it, or in its place where the hook says so. The
// null extension changes nothing, so the plain game node is the game with the null one; a look
// that presents play its own way (the clay look's 3D node) installs its extension in the slot
// before start-up or at the launch setting that asks for it.

#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "engine/time/task.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class Control;
}

namespace play {

struct PlayContext;

class GameExtension {
 public:
  virtual ~GameExtension() = default;

  // After the game's start-up, which ends on the home page; the context lives as long as the
  // game node.
  virtual void after_startup(const PlayContext&) {}
  // Around every round start: `base` is the game's own round start; the extension awaits it
  // once and may add steps before and after it.
  virtual engine::Task<> round_start(engine::Task<> base) { co_await std::move(base); }
  // After the session look was made current (at start-up and at every round start).
  virtual void after_session_look_restored() {}
  // After a solid tile was styled as clay.
  virtual void after_clay_visual(engine::Control&) {}
  // After the game's per-frame work.
  virtual void after_frame(double) {}
  // After a look became current through the one way the look changes.
  virtual void after_look_set(int) {}
  // After the look record of `index` was built, before it becomes current.
  virtual void after_look_resolved(int, themes::BoardLook&) {}
  // Instead of the line-clear animation, the clay press of a placed cell and the clay crumb
  // spray of a placement: true when the extension took the routine's place.
  virtual bool instead_of_line_clear(const board::ClearResult&) { return false; }
  virtual bool instead_of_clay_press(int) { return false; }
  virtual bool instead_of_clay_spray(const std::vector<int>&, engine::Color) { return false; }
  // Before the drop of the held piece is resolved (at the release, whether a piece is held).
  virtual void before_finish_drag() {}
  // When the game node leaves the tree: work on threads of the extension's own is joined.
  virtual void shutdown() {}

  // While true, a cover stands over play: presses reach no control beneath it, drag starts and
  // back navigation are ignored and the frames do not count as playable time.
  virtual bool covers_play() const { return false; }
};

class NullGameExtension final : public GameExtension {};

}  // namespace play
