/*
 * Stores the board rectangle before starting the common launch, so field() is already current
 * while launch() runs.
 */
#include "feedback/line_clears/lettering/impact_variants.hpp"

namespace line_clears {

void ImpactVariants::launch_impact(int style, int combo_value, const Rect2& area,
                                   std::span<const std::int32_t> rows, float pitch) {
  (void)rows;
  (void)pitch;
  field_ = area;
  launch(style, combo_value);
}

}  // namespace line_clears
