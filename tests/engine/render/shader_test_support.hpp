#pragma once
// Renders small scenes with shader materials and compares pixels with a CPU reference.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/shader_material.hpp"

namespace engine::testing {

// One renderer for the shader tests, TIME fixed by the caller.
CanvasRenderer* shader_test_renderer();
Image render_with(Node& root, int width, int height, Color clear = {0, 0, 0, 1});
// The same, drawn into the shared window's own framebuffer (its lower left corner), whose rows
// and texel layout the driver keeps its own way; read back top row first.
Image render_to_window(Node& root, int width, int height, Color clear = {0, 0, 0, 1});

// A Node2D drawing one filled rect of `size` at the origin in `color`.
Node2D* add_rect(Node& parent, Vector2 position, Vector2 size, Color color = {1, 1, 1, 1});
std::shared_ptr<ShaderMaterial> material_from(const std::string& body);

Color pixel(const Image& image, int x, int y);
// Largest channel difference in 1/255 steps between the image and `expected` over the rect
// (pixels where `expected` returns a negative alpha are skipped).
int worst_difference(const Image& image, int x0, int y0, int x1, int y1,
                     const std::function<Color(float x, float y)>& expected);

}  // namespace engine::testing
