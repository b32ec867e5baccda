#pragma once
// A juice sink that keeps every call, for the tests of what the emitters hand the juice layer.

#include <vector>

#include "feedback/juice_fx.hpp"

namespace feedback::testing {

class RecordingJuiceSink final : public JuiceSink {
 public:
  void burst(const BurstRequest& request) override { bursts.push_back(request); }
  void ring(const RingRequest& request) override { rings.push_back(request); }
  void line_edge(const LineEdgeRequest& request) override { line_edges.push_back(request); }
  void accent(const AccentRequest& request) override { accents.push_back(request); }
  void clear_chips() override { ++chip_clears; }
  void clear() {
    bursts.clear();
    rings.clear();
    line_edges.clear();
    accents.clear();
    chip_clears = 0;
  }

  std::vector<BurstRequest> bursts;
  std::vector<RingRequest> rings;
  std::vector<LineEdgeRequest> line_edges;
  std::vector<AccentRequest> accents;
  int chip_clears = 0;
};

}  // namespace feedback::testing
