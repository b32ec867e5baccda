#pragma once
// The Lumen clear's flash tiles. A cleared cell is already empty in the board model, but it does
// not vanish at once: a tile covers it from the moment the clear's sweep starts, lights up when
// the sweep reaches it (the same per-cell delays and hold the light stage sweeps by), then fades
// and shrinks. One tile per cell, made the first time that cell flashes and reused from then on,
// all of them sharing one material; no light reaches them. A child of the game node at its
// origin, so its coordinates are layout units; it holds nothing of the game but its running
// flashes. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/lumen/stage/lumen_play.hpp"

namespace themes::lumen {

inline constexpr const char* CLEAR_TILE_SHADER = "themes/lumen/clear_tile";

// One flash at `elapsed` seconds past its cell's delay, with the given hold.
struct FlashLook {
  float amount = 0.0f;  // the tile's green channel: how lit it is
  float alpha = 1.0f;   // the tile's own opacity
  float scale = 1.0f;
};
FlashLook flash_look(double elapsed, double hold, bool reduced_motion);

class LumenClear : public engine::Node2D {
 public:
  // Above the board, below the dragged piece (20) and the heads-up display (30).
  static constexpr int Z = 10;
  static constexpr float CELL_SIZE = 72.0f;
  static constexpr float STEP = 74.0f;
  // A cell covers this share of its tile's side: the flash reaches ~12.65 units past the cell.
  static constexpr float FACE_FRACTION = 0.74f;
  static constexpr float TILE_SIDE = CELL_SIZE / FACE_FRACTION;
  // Every Lumen colour sends this red; the shader reads the flash's warmth from it.
  static constexpr float RED_CAP = 0.28f;

  struct Timing {
    double delay = 0.0;
    double hold = 0.0;
  };

  LumenClear();

  // Flashes every listed cell, replacing whatever ran before; `delays` holds every listed cell.
  // Reads the cleared cells' placed colours, which a clear leaves in the model.
  void start(const LumenPlay& game, const std::vector<int>& indices,
             const std::map<int, double>& delays, double hold);
  // Advances and places the running flashes; a time step of 0 only places them.
  void sync(const LumenPlay& game, double delta);
  // Ends every flash at once.
  void reset();

  // For tests and tools.
  const std::map<int, Timing>& active() const { return active_; }
  const std::vector<int>& order() const { return order_; }
  double age() const { return age_; }
  engine::ColorRect* tile(int index) const;
  int tile_count() const { return int(tiles_.size()); }
  const std::shared_ptr<engine::ShaderMaterial>& material() const { return material_; }

 private:
  engine::ColorRect* _tile(int index);
  void forget(int index);

  std::map<int, engine::ColorRect*> tiles_;
  std::map<int, Timing> active_;
  std::vector<int> order_;  // the running cells in the order `start` listed them
  double age_ = 0.0;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace themes::lumen
