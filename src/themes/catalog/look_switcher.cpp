/*
 * Carries out a look switch and the colour blend that follows it. _set_board_look resolves the new
 * record, tells the target what to reset or recolour, and then either applies the final colours or
 * stores a Blend that tick_look_blend advances. The public colour fields hold what is on screen at
 * each moment, and both the start of a blend and the calls to the target read them. The order
 * inside the switch matters, because the target callbacks may read the new record and palette.
 */
#include "themes/catalog/look_switcher.hpp"

#include <algorithm>
#include <cmath>

#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

// An empty optional equals no int, so without a forced look the first test falls through to the
// normal mapping.
int switch_look_id(int index) {
  // A developer build may let a look the selection keeps off through (tests, the tool).
  if (forced_look() == index) return index;
  if (index < 0 || index == ClayTheme::ID) return DEFAULT_LOOK_ID;
  return std::min(index, LOOK_COUNT - 1);
}

int palette_slot_for_placement(const Color& color, const Palette& palette, int placement_serial) {
  if (palette.size() >= 2) return std::max(0, palette.find(color));
  // The second modulo keeps negative counters in range: -1 gives -1, then 4, and 7 gives 2.
  return ((placement_serial % 5) + 5) % 5;
}

Color recolored_cell(int slot, const Palette& palette) {
  if (palette.empty()) return Color();
  const int size = palette.size();
  // The slot may come from a larger palette, so it wraps: slot 4 in a palette of three takes
  // colour 1.
  return palette[((slot % size) + size) % size];
}

void recolor_placed_cells(board::BoardModel& model, const Palette& palette) {
  if (palette.empty()) return;
  for (std::size_t i = 0; i < model.occupied.size(); ++i) {
    if (model.occupied[i])
      model.placed_colors[i] = recolored_cell(model.placed_palette_slots[i], palette);
  }
}

Color look_wave_cell_color(const Color& from, const Color& to, float progress, int column,
                           int row) {
  // The start is delayed by up to 0.26 along the diagonal. At progress 0.5, cell (0, 0) is at 0.5
  // / 0.74, about 0.68, while cell (7, 7) is at 0.24 / 0.74, about 0.32; both reach 1 when
  // progress does.
  const float local =
      std::clamp((progress - 0.26f * static_cast<float>(column + row) / 14.0f) / 0.74f, 0.0f, 1.0f);
  return from.lerp(to, local);
}

float ease_sine_in_out(float t) {
  return 0.5f - 0.5f * std::cos(engine::kPi * std::clamp(t, 0.0f, 1.0f));
}

// A null target is replaced by the member whose calls do nothing, so target_ is used without
// checks; preload_ may stay null and is tested before use.
LookSwitcher::LookSwitcher(LookResolver& resolver, ThemeDraw& draw, engine::Rng& visual_rng,
                           ThemePreload* preload, LookSwitchTarget* target)
    : resolver_(resolver),
      draw_(draw),
      visual_rng_(visual_rng),
      preload_(preload),
      target_(target != nullptr ? target : &no_target_) {}

ScreenColors LookSwitcher::screen_colors() const {
  return {empty_color,        backdrop_top, backdrop_bottom, frame_style.fill,
          frame_style.border, theme_ink,    theme_muted,     theme_accent};
}

// Shuffles the whole palette and deals from the back, so each entry comes up once before the bag
// refills. An empty palette leaves the bag empty and yields a default colour.
Color LookSwitcher::_next_piece_color() {
  if (palette_bag.empty()) {
    palette_bag.assign(board_look.palette.begin(), board_look.palette.end());
    for (int i = static_cast<int>(palette_bag.size()) - 1; i > 0; --i) {
      const auto j = static_cast<std::size_t>(visual_rng_.randi_range(0, i));
      std::swap(palette_bag[static_cast<std::size_t>(i)], palette_bag[j]);
    }
  }
  if (palette_bag.empty()) return Color();
  const Color next = palette_bag.back();
  palette_bag.pop_back();
  return next;
}

// A requested variant counts from 0 while styles count from 1, so variant 0 asks for style 1.
// Without a request, a style is drawn only on arrival from another look; applying the pencil look
// again keeps the current one.
void LookSwitcher::choose_pen_style(int previous_id, int neon_variant) {
  if (neon_variant >= 0) {
    dev_pencil_hatch_style = std::clamp(neon_variant + 1, PENCIL_STYLE, PEN_STYLE);
  } else if (previous_id != PaperTheme::ID && !target_->developer_acted_this_round()) {
    dev_pencil_hatch_style = static_cast<int>(visual_rng_.randi_range(PENCIL_STYLE, PEN_STYLE));
  }
}

