/*
 * Decides the session's look in state shared through ThemeDraw and hands it to the switcher,
 * without animation and as an uncounted change.
 */
#include "themes/catalog/session_theme.hpp"

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

void SessionTheme::_initialize_session_theme() {
  ThemeSessionState& session = draw_.session();
  if (session.session_theme_initialized) return;
  session.session_theme_initialized = true;
  session.session_look = session.history.neon_theme_streak < NEON_THEME_STREAK_MAX
                             ? NeonTheme::ID
                             : draw_._draw_next_theme(NeonTheme::ID);
  resolver_.variants().session_graphite_variant = 0;
  resolver_.variants().session_neon_variant = -1;
}

void SessionTheme::_restore_session_theme(bool new_round) {
  _initialize_session_theme();
  ThemeSessionState& session = draw_.session();
  if (new_round) {
    if (theme_round_started) session.session_look = draw_._draw_next_theme(session.session_look);
    theme_round_started = true;
    draw_._record_automatic_theme(session.session_look);
    // The uncounted switch below preserves variants, so a repeat Neon round must change its
    // variant here. While it is still -1, the resolver draws the first one itself.
    if (session.session_look == NeonTheme::ID && resolver_.variants().session_neon_variant >= 0) {
      resolver_.variants().session_neon_variant = resolver_._pick_neon_variant();
    }
  }
  switcher_._set_board_look(session.session_look, false, false);
}

}  // namespace themes
