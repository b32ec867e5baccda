/*
 * Draws the pencil look around the board: squared paper, margin snake, rubbed-out ghosts of
 * cleared cells, crumbs and graphite grains. The eraser model computes the animation and this view
 * copies its state into instanced quads and shader parameters. setup builds the materials and
 * child nodes that the other methods write to, so it has to run first. A clear or a placement
 * starts the eraser and switches processing on; _process then ticks the model, uploads what
 * changed and switches itself off once the model is idle. The model reaches the board through an
 * EraserTiles adapter.
 */
#include "themes/bleistift/view/pencil_view.hpp"

#include <cmath>

#include "engine/render/shader.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/art/bleistift/drawn_extent.hpp"
#include "themes/art/bleistift/pencil_art.hpp"

namespace themes {
namespace {

constexpr engine::Color kHeartInk = engine::Color::hex_rgb(0x805156);
constexpr int kHeartSeed = 11;
constexpr int kSnakeSquaresPerSide = 16;

}  // namespace

// The board's tiles as the eraser sees them.
class PencilView::BoardTiles final : public pencil::EraserTiles {
 public:
  explicit BoardTiles(const play::PlayView& view) : view_(view) {}

  // Returns nothing for a cell without a tile, without a pencil material or with a hidden face. A
  // shader parameter that is unset or holds another type leaves the default of TileDrawing in
  // place.
  std::optional<pencil::TileDrawing> drawing(int cell) const override {
    game::BoardTile* tile = tile_at(cell);
    if (!tile || !tile->pencil_material || !tile->face()->is_visible()) return std::nullopt;
    const engine::ShaderMaterial& m = *tile->pencil_material;
    pencil::TileDrawing d;
    if (const auto* v = m.get_shader_parameter("ink")) {
      if (const auto* c = std::get_if<engine::Color>(v)) d.ink = *c;
    }
    if (const auto* v = m.get_shader_parameter("seed")) {
      if (const auto* s = std::get_if<int>(v)) d.seed = *s;
    }
    if (const auto* v = m.get_shader_parameter("drawn_style")) {
      if (const auto* b = std::get_if<bool>(v)) d.drawn_style = *b;
    }
    d.outline = PencilArt::outline_progress(*tile);
    return d;
  }
  int tile_seed(int cell) const override {
    game::BoardTile* tile = tile_at(cell);
    return tile ? PencilArt::tile_seed(*tile) : 0;
  }
  engine::Color placed_ink(int cell) const override {
    const themes::Palette& palette = view_.board_look().palette;
    // Besides choosing the colour, this return keeps the modulo below from dividing by zero.
    if (palette.empty()) return view_.model().placed_colors[static_cast<std::size_t>(cell)];
    const int slot = view_.model().placed_palette_slots[static_cast<std::size_t>(cell)];
    const int size = static_cast<int>(palette.size());
    // Wraps a slot of either sign into the palette, since % keeps the sign in C++. With 5 colours,
    // slot 7 gives 2, and slot -1 gives -1, then 4, then 4.
    return palette[static_cast<std::size_t>(((slot % size) + size) % size)];
  }
  engine::Color placed_color(int cell) const {
    return view_.model().placed_colors[static_cast<std::size_t>(cell)];
  }
  bool occupied(int cell) const override {
    return view_.model().occupied[static_cast<std::size_t>(cell)];
  }
  void set_outline(int cell, float progress) override {
    if (game::BoardTile* tile = tile_at(cell)) PencilArt::set_outline_progress(*tile, progress);
  }

