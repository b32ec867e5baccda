/*
 * Picks the pulse's numbers from a clear's line count and its shader variant from the active look,
 * as two lookups that share no state.
 */
#include "feedback/line_clears/pulse/pulse_rows.hpp"

#include <algorithm>
#include <array>

#include "themes/bleistift/theme.hpp"
#include "themes/glitch/theme.hpp"

namespace line_clears {

PulseRow pulse_row(int line_count) {
  static constexpr std::array<PulseRow, 6> rows = {{{0.43f, 0.59f, 0.69f},
                                                    {0.62f, 0.71f, 0.82f},
                                                    {0.84f, 0.85f, 0.96f},
                                                    {0.99f, 0.96f, 1.05f},
                                                    {1.17f, 1.08f, 1.17f},
                                                    {1.36f, 1.21f, 1.29f}}};
  // A count of 0 reads the first row and 9 the sixth, so the index stays within 0 to 5.
  return rows[std::size_t(std::clamp(line_count, 1, 6) - 1)];
}

int clear_pulse_kind(int look_id, const themes::BoardLook& look) {
  // The order settles ties: a look with both water and grayscale set gets 1, not 5.
  if (look.water) return 1;
  if (look_id == themes::PaperTheme::ID) return 2;
  if (look.plush) return 3;
  if (look_id == themes::GlitchTheme::ID) return 4;
  if (look.grayscale) return 5;
  return 0;
}

}  // namespace line_clears
