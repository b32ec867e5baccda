#pragma once
// The relief look's line-clear effect, a member of the opal family: the tier's word embossed in
// near-white and porcelain with an orange foot and a darker orange wall, a warm shadow and an
// orange glow under it, the opal light along the cleared lines, and small white and orange
// tiles that lift off around the word, turn over and settle away (from seven lines a second,
// weaker wave follows). It shares nothing with the pressed tiles on the board.

#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/relief/relief_lift.hpp"

namespace line_clears {

class ReliefClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;

 protected:
  void _draw() override;

 private:
  // A lifted tile's dark side and lit top (its shadow is drawn apart, with the other shadows).
  void _draw_lifted_faces(const relief::LiftedTile& tile);
};

}  // namespace line_clears
