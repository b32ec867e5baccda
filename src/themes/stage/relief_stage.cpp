/*
 * Keeps the relief look's marks, studio and pressed tiles in step with play. The host owns these
 * nodes and the class holds plain pointers to them, so it must not be used after the host drops
 * them. `sync` feeds the materials and the pressed tiles even while another look is shown, whereas
 * the studio is laid out only in the relief look. Preview changes become marked cells, and a round
 * reset empties both marks and pressed tiles.
 */
#include "themes/stage/relief_stage.hpp"

#include "engine/core/scene_tree.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/relief/relief_clear_fx.hpp"
#include "themes/art/relief/relief_completion_marks.hpp"
#include "themes/relief/theme.hpp"

namespace themes {

namespace {

// The lux kind whose underlay is the relief floor, and that underlay's side.
constexpr int kReliefFloorKind = 6;
constexpr float kFloorSide = 590.0f;

}  // namespace

ReliefStage::ReliefStage(const play::PlayView& view, engine::Node& host) : view_(view) {
  ReliefArt::prepare();
  marks_ = host.add_child(std::make_unique<ReliefCompletionMarks>());
  auto studio = std::make_unique<StageBackdropRect>();
  studio->set_name("ReliefStudio");
  studio->set_mouse_filter(engine::MouseFilter::Ignore);
  studio->set_z_index(STUDIO_Z);
  studio->set_material(ReliefArt::backdrop());
  // Stays hidden until the first `sync` in the relief look has given it a place and a size.
  studio->hide();
  studio_ = host.add_child(std::move(studio));
  pressed_ = host.add_child(std::make_unique<ReliefClearFX>());
}

bool ReliefStage::active() const { return view_.board_look().relief; }

void ReliefStage::sync(const ReliefFrame& f) {
  const bool relief = active();
  const float motion = f.moving ? 1.0f : 0.0f;
  ReliefArt::feed(f.clock, motion, f.energy);
  pressed_->feed(f.clock, motion, f.energy);
  engine::ShaderMaterial& surface = *ReliefArt::surface();
  surface.set_shader_parameter("hand", f.hand);
  surface.set_shader_parameter("impact_origin", f.impact_origin);
  surface.set_shader_parameter("impact_age", f.impact_age);
  // At rest the impact's power is sent as zero while its origin and age still go through; the
  // floor ring below follows the same rule.
  surface.set_shader_parameter("impact_power", f.moving ? f.impact_power : 0.0f);
  // Outside a scene tree there is no viewport to ask, so the ring is fed a zero size.
  const engine::SceneTree* tree = studio_->get_tree();
  ReliefArt::feed_floor_ring(f.impact_origin, f.impact_age, f.moving ? f.impact_power : 0.0f,
                             tree ? tree->get_viewport_size() : engine::Vector2i{});
  if (studio_->is_visible() != relief) studio_->set_visible(relief);
  if (relief) {
    studio_->set_position(f.backdrop.position);
    studio_->set_size(f.backdrop.size);
    // The relief floor (the underlay, drawn above the studio in the same space) paints every
    // pixel of the board's square opaque whatever its modulation, so the studio leaves that
    // square out, two units inside its edge.
    std::optional<engine::Rect2> hole;
    // The hole is in the studio's own coordinates, hence the subtraction. With the board at (100,
    // 200) and the backdrop at (0, 0), it starts at (102, 202) and is 586 units wide, ending at
    // 688 where the floor ends at 690. With another lux kind the empty value removes an earlier
    // hole.
    if (view_.board_look().lux == kReliefFloorKind) {
      constexpr float kInset = 2.0f;
      hole = engine::Rect2{
          view_.board_rect().position - f.backdrop.position + engine::Vector2{kInset, kInset},
          engine::Vector2{kFloorSide - 2 * kInset, kFloorSide - 2 * kInset}};
    }
    studio_->set_hole(hole);
  }
  marks_->set_position(view_.board_rect().position);
  if (!relief) marks_->clear();
}

void ReliefStage::completion_preview_updated() {
  if (!active()) {
    marks_->clear();
    return;
  }
  const play::BoardNodes board = view_.board_nodes();
  std::array<bool, 64> accent{};
  std::array<bool, 64> occupied{};
  const board::BoardModel& model = view_.model();
  for (std::size_t i = 0; i < 64; ++i) {
    occupied[i] = model.occupied[i];
    // The bounds and null tests must come before the read, as the node list may be shorter than 64
    // or hold gaps; such cells count as having no accent.
    accent[i] = i < board.cells.size() && board.cells[i] != nullptr && board.cells[i]->relief_accent;
  }
  const relief::MarkedCells cells =
      relief::marked_cells(view_.completion_highlight_indices(), occupied, accent);
  marks_->set_cells(cells.indices, cells.orange);
}

void ReliefStage::press(engine::Vector2 center, engine::Color tint, double delay) {
  pressed_->emit_tile(center, tint, delay, view_.reduced_motion());
}

void ReliefStage::round_reset() {
  marks_->clear();
  pressed_->clear();
}

}  // namespace themes
