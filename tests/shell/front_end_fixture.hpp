#pragma once
// The front end in a headless tree over the fake view of play and its counting commands, laid
// out as the game lays it out (a 664-unit-wide logical screen scaled into the window). A fixture
// installs its components first, then calls `open()`.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/gui.hpp"
#include "fake_play.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/text/interface_language.hpp"

namespace shell::testing {

class FrontEndFixture : public ::testing::Test {
 public:
  FrontEndFixture() : commands_(view_), gui_(tree_) {
    shell::init_device_language("de");
    tree_.set_headless(true);
  }

  void open(engine::Vector2 size = {720, 1280}) {
    host_ = tree_.get_root()->add_child(std::make_unique<engine::Node>("Host"));
    front_end_ = host_->add_child(std::make_unique<shell::FrontEndShell>(
        play::PlayContext{view_, commands_, commands_, commands_, components_, *host_}));
    resize(size);
  }

  // The window at `size`, laid out as the game lays out its front end.
  void resize(engine::Vector2 size) {
    tree_.set_viewport_size({int(size.x), int(size.y)});
    const float scale = std::min(size.x / 664.0f, size.y / 1230.0f);
    view_.scale = scale;
    view_.logical = {664, size.y / scale};
    front_end_->relayout(
        {{{0, 0}, size}, size, {(size.x - 664 * scale) / 2, 0}, scale, view_.logical});
  }

  FakePlayView view_;
  FakeCommands commands_;
  play::Components components_;
  engine::SceneTree tree_;
  engine::Gui gui_;
  engine::Node* host_ = nullptr;
  shell::FrontEndShell* front_end_ = nullptr;
};

}  // namespace shell::testing
