#pragma once

#include <memory>

#include "engine/render/shader_material.hpp"

namespace themes {

// The material a kept picture of an opaque layer is shown with: the plain program every frame
// already uses (a program of its own would be compiled when the picture first shows), unlit and
// without blending. One instance, so the copies of every still layer batch alike.
std::shared_ptr<engine::ShaderMaterial> opaque_copy_material();

}  // namespace themes