 private:
  game::BoardTile* tile_at(int cell) const {
    const auto cells = view_.board_nodes().cells;
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (cell < 0 || static_cast<std::size_t>(cell) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(cell)];
  }
  const play::PlayView& view_;
};

// Ghosts take the placed colour of their cell by default; the eraser asks for the palette ink
// only after a style switch, when the palette changed under them.
class PlacedColorTiles final : public pencil::EraserTiles {
 public:
  // Holds references only, so the wrapped tiles and the view must outlive it; start_clear builds
  // one on the stack for a single call.
  explicit PlacedColorTiles(pencil::EraserTiles& inner, const play::PlayView& view)
      : inner_(inner), view_(view) {}
  std::optional<pencil::TileDrawing> drawing(int cell) const override { return inner_.drawing(cell); }
  int tile_seed(int cell) const override { return inner_.tile_seed(cell); }
  engine::Color placed_ink(int cell) const override {
    return view_.model().placed_colors[static_cast<std::size_t>(cell)];
  }
  bool occupied(int cell) const override { return inner_.occupied(cell); }
  void set_outline(int cell, float progress) override { inner_.set_outline(cell, progress); }

 private:
  pencil::EraserTiles& inner_;
  const play::PlayView& view_;
};

// Keeps a reference to the play view, which must outlive this node. The child pointers stay null
// until setup.
PencilView::PencilView(const play::PlayView& view)
    : view_(view), tiles_(std::make_unique<BoardTiles>(view)) {
  set_name("PencilEraser");
  set_z_index(Z_CLEAR_GHOST);
}

// Defined here because destroying the unique_ptr needs the complete BoardTiles, which the header
// only declares.
PencilView::~PencilView() = default;

void PencilView::setup(float /*size_px*/, float pitch, int /*side*/) {
  pitch_ = pitch;
  paper_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PencilArt::PAPER));
  paper_->set_shader_parameter("cell_step", pitch);
  paper_->set_shader_parameter("drawn_style", true);
  // The sheet is opaque everywhere: it overwrites the screen instead of blending over it. No
  // light falls on it, and it has no clock: while it rests the stage keeps a picture of it.
  paper_->set_blend_mode(engine::BlendMode::Opaque);
  paper_->set_unshaded(true);

  auto snake = std::make_unique<MarginSnake>();
  // Matches the one unit by which update_paper moves the grid origin up and left of the board's
  // corner, so the snake's local origin falls on the grid origin.
  snake->set_position({-1.0f, -1.0f});
  heart_ink_ = PencilArt::graphite(kHeartInk, kHeartSeed);
  heart_ink_->set_shader_parameter("heart", true);
  snake->setup(PencilArt::graphite_masks(), PencilArt::eraser_contacts(), pitch / 2.0f,
               heart_ink_);
  snake_ = add_child(std::move(snake));
  grains_ = add_child(std::make_unique<GraphiteGrains>());

  erase_paint_ =
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PencilArt::ERASE_LAYER));
  erase_paint_->set_shader_parameter("contacts", PencilArt::sampled(PencilArt::eraser_contacts()));
  erase_paint_->set_shader_parameter(
      "duration", std::vector<float>(pencil::ERASE_LENGTHS.begin(), pencil::ERASE_LENGTHS.end()));
  erase_paint_->set_shader_parameter("board_clear_speed",
                                     static_cast<float>(pencil::BOARD_CLEAR_SPEED));
  erase_paint_->set_shader_parameter("cell_step", pitch);
  erase_paint_->set_shader_parameter("clock", 0.0f);
  auto erase = std::make_unique<engine::InstancedQuads>();
  erase->set_name("EraseGraphite");
  // A cell plus its bleed on both sides. place_ghost scales this quad down, so its size is also
  // the unit for the ghost's parts.
  erase->set_quad_size({pencil::CELL + 2 * pencil::TILE_BLEED, pencil::CELL + 2 * pencil::TILE_BLEED});
  erase->set_texture(PencilArt::blank());
  erase->set_material(erase_paint_);
  // Reserves room for the largest upload once; the visible count starts at zero and upload_ghosts
  // raises it to the ghosts in use.
  erase->set_instance_count(GHOST_LIMIT);
  erase->set_visible_instance_count(0);
  erase_layer_ = add_child(std::move(erase));

  auto debris = std::make_unique<engine::InstancedQuads>();
  debris->set_name("EraserDebris");
  debris->set_quad_size({24.0f, 24.0f});
  debris->set_texture(PencilArt::eraser_debris());
  debris->set_texture_filter(engine::TextureFilter::Linear);
  debris->set_material(
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PencilArt::ERASE_DEBRIS)));
  debris->set_instance_count(DEBRIS_LIMIT);
  debris->set_visible_instance_count(0);
  debris_layer_ = add_child(std::move(debris));

  // The contacts are decoded here but first drawn by the rub of the first clear: their upload,
  // 2 Mtexel and many milliseconds, goes to the set-up's frame instead of that one.
  auto upload = std::make_unique<engine::ShaderWarmCanvas>();
  upload->add_child(engine::make_texture_sample(PencilArt::eraser_contacts()));
  // The sheet round the frame's band, first drawn while the board shakes after a clear.
  upload->add_child(engine::make_shader_sample(
      {PencilArt::PAPER, engine::BlendMode::Opaque, engine::ShaderSampleForm::Rect,
       {engine::ShaderSetting{"frame_part", 1}}}));
  upload->request_update();
  add_child(std::move(upload));

  // Comes after the paper, snake, heart and erase materials exist, because it writes to all four.
  apply_surface_style(view_.pencil_style());
  set_process(false);
}

