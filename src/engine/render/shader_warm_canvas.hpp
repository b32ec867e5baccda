#pragma once
// Programs made before play needs them. On the software rasteriser a program's first draw also
// compiles its code for the framebuffer's formats and the draw's state, several milliseconds on
// the game's thread, so linking alone would not spare the frame of an effect's first show. The
// children of a ShaderWarmCanvas are drawn, when it asks, into the frame's own framebuffer just
// before that frame's clear wipes them: the same formats and state as play's draws, and not a
// pixel of the frame changes.

#include <memory>
#include <string_view>

#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"

namespace engine {

class ShaderWarmCanvas : public OffscreenCanvas {
 public:
  ShaderWarmCanvas();
};

// How an effect draws its shader: the rasteriser's code differs between them.
enum class ShaderSampleForm { Rect, Instanced };

struct ShaderSample {
  std::string_view path;  // shader resource path
  BlendMode blend = BlendMode::Mix;
  ShaderSampleForm form = ShaderSampleForm::Rect;
};

// A small item drawing `sample`'s shader in its form, with the shader's defaults.
std::unique_ptr<Node2D> make_shader_sample(const ShaderSample& sample);

}  // namespace engine
