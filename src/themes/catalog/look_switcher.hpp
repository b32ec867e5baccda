#pragma once
// `_set_board_look`: one look at a time. A switch resolves the look with its variant, resets and
// recolours what depends on the look, notes counted changes for the history, and blends the
// screen colours over 0.44 s with sine easing; everything else changes at once.

#include <optional>
#include <vector>

#include "board/board_model.hpp"
#include "engine/os/rng.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/look_switch_target.hpp"
#include "themes/catalog/theme_draw.hpp"
#include "themes/catalog/theme_preload.hpp"
#include "themes/graphit/theme.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr double LOOK_BLEND_SECONDS = 0.44;

// The id a switch shows: Zudev and every negative id are the default look; the rest clamp. A
// look forced in a developer build (look_override.hpp) shows as itself.
int switch_look_id(int index);

// Palette slot of a placed cell: its colour's position (0 when absent) in a palette of two or
// more colours, else the placement counter modulo 5.
int palette_slot_for_placement(const Color& color, const Palette& palette, int placement_serial);
// The colour of a cell's slot in a palette: a cell keeps its place across looks.
Color recolored_cell(int slot, const Palette& palette);
// Every occupied cell takes the colour of its slot in the new palette.
void recolor_placed_cells(board::BoardModel& model, const Palette& palette);
// The empty-cell colour of column c, row r while the look wave runs at `progress`: the wave
// crosses the board diagonally, each cell taking 74 % of it.
Color look_wave_cell_color(const Color& from, const Color& to, float progress, int column, int row);
// Sine easing in and out.
float ease_sine_in_out(float t);

class LookSwitcher {
 public:
  LookSwitcher(LookResolver& resolver, ThemeDraw& draw, engine::Rng& visual_rng,
               ThemePreload* preload = nullptr, LookSwitchTarget* target = nullptr);
  // It may point at its own no-op target.
  LookSwitcher(const LookSwitcher&) = delete;
  LookSwitcher& operator=(const LookSwitcher&) = delete;

  void _set_board_look(int index, bool animate = true, bool count_change = true,
                       int neon_variant = -1);
  // Applies the blend at `progress` 0..1 from `previous` to the record `target`.
  void _blend_board_look(float progress, const ScreenColors& previous, const BoardLook& target);
  // Advances a running blend by the frame time in seconds.
  void tick_look_blend(double delta_seconds);
  bool look_blend_running() const { return blend_.has_value(); }

  // The next tray colour from the shuffled bag; an empty bag refills from the palette.
  Color _next_piece_color();

  ScreenColors screen_colors() const;

  // State the rest of the game reads.
  int board_look_index = -1;
  BoardLook board_look = GraphiteTheme::LOOK;
  Color empty_color = rgb(0x393939);
  Color theme_ink = rgb(0xFFFFFF);
  Color theme_muted = rgb(0xAAAAAA);
  Color theme_accent = rgb(0x6DE7EA);
  // The backdrop tints as blended, and the frame's style; both start dark and neutral.
  Color backdrop_top = rgb(0x282828);
  Color backdrop_bottom = rgb(0x111111);
  FrameStyle frame_style{.corner_radius = 12.0f,
                         .border_width = 1,
                         .fill = rgb(0x292929),
                         .border = rgb(0x434343),
                         .shadow_color = Color(0.0f, 0.0f, 0.0f, 0.45f),
                         .shadow_size = 15,
                         .shadow_offset = {0.0f, 5.25f}};
  Color look_wave_from = rgb(0x393939);
  Color look_wave_to = rgb(0x393939);
  float look_wave_progress = 1.0f;  // 1: no wave
  int dev_pencil_hatch_style = 1;   // pen style of the pencil look
  std::vector<Color> palette_bag;

 private:
  struct Blend {
    ScreenColors from;
    BoardLook target;
    double elapsed = 0.0;
  };
  void choose_pen_style(int previous_id, int neon_variant);

  LookResolver& resolver_;
  ThemeDraw& draw_;
  engine::Rng& visual_rng_;
  ThemePreload* preload_;
  LookSwitchTarget* target_;
  LookSwitchTarget no_target_;
  std::optional<Blend> blend_;
};

}  // namespace themes
