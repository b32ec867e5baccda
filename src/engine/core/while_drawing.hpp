#pragma once
// A child node that runs its owner's work in the frame's while-drawing step
// (Node::set_process_while_drawing): for a node whose _process has a part that changes nothing
// the frame draws (work made ahead for later frames) beside a part that must come before
// drawing. Processes as its parent does (its mode inherits), paused and all.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/node.hpp"

namespace engine {

class WhileDrawing final : public Node {
 public:
  WhileDrawing(std::string name, std::function<void()> work)
      : Node(std::move(name)), work_(std::move(work)) {
    set_process_while_drawing(true);
  }

 protected:
  void _process(double) override {
    if (work_) work_();
  }

 private:
  std::function<void()> work_;
};

}  // namespace engine
