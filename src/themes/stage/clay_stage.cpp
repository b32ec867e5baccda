#include "themes/stage/clay_stage.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/control.hpp"
#include "engine/time/tween.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/stage/clay_well_rect.hpp"
#include "themes/stage/clay_well_sculpt.hpp"
#include "themes/stage/sync_frame.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"
#include "themes/zudev/materials_2d/clay_ground.hpp"

namespace themes {

namespace {

constexpr float kBoardSide = 590.0f;
constexpr engine::Vector2 kBoardCentre{295.0f, 295.0f};
constexpr engine::Vector2 kUnderlayInset{14.0f, 14.0f};
constexpr std::string_view kPressTween = "clay_press_tween";

float distance(const engine::ShaderVec3& a, const engine::ShaderVec3& b) {
  const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return std::sqrt(x * x + y * y + z * z);
}

// `corner` the board's corner in the backdrop's units; nullopt for the open wall, which never
// reads where the board is: a shake that moves the board leaves it as it is.
void feed(engine::ShaderMaterial& m, engine::Rect2 backdrop, const engine::ShaderVec3& lamp,
          engine::Color top, engine::Color bottom, std::optional<engine::Vector2> corner) {
  m.set_shader_parameter("extent", backdrop.size);
  m.set_shader_parameter("lamp", lamp);
  m.set_shader_parameter("top_tint", top);
  m.set_shader_parameter("bottom_tint", bottom);
  if (!corner) return;
  m.set_shader_parameter("board_rect",
                         engine::ShaderVec4{corner->x, corner->y, kBoardSide, kBoardSide});
}

// The well round a board at `corner`, in the backdrop's units.
engine::Rect2 well_area(engine::Vector2 corner) {
  constexpr float kReach = ClayArt::WELL_REACH;
  return {corner - engine::Vector2(kReach, kReach),
          engine::Vector2(kBoardSide + 2 * kReach, kBoardSide + 2 * kReach)};
}

}  // namespace

ClayStage::ClayStage(const play::PlayView& view, engine::Node& host, engine::CanvasItem& stage)
    : view_(view),
      host_(host),
      stage_(stage),
      sculpt_(std::make_unique<ClayWellSculpt>(host)),
      shaken_sculpt_(std::make_unique<ClayWellSculpt>(host)) {
  ground_ = host.add_child(std::make_unique<ClayGround>());
  crumbs_ = host.add_child(std::make_unique<ClayCrumbs>());
  auto well = std::make_unique<ClayWellRect>();
  well->set_name("ClayWell");
  // Between the lamp's steps and the board's moves the well rests: drawn from a picture of
  // itself, not sculpted five times a pixel every frame.
  well->set_cached(true);
  well->hide();
  well_ = stage.add_child(std::move(well));
  auto shaken = std::make_unique<ClayWellRect>();
  shaken->set_name("ClayWellShaken");
  shaken->hide();
  shaken_well_ = stage.add_child(std::move(shaken));
}

ClayStage::~ClayStage() = default;

void ClayStage::configure_ground(bool moving) {
  if (!use_ground_ || ground_ == nullptr) return;
  const BoardLook& look = view_.board_look();
  const bool active = look.clay && view_.shell_mode() == "play";
  ground_->configure(active, moving, view_.combo_level(), view_.logical_size(),
                     {view_.board_rect().position, {kBoardSide, kBoardSide}}, look.palette);
}

void ClayStage::feed_wall(engine::Rect2 backdrop, double clock, bool moving, float heat,
                          engine::Color top, engine::Color bottom) {
  const bool clay = view_.board_look().clay;
  if (well_->is_visible() != clay) well_->set_visible(clay);
  if (!clay) {
    if (shaken_well_->is_visible()) shaken_well_->hide();
    if (ClayArt::is_prepared()) sculpt_->release(*ClayArt::backdrop());
    if (shaken_material_) {
      shaken_sculpt_->release(*shaken_material_);
      ClayWellSculpt::stop_reading(*shaken_material_);
    }
    return;
  }
  ClayArt::prepare();
  const engine::ShaderVec3 lamp = ClayArt::wall_lamp(float(clock), moving, heat);
  if (!lamp_ || distance(lamp, *lamp_) >= LAMP_STEP) lamp_ = lamp;
  const engine::Vector2 corner = view_.board_rect().position - backdrop.position;
  follow_board(corner);
  const engine::Transform2D to_screen = stage_.get_global_transform_with_canvas();
  // The well where the board rests.
  const std::shared_ptr<engine::ShaderMaterial>& resting = ClayArt::backdrop();
  engine::ShaderMaterial& well = *resting;
  feed(well, backdrop, *lamp_, top, bottom, *rest_board_);
  feed(*ClayArt::open_wall(), backdrop, *lamp_, top, bottom, std::nullopt);
  if (well_->get_material() != resting) well_->set_material(resting);
  const engine::Rect2 rest_area = well_area(*rest_board_);
  well_->set_area(rest_area);
  sculpt_->sync(well, rest_area, to_screen);
  // Away from there (the board's shake), the well where the board is now covers it, reaching
  // over the resting well's area too, where the wall is flat either way.
  const bool away = corner != *rest_board_;
  if (shaken_well_->is_visible() != away) shaken_well_->set_visible(away);
  if (away) {
    if (!shaken_material_) shaken_material_ = well.duplicate();
    feed(*shaken_material_, backdrop, *lamp_, top, bottom, corner);
    if (shaken_well_->get_material() != shaken_material_)
      shaken_well_->set_material(shaken_material_);
    const engine::Rect2 area = well_area(corner).merge(rest_area);
    shaken_well_->set_area(area);
    // Where both boards' hollows are at full depth the resting well already shows the pixels.
    shaken_well_->set_holes(floors_shared_by(*rest_board_, corner, to_screen));
    // A shake moves the board by whole pixels: the resting well's sculpture holds; any other
    // move needs one of its own. Over the resting well's part of the area, beyond its own
    // well, it reads the sculpture's flat edge.
    if (!sculpt_->lend(*shaken_material_, to_screen))
      shaken_sculpt_->sync(*shaken_material_, area, to_screen);
  }
  engine::ShaderMaterial& floor = *ClayArt::floor_material();
  feed(floor, backdrop, *lamp_, top, bottom, corner);
  floor.set_shader_parameter("wall_offset", corner - kUnderlayInset);
}

void ClayStage::follow_board(engine::Vector2 corner) {
  const std::uint64_t frame = sync_frame(host_, syncs_outside_tree_);
  if (corner != last_board_) {
    last_board_ = corner;
    board_quiet_ = 0;
  } else if (frame != frame_) {
    ++board_quiet_;
  }
  frame_ = frame;
  if (!rest_board_ || board_quiet_ >= BOARD_REST_FRAMES) rest_board_ = corner;
}

std::optional<engine::Rect2> ClayStage::wall_hole() const {
  // The resting well is drawn whatever the board does; the shaken one only adds to it.
  if (!well_->is_visible()) return std::nullopt;
  return well_->area();
}

void ClayStage::sync_clay_height() {
  // The lifted set is worked out first, so a piece still held keeps its values untouched.
  std::vector<std::shared_ptr<engine::ShaderMaterial>> lifted;
  std::vector<engine::Vector2> offsets;
  const play::HeldPiece held = view_.held_piece();
  if (view_.board_look().clay && held.slot >= 0) {
    if (const engine::Control* piece = view_.tray_piece_node(held.slot)) {
      for (engine::Node* child : piece->get_children()) {
        const auto* square = dynamic_cast<const game::BoardTile*>(child);
        if (square == nullptr || !square->clay_paint) continue;
        lifted.push_back(square->clay_paint);
        offsets.push_back(square->get_position());
      }
    }
  }
  for (const std::weak_ptr<engine::ShaderMaterial>& weak : lifted_) {
    const std::shared_ptr<engine::ShaderMaterial> m = weak.lock();
    if (m && std::find(lifted.begin(), lifted.end(), m) == lifted.end()) {
      m->set_shader_parameter("airborne", 0.0f);
    }
  }
  lifted_.clear();
  for (std::size_t i = 0; i < lifted.size(); ++i) {
    lifted[i]->set_shader_parameter("airborne", 1.0f);
    lifted[i]->set_shader_parameter("clay_uv_offset", offsets[i]);
    lifted_.push_back(lifted[i]);
  }
}

void ClayStage::spray(const std::vector<int>& cells, engine::Color tint) {
  if (view_.reduced_motion() || cells.empty() || crumbs_ == nullptr) return;
  const int n = int(cells.size());
  const int count = std::min(MAX_SPRAY, 6 + 2 * n);
  for (int i = 0; i < count; ++i) {
    crumbs_->spray(view_.cell_center(cells[std::size_t(i % n)]), tint, i);
  }
}

void ClayStage::press(int cell) {
  if (view_.reduced_motion()) return;
  const play::BoardNodes board = view_.board_nodes();
  if (cell < 0 || std::size_t(cell) >= board.cells.size()) return;
  game::BoardTile* square = board.cells[std::size_t(cell)];
  if (square == nullptr || !square->clay_paint) return;
  // A new press of the same square starts over.
  if (const auto running = square->get_meta<std::shared_ptr<engine::Tween>>(kPressTween, nullptr)) {
    running->kill();
  }
  const std::shared_ptr<engine::ShaderMaterial> material = square->clay_paint;
  const auto set_press = [material](float amount) {
    material->set_shader_parameter("press", amount);
  };
  // Bound to the square: the press ends with it.
  const std::shared_ptr<engine::Tween> tween = engine::create_tween(*square);
  tween->tween_method<float>(set_press, 0.0f, 1.0f, 0.035)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->tween_method<float>(set_press, 1.0f, 0.16f, 0.14)
      .set_trans(engine::Transition::Cubic)
      .set_ease(engine::Ease::Out);
  tween->tween_method<float>(set_press, 0.16f, 0.0f, 0.17)
      .set_trans(engine::Transition::Sine)
      .set_ease(engine::Ease::Out);
  square->set_meta(kPressTween, tween);
}

void ClayStage::board_clear_stamp() {
  const BoardLook& look = view_.board_look();
  if (view_.reduced_motion() || !look.clay || crumbs_ == nullptr) return;
  crumbs_->stamp(view_.board_rect().position + kBoardCentre, look.accent, BOARD_CLEAR_CRUMBS);
}

void ClayStage::retire_ground() {
  use_ground_ = false;
  if (ground_ == nullptr) return;
  ground_->hide();
  ground_->set_process(false);
}

}  // namespace themes