void PencilView::update_paper(engine::Vector2 extent, engine::Vector2 screen_origin,
                              engine::Vector2 board_position, bool show_frame,
                              const engine::Rect2& tray) {
  // The position is set before the early return below, so the view follows a shaking board even
  // when the paper needs no write.
  set_position(board_position);
  const float half_gap = 1.0f;  // (step - cell) / 2
  // The grid origin in the backdrop's own coordinates. With the board at (100, 300) and the
  // backdrop at (0, 0) it is (99, 299). If both move together the rectangle stays equal and
  // nothing is rewritten.
  const engine::Rect2 layout{board_position - screen_origin - engine::Vector2{half_gap, half_gap},
                             extent};
  if (layout == paper_layout_ && show_frame == paper_frame_visible_ && tray == tray_) return;
  paper_layout_ = layout;
  paper_frame_visible_ = show_frame;
  tray_ = tray;
  paper_->set_shader_parameter("extent", layout.size);
  paper_->set_shader_parameter("grid_origin", layout.position);
  paper_->set_shader_parameter("draw_frame", show_frame);
  // The frame's strokes lie within 5 units of its box (7 outside the board's 590): the band
  // from 7 units further out to 7 further in holds them all, with room for the pixels' rounding.
  const engine::Vector2 low = layout.position + engine::Vector2{1.0f - 7.0f, 1.0f - 7.0f};
  const engine::Vector2 high = layout.position + engine::Vector2{591.0f + 7.0f, 591.0f + 7.0f};
  // With the grid origin at x = 0, low is -6 and high 598. The outer box then runs from -13 to 605
  // and the inner one from 1 to 591, which leaves a band 14 units wide on each side.
  constexpr float kReach = 7.0f;
  const engine::ShaderVec4 none{0.0f, 0.0f, 0.0f, 0.0f};
  paper_->set_shader_parameter(
      "frame_reach", show_frame ? engine::ShaderVec4{low.x - kReach, low.y - kReach, high.x + kReach,
                                                     high.y + kReach}
                                : none);
  paper_->set_shader_parameter(
      "frame_clear", show_frame ? engine::ShaderVec4{low.x + kReach, low.y + kReach, high.x - kReach,
                                                     high.y - kReach}
                                : none);
  ++paper_writes_;
  snake_->layout(layout, kSnakeSquaresPerSide, tray);
}

void PencilView::update_margin(int combo, double delta) {
  snake_->advance(combo, delta);
}

// Ghosts start in their placed colours through the wrapper, while later calls hand the eraser the
// plain tiles, whose ink comes from the palette. The ghosts are uploaded at once, so they can show
// before the first _process.
void PencilView::start_clear(const board::ClearResult& result, bool animate, bool board_clear) {
  PlacedColorTiles tiles(*tiles_, view_);
  eraser_.start_clear(result, animate, board_clear, view_.pencil_style(), tiles);
  if (!eraser_.processing()) return;
  upload_ghosts();
  set_process(true);
}

