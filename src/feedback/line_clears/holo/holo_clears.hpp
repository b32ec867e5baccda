#pragma once
// The Holo look's clears. `HoloClears` turns the opal family's gem lettering into holographic
// foil: the gem shader always in its light edition, foil colours per tier and a foil pattern
// that runs with the age (so the word shimmers until the end); `MotionStudy`, the look's effect,
// keeps that and draws around the word an orb sweep along every cleared line and one figure of
// glowing pearls per tier.

#include "feedback/line_clears/holo/holo_tables.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"

namespace line_clears {

class HoloClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;

 protected:
  void _update_pose() override;
};

class MotionStudy final : public HoloClears {
 protected:
  void _draw() override;

 private:
  void _draw_spot(const holo::Spot& spot);
  void _draw_pearl(const holo::Pearl& pearl);
};

}  // namespace line_clears
