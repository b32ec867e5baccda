#pragma once
// The water look's line-clear effect, a member of the opal family: the tier's word in wet
// lettering over a moving water sheet, up to three pools flowing across the sheet along the
// tier's path and droplets thrown off their rims. Sheet, lettering and droplets all read the
// one flow state (`WaterFlow`), so they move as one body of water. No board light, no gem
// glows, no refractions.

#include <memory>
#include <vector>

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/water/water_flow.hpp"

namespace line_clears {

inline constexpr const char* WATER_SHEET_SHADER = "feedback/line-clears/wasser-clears/water_sheet";
inline constexpr const char* WATER_LETTERING_SHADER =
    "feedback/line-clears/wasser-clears/water_lettering";
std::shared_ptr<engine::Shader> water_lettering_shader();

class WaterClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;

  // For tests and tools. The sheet node is the drawn part of the sheet, the box round its pools.
  engine::ColorRect* sheet() const { return sheet_; }
  const std::vector<water::Droplet>& droplets() const { return droplets_; }
  float flow_phase() const { return flow_phase_; }

 protected:
  void _enter_tree() override;
  void _update_pose() override;
  void _draw() override;

 private:
  bool wet() const;

  engine::ColorRect* sheet_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> sheet_paint_;
  std::vector<water::Droplet> droplets_;
  float flow_phase_ = 0.0f;
  Vector2 sheet_origin_;  // the whole sheet's corner; only its wet part is drawn
  water::FlowState current_{};
  bool sampled_ = false;
};

}  // namespace line_clears