void PencilView::draw_placed_outlines(const std::vector<int>& indices) {
  eraser_.draw_placed_outlines(indices, *tiles_);
  // Only ever switches processing on: a clear may still be running, and _process does the
  // switching off when the whole eraser is idle.
  if (eraser_.processing()) set_process(true);
}

void PencilView::scatter_placement(const std::vector<int>& indices) {
  eraser_.scatter_placement(indices);
  if (eraser_.processing()) set_process(true);
}

// Points each material at the style's ink and masks, and also changes the current style held by
// PencilArt, which lies outside this view. It leaves existing ghost quads alone; set_style deals
// with those.
void PencilView::apply_surface_style(int style) {
  style_ = style;
  PencilArt::set_current_style(style);
  const bool pen = is_pen(style);
  paper_->set_shader_parameter("ballpoint", pen);
  engine::ShaderMaterial& snake = snake_->material();
  snake.set_shader_parameter("drawn_style", style == PENCIL_STYLE);
  snake.set_shader_parameter("ballpoint", pen);
  snake.set_shader_parameter("pen_ink", PEN_INK);
  snake.set_shader_parameter("graphite_masks", PencilArt::sampled(PencilArt::masks_for(style)));
  heart_ink_->set_shader_parameter("ink", pen ? PEN_INK : kHeartInk);
  heart_ink_->set_shader_parameter("ballpoint", pen);
  erase_paint_->set_shader_parameter("masks", PencilArt::sampled(PencilArt::masks_for(style)));
  erase_paint_->set_shader_parameter("ballpoint", pen);
}

void PencilView::set_style(int style_index) {
  // Has to precede the upload, because place_ghost cuts the quads from the masks of style_.
  apply_surface_style(style_index);
  eraser_.set_style(style_index, *tiles_);
  if (eraser_.ghosts_dirty()) upload_ghosts();
}

void PencilView::reset() {
  snake_->reset();
  eraser_.reset(*tiles_);
  // Runs after the eraser's reset so that the layer mirrors the ghosts the model has left. Debris
  // and grains are emptied by hand below, as processing stops and no later tick would do it.
  upload_ghosts();
  erase_paint_->set_shader_parameter("clock", 0.0f);
  debris_layer_->set_visible_instance_count(0);
  grains_->show({});
  set_process(false);
}

void PencilView::upload_ghosts() {
  const auto& ghosts = eraser_.ghosts();
  const int count = std::min(static_cast<int>(ghosts.size()), GHOST_LIMIT);
  // Sized before the loop because place_ghost reads its ghost's entry; the value given here is
  // replaced by the real stage first. Ghosts beyond the limit get neither an entry nor a quad.
  ghost_stages_.assign(static_cast<std::size_t>(count), pencil::GhostStage::Rubbing);
  for (int i = 0; i < count; ++i) {
    const pencil::EraseGhost& g = ghosts[static_cast<std::size_t>(i)];
    ghost_stages_[static_cast<std::size_t>(i)] = pencil::ghost_stage(g, eraser_.erase_clock(), pitch_);
    place_ghost(i, g);
    erase_layer_->set_instance_color(i, g.ink);
    erase_layer_->set_instance_custom_data(i, engine::Color(g.data[0], g.data[1], g.data[2], g.data[3]));
  }
  erase_layer_->set_visible_instance_count(count);
  // Lets the next _process take the cheaper path, which recuts only the quads whose stage changed.
  eraser_.clear_ghosts_dirty();
}

