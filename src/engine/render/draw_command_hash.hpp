#pragma once
// One number for what a recorded draw command draws: its transform, its kind and every field
// of its body, with the textures it reads and their versions. Two commands with the same number
// expand into the same triangles. Pure CPU work, no GL.

#include <cstdint>

#include "engine/render/draw_commands.hpp"

namespace engine {

// A 64-bit running hash of words; floats count by value (0 and -0 alike).
class ContentHash {
 public:
  void add(std::uint64_t v) { h_ = (h_ ^ v) * 1099511628211ull + 0x9E3779B97F4A7C15ull; }
  void add(float f);
  void add(Vector2 v) {
    add(v.x);
    add(v.y);
  }
  void add(const Color& c);
  void add(const Rect2& r) {
    add(r.position);
    add(r.size);
  }
  void add(const Transform2D& t) {
    add(t.x);
    add(t.y);
    add(t.origin);
  }
  void add_pointer(const void* p) {
    add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

void hash_draw_command(ContentHash& hash, const DrawCommand& command);

}  // namespace engine
