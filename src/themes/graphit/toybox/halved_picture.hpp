#pragma once
// A picture made at half the size of its file (see themes::halve) when first drawn.

#include <memory>
#include <string_view>

#include "engine/render/texture.hpp"
#include "themes/art/halved_image.hpp"

namespace themes::toybox {

// The resource at `path` made at half its size when first drawn; one that cannot be loaded is
// the engine's placeholder, as load_texture_on_use gives it.
std::shared_ptr<engine::Texture> load_halved_on_use(std::string_view path);

}  // namespace themes::toybox
