#pragma once
// The shared juice layer node (drawing order 16): draws the records of `JuiceFX` (motifs and
// line edges, then in its children the rings and the particles on top) and updates only while
// something lives; every adding call switches the update on again.

#include <cstdint>

#include "engine/render/canvas_item.hpp"
#include "feedback/juice_fx.hpp"
#include "feedback/nodes/juice_particles.hpp"
#include "feedback/nodes/juice_rings.hpp"

namespace feedback {

class JuiceLayer final : public engine::Node2D, public JuiceSink {
 public:
  static constexpr int Z_INDEX = 16;

  explicit JuiceLayer(std::uint64_t seed);

  void set_look_flags(bool plush, bool rounded, bool glass);
  void burst(const BurstRequest& request) override;
  void ring(const RingRequest& request) override;
  void line_edge(const LineEdgeRequest& request) override;
  void accent(const AccentRequest& request) override;
  void clear_chips() override;
  // Empties the four lists, switches the update off and redraws.
  void clear();

  const JuiceFX& model() const { return model_; }
  // Every call also goes to `observer` (tests); null stops that.
  void set_observer(JuiceSink* observer) { observer_ = observer; }

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void wake();
  // This layer's drawing and its children's.
  void redraw();
  void draw_motif(const JuiceMotif& motif);
  void draw_line_edge(const JuiceLineEdge& edge);

  JuiceFX model_;
  JuiceSink* observer_ = nullptr;
  JuiceRings* rings_ = nullptr;
  JuiceParticles* particles_ = nullptr;
};

}  // namespace feedback