void LookSwitcher::_set_board_look(int index, bool animate, bool count_change, int neon_variant) {
  // Drops the running blend but leaves its half-mixed colours in the fields, where the snapshot
  // further down picks them up.
  blend_.reset();
  const int previous_id = board_look_index;
  // Saved before the resolve call, which can overwrite the remembered variant.
  const int previous_neon = resolver_.variants().session_neon_variant;
  const std::string_view previous_name = board_look.name;

  board_look_index = switch_look_id(index);
  const bool id_changed = board_look_index != previous_id;
  if (id_changed) {
    target_->stop_line_clear_effect();
    if (previous_id == LumenTheme::ID) target_->reset_lumen();
    if (preload_ != nullptr) preload_->forget_prediction();
    if (previous_id == RetroTheme::ID || board_look_index == RetroTheme::ID) {
      target_->relayout_for_retro();
    }
  }
  if (board_look_index == PaperTheme::ID) choose_pen_style(previous_id, neon_variant);

  target_->clear_surface_impulses(board_look_index);
  // Leftover colours belong to the old palette; emptying the bag makes the next draw refill from
  // the new one.
  palette_bag.clear();

  // An uncounted switch preserves the remembered variant, while a counted one may draw another.
  board_look = resolver_._resolve_board_look(board_look_index, !count_change, neon_variant);

  if (board_look_index == PaperTheme::ID) {
    // The palette is replaced before the tray and cells are recoloured, so they already get the
    // pen colours.
    if (is_pen(dev_pencil_hatch_style)) board_look.palette = PEN_PALETTE;
    target_->set_pencil_style(dev_pencil_hatch_style);
  }
  target_->refresh_developer_status();
  if (previous_id == PaperTheme::ID && board_look_index != PaperTheme::ID) {
    target_->reset_pencil_view();
  }
  if (previous_id == PaperTheme::ID || board_look_index == PaperTheme::ID) {
    target_->resync_pencil_hud();
  }
  target_->restyle_feedback_texts();

  // The id alone is not enough: Neon going from variant 1 to 3 keeps its id but still counts as a
  // change.
  if (count_change && (id_changed || resolver_.variants().session_neon_variant != previous_neon ||
                       board_look.name != previous_name)) {
    draw_._note_theme_change(board_look_index);
  }

  target_->set_particle_flags(board_look.plush, board_look_index == ApricotTheme::ID,
                              board_look.glass);
  if (board_look.glass) target_->prepare_glass_materials();

  // A switch during a running blend starts from the half-blended colours on screen.
  const ScreenColors from = screen_colors();
  look_wave_from = empty_color;
  look_wave_to = board_look.empty;
  look_wave_progress = 0.0f;

  target_->recolor_tray();
  target_->recolor_board_cells();
  target_->rebuild_drop_preview();
  target_->switch_voice(look_voice(board_look_index));

  if (animate) {
    // Applies step zero at once, so the target gets the new frame style and record before the
    // first tick.
    _blend_board_look(0.0f, from, board_look);
    blend_ = Blend{from, board_look, 0.0};
  } else {
    _blend_board_look(1.0f, from, board_look);
  }
}

void LookSwitcher::_blend_board_look(float progress, const ScreenColors& previous,
                                     const BoardLook& target) {
  // The end of a blend lands exactly on the new look's colours.
  const auto mix = [progress](const Color& from, const Color& to) {
    return progress >= 1.0f ? to : from.lerp(to, progress);
  };
  look_wave_progress = progress;
  empty_color = mix(previous.empty, target.empty);
  backdrop_top = mix(previous.top, target.top);
  backdrop_bottom = mix(previous.bottom, target.bottom);
  theme_ink = mix(previous.ink, target.ink);
  theme_muted = mix(previous.muted, target.muted);
  theme_accent = mix(previous.accent, target.accent);
  // The frame is styled for the new look from the first step; only the fill and border colours
  // passed in are mixed.
  frame_style = _style_board_frame(board_look_index, target, mix(previous.frame, target.frame),
                                   mix(previous.edge, target.edge));
  target_->apply_look_colors(screen_colors(), frame_style, target, look_wave_progress);
}

void LookSwitcher::tick_look_blend(double delta_seconds) {
  if (!blend_) return;
  blend_->elapsed += std::max(0.0, delta_seconds);
  // After 0.11 s, t is 0.25 and the eased progress about 0.15. Negative frame times add nothing,
  // and a long frame ends the blend at exactly 1.
  const float t = static_cast<float>(std::min(1.0, blend_->elapsed / LOOK_BLEND_SECONDS));
  // Copied first: the last step may end the blend.
  const Blend step = *blend_;
  // Cleared before the last step is applied, so look_blend_running() is already false when the
  // target receives the final colours.
  if (t >= 1.0f) blend_.reset();
  _blend_board_look(ease_sine_in_out(t), step.from, step.target);
}

}  // namespace themes
