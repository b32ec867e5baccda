#pragma once
// What one record of a water pool draws as: the instanced quad's transform (its scale is the
// drawn radius), colour and four-component custom value. Pure.

#include <array>

#include "engine/core/math.hpp"

namespace themes::water {

struct PoolInstance {
  engine::Vector2 position;
  engine::Vector2 scale{1, 1};
  float rotation = 0.0f;
  engine::Color color{1, 1, 1, 1};
  std::array<float, 4> custom{};
};

inline constexpr float FULL_TURN = 6.28318530718f;

// Before appending to a full list the first slot gives way: the last record moves into it.
template <class Record>
void make_room(std::vector<Record>& records, std::size_t limit) {
  if (records.size() < limit) return;
  records.front() = records.back();
  records.pop_back();
}

}  // namespace themes::water
