#pragma once
// `ShellBackdrop`: the calm backdrop behind the menu pages, drawn by one control: the base
// colour, three soft glows that drift slowly, and on the loading page fourteen rounded tiles in
// the look's palette floating upwards. Tile styles are made only in `configure` and the glow
// picture once for every backdrop, so drawing makes nothing. It moves only while its frame
// update runs (the loading page with motion allowed).

#include <memory>
#include <span>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"

namespace shell {

class ShellBackdrop : public engine::Control {
 public:
  static constexpr double MAX_STEP = 0.1;  // seconds per frame at most

  ShellBackdrop();

  void configure(engine::Color background, engine::Color color,
                 std::span<const engine::Color> colors, engine::Vector2 area, bool reduce);
  // Runs the frame update (the clock and a redraw every frame) or stops it.
  void set_animating(bool animating);
  bool is_animating() const { return animating_; }

  engine::Vector2 extent{720, 1280};
  // Set on the result screen's own backdrop, which holds a "ThemeBackground" child and so
  // shows only its base colour.
  bool result_mode = false;

  engine::Color base() const { return base_; }
  engine::Color accent() const { return accent_; }
  const std::vector<engine::Color>& palette() const { return palette_; }
  std::size_t tile_style_count() const { return styles_.size(); }
  bool reduced() const { return reduced_; }
  double clock() const { return clock_; }

  // The 256 by 256 glow shared by every backdrop, made on first need.
  static std::shared_ptr<engine::Texture> glow_texture();

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  engine::Color base_ = engine::Color::hex_rgb(0x17151F);
  engine::Color accent_ = engine::Color::hex_rgb(0xD992FF);
  std::vector<engine::Color> palette_;
  std::vector<std::shared_ptr<engine::StyleBoxFlat>> styles_;
  double clock_ = 0;
  bool reduced_ = false;
  bool animating_ = false;
};

}  // namespace shell
