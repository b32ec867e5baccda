#pragma once
// Large pictures without a single transparent texel (such as the console's middle slice) need
// not blend over what lies below them: drawn with this material they overwrite the screen,
// which saves the software rasteriser a read of every pixel they cover, and a picture over the
// whole screen hides what was drawn before it. The picture is sampled and tinted as it is
// without a material.

#include <memory>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace themes {

// Every texel of `texture` is at full alpha (false for an empty or non-RGBA8 picture).
bool fully_opaque(const engine::Texture& texture);

// One material for all opaque pictures, so neighbouring ones still batch together.
const std::shared_ptr<engine::ShaderMaterial>& opaque_picture_material();

// Every frame: `picture` wears the opaque material exactly while `opaque` (its texture is
// fully_opaque, worked out once by the caller) and it is drawn at full opacity, every
// modulation above it included; else none, and it blends as usual.
void sync_opaque_picture(engine::CanvasItem& picture, bool opaque);

}  // namespace themes
