#pragma once
// `PencilView` ("PencilEraser"), the pencil look's stage: the squared paper on the stage
// backdrop, aligned with the board; the eraser that rubs cleared cells out with crumbs and
// dust in place of the usual clear animation; the outlines sketched in and the graphite grains
// of a placement; and the margin snake as its first child. The stage layers make one the first
// time the pencil look shows and keep it; it is reset when the look is left, at every round
// start and when the home page shows while it still animates.
//
// Local origin: the board's top-left corner (the view follows the board every frame).

#include <memory>
#include <vector>

#include "board/board_model.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "play/play_view.hpp"
#include "themes/bleistift/eraser_model.hpp"
#include "themes/bleistift/view/graphite_grains.hpp"
#include "themes/bleistift/view/margin_snake.hpp"

namespace themes {

class PencilView : public engine::Node2D {
 public:
  static constexpr int Z_CLEAR_GHOST = 10;
  static constexpr int GHOST_LIMIT = 64;
  static constexpr int DEBRIS_LIMIT = pencil::MAX_CRUMBS + pencil::MAX_ERASE_DUST;

  explicit PencilView(const play::PlayView& view);
  ~PencilView() override;

  void setup(float size_px, float pitch, int side);
  // Every frame in the pencil look: the backdrop's extent and top-left, the board's position,
  // whether the drawn board frame shows, the tray region relative to the grid origin.
  void update_paper(engine::Vector2 extent, engine::Vector2 screen_origin,
                    engine::Vector2 board_position, bool show_frame, const engine::Rect2& tray);
  void update_margin(int combo, double delta);
  void start_clear(const board::ClearResult& result, bool animate, bool board_clear = false);
  void draw_placed_outlines(const std::vector<int>& indices);
  void scatter_placement(const std::vector<int>& indices);
  void set_style(int style_index);
  void reset();

  int last_clear_style() const { return eraser_.last_clear_style(); }
  const std::shared_ptr<engine::ShaderMaterial>& paper() const { return paper_; }
  const pencil::EraserModel& eraser() const { return eraser_; }
  MarginSnake& snake() const { return *snake_; }
  engine::InstancedQuads& erase_layer() const { return *erase_layer_; }
  engine::InstancedQuads& debris_layer() const { return *debris_layer_; }
  GraphiteGrains& grains_layer() const { return *grains_; }
  bool processing() const { return eraser_.processing(); }
  // How often the paper material was written (only when its rectangle or flags changed).
  int paper_writes() const { return paper_writes_; }

 protected:
  void _process(double delta) override;

 private:
  class BoardTiles;
  void upload_ghosts();
  void place_ghost(int index, const pencil::EraseGhost& ghost);
  void follow_ghost_stages();
  void upload_debris();
  void apply_surface_style(int style);

  const play::PlayView& view_;
  std::unique_ptr<BoardTiles> tiles_;
  pencil::EraserModel eraser_;
  std::shared_ptr<engine::ShaderMaterial> paper_;
  std::shared_ptr<engine::ShaderMaterial> erase_paint_;
  std::shared_ptr<engine::ShaderMaterial> heart_ink_;
  MarginSnake* snake_ = nullptr;
  engine::InstancedQuads* erase_layer_ = nullptr;
  engine::InstancedQuads* debris_layer_ = nullptr;
  GraphiteGrains* grains_ = nullptr;
  engine::Rect2 paper_layout_{{-1, -1}, {-1, -1}};
  bool paper_frame_visible_ = false;
  engine::Rect2 tray_;
  int style_ = 1;
  int paper_writes_ = 0;
  float pitch_ = pencil::STEP;
  // Per uploaded ghost, the stage its quad was cut for.
  std::vector<pencil::GhostStage> ghost_stages_;
};

}  // namespace themes
