/*
 * Draws the next look at random by weight and keeps the look history. A ticket between 0 and the
 * total weight is walked down the ids until it is used up, so total and walk must leave out the
 * same looks. An automatic pick is saved at once, while a noted change only sets a flag for the
 * end-of-frame flush.
 */
#include "themes/catalog/theme_draw.hpp"

#include <algorithm>

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

double _theme_choice_weight(int index, int /*points*/) {
  if (index == NeonTheme::ID) return 2.0;
  if (index == DEFAULT_LOOK_ID || index == ClayTheme::ID) return 0.0;
  return (index >= 0 && index < LOOK_COUNT) ? 1.0 : 0.0;
}

double theme_weight_total(bool neon_excluded) {
  double total = 0.0;
  for (int id : LOOK_IDS) {
    if (neon_excluded && id == NeonTheme::ID) continue;
    total += std::max(0.0, _theme_choice_weight(id));
  }
  return total;
}

int select_theme_for_ticket(double ticket, bool neon_excluded) {
  int selection = CeramicTheme::ID;  // only if nothing had a weight
  for (int id : LOOK_IDS) {
    if (neon_excluded && id == NeonTheme::ID) continue;
    const double weight = _theme_choice_weight(id);
    if (weight <= 0.0) continue;
    selection = id;
    // A ticket of 2.5 leaves 1.5 after id 0 and -0.5 after Neon, so Neon is chosen. If rounding
    // leaves a rest after the last id, the last weighted look stands.
    ticket -= weight;
    if (ticket <= 0.0) break;
  }
  return selection;
}

int _theme_group(int index) {
  const auto in = [index](const auto& group) {
    return std::find(group.begin(), group.end(), index) != group.end();
  };
  if (in(SPECIAL_THEMES)) return 2;
  if (in(ACCENT_THEMES)) return 1;
  return 0;
}

std::array<double, 3> _theme_rarity_shares() {
  std::array<double, 3> shares{};
  const double total = theme_weight_total(false);
  for (int id : LOOK_IDS) {
    // Divided by the full total of 16, Neon included, so the shares sum to 1: 0.5, 0.1875 and
    // 0.3125. Ids in no group array count in group 0.
    shares[static_cast<std::size_t>(_theme_group(id))] += _theme_choice_weight(id) / total;
  }
  return shares;
}

int ThemeDraw::_draw_next_theme(int /*current*/) {
  const bool neon_excluded = session_.history.neon_theme_streak >= NEON_THEME_STREAK_MAX;
  const double ticket = theme_rng_.randf() * theme_weight_total(neon_excluded);
  return select_theme_for_ticket(ticket, neon_excluded);
}

int ThemeDraw::peek_next_theme(int current) {
  const std::uint64_t saved = theme_rng_.get_state();
  const int next = _draw_next_theme(current);
  // With the state put back, the next real draw returns this same look, provided the streak has
  // not changed meanwhile.
  theme_rng_.set_state(saved);
  return next;
}

void ThemeDraw::_record_automatic_theme(int selected) {
  int& streak = session_.history.neon_theme_streak;
  // One pick of another look resets the streak and makes Neon drawable again.
  streak = selected == NeonTheme::ID ? std::min(NEON_THEME_STREAK_MAX, streak + 1) : 0;
  session_.session_look = selected;
  push_recent_theme(session_.history.recent_theme_choices, selected);
  _save_theme_history();
}

int ThemeDraw::_next_random_theme(int current) {
  const int selected = _draw_next_theme(current);
  _record_automatic_theme(selected);
  return selected;
}

void ThemeDraw::_note_theme_change(int board_look_index) {
  push_recent_theme(session_.history.recent_theme_choices, board_look_index);
  session_.session_look = board_look_index;
  save_pending_ = true;
}

void ThemeDraw::flush_pending_save() {
  if (!save_pending_) return;
  // The flag drops before the save, so a failed one is not retried.
  save_pending_ = false;
  _save_theme_history();
}

bool ThemeDraw::_save_theme_history() {
  // An immediate save also covers a pending end-of-frame one.
  save_pending_ = false;
  if (store_ == nullptr) return false;
  return store_->save_theme_history(session_.history);
}

}  // namespace themes
