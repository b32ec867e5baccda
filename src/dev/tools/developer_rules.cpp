/*
 * Works out the developer tools' sort order, number limits and layout from arguments and constants
 * alone, keeping no state between calls.
 */
#include "dev/tools/developer_rules.hpp"

#include <algorithm>
#include <cmath>

#include "themes/catalog/theme_catalog.hpp"

namespace dev::tools {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

int natural_compare_ci(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      // Leading zeros carry no value; then the longer run is the larger number.
      std::size_t ai = i;
      std::size_t bj = j;
      while (ai < a.size() && a[ai] == '0') ++ai;
      while (bj < b.size() && b[bj] == '0') ++bj;
      std::size_t ae = ai;
      std::size_t be = bj;
      while (ae < a.size() && is_digit(a[ae])) ++ae;
      while (be < b.size() && is_digit(b[be])) ++be;
      if (ae - ai != be - bj) return ae - ai < be - bj ? -1 : 1;
      // Runs of equal length sort as text just as by value, so nothing is parsed and long runs
      // cannot overflow. "007" and "7" both leave "7" and count as equal; the scan then goes on
      // behind both runs.
      const int digits = a.substr(ai, ae - ai).compare(b.substr(bj, be - bj));
      if (digits != 0) return digits < 0 ? -1 : 1;
      i = ae;
      j = be;
      continue;
    }
    // Bytes beyond ASCII (umlauts) compare by their UTF-8 bytes.
    const unsigned char ca = static_cast<unsigned char>(lower(a[i]));
    const unsigned char cb = static_cast<unsigned char>(lower(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i == a.size() && j == b.size()) return 0;
  return i == a.size() ? -1 : 1;
}

std::vector<LookItem> developer_look_items(
    const std::function<std::string(std::string_view)>& translate) {
  std::vector<LookItem> items;
  items.push_back({translate("Graphit"), themes::DEFAULT_LOOK_ID});
  for (int id = 0; id < themes::LOOK_COUNT; ++id) {
    if (id == themes::CLAY_THEME) continue;
    items.push_back({translate(themes::BOARD_LOOKS[std::size_t(id)].name), id});
  }
  // Sorted after translating, so the order follows the shown labels; equal labels keep the order
  // of insertion.
  std::stable_sort(items.begin(), items.end(), [](const LookItem& a, const LookItem& b) {
    return natural_compare_ci(a.label, b.label) < 0;
  });
  return items;
}

int shown_in_box(long long value, int max_value) {
  return int(std::clamp<long long>(value, 0, max_value));
}

int bumped_combo(int combo_level) {
  return std::min(combo_level + COMBO_BUMP, COMBO_BOX_MAX);
}

int whole_value(double value) {
  // Rounding has no defined result for NaN or infinity, so both become 0; the bound of 1e9 keeps
  // the rest within an int.
  if (!std::isfinite(value)) return 0;
  return int(std::lround(std::clamp(value, -1e9, 1e9)));
}

MenuLayout menu_layout(float width, float height) {
  MenuLayout layout;
  // Only ever shrinks: a width of 664 gives 636 / 644, about 0.988, and a left edge of 14.
  layout.scale = std::min(1.0f, (width - 28.0f) / PANEL_WIDTH);
  const float left = (width - PANEL_WIDTH * layout.scale) / 2.0f;
  layout.header = {left, 14.0f};
  layout.scroll = {left, 24.0f + HEADER_HEIGHT * layout.scale};
  // Divided by the scale because the area is drawn scaled; on screen it then ends 14 units above
  // the bottom.
  layout.scroll_size = {PANEL_WIDTH, (height - layout.scroll.y - 14.0f) / layout.scale};
  const float quick_width = std::min(616.0f, width - 24.0f);
  layout.quick_bar = {{(width - quick_width) / 2.0f, height - QUICK_BAR_HEIGHT - 14.0f},
                      {quick_width, QUICK_BAR_HEIGHT}};
  return layout;
}

engine::Vector2 picker_frame_size(engine::Vector2 screen) {
  const float half_width = std::min(310.0f, screen.x / 2.0f - 16.0f);
  const float half_height = std::min(460.0f, screen.y / 2.0f - 24.0f);
  // A tiny screen makes the halves negative, hence the floor at 0. A screen of 720 by 1280 gives
  // 620 by 920.
  return {2.0f * std::max(0.0f, half_width), 2.0f * std::max(0.0f, half_height)};
}

}  // namespace dev::tools
