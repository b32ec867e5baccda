#pragma once
// The clay view's test and benchmark fixture: an owner with the nominal 720 x 1280 layout, and
// a forced scene with clay bodies standing in board wells and stains on the tray, as a round in
// the clay look would show them (the view's own frame sync is not needed for it).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/loader/resource_loader.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes::testing {

class FakeClayGame : public ClayViewGame {
 public:
  engine::Vector2 logical = {664, 1230};
  engine::Vector2 board = {37, 300};
  float scale = 1280.0f / 1230.0f;
  float window = 1.0f;
  engine::Vector2 visible = {720, 1280};
  engine::ResourceLoader* loader = nullptr;

  engine::Vector2 logical_size() const override { return logical; }
  engine::Vector2 board_position() const override { return board; }
  float layout_scale() const override { return scale; }
  float window_scale() const override { return window; }
  engine::Vector2 visible_size() const override { return visible; }
  engine::ResourceLoader* resource_loader() const override { return loader; }
};

// Shows the view with `bodies` bodies in the board's wells (form = cell mod 9 when there are
// more than nine, else one of each form in a spread of cells) and `stains` stains, and sets the
// viewport to render every frame.
void force_clay_scene(ClayView& view, int bodies, int stains);

// A copy of the generated clay runtime folder, for tests that spoil one of its files.
struct ClayInstallCopy {
  std::filesystem::path root;
  ClayInstallCopy();
  ~ClayInstallCopy();
  std::filesystem::path runtime() const { return root / "themes/zudev/assets/runtime"; }
};

// The view's shader files copied into a folder that is searched first while this lives, for
// tests that spoil one of them.
struct ClayShaderFolder {
  std::filesystem::path root;
  std::vector<std::string> before;
  ClayShaderFolder();
  ~ClayShaderFolder();
  std::filesystem::path zudev() const { return root / "themes/zudev"; }
};

}  // namespace themes::testing
