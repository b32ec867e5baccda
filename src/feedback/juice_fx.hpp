#pragma once
// `JuiceFX`'s records: the one shared layer of short-lived sparks, texture chips, expanding
// rings, line-edge sprites and look motifs. Every placement, pickup, line clear and score arrival
// that wants a small burst adds plain records here; the layer ages, moves and retires them, each
// list under a fixed cap. Pure data: the drawing node (nodes/juice_layer) paints the records.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"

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

struct LineEdgeRequest {
  Vector2 origin;
  Vector2 outward;  // unit
  std::shared_ptr<engine::Texture> art;
  Color tint;
  int lines = 1;
};

// A look motif; only the kinds of Neon (1), Apricot (2), Opal (4), Chrome (5) and Holo (6)
// exist, others are ignored.
struct AccentRequest {
  Vector2 origin;
  Color tint;
  int kind = 0;
  float power = 1.0f;
};

// What every emitter hands the shared juice layer.
class JuiceSink {
 public:
  virtual ~JuiceSink() = default;
  virtual void burst(const BurstRequest& request) = 0;
  virtual void ring(const RingRequest& request) = 0;
  virtual void line_edge(const LineEdgeRequest& request) = 0;
  virtual void accent(const AccentRequest& request) = 0;
  // Removes every particle that carries a chip texture.
  virtual void clear_chips() = 0;
};

struct JuiceParticle {
  Vector2 p;
  Vector2 v;         // units per second
  float age = 0.0f;  // negative while its start delay runs
  float life = 0.5f;
  float size = 3.0f;
  Color color;
  float angle = 0.0f;
  float spin = 0.0f;  // radians per second
  bool shard = false;
  bool star = false;
  bool heart = false;
  bool celebration = false;
  std::shared_ptr<engine::Texture> chip;
};

struct JuiceRing {
  Vector2 p;
  Color color;
  float radius = 90.0f;  // final radius
  float age = 0.0f;
};

struct JuiceMotif {
  Vector2 p;
  Color color;
  int kind = 1;
  float power = 1.0f;
  float age = 0.0f;
};

struct JuiceLineEdge {
  Vector2 p;
  Vector2 out;
  std::shared_ptr<engine::Texture> art;
  Color tint;
  int lines = 1;  // 1 to 5
  float age = 0.0f;
  float life = 0.38f;
};

class JuiceFX final : public JuiceSink {
 public:
  static constexpr int LIMIT = 220;
  static constexpr int RING_LIMIT = 12;
  static constexpr int MOTIF_LIMIT = 12;
  static constexpr int LINE_EDGE_LIMIT = 32;
  static constexpr float RING_LIFE = 0.38f;
  static constexpr float RING_START_RADIUS = 14.0f;
  static constexpr float MOTIF_LIFE = 0.54f;
  static constexpr float LINE_EDGE_START_AGE = -0.035f;

  explicit JuiceFX(std::uint64_t seed);

  // The look's particle family, set by a look switch: shards on glass (Opal), hearts on plush,
  // no stars on Apricot (`rounded`). Only new particles take it.
  void set_look_flags(bool plush, bool rounded, bool glass);

  void burst(const BurstRequest& request) override;
  void ring(const RingRequest& request) override;
  void line_edge(const LineEdgeRequest& request) override;
  void accent(const AccentRequest& request) override;
  void clear_chips() override;

  // Ages, moves and retires the records by `delta` seconds.
  void update(double delta);
  // The round reset: nothing left.
  void clear();
  bool empty() const {
    return particles_.empty() && rings_.empty() && motifs_.empty() && line_edges_.empty();
  }

  const std::vector<JuiceParticle>& particles() const { return particles_; }
  const std::vector<JuiceRing>& rings() const { return rings_; }
  const std::vector<JuiceMotif>& motifs() const { return motifs_; }
  const std::vector<JuiceLineEdge>& line_edges() const { return line_edges_; }
  bool plush() const { return plush_; }
  bool rounded() const { return rounded_; }
  bool glass() const { return glass_; }

  // Whether `accent` draws a motif of this kind.
  static bool is_motif_kind(int kind);
  static float line_edge_life(int lines);

 private:
  float uniform(float lo, float hi);

  engine::Rng rng_;
  bool plush_ = false;
  bool rounded_ = false;
  bool glass_ = false;
  std::vector<JuiceParticle> particles_;  // oldest first
  std::vector<JuiceRing> rings_;
  std::vector<JuiceMotif> motifs_;
  std::vector<JuiceLineEdge> line_edges_;
};

}  // namespace feedback
