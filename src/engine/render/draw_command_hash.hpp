#pragma once
// One number for what a recorded draw command draws: its transform, its kind and every field
// of its body, with the textures it reads and their versions. Two commands with the same number
// expand into the same triangles. Pure CPU work, no GL.

#include <cstdint>

#include "engine/render/content_hash.hpp"
#include "engine/render/draw_commands.hpp"

namespace engine {

void hash_draw_command(ContentHash& hash, const DrawCommand& command);

}  // namespace engine
