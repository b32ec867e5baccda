#include "themes/graphit/toybox/toybox_stage.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/label.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/time/tween.hpp"
#include "feedback/juice_fx.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/graphit/toybox/bump_picture.hpp"
#include "themes/graphit/toybox/clear_wipe.hpp"
#include "themes/graphit/toybox/covered_shadow.hpp"
#include "themes/graphit/toybox/still_picture.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox/toybox_backdrop.hpp"
#include "themes/graphit/toybox/toybox_hud.hpp"
#include "themes/graphit/toybox/toybox_tiles.hpp"

namespace themes::toybox {

namespace {

constexpr float kBoardArt = 660.0f;
constexpr engine::Vector2 kBoardArtInset{34, 34};  // (660 - 590) / 2
constexpr float kShadowMargin = 8.0f;
constexpr engine::Vector2 kBoardShadowOffset{5, 15};
constexpr engine::Vector2 kVentSize{63, 17};
constexpr float kVentReach = 231.0f;
constexpr float kVentGap = 23.0f;
constexpr float kVentDrop = 7.0f;
constexpr float kChipReach = 17.0f;
constexpr float kEdgeReach = 35.0f;
constexpr double kChipSinkDelay = 0.038;
// How far in from its edges the board art is opaque in every frame: its corners are rounded
// by 48 (a square 14 in stays inside them; 2 more for the soft edge and the filtering) and the
// bump squeezes it about its centre by at most 1.6 % of its height (5 of 660 on each side).
constexpr float kBoardOpaqueInset = 23.0f;
// The same for the tray art in its texels: its corners are rounded by 70 of 1268 x 393.
constexpr engine::Vector2 kTrayArtTexels{1268, 393};
constexpr float kTrayOpaqueTexels = 24.0f;

// Drawn whole over what lies below whenever `parts` are drawn directly: shown among them, its
// art loaded and nothing fading it. (The still picture hides `parts` while it stands for them.)
bool drawn_opaque(const engine::TextureRect& art, const engine::CanvasItem& parts) {
  if (art.get_self_modulate().a < 1.0f) return false;
  const std::shared_ptr<engine::Texture>& texture = art.get_texture();
  if (!texture || texture->is_placeholder()) return false;
  bool among_parts = true;
  for (const engine::CanvasItem* item = &art; item != nullptr; item = item->get_parent_item()) {
    if (item == &parts) among_parts = false;
    if ((among_parts && !item->is_visible()) || item->get_modulate().a < 1.0f) return false;
  }
  return true;
}

engine::Rect2 inset(const engine::Rect2& box, engine::Vector2 by) {
  return {box.position + by, box.size - by * 2.0f};
}

bool reachable(const play::PlayView& view) {
  const std::string& mode = view.shell_mode();
  return mode == "play" || mode == "result" || view.is_settings_from_game();
}

}  // namespace

ToyboxStage::ToyboxStage(const play::PlayContext& context)
    : view_(context.view),
      components_(context.components),
      host_(context.host),
      hud_(std::make_unique<ToyboxHud>(context, tuning)) {
  set_name("ToyboxStage");
  set_z_index(Z_INDEX);
  hide();
}

ToyboxStage::~ToyboxStage() = default;

feedback::JuiceSink* ToyboxStage::juice() const {
  return components_.drop_feedback.get().juice();
}

CoveredShadow* ToyboxStage::cast_shadow(engine::Control& surface, float radius,
                                        engine::Vector2 offset, float spread, float opacity) {
  auto style = std::make_shared<engine::StyleBoxFlat>();
  style->bg_color = {0, 0, 0, 0};
  style->set_corner_radius_all(radius);
  style->shadow_color = {0.45f, 0.21f, 0.07f, opacity};
  style->shadow_offset = offset;
  style->shadow_size = spread;
  auto panel = std::make_unique<CoveredShadow>();
  panel->set_name("CastShadow");
  panel->set_mouse_filter(engine::MouseFilter::Ignore);
  panel->set_draw_behind_parent(true);
  panel->set_style(style);
  CoveredShadow* shadow = surface.add_child(std::move(panel));
  shadow->set_anchors_preset(engine::LayoutPreset::FullRect);
  shadow->set_offset(engine::SIDE_LEFT, kShadowMargin);
  shadow->set_offset(engine::SIDE_TOP, kShadowMargin);
  shadow->set_offset(engine::SIDE_RIGHT, -kShadowMargin);
  shadow->set_offset(engine::SIDE_BOTTOM, -kShadowMargin);
  return shadow;
}

ToyboxBackdrop* ToyboxStage::build_backdrop(engine::Node& parent) {
  // Cropped rather than letterboxed.
  auto* backdrop = static_cast<ToyboxBackdrop*>(
      ToyboxArt::sprite(parent, "background", std::make_unique<ToyboxBackdrop>()));
  backdrop->set_stretch_mode(engine::StretchMode::KeepAspectCovered);
  std::shared_ptr<engine::ShaderMaterial> room = ToyboxArt::lighting(ToyboxArt::Surface::Background);
  // The picture is opaque in every texel and its light keeps the alpha: it overwrites the
  // screen instead of blending over it (a placeholder keeps blending).
  const std::shared_ptr<engine::Texture>& picture = backdrop->get_texture();
  if (picture && !picture->is_placeholder()) room->set_blend_mode(engine::BlendMode::Opaque);
  backdrop->set_material(room);
  backdrop->set_half_picture(ToyboxArt::half_texture("background"));
  return backdrop;
}

ToyboxStage::Parts ToyboxStage::build_parts(engine::Node2D& parent, bool with_board) {
  Parts parts;
  auto root = std::make_unique<engine::Node2D>();
  root->set_name("ToyboxStageParts");
  parts.root = parent.add_child(std::move(root));
  auto ground = std::make_unique<engine::Node2D>();
  ground->set_name("ToyboxStageGround");
  parts.ground = parts.root->add_child(std::move(ground));
  // 1. The playroom behind everything, in a node of its own that its picture can stand for.
  auto room = std::make_unique<engine::Node2D>();
  room->set_name("ToyboxRoom");
  parts.room = parts.ground->add_child(std::move(room));
  parts.background = build_backdrop(*parts.room);
  // 2. The tray.
  auto tray = std::make_unique<engine::Control>();
  tray->set_name("ToyboxTray");
  tray->set_mouse_filter(engine::MouseFilter::Ignore);
  parts.tray = parts.ground->add_child(std::move(tray));
  parts.tray_art = static_cast<ToyboxBackdrop*>(
      ToyboxArt::sprite(*parts.tray, "tray", std::make_unique<ToyboxBackdrop>()));
  parts.tray_art->set_stretch_mode(engine::StretchMode::Scale);
  parts.tray_art->set_material(tray_light_);
  parts.tray_art->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
  // 3. Vents: drawn by the lighting shader itself.
  for (engine::Panel*& vent : parts.vents) {
    auto panel = std::make_unique<engine::Panel>();
    panel->set_name("ToyboxVent");
    panel->set_mouse_filter(engine::MouseFilter::Ignore);
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = {1, 1, 1, 1};
    style->shadow_size = 0;
    panel->set_style(style);
    panel->set_size(kVentSize);
    panel->set_material(ToyboxArt::lighting(ToyboxArt::Surface::Vent));
    vent = parts.ground->add_child(std::move(panel));
  }
  if (!with_board) return parts;
  // 4. The board art, squashing about its centre, over its cast shadow.
  parts.board_art = ToyboxArt::sprite(*parts.root, "board");
  parts.board_art->set_material(ToyboxArt::lighting(ToyboxArt::Surface::Board));
  parts.board_art->set_size({kBoardArt, kBoardArt});
  parts.board_art->set_pivot_offset({kBoardArt / 2, kBoardArt / 2});
  parts.board_shadow_panel = cast_shadow(*parts.board_art, 48, kBoardShadowOffset, 27, 0.38f);
  parts.board_shadow =
      std::static_pointer_cast<engine::StyleBoxFlat>(parts.board_shadow_panel->get_style());
  return parts;
}

void ToyboxStage::prepare() {
  tray_light_ = ToyboxArt::lighting(ToyboxArt::Surface::Tray);
  tray_light_->set_shader_parameter("motion", 0.0f);
  const Parts live = build_parts(*this, true);
  parts_ = live.root;
  ground_ = live.ground;
  background_ = live.background;
  tray_ = live.tray;
  tray_art_ = live.tray_art;
  board_art_ = live.board_art;
  board_shadow_panel_ = live.board_shadow_panel;
  board_shadow_ = live.board_shadow;
  vents_ = live.vents;
  tray_motion_ = false;
  still_ = std::make_unique<StillPicture>(*this, *parts_);
  still_parts_ = build_parts(still_->content(), true);
  // A new one is made the frame after a new whole picture, not in the same one.
  ground_still_ = std::make_unique<StillPicture>(*parts_, *ground_, StillPicture::kQuietFrames + 1);
  ground_parts_ = build_parts(ground_still_->content(), false);
  // A shake moves the rest but keeps the playroom in its place on screen.
  room_still_ = std::make_unique<StillPicture>(*ground_, *live.room,
                                               StillPicture::kQuietFrames + 2,
                                               StillPicture::Follows::Screen);
  room_copy_ = build_backdrop(room_still_->content());
  // In the ground's coordinates, drawn just before the tray: the rim never reaches into the
  // middle, and a copy after any draw would wait for the rasteriser to finish that draw.
  auto core_place = std::make_unique<engine::Node2D>();
  core_place->set_name("ToyboxTrayCore");
  engine::Node2D* core = ground_->add_child(std::move(core_place));
  ground_->move_child(core, tray_->get_index());
  tray_core_still_ = std::make_unique<StillPicture>(*ground_, *core);
  tray_core_parts_ = build_parts(tray_core_still_->content(), false);
  // Only the tray is drawn into it.
  tray_core_parts_.background->hide();
  for (engine::Panel* vent : tray_core_parts_.vents) vent->hide();
  // The board art alone, lit as at rest, for the bump to draw.
  bump_picture_ = std::make_unique<BumpPicture>(*this, *board_art_);
  engine::TextureRect* board_copy = ToyboxArt::sprite(bump_picture_->content(), "board");
  board_copy->set_material(ToyboxArt::lighting(ToyboxArt::Surface::Board));
  board_copy->set_size({kBoardArt, kBoardArt});
}

void ToyboxStage::sync(engine::Rect2 bounds, bool moving, bool covered) {
  // 1. A running wipe follows the board in every look, and stops when play is left.
  if (clear_wipe_ != nullptr && clear_wipe_->is_visible()) {
    if (view_.reduced_motion() || view_.shell_mode() != "play" || view_.is_settings_from_game()) {
      clear_wipe_->cancel();
    } else {
      clear_wipe_->set_position(view_.board_rect().position);
    }
  }
  // 2.
  const bool active = view_.board_look().toybox;
  if (is_visible() != active) set_visible(active);
  if (!active) {
    if (hud_->showing()) show_hud(false);
    return;
  }
  // 3. Before the heads-up display exists (start-up order) only the visibility is kept.
  if (view_.hud_nodes().gear == nullptr) return;
  // 4.
  if (!prepared()) prepare();
  hud_->prepare();
  // 5 to 8.
  const bool playing = reachable(view_);
  background_->set_visible(!covered);
  background_->set_position(bounds.position);
  background_->set_size(bounds.size);
  // The home page shows the playroom alone; the rest is decoded when play first shows it.
  if (playing) {
    const std::shared_ptr<engine::Texture> backdrop = background_->picture_to_draw();
    ToyboxArt::warm(backdrop != background_->get_texture() ? backdrop : nullptr);
  }
  board_art_->set_visible(playing);
  board_art_->set_position(view_.board_rect().position - kBoardArtInset);
  board_art_->set_size({kBoardArt, kBoardArt});
  const engine::Rect2 tray = view_.tray_bounds();
  tray_->set_visible(playing);
  tray_->set_position(tray.position);
  tray_->set_size(tray.size);
  // 9. The tray's varnish only changes with the motion flag.
  if (moving != tray_motion_) {
    tray_motion_ = moving;
    tray_light_->set_shader_parameter("motion", moving ? 1.0f : 0.0f);
  }
  // 10.
  const bool reduced = view_.reduced_motion();
  if (reduced != reduced_motion_) {
    reduced_motion_ = reduced;
    if (reduced) rest_after_reduced_motion();
  }
  hide_covered_backdrop();
  // 11.
  layout_vents(playing);
  // 12.
  const engine::TextureRect* gear = hud_->gear_art();
  if (playing != hud_->showing() || (playing && gear != nullptr && !gear->is_visible())) {
    show_hud(playing);
  }
  // 13. At rest in play the parts show as their picture; while the board bumps, the rest does.
  lay_out_still_parts(still_parts_);
  lay_out_still_parts(ground_parts_);
  // The playroom covers the pictures' area opaque (the opaque art over what it leaves out).
  const auto* room = dynamic_cast<const engine::ShaderMaterial*>(background_->get_material().get());
  const bool opaque = room != nullptr && room->get_blend_mode() == engine::BlendMode::Opaque;
  still_->set_opaque(opaque);
  ground_still_->set_opaque(opaque);
  std::vector<float> look = still_look(playing, covered);
  const bool shown = playing && !covered;
  still_shown_ = shown;
  ground_still_->sync(bounds, look, shown);
  still_->sync(bounds, std::move(look), shown && board_at_rest());
  bump_picture_->sync(still_->showing());
  sync_room_picture(bounds, opaque, shown);
  sync_tray_core_picture(shown);
}

void ToyboxStage::sync_tray_core_picture(bool shown) {
  const engine::Rect2 tray{tray_->get_position(), tray_->get_size()};
  const bool opaque = drawn_opaque(*tray_art_, *ground_);
  // Whole screen pixels inside the opaque middle: the picture copies them texel for pixel and
  // the art leaves out the same pixels.
  const engine::Transform2D to_screen = ground_->get_global_transform_with_canvas();
  const engine::Rect2 middle = inset(tray, tray.size / kTrayArtTexels * kTrayOpaqueTexels);
  const engine::Vector2 a = to_screen.xform(middle.position), b = to_screen.xform(middle.end());
  const auto pixel = [](float v, float towards) {
    return towards > 0 ? std::ceil(v - 1e-3f) : std::floor(v + 1e-3f);
  };
  const engine::Vector2 from = to_screen.xform_inv({pixel(a.x, 1), pixel(a.y, 1)});
  const engine::Vector2 to = to_screen.xform_inv({pixel(b.x, -1), pixel(b.y, -1)});
  const engine::Rect2 core{from, to - from};
  tray_core_parts_.tray->set_visible(tray_->is_visible());
  tray_core_parts_.tray->set_position(tray_->get_position());
  tray_core_parts_.tray->set_size(tray_->get_size());
  tray_core_still_->set_opaque(true);
  tray_core_still_->sync(core,
                         {float(tray_motion_), tray.position.x, tray.position.y, tray.size.x,
                          tray.size.y},
                         shown && opaque && core.has_area());
  std::vector<engine::Rect2> left_out;
  if (tray_core_still_->showing()) left_out.emplace_back(core.position - tray.position, core.size);
  tray_art_->set_hidden(std::move(left_out));
}

void ToyboxStage::sync_room_picture(engine::Rect2 bounds, bool opaque, bool shown) {
  room_copy_->set_position(background_->get_position());
  room_copy_->set_size(background_->get_size());
  room_still_->set_opaque(opaque);
  room_still_->sync(bounds, {float(opaque)}, shown);
}

void ToyboxStage::lay_out_still_parts(const Parts& copy) {
  copy.background->set_visible(background_->is_visible());
  copy.background->set_position(background_->get_position());
  copy.background->set_size(background_->get_size());
  copy.background->set_hidden(background_->hidden());
  if (copy.board_art != nullptr) {
    copy.board_art->set_visible(board_art_->is_visible());
    copy.board_art->set_position(board_art_->get_position());
    copy.board_shadow_panel->set_core_hidden(board_shadow_panel_->core_hidden());
  }
  copy.tray->set_visible(tray_->is_visible());
  copy.tray->set_position(tray_->get_position());
  copy.tray->set_size(tray_->get_size());
  for (std::size_t i = 0; i < vents_.size(); ++i) {
    copy.vents[i]->set_visible(vents_[i]->is_visible());
    copy.vents[i]->set_position(vents_[i]->get_position());
  }
}

std::vector<float> ToyboxStage::still_look(bool playing, bool covered) const {
  std::vector<float> look{float(playing), float(covered), float(tray_motion_)};
  const auto add = [&look](engine::Vector2 v) { look.insert(look.end(), {v.x, v.y}); };
  add(board_art_->get_position());
  add(tray_->get_position());
  add(tray_->get_size());
  for (const engine::Panel* vent : vents_) {
    add(vent->get_position());
    look.push_back(float(vent->is_visible()));
  }
  return look;
}

// The copy in the picture is always at rest.
bool ToyboxStage::board_at_rest() const {
  return board_art_->get_scale() == board_press_scale(0.0f) &&
         board_shadow_->shadow_offset == board_shadow_offset(0.0f);
}

engine::TextureRect* ToyboxStage::background() const {
  return background_;
}

engine::TextureRect* ToyboxStage::tray_art() const {
  return tray_art_;
}

void ToyboxStage::hide_covered_backdrop() {
  // The backdrop, the tray and the board art share this node's coordinates.
  std::vector<engine::Rect2> hidden;
  const engine::Vector2 origin = background_->get_position();
  // The shadow's solid core lies inside the art's rounded corners at both its offsets (13.5 in
  // from its box, which is 8 in from the art, moved by at most 5 and 15).
  const bool board_opaque = drawn_opaque(*board_art_, *parts_);
  board_shadow_panel_->set_core_hidden(board_opaque);
  if (board_opaque) {
    const engine::Rect2 core = inset({board_art_->get_position(), {kBoardArt, kBoardArt}},
                                     {kBoardOpaqueInset, kBoardOpaqueInset});
    hidden.emplace_back(core.position - origin, core.size);
  }
  // (The tray lies in the ground, which its own picture hides while it stands for it.)
  if (drawn_opaque(*tray_art_, *ground_)) {
    const engine::Rect2 tray{tray_->get_position() - origin, tray_->get_size()};
    hidden.push_back(inset(tray, tray.size / kTrayArtTexels * kTrayOpaqueTexels));
  }
  std::erase_if(hidden, [](const engine::Rect2& box) { return !box.has_area(); });
  background_->set_hidden(std::move(hidden));
}

void ToyboxStage::show_hud(bool active) {
  if (!active) {
    reset_settling();
    reset_board_press();
    // A running wipe's chips finish with it.
    const bool wiping = clear_wipe_ != nullptr && clear_wipe_->is_visible();
    if (feedback::JuiceSink* chips = juice(); chips != nullptr && !wiping) chips->clear_chips();
  }
  hud_->show(active);
}

void ToyboxStage::rest_after_reduced_motion() {
  hud_->rest();
  reset_settling();
  reset_board_press();
  if (feedback::JuiceSink* chips = juice()) chips->clear_chips();
}

void ToyboxStage::layout_vents(bool playing) {
  const play::HudNodes hud = view_.hud_nodes();
  const float centre = hud.score_label != nullptr ? hud.score_label->get_size().x * 0.5f
                                                  : view_.logical_size().x * 0.5f;
  const float top = hud.gear->get_position().y + hud.gear->get_size().y + kVentDrop;
  const float left = centre - kVentReach;
  const float right = centre + kVentReach - kVentSize.x;
  const engine::Vector2 places[] = {
      {left, top}, {left, top + kVentGap}, {right, top}, {right, top + kVentGap}};
  for (std::size_t i = 0; i < vents_.size(); ++i) {
    vents_[i]->set_position(places[i]);
    vents_[i]->set_visible(playing);
  }
}

// --- the board bump ---

void ToyboxStage::set_board_press(float amount) {
  if (board_art_ == nullptr) return;
  // The bump moves the board: drawn directly from this frame on.
  if (amount != 0.0f) still_->draw_live();
  bump_picture_->set_squashed(amount != 0.0f);
  board_art_->set_scale(board_press_scale(amount));
  board_shadow_->shadow_offset = board_shadow_offset(amount);
  board_art_->queue_redraw();
  // The panel keeps what its style drew until it is told.
  board_shadow_panel_->queue_redraw();
  // A bump that settles after this frame's sync: the picture of the parts at rest shows it.
  if (amount == 0.0f && still_shown_ && board_at_rest()) still_->resume();
}

void ToyboxStage::reset_board_press() {
  if (board_press_) {
    board_press_->kill();
    board_press_.reset();
  }
  set_board_press(0.0f);
}

void ToyboxStage::bump_board(int lines) {
  reset_board_press();
  if (board_art_ == nullptr) return;
  const float weight = bump_weight(lines, tuning.clear_intensity);
  board_press_ = engine::create_tween(*this);
  if (!board_press_) return;
  const auto press = [this](float amount) { set_board_press(amount); };
  board_press_->tween_method<float>(press, 0.0f, weight, 0.052)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  board_press_->tween_method<float>(press, weight, -0.29f * weight, 0.082)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  board_press_->tween_method<float>(press, -0.29f * weight, 0.0f, 0.13)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
}

// --- placed blocks ---

std::shared_ptr<engine::Tween> ToyboxStage::settle(game::BoardTile& tile) {
  return ToyboxTiles::settle(tile, tuning.impact_strength);
}

void ToyboxStage::reset_settling() {
  components_.drop_feedback.get().reset_settles();
  for (game::BoardTile* tile : view_.board_nodes().cells) {
    if (tile != nullptr) ToyboxTiles::contact_press(0.0f, *tile);
  }
}

void ToyboxStage::placement_chips(const std::vector<int>& cells, engine::Color tint) {
  const int limit = placement_chip_limit(tuning.particle_amount);
  feedback::JuiceSink* sink = juice();
  if (view_.reduced_motion() || limit <= 0 || sink == nullptr) return;
  const std::shared_ptr<engine::Texture> art = ToyboxArt::block_texture(tint);
  for (const PlacementChip& chip : toybox::placement_chips(cells, view_.model().occupied, limit)) {
    feedback::BurstRequest burst;
    burst.origin = view_.cell_center(chip.cell) + chip.side * kEdgeReach;
    burst.tint = tint;
    burst.count = 1;
    burst.power = 1.15f;
    burst.direction = chip.side;
    burst.chip = art;
    sink->burst(burst);
  }
}

// --- the clear ---

void ToyboxStage::prepare_clear_wipe() {
  if (clear_wipe_ != nullptr) return;
  // A child of the game node, not of the stage: a clear that switches the look at once still
  // plays its wipe to the end.
  clear_wipe_ = host_.add_child(std::make_unique<ClearWipe>());
}

void ToyboxStage::round_reset() {
  if (clear_wipe_ != nullptr) clear_wipe_->cancel();
}

void ToyboxStage::line_clear(const board::ClearResult& result) {
  if (view_.reduced_motion()) return;
  prepare_clear_wipe();
  bump_board(result.lines);
  const board::BoardModel& model = view_.model();
  std::vector<std::shared_ptr<engine::Texture>> art;
  art.reserve(result.indices.size());
  for (const int cell : result.indices) {
    art.push_back(ToyboxArt::block_texture(model.placed_colors[std::size_t(cell)]));
  }
  clear_wipe_->play(result, art, view_.board_rect().position, tuning.clear_intensity);

  feedback::JuiceSink* sink = juice();
  const std::vector<WipeEntry>& entries = clear_wipe_->plan().entries;
  const int n = int(entries.size());
  const int count = clear_chip_count(n, tuning.particle_amount);
  if (sink == nullptr || n == 0) return;
  for (int i = 0; i < count; ++i) {
    const int slot = std::min(n - 1, int(std::floor(double(i) * n / count)));
    const WipeEntry& entry = entries[std::size_t(slot)];
    // Across the cell's sweep, alternating sides.
    const bool even = i % 2 == 0;
    const Vector2 direction =
        entry.vertical ? Vector2{even ? 1.0f : -1.0f, 0.0f} : Vector2{0.0f, even ? -1.0f : 1.0f};
    const float delay = float(entry.onset + kChipSinkDelay);
    feedback::BurstRequest burst;
    burst.origin = view_.cell_center(entry.cell) + direction * kChipReach;
    burst.tint = model.placed_colors[std::size_t(entry.cell)];
    burst.count = 1;
    burst.power = std::min(1.6f, 1.14f + 0.31f * tuning.clear_intensity);
    burst.delay = delay;
    burst.direction = direction;
    burst.chip = art[std::size_t(slot)];
    burst.chip_life = std::min(0.28f, float(CLEAR_TIME) - delay);
    sink->burst(burst);
  }
}

}  // namespace themes::toybox
