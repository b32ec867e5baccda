#pragma once
// The white five-petal flower the Porzellan ghost stamps on every cell; built once, shared.

#include <memory>

#include "engine/render/texture.hpp"

namespace feedback {

std::shared_ptr<engine::Texture> flower_stamp();

}  // namespace feedback
