#pragma once
// The session's look: every launch begins on Neon (unless the last two automatic picks were
// Neon), the first round keeps the look the home page showed, and every later round draws anew.

#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/look_switcher.hpp"
#include "themes/catalog/theme_draw.hpp"

namespace themes {

class SessionTheme {
 public:
  SessionTheme(ThemeDraw& draw, LookResolver& resolver, LookSwitcher& switcher)
      : draw_(draw), resolver_(resolver), switcher_(switcher) {}

  // Chooses the first look of the process, once.
  void _initialize_session_theme();
  // Applies the session look; with `new_round` first decides the round's look.
  void _restore_session_theme(bool new_round = false);

  // Per game node: a round has started since the node was made.
  bool theme_round_started = false;

 private:
  ThemeDraw& draw_;
  LookResolver& resolver_;
  LookSwitcher& switcher_;
};

}  // namespace themes
