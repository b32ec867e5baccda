#pragma once
// Joins every deal job when the game node leaves the tree. Children leave last-first and the
// game node adds this one after its diagnostics node, so the jobs are cancelled and joined
// while the diagnostics session still records, before the game node's own exit runs.

#include <functional>
#include <utility>

#include "engine/core/node.hpp"

namespace game {

class DealJoinNode : public engine::Node {
 public:
  explicit DealJoinNode(std::function<void()> join)
      : engine::Node("DealJobsJoin"), join_(std::move(join)) {}

 protected:
  void _exit_tree() override {
    if (join_) join_();
  }

 private:
  std::function<void()> join_;
};

}  // namespace game
