#pragma once
// A 64-bit running hash of words, for telling whether what is drawn changed: a frame's vertices
// (a few hundred kilobytes every frame) or a cached item's recorded commands. Floats count by
// value, so -0 and 0, which draw alike, hash alike.

#include <bit>
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {

class ContentHash {
 public:
  void add(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 29;
  }
  void add(float value) {
    if (value == 0.0f) value = 0.0f;  // -0 draws as 0
    add(std::uint64_t{std::bit_cast<std::uint32_t>(value)});
  }
  void add(bool value) { add(std::uint64_t{value ? 1u : 0u}); }
  void add(const Vector2& v) { add(v.x), add(v.y); }
  void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
  void add(const Rect2& r) { add(r.position), add(r.size); }
  void add(const Transform2D& t) { add(t.x), add(t.y), add(t.origin); }
  void add_pointer(const void* p) { add(std::uint64_t{reinterpret_cast<std::uintptr_t>(p)}); }
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

}  // namespace engine
