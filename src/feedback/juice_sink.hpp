#pragma once
// Where placement sparks and rings go. STAND-IN for the shared juice layer: only
// `burst` and `ring`, with the layer's parameters, so the board feedback can emit now. The
// in-game feedback issue builds the whole layer (particles, caps, drawing) behind it.

#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class Texture;
}

namespace feedback {

using engine::Color;
using engine::Vector2;

struct BurstRequest {
  Vector2 origin;
  Color tint;
  int count = 0;
  float power = 1.0f;
  bool celebration = false;
  float delay = 0.0f;
  Vector2 direction;  // zero: every direction
  std::shared_ptr<engine::Texture> chip;
  float chip_life = 0.0f;
};

struct RingRequest {
  Vector2 origin;
  Color tint;
  float radius = 90.0f;
};

class JuiceSink {
 public:
  virtual ~JuiceSink() = default;
  virtual void burst(const BurstRequest& request) = 0;
  virtual void ring(const RingRequest& request) = 0;
};

// Keeps every call, for tests and for presentations that replay them.
class RecordingJuiceSink final : public JuiceSink {
 public:
  void burst(const BurstRequest& request) override { bursts.push_back(request); }
  void ring(const RingRequest& request) override { rings.push_back(request); }
  void clear() {
    bursts.clear();
    rings.clear();
  }

  std::vector<BurstRequest> bursts;
  std::vector<RingRequest> rings;
};

}  // namespace feedback
