#pragma once
// The Lumen look's line-clear effect, a member of the opal family: opal's word, timing and
// caption poses in warm parchment lamp lettering, and light instead of all of opal's drawing.
// One light per cleared line rises from the word's letters and flies out over the board on a
// curved path; each drives a real point light of the Lumen light stage (the first with
// shadows), and the first also stands in for the held piece's light among the lights the wet
// board reflects for as long as the clear runs. Soft glows sit at the lights and on the word
// while they are near it, and fireflies circle the letters, the same ones at every clear of a
// tier. A seven-line clear is lit a little cooler.
//
// Without a stage (never attached) it poses and draws the same and drives no lights. Main
// thread only; the stage's own lights stay the stage's.

#include <array>
#include <memory>
#include <vector>

#include "engine/render/light_2d.hpp"
#include "engine/render/shader.hpp"
#include "feedback/line_clears/lumen/lumen_tables.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"

namespace themes::lumen {
class LumenLighting;
}

namespace line_clears {

inline constexpr const char* LAMP_LETTERING_SHADER =
    "feedback/line-clears/lumen-clears/lamp_lettering";
std::shared_ptr<engine::Shader> lamp_lettering_shader();

class LumenClears : public OpalClears {
 public:
  static constexpr float LAMP_HEIGHT = 133.0f;

  // Once, right after the dispatcher made the effect: takes eight lamps from the stage's light
  // factory and finds the held light's place among the stage's reflected lights.
  void attach_lighting(themes::lumen::LumenLighting& stage);

  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  // Also switches the lamps off and gives the held light its reflection slot back.
  void stop() override;

  // Where light `index` leaves the word: its letter centre, 4 units lower.
  Vector2 light_origin(int index) const;
  // The point at `travel` (0 the first letter, 1 the last) along the title's letter centres.
  Vector2 _letter_center(float travel) const;

  // For tests and tools.
  themes::lumen::LumenLighting* stage() const { return stage_; }
  const std::vector<engine::PointLight2D*>& lamps() const { return lamps_; }
  int reflection_slot() const { return reflection_slot_; }
  Color light_tint() const { return light_tint_; }
  // (x, y, radius, energy) per light: in canvas units for the lettering, in effect space here.
  const std::array<engine::ShaderVec4, lumen::MAX_LIGHTS>& ink_lights() const { return ink_lights_; }
  const std::vector<engine::ShaderVec4>& light_points() const { return light_points_; }
  float word_glow() const { return word_glow_; }
  const std::vector<lumen::Firefly>& fireflies() const { return fireflies_; }

 protected:
  void _update_pose() override;
  void _draw() override;

 private:
  bool lit() const;
  void switch_lamps_off();
  void fly_lights();

  themes::lumen::LumenLighting* stage_ = nullptr;
  std::vector<engine::PointLight2D*> lamps_;
  int reflection_slot_ = -1;
  bool slot_error_told_ = false;
  Color light_tint_ = lumen::WARM;
  std::array<engine::ShaderVec4, lumen::MAX_LIGHTS> ink_lights_{};
  std::vector<engine::ShaderVec4> light_points_;
  float word_glow_ = 0.0f;
  std::vector<lumen::Firefly> fireflies_;
};

}  // namespace line_clears
