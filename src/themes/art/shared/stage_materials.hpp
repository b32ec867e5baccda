#pragma once
// The full-screen backdrop materials of the stage: `LivingStageArt` with the shared stage shader
// most looks wear, and the backdrop materials of the Neon, Apricot, Holo and Glasierte Keramik
// records (`background_material()`). Each is made once, on first request, and shared for the
// rest of the run; the stage sync sets its parameters every frame, so a caller that needs its
// own values takes a copy.

#include <memory>

#include "engine/render/shader_material.hpp"
#include "themes/catalog/stage_plan.hpp"

namespace themes {

struct LivingStageArt {
  // The shader file of the shared stage material.
  static constexpr std::string_view SHADER = "themes/shared/stage";

  // Builds `surface` once.
  static void prepare();
  static const std::shared_ptr<engine::ShaderMaterial>& surface();
  // The stage backdrop material of a look id.
  static std::shared_ptr<engine::ShaderMaterial> select(int look_id);
};

// `background_material()` of the looks with a backdrop shader of their own.
std::shared_ptr<engine::ShaderMaterial> neon_background_material();
std::shared_ptr<engine::ShaderMaterial> apricot_background_material();
std::shared_ptr<engine::ShaderMaterial> holo_background_material();
// Built with the record's fixed parameters (top, bottom, field tint, daylight, relief, ...).
std::shared_ptr<engine::ShaderMaterial> ceramic_background_material();

}  // namespace themes
