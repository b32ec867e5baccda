#pragma once
// The one material the board's effect layers (juice, radiance, board-clear effect, blooms) wear
// so that they give way near the tray: what they draw, its alpha multiplied by the background
// presence of the clarity band. Built on first use; the stage sync feeds its band and colours.

#include <memory>

#include "engine/render/shader_material.hpp"

namespace themes {

std::shared_ptr<engine::ShaderMaterial> background_fade_material();

}  // namespace themes