// The quad covers only the part of the cell that can show anything at the ghost's stage: the
// drawing before the rub reaches it, the smudge after it has passed, also the rubber's edge
// while it passes. The shader finds its place in the cell from the board position.
void PencilView::place_ghost(int index, const pencil::EraseGhost& g) {
  // The atlas index travels as a float, so it is rounded to the nearest: 2.9999 becomes 3, where a
  // plain cast would give 2.
  const int atlas = static_cast<int>(g.data[1] + 0.5f);
  const int contact = (atlas * 7) % ATLAS_CELLS;
  const std::shared_ptr<engine::Texture>& masks = PencilArt::masks_for(style_);
  const std::shared_ptr<engine::Texture>& contacts = PencilArt::eraser_contacts();
  // The whole quad, kept when either texture is missing and no tighter part can be measured.
  engine::Rect2 part{0.0f, 0.0f, 1.0f, 1.0f};
  if (masks && contacts) {
    switch (ghost_stages_[static_cast<std::size_t>(index)]) {
      case pencil::GhostStage::Untouched: part = PencilArt::drawn_part(*masks, atlas); break;
      case pencil::GhostStage::Rubbing:
        part = extent_union(PencilArt::drawn_part(*masks, atlas), PencilArt::drawn_part(*contacts, contact));
        break;
      case pencil::GhostStage::Smudged: part = PencilArt::smudge_part(contact); break;
      // A quad of zero size draws nothing, yet the ghost keeps its instance, so indices still
      // match the model's list.
      case pencil::GhostStage::Lifted: part = engine::Rect2{0.5f, 0.5f, 0.0f, 0.0f}; break;
    }
  }
  const engine::Vector2 whole = erase_layer_->get_quad_size();
  // Parts are fractions of the quad. A part covering the left half has its centre at (0.25, 0.5),
  // so the quad moves left by a quarter of its width and is scaled to half.
  const engine::Vector2 centre =
      pencil::cell_center(g.cell) + (part.get_center() - engine::Vector2{0.5f, 0.5f}) * whole;
  erase_layer_->set_instance_transform(index, engine::Transform2D::from_components(0.0f, part.size, centre));
}

// As the rub moves on, ghosts whose stage changed get their quads cut anew.
void PencilView::follow_ghost_stages() {
  const auto& ghosts = eraser_.ghosts();
  // Bounded by the stages as well, since only uploaded ghosts have a quad to recut.
  const int count = std::min(static_cast<int>(ghosts.size()), static_cast<int>(ghost_stages_.size()));
  for (int i = 0; i < count; ++i) {
    const pencil::EraseGhost& g = ghosts[static_cast<std::size_t>(i)];
    const pencil::GhostStage stage = pencil::ghost_stage(g, eraser_.erase_clock(), pitch_);
    if (stage == ghost_stages_[static_cast<std::size_t>(i)]) continue;
    ghost_stages_[static_cast<std::size_t>(i)] = stage;
    place_ghost(i, g);
  }
}

void PencilView::upload_debris() {
  const auto& poses = eraser_.debris();
  const int count = std::min(static_cast<int>(poses.size()), DEBRIS_LIMIT);
  for (int i = 0; i < count; ++i) {
    const pencil::DebrisPose& p = poses[static_cast<std::size_t>(i)];
    debris_layer_->set_instance_transform(
        i, engine::Transform2D::from_components(p.rotation, p.scale, p.position));
    debris_layer_->set_instance_color(i, p.color);
    // The sprite number goes to the shader in the first custom channel; the other three are unused
    // zeros.
    debris_layer_->set_instance_custom_data(i, engine::Color(static_cast<float>(p.sprite), 0, 0, 0));
  }
  debris_layer_->set_visible_instance_count(count);
}

void PencilView::_process(double delta) {
  // Read before the tick, so the tick that removes the last grain still calls show, with an empty
  // list, and wipes the layer.
  const bool had_grains = !eraser_.grains().empty();
  eraser_.tick(delta, *tiles_);
  if (eraser_.ghosts_dirty()) {
    upload_ghosts();
  } else {
    follow_ghost_stages();
  }
  // Set after the tick from the same clock that chose the stages, so each quad's cut agrees with
  // the moment the shader draws.
  erase_paint_->set_shader_parameter("clock", static_cast<float>(eraser_.erase_clock()));
  upload_debris();
  if (had_grains || !eraser_.grains().empty()) grains_->show(eraser_.grains());
  // Checked last, so the model's final state is uploaded before the ticks stop.
  if (!eraser_.processing()) set_process(false);
}

}  // namespace themes
