#pragma once
// Which layer of the shadow maps holds a shadowed light's picture. A light's shadow depends only
// on where it stands, its reach and softness and the occluder edges it sees, not on its colour
// or energy: while those stay, the map traced once serves every later frame, and every lit item
// over it reads its shadow instead of tracing it again. Pure bookkeeping, no GL.

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct ShadowMapKey {
  int width = 0, height = 0;  // of the target the map lies over
  Vector2 light, half_size;
  float smooth = 0;
  std::vector<float> edges;  // the light's row of occluder edges, as uploaded
  bool operator==(const ShadowMapKey&) const = default;
};

class ShadowMapCache {
 public:
  explicit ShadowMapCache(int layers) : slots_(static_cast<std::size_t>(layers)) {}

  struct Place {
    int layer = 0;
    bool fresh = false;  // the layer is to be traced for the key
    // Where the layer held a map of the same light, reach and softness over the same target
    // (only its occluders differ): that map's edges, and `after_edges` is set. Tracing where
    // the occluders changed is then enough.
    std::vector<float> edges_before;
    bool after_edges = false;
  };
  // The layer that holds `key`'s map, or else the one that held this light's map with other
  // occluders most lately, or else the one longest unused, given over to it. A layer placed
  // since the last `begin_pass` is not given away: when every layer is, the key gets none
  // (layer -1).
  Place place(const ShadowMapKey& key);
  // A new frame's drawing starts: every map may be given away again.
  void begin_pass() { ++pass_; }
  // Every layer forgotten (their pictures lost).
  void clear();
  int layers() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    bool valid = false;
    ShadowMapKey key;
    long long used = -1;  // when it was last placed
    long long pass = -1;  // and in which pass
  };
  std::vector<Slot> slots_;
  long long placed_ = 0, pass_ = 0;
};

}  // namespace engine
