/*
 * Builds a look switcher from the catalog's own classes and puts recorders at its two outer edges,
 * the scene and the saved history. A test acts through the rig's resolver, draw, switcher or
 * session theme, then reads what reached the target and the store. All parts of one rig share its
 * session, variants and generators, so the order of calls within a test affects later results.
 */
#pragma once
// The look machinery wired the way the game node wires it, with a recording scene.

#include <string>
#include <vector>

#include "engine/os/rng.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/look_switcher.hpp"
#include "themes/catalog/session_theme.hpp"
#include "themes/catalog/theme_draw.hpp"
#include "themes/catalog/theme_preload.hpp"

namespace themes::testing {

// Events without a value are appended to `calls` in the order they arrive; values overwrite the
// previous one.
class RecordingTarget : public LookSwitchTarget {
 public:
  bool developer_acted_this_round() const override { return dev_session; }
  void stop_line_clear_effect() override { calls.push_back("stop_line_clear"); }
  void reset_lumen() override { calls.push_back("reset_lumen"); }
  void relayout_for_retro() override { calls.push_back("relayout_retro"); }
  void reset_pencil_view() override { calls.push_back("reset_pencil"); }
  void set_pencil_style(int style) override { pencil_style = style; }
  void set_particle_flags(bool plush, bool rounded, bool glass) override {
    particles = {plush, rounded, glass};
  }
  void recolor_tray() override { calls.push_back("recolor_tray"); }
  void switch_voice(int v) override { voice = v; }
  void apply_look_colors(const ScreenColors& colors, const FrameStyle& frame, const BoardLook&,
                         float wave) override {
    // Only the latest step is kept; blend_steps tells how many there were.
    last_colors = colors;
    last_frame = frame;
    last_wave = wave;
    ++blend_steps;
  }

  bool dev_session = false;
  std::vector<std::string> calls;
  int pencil_style = 0;
  std::vector<bool> particles;
  // Starts at -1 because 0 is a real voice, so a test can tell "never switched" from "switched to
  // 0".
  int voice = -1;
  ScreenColors last_colors;
  FrameStyle last_frame;
  float last_wave = -1.0f;
  int blend_steps = 0;
};

// Keeps no history, but reports success and counts the saves.
class NullStore : public ThemeHistoryStore {
 public:
  bool save_theme_history(const ThemeHistory&) override {
    ++saves;
    return true;
  }
  int saves = 0;
};

// Members are built in the order declared, so the parts that are passed to others must stay above
// them.
struct LookRig {
  LookRig() {
    visual_rng.seed(101);
    theme_rng.seed(202);
  }
  // Two generators with fixed seeds: runs repeat, and drawing a theme does not shift the visual
  // sequence.
  engine::Rng visual_rng;
  engine::Rng theme_rng;
  ThemeSessionState session;
  LookVariantState variants;
  NullStore store;
  RecordingTarget target;
  ThemePreload preload;
  LookResolver resolver{variants, visual_rng};
  ThemeDraw draw{session, theme_rng, &store};
  LookSwitcher switcher{resolver, draw, visual_rng, &preload, &target};
  SessionTheme session_theme{draw, resolver, switcher};
};

// For the life of the fixture the look switch shows `look_id` as itself (a developer build's
// override), so tests reach the clay look the selection keeps off the screen.
class ForcedLook {
 public:
  explicit ForcedLook(int look_id) : forced(force_look(look_id)) {}
  // Runs on an early return from a failed ASSERT too, so the override does not leak into the next
  // test.
  ~ForcedLook() { clear_forced_look(); }
  ForcedLook(const ForcedLook&) = delete;
  ForcedLook& operator=(const ForcedLook&) = delete;
  const bool forced;
};

}  // namespace themes::testing
