// Cost of one scene-tree frame with many processing nodes, the baseline later work compares
// against. Report only.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.hpp"

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace {

class Spinner : public engine::Node {
 public:
  double angle = 0.0;

 protected:
  void _process(double delta) override { angle += delta; }
};

// 10 000 processing nodes as 100 groups of 100, like tiles under their boards.
void build(engine::SceneTree& tree, int groups, int per_group) {
  for (int g = 0; g < groups; ++g) {
    auto* group = tree.get_root()->add_child(std::make_unique<engine::Node>("group"));
    for (int i = 0; i < per_group; ++i) {
      auto* spinner = group->add_child(std::make_unique<Spinner>());
      spinner->set_process_priority(i % 3);
    }
  }
}

void BM_ProcessFrame10000Nodes(benchmark::State& state) {
  engine::SceneTree tree;
  build(tree, 100, 100);
  tree.process_frame(0.016);  // settles the cached lists
  tree.process_frame(0.016);
  const long long before = bench::allocation_count();
  for (auto _ : state) tree.process_frame(0.016);
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["allocs_per_frame"] =
      double(bench::allocation_count() - before) / double(state.iterations());
}
BENCHMARK(BM_ProcessFrame10000Nodes);

// 10 000 nodes of which only 100 override _process: plain nodes must cost nothing.
void BM_ProcessFrameMostlyPlainNodes(benchmark::State& state) {
  engine::SceneTree tree;
  for (int g = 0; g < 100; ++g) {
    auto* group = tree.get_root()->add_child(std::make_unique<engine::Node>("group"));
    group->add_child(std::make_unique<Spinner>());
    for (int i = 0; i < 99; ++i) group->add_child(std::make_unique<engine::Node>("plain"));
  }
  tree.process_frame(0.016);
  tree.process_frame(0.016);
  for (auto _ : state) tree.process_frame(0.016);
}
BENCHMARK(BM_ProcessFrameMostlyPlainNodes);

// A frame after the tree changed: the process list is rebuilt once.
void BM_ProcessFrameAfterTreeChange(benchmark::State& state) {
  engine::SceneTree tree;
  build(tree, 100, 100);
  tree.process_frame(0.016);
  engine::Node* root = tree.get_root();
  for (auto _ : state) {
    root->move_child(root->get_child(0), -1);
    tree.process_frame(0.016);
  }
}
BENCHMARK(BM_ProcessFrameAfterTreeChange);

}  // namespace

BENCHMARK_MAIN();
