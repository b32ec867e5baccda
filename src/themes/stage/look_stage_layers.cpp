#include "themes/stage/look_stage_layers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/scene_tree.hpp"
#include "engine/render/label.hpp"
#include "engine/render/style_box.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/glitch/neon_streaks.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/porzellan/floral_blooms.hpp"
#include "themes/art/shared/backdrop_constants.hpp"
#include "themes/art/shared/background_fade.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/shared/velvet_backdrop.hpp"
#include "themes/bleistift/view/pencil_view.hpp"
#include "themes/catalog/stage_plan.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/chrom/reflection/chrome_reflection.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_wall_changes.hpp"
#include "themes/graphit/toybox/toybox_hud.hpp"
#include "themes/graphit/toybox/toybox_stage.hpp"
#include "themes/graphit/toybox/toybox_tiles.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/lumen/stage/lumen_hooks.hpp"
#include "themes/pluesch/stage/plush_stage.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/shared/background_clarity.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/stage/board_floor_underlay.hpp"
#include "themes/stage/clay_stage.hpp"
#include "themes/stage/empty_cell_wells.hpp"
#include "themes/stage/glass_lux_layers.hpp"
#include "themes/stage/look_tile_stylers.hpp"
#include "themes/stage/relief_stage.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/stage/still_backdrop_picture.hpp"
#include "themes/stage/still_floor_picture.hpp"
#include "themes/stage/water_stage.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"

namespace themes {

namespace {

constexpr const char* kWasVisible = "frontend_was_visible";
constexpr float kBackdropBleed = 3.0f;  // viewport pixels beyond every edge
constexpr engine::Vector2 kFrameInset{10.0f, 10.0f};

engine::ShaderVec4 vec4_of(const SurfaceImpulse& entry) {
  return {entry.x, entry.y, entry.age, entry.strength};
}

// The frame's own drawing covers its inside with full opacity: an opaque flat fill, drawn
// unfaded.
bool frame_paints_opaque(const engine::Control& frame) {
  const auto* panel = dynamic_cast<const engine::Panel*>(&frame);
  const auto* style =
      panel != nullptr ? dynamic_cast<const engine::StyleBoxFlat*>(panel->get_style().get()) : nullptr;
  return style != nullptr && style->draw_center && style->bg_color.a >= 1.0f &&
         frame.get_global_modulate().a >= 1.0f && frame.get_self_modulate().a >= 1.0f;
}

// How far inside its edges a frame that paints opaque (frame_paints_opaque) is sure to, corners
// included: the soft edge straddles the outline and each corner, of two segments or more, is a
// polygon inside its arc (by a twelfth of the radius at most), a unit to spare. Nullopt for a
// frame drawn smaller than its rectangle or with single-segment corners.
std::optional<float> frame_opaque_inset(const engine::Control& frame) {
  const auto* panel = dynamic_cast<const engine::Panel*>(&frame);
  const auto* style =
      panel != nullptr ? dynamic_cast<const engine::StyleBoxFlat*>(panel->get_style().get()) : nullptr;
  if (style == nullptr || style->corner_detail == 1 ||
      std::any_of(style->expand_margin.begin(), style->expand_margin.end(),
                  [](float e) { return e < 0.0f; })) {
    return std::nullopt;
  }
  const float r = *std::max_element(style->corner_radius.begin(), style->corner_radius.end());
  const float soft = (style->anti_aliasing ? style->anti_aliasing_size : 0.0f) + r / 12.0f + 1.0f;
  // A hole's corner (d, d) lies inside the corner's arc shrunk by the soft edge.
  return std::max(soft, r - std::max(r - soft, 0.0f) / std::sqrt(2.0f));
}

// The screen rectangles (pixels) round the Chrome mirror's quads and mirrored motifs, a few
// pixels to spare for the picture's filtering; nullopt before the mirror exists.
std::optional<std::vector<engine::Rect2>> chrome_mirror_parts(const ChromeReflection& chrome,
                                                              engine::Vector2 viewport) {
  const engine::InstancedQuads* quads = chrome.quads();
  const engine::Vector2i mirror = chrome.mirror_size();
  if (quads == nullptr || mirror.x <= 0 || mirror.y <= 0 || viewport.x <= 0.0f ||
      viewport.y <= 0.0f) {
    return std::nullopt;
  }
  constexpr int kStride = engine::InstancedQuads::kFloatsPerInstance;
  constexpr float kSpare = 2.0f;  // mirror texels
  const std::vector<float>& buffer = quads->instance_buffer();
  const int count = std::min(quads->drawn_instance_count(), int(buffer.size()) / kStride);
  const engine::Vector2 half = quads->get_quad_size() * 0.5f;
  const engine::Vector2 scale(viewport.x / float(mirror.x), viewport.y / float(mirror.y));
  std::vector<engine::Rect2> parts;
  for (int i = 0; i < count; ++i) {
    const float* q = &buffer[std::size_t(i) * kStride];
    const float across = std::fabs(q[0]) * half.x + std::fabs(q[1]) * half.y + kSpare;
    const float down = std::fabs(q[4]) * half.x + std::fabs(q[5]) * half.y + kSpare;
    const engine::Vector2 a(std::floor((q[3] - across) * scale.x), std::floor((q[7] - down) * scale.y));
    const engine::Vector2 b(std::ceil((q[3] + across) * scale.x), std::ceil((q[7] + down) * scale.y));
    parts.emplace_back(a, b - a);
  }
  const engine::Vector2 spare = scale * kSpare;
  for (const engine::Rect2& motif : chrome.mirrored_motifs()) {
    const engine::Vector2 a = (motif.position * viewport - spare).floor();
    const engine::Vector2 end = motif.end() * viewport + spare;
    const engine::Vector2 b(std::ceil(end.x), std::ceil(end.y));
    parts.emplace_back(a, b - a);
  }
  return parts;
}

}  // namespace

LookStageLayers::LookStageLayers(const play::PlayContext& context,
                                 std::optional<std::uint64_t> seed)
    : view_(context.view), components_(context.components), host_(context.host), reward_(context) {
  const themes::ScreenColors colors = view_.screen_colors();

  // The board backdrop first, below everything; it only holds colours and stays hidden.
  auto backdrop = std::make_unique<VelvetBackdrop>();
  backdrop->set_z_index(BACKDROP_Z);
  backdrop->extent = view_.logical_size();
  backdrop->top_color = colors.top;
  backdrop->bottom_color = colors.bottom;
  backdrop->accent = colors.accent;
  backdrop->hide();
  board_backdrop_ = host_.add_child(std::move(backdrop));

  auto streaks = std::make_unique<NeonStreaks>();
  streaks->set_z_index(STREAKS_Z);
  neon_fx_ = host_.add_child(std::move(streaks));

  plush_ = host_.add_child(std::make_unique<plush::PlushStage>(context));

  fade_ = themes::background_fade_material();
  auto blooms = std::make_unique<FloralBloomFX>();
  blooms->set_z_index(BLOOMS_Z);
  add_clarity_paint(blooms->paint());
  floral_blooms_ = host_.add_child(std::move(blooms));

  LivingStageArt::prepare();
  auto stage = std::make_unique<StageBackdropRect>();
  stage->set_name("ThemeAtmosphere");
  stage->set_mouse_filter(engine::MouseFilter::Ignore);
  stage->set_z_index(STAGE_Z);
  stage->hide();
  stage_rect_ = stage.get();
  stage_backdrop_ = host_.add_child(std::move(stage));
  still_backdrop_ = std::make_unique<StillBackdropPicture>(host_, *stage_rect_);
  lumen_ = std::make_unique<lumen::LumenHooks>(view_, host_, reward_.lumen_clear_transition);
  // The clay pebbles right after the stage backdrop, then the crumb pool; both paint their
  // material when they first show clay.
  clay_ = std::make_unique<ClayStage>(view_, host_, *stage_rect_);
  ceramic_ = std::make_unique<CeramicRenderer>();
  chrome_ = std::make_unique<ChromeReflection>(
      view_, host_,
      ChromeReflection::Sources{
          .tile_material = [] { return LuxArt::get_material(1); },
          .underlay_material = [] { return LuxArt::get_material(1, true); },
          .kind_one_materials =
              [] {
                std::vector<std::shared_ptr<engine::ShaderMaterial>> chrome;
                for (const auto& [key, m] : LuxArt::materials()) {
                  const engine::ShaderValue* kind = m->get_shader_parameter("kind");
                  if (kind != nullptr && std::holds_alternative<int>(*kind) &&
                      std::get<int>(*kind) == 1) {
                    chrome.push_back(m);
                  }
                }
                return chrome;
              },
          .stage_material = [] { return LivingStageArt::surface(); },
          .lux_clock = [this] { return glass_->lux_clock(); }});

  toybox_ = host_.add_child(std::make_unique<toybox::ToyboxStage>(context));
  retro_ = host_.add_child(std::make_unique<retro::RetroStage>(context));
  glass_ = std::make_unique<GlassLuxLayers>(view_, host_);
  relief_ = std::make_unique<ReliefStage>(view_, host_);
  water_ = std::make_unique<WaterStage>(view_, host_, seed);
  install_look_tile_stylers();
  set_chrome_face_paint(
      [chrome = chrome_.get()](std::optional<int> board_index) { return chrome->corner_paint(board_index); });

  if (engine::Control* board = view_.board_nodes().board) {
    // Drawn before the slots, so the wells lie under the tiles and move with the board.
    wells_ = board->add_child(std::make_unique<EmptyCellWells>());
    board->move_child(wells_, 0);
    // The wells paint over most of the Retro panel and the plush board picture.
    const auto painted = [wells = wells_] { return wells->opaque_rects(); };
    retro_->add_board_cover(*wells_, painted);
    plush_->add_board_cover(*wells_, painted,
                            [wells = wells_](std::shared_ptr<engine::Texture> picture,
                                             engine::Rect2 rect, engine::Rect2 texels) {
                              wells->set_underlay(std::move(picture), rect, texels);
                            });
    board_floor_ = board->add_child(std::make_unique<BoardFloorUnderlay>([] {
      CeramicRenderer::prepare();
      return CeramicRenderer::well();
    }));
    board->move_child(board_floor_, 0);
    still_floor_ = std::make_unique<StillFloorPicture>(host_, *board, *board_floor_);
  }
}

// The tiles made from now on wear the shared chrome face at the corners too.
LookStageLayers::~LookStageLayers() { set_chrome_face_paint({}); }

void LookStageLayers::mirror_combo_atmosphere(play::AtmosphereMirror atmosphere) {
  chrome_->set_atmosphere(std::move(atmosphere));
}

// --- the toybox look's answers to a drop ---

void LookStageLayers::toybox_line_clear(const board::ClearResult& result) {
  toybox_->line_clear(result);
}

void LookStageLayers::retro_animate(const board::ClearResult& result, bool clearing) {
  retro_->animate(result, clearing);
}

void LookStageLayers::retro_clear_burst(engine::Vector2 origin, int combo, int lines) {
  retro_->clear_burst(origin, combo, lines);
}

void LookStageLayers::toybox_placement_chips(const std::vector<int>& cells, engine::Color tint) {
  toybox_->placement_chips(cells, tint);
}

std::shared_ptr<engine::Tween> LookStageLayers::toybox_settle(game::BoardTile& tile) {
  return toybox_->settle(tile);
}

game::ScoreAccents* LookStageLayers::toybox_score_accents() {
  return &toybox_->hud();
}

void LookStageLayers::draw_toybox_projection(engine::CanvasItem& canvas,
                                             std::span<const engine::Rect2> boxes,
                                             engine::Color tint) {
  toybox::ToyboxTiles::draw_projection(canvas, boxes, tint);
}

// --- visibility ---

bool LookStageLayers::playing() const {
  const std::string& mode = view_.shell_mode();
  return mode == "play" || mode == "result" || view_.is_settings_from_game();
}

bool LookStageLayers::home_page_covers_stage(const BoardLook& look) const {
  // Every home page backdrop is opaque but the plush one, whose scenery shows through.
  return view_.shell_mode() == "home" && components_.front_end.get().route() == "home" &&
         !look.plush;
}

bool LookStageLayers::moving() const {
  return !view_.reduced_motion() && view_.shell_mode() == "play" && !view_.is_game_over();
}

void LookStageLayers::sync_frontend_gameplay_visibility() {
  const bool shown = playing();
  const play::BoardNodes board = view_.board_nodes();
  const play::HudNodes hud = view_.hud_nodes();
  for (engine::CanvasItem* item : {static_cast<engine::CanvasItem*>(board.board),
                                   static_cast<engine::CanvasItem*>(board.frame),
                                   static_cast<engine::CanvasItem*>(hud.score_label),
                                   static_cast<engine::CanvasItem*>(hud.best_group),
                                   static_cast<engine::CanvasItem*>(hud.multiplier_badge)}) {
    if (item != nullptr && item->is_visible() != shown) item->set_visible(shown);
  }
  // Tray pieces hide on the home page and come back as they were; "loading" leaves them be.
  const std::string& mode = view_.shell_mode();
  for (int slot = 0; slot < int(view_.tray_shapes().size()); ++slot) {
    engine::Control* piece = view_.tray_piece_node(slot);
    if (piece == nullptr) continue;
    if (mode == "home") {
      if (!piece->has_meta(kWasVisible)) piece->set_meta(kWasVisible, piece->is_visible());
      piece->hide();
    } else if (shown && piece->has_meta(kWasVisible)) {
      piece->set_visible(piece->get_meta<bool>(kWasVisible, true));
      piece->remove_meta(kWasVisible);
    }
  }
}

// --- the per-frame sync ---

engine::Rect2 LookStageLayers::compute_backdrop_rect() const {
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2i viewport = tree != nullptr ? tree->get_viewport_size()
                                                    : engine::Vector2i{720, 1280};
  const float scale = std::max(0.01f, view_.layout_scale());
  const engine::Vector2 size =
      (engine::Vector2(float(viewport.x), float(viewport.y)) + engine::Vector2(6, 6)) / scale;
  engine::Vector2 position{-kBackdropBleed / scale, -kBackdropBleed / scale};
  // From the node's current transform, so the backdrop stays put on screen while it shakes.
  if (const auto* item = dynamic_cast<const engine::CanvasItem*>(&host_)) {
    position = item->get_global_transform_with_canvas().affine_inverse().xform(
        engine::Vector2{-kBackdropBleed, -kBackdropBleed});
  }
  return {position, size};
}

void LookStageLayers::wear(const std::shared_ptr<engine::ShaderMaterial>& material) {
  if (stage_material_ == material) return;
  stage_material_ = material;
  stage_backdrop_->set_material(material);
}

void LookStageLayers::feed_living_material(engine::ShaderMaterial& m, int look_id, bool moving,
                                           float heat, double delta) {
  const BoardLook& look = view_.board_look();
  const LivingParams p = living_params(look_id);
  const engine::Vector2 extent = backdrop_rect_.size;
  m.set_shader_parameter("clock", float(p.lux_clock ? glass_->lux_clock() : ambient_clock_));
  m.set_shader_parameter("motion", moving ? 1.0f : 0.0f);
  m.set_shader_parameter("energy", p.reflection_energy ? glass_->reflection_energy() : heat);
  // A look whose own backdrop has not landed wears the shared material in its own tints.
  const bool stand_in = !p.extent && &m == LivingStageArt::surface().get();
  if (p.extent || stand_in) m.set_shader_parameter("extent", extent);
  if (p.impulses) {
    impulses_.sync(delta, moving, look_id, view_.reduced_motion());
    std::vector<engine::ShaderVec4> buffer;
    buffer.reserve(SurfaceImpulses::SLOTS);
    for (const SurfaceImpulse& entry : impulses_.buffer()) buffer.push_back(vec4_of(entry));
    if (!look.plush) m.set_shader_parameter("impulses", std::move(buffer));
  }
  if (p.blended_tints || stand_in) {
    m.set_shader_parameter("top_tint", board_backdrop_->top_color);
    m.set_shader_parameter("bottom_tint", board_backdrop_->bottom_color);
  }
  if (p.accent || stand_in) m.set_shader_parameter("accent", view_.screen_colors().accent);
  if (p.light_board) m.set_shader_parameter("light_board", look.light ? 1.0f : 0.0f);
  if (p.theme || stand_in) m.set_shader_parameter("theme", look_id);
  // No look record carries the flag that would light the Graphit stage.
  if (p.graphite_light) m.set_shader_parameter("graphite_light", 0.0f);
  if (p.own_tints) {
    m.set_shader_parameter("top_tint", look.top);
    m.set_shader_parameter("bottom_tint", look.bottom);
  }
  if (p.cool) m.set_shader_parameter("cool", look.aqua ? 1.0f : 0.0f);
  if (p.hand) {
    const HoloHand& hand = glass_->holo_hand();
    m.set_shader_parameter("hand", engine::ShaderVec3{hand.x, hand.y, hand.z});
  }
  // The quiet colours as the clarity sync hands them later in the frame: the constants worked
  // out here depend on them.
  m.set_shader_parameter_if_present("quiet_top", look.top);
  m.set_shader_parameter_if_present("quiet_bottom", look.bottom);
  feed_backdrop_constants(m);
}

void LookStageLayers::sync_still_floor(int look_id, const BoardLook& look) {
  // The Vezodarer wells only: the ceramic tray's material eases with the play.
  std::optional<engine::Vector2> margin;
  if (look.butter && look_id != CeramicTheme::ID && board_floor_->is_visible()) {
    if (const auto* material =
            dynamic_cast<const engine::ShaderMaterial*>(board_floor_->get_material().get())) {
      if (material->opaque_inset()) margin = material->opaque_inset()->margin;
    }
  }
  const engine::SceneTree* tree = host_.get_tree();
  still_floor_->sync(margin, tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{});
}

void LookStageLayers::sync_board_frame(int look_id, const BoardLook& look) {
  engine::Control* frame = view_.board_nodes().frame;
  if (frame == nullptr) return;
  // The frame's own drawing only; whatever it holds still shows.
  const float alpha = board_frame_transparent(look_id, look) ? 0.0f : 1.0f;
  const engine::Color self = frame->get_self_modulate();
  if (self.a != alpha) frame->set_self_modulate(self.with_alpha(alpha));
  // The water layers sway and shiver the frame.
  frame->set_position(view_.board_rect().position - kFrameInset + water_offset_);
}

void LookStageLayers::sync_ceramic_silhouette(engine::ShaderMaterial& m) {
  engine::ShaderVec4 silhouette{0, 0, 0, 0};
  engine::Control* frame = view_.board_nodes().frame;
  if (frame != nullptr && frame->is_visible()) {
    // The frame's rectangle as drawn: scaled about its pivot (the board-clear frame burst).
    const engine::Vector2 scale = frame->get_scale();
    const engine::Vector2 pivot = frame->get_pivot_offset();
    const engine::Vector2 left_top =
        frame->get_position() + pivot - pivot * scale - backdrop_rect_.position;
    const engine::Vector2 size = frame->get_size() * scale;
    silhouette = {left_top.x, left_top.y, size.x, size.y};
  }
  m.set_shader_parameter("render_extent", backdrop_rect_.size);
  m.set_shader_parameter("board_rect", silhouette);
}

void LookStageLayers::sync_board_cover(engine::ShaderMaterial& m, const BoardLook& look,
                                       int look_id) {
  // Where the opaque frame hides the backdrop, its shader paints only the quiet colour. A glass,
  // lux or water board shows (or bends) what lies behind it, so nothing counts as hidden there.
  engine::ShaderVec4 covered{0, 0, 0, 0};
  engine::Control* frame = view_.board_nodes().frame;
  const bool opaque = frame != nullptr && frame->is_visible() &&
                      !board_frame_transparent(look_id, look) && !look.glass && look.lux == 0;
  if (opaque) {
    // Inside the frame's rounded corners, wherever the frame burst has scaled it.
    constexpr float kInset = 30.0f;
    float inset = kInset;
    // A backdrop with a program for the rows above its band (has_band_free_program) draws
    // everything there but the cover in it, so there the cover reaches as far as the frame is
    // sure to paint opaque, and stops short of the band.
    const bool band_free = has_band_free_program(m);
    if (band_free && frame_paints_opaque(*frame)) {
      if (const std::optional<float> opaque_inset = frame_opaque_inset(*frame)) {
        inset = std::min(kInset, *opaque_inset * std::max(1.0f, std::max(frame->get_scale().x,
                                                                          frame->get_scale().y)));
      }
    }
    const engine::Vector2 scale = frame->get_scale();
    const engine::Vector2 pivot = frame->get_pivot_offset();
    const engine::Vector2 origin = frame->get_position() + pivot - pivot * scale;
    const engine::Vector2 size = frame->get_size() * scale;
    const std::optional<engine::Vector2> a = view_.screen_point(origin + engine::Vector2(inset, inset));
    const std::optional<engine::Vector2> b =
        view_.screen_point(origin + size - engine::Vector2(inset, inset));
    if (a && b && size.x > 2 * inset && size.y > 2 * inset) covered = {a->x, a->y, b->x, b->y};
    // Four pixels above the band's start (the last frame's: the band is measured later), so
    // the cover grown to whole pixels still ends above the rows the band-free program leaves.
    const engine::SceneTree* tree = host_.get_tree();
    if (band_free && inset < kInset && tree != nullptr && tree->get_viewport_size().y > 0) {
      covered[3] = std::min(covered[3], background_fade_.x - 4.0f / float(tree->get_viewport_size().y));
      if (!(covered[3] > covered[1])) covered = {0, 0, 0, 0};
    }
  }
  m.set_shader_parameter("covered", covered);
  // A backdrop with a program that reads no cover runs it while nothing is covered.
  m.set_shader_parameter_if_present("board_cover", covered[2] > covered[0] ? 1 : 0);
  // Where the frame also paints every pixel fully opaque, the backdrop need not be drawn there.
  std::optional<engine::Rect2> hole;
  const engine::SceneTree* tree = host_.get_tree();
  if (covered[2] > covered[0] && covered[3] > covered[1] && tree != nullptr &&
      frame_paints_opaque(*frame)) {
    const engine::Vector2i viewport = tree->get_viewport_size();
    const engine::Vector2 px(float(viewport.x), float(viewport.y));
    const engine::Transform2D to_local =
        stage_backdrop_->get_global_transform_with_canvas().affine_inverse();
    const engine::Vector2 a = to_local.xform(engine::Vector2(covered[0], covered[1]) * px);
    const engine::Vector2 b = to_local.xform(engine::Vector2(covered[2], covered[3]) * px);
    hole = engine::Rect2(a, b - a);
  }
  // The clay wall's well is drawn by a layer of its own.
  if (!hole) hole = clay_->wall_hole();
  stage_rect_->set_hole(hole);
}

void LookStageLayers::sync(double delta) {
  // The glass sync runs the lux sync, which runs the stage sync.
  const bool move = moving();
  const bool page_covers = home_page_covers_stage(view_.board_look());
  glass_->sync_lux_clocks(delta, move, page_covers);
  sync_stage(delta, move);
  glass_->feed_lux_materials(move, chrome_->corner_paints());
  // After the feed: the chrome paints take its smoothed hand over the raw one. The water
  // ripples were synced with the water layers in the stage sync.
  chrome_->sync(delta, move);
  // Where the floor and the backdrop read this frame's mirror.
  glass_->show_floor_mirror(chrome_->floor_mirror());
  sync_backdrop_rows(view_.look_id());
  glass_->_sync_glass_layers(delta, move, page_covers);
}

void LookStageLayers::sync_glass_light_flags(const BoardLook& look) {
  if (!GlassArt::is_prepared()) return;
  GlassArt::surface()->set_shader_parameter("light_edition", look.glass && look.light ? 1.0f : 0.0f);
  GlassArt::floor_material()->set_shader_parameter("light_board", look.light ? 1.0f : 0.0f);
}

void LookStageLayers::sync_stage(double delta, bool move) {
  // 1. What shows outside play.
  sync_frontend_gameplay_visibility();
  // 3.
  lumen_->sync(delta, stage_backdrop_);
  const int look_id = view_.look_id();
  const BoardLook& look = view_.board_look();
  // 4 and 5.
  const float heat = ComboVisuals::energy(view_.combo_level());
  ambient_clock_ = advance_ambient_clock(ambient_clock_, delta, heat, move);
  // 6.
  clay_->configure_ground(move);
  // 7 and 8.
  backdrop_rect_ = compute_backdrop_rect();
  const StageBackdrop kind = stage_backdrop_kind(look_id, look);
  // The home page paints a stage of its own over the whole viewport: the play stage's backdrop
  // under it would cost a full screen of shader work nobody sees.
  const bool shown = kind != StageBackdrop::Hidden && !home_page_covers_stage(look);
  if (stage_backdrop_->is_visible() != shown) stage_backdrop_->set_visible(shown);
  // 9. The toybox, plush and Retro stages (the relief studio is the relief stage's).
  toybox_->sync(backdrop_rect_, move, home_page_covers_stage(look));
  plush_->sync(backdrop_rect_, delta, move);
  retro_->sync(backdrop_rect_, delta);
  // 10. The board backdrop only holds the blended colours; its mist keeps its bookkeeping (the
  // combo-light sync's configure, always without motion) and never animates.
  board_backdrop_->configure(look, look_id, view_.combo_level(), false);
  if (board_backdrop_->is_visible()) board_backdrop_->hide();
  board_backdrop_->set_process(false);
  // 11. The clay wall and floor while the look carries `clay`, then the stage backdrop's
  // material (for the clay look the wall itself).
  stage_backdrop_->set_position(backdrop_rect_.position);
  stage_backdrop_->set_size(backdrop_rect_.size);
  clay_->feed_wall(backdrop_rect_, ambient_clock_, move, heat, board_backdrop_->top_color,
                   board_backdrop_->bottom_color);
  switch (kind) {
    case StageBackdrop::Hidden:
      break;
    case StageBackdrop::Lumen:
      // The room behind the board, lit by the Lumen lights.
      wear(LumenArt::background_material());
      break;
    case StageBackdrop::PencilPaper:
      sync_pencil_view(delta);
      wear(pencil_->paper());
      break;
    case StageBackdrop::Ceramic:
      // Its board silhouette follows once the frame is placed (step 15).
      wear(ceramic_background_material());
      break;
    case StageBackdrop::Living:
      wear(LivingStageArt::select(look_id));
      feed_living_material(*stage_material_, look_id, move, heat, delta);
      break;
  }
  // 12 and 17.
  sync_glass_light_flags(look);
  // 13. The water layers; their offset moves the board frame.
  {
    const ImpactLight& impact = glass_->lux_impact();
    water_offset_ = water_->sync({.area = backdrop_rect_,
                                  .moving = move,
                                  .clock = glass_->lux_clock(),
                                  .delta = delta,
                                  .energy = heat,
                                  .hand = glass_->hand_light(),
                                  .impact_origin = impact.origin,
                                  .impact_age = float(impact.age),
                                  .impact_power = impact.power});
  }
  // 14 and 15, with the material floor under the board's empty tiles.
  sync_board_frame(look_id, look);
  if (board_floor_ != nullptr) board_floor_->sync(look_id, look);
  if (still_floor_ != nullptr) sync_still_floor(look_id, look);
  if (look_id == CeramicTheme::ID) sync_ceramic_reflection();
  if (kind == StageBackdrop::Ceramic) sync_ceramic_silhouette(*stage_material_);
  if (kind != StageBackdrop::Hidden) sync_board_cover(*stage_material_, look, look_id);
  // 16. The relief materials, studio, marks and pressed tiles.
  const ImpactLight& impact = glass_->lux_impact();
  relief_->sync({.backdrop = backdrop_rect_,
                 .clock = float(glass_->lux_clock()),
                 .moving = move,
                 .energy = heat,
                 .hand = glass_->hand_light(),
                 .impact_origin = impact.origin,
                 .impact_age = float(impact.age),
                 .impact_power = impact.power});
  // 18. The clay height sync, the visual energy, then the background clarity.
  clay_->sync_clay_height();
  components_.combo_energy.get().sync_visual_energy(delta, move);
  sync_background_clarity();
}

// The rows below the band, where the backdrop paints only its quiet colours, and on the Chrome
// floor the rows that need not read the mirror: once the frame's parameters, band and mirror
// are set.
void LookStageLayers::sync_backdrop_rows(int look_id) {
  const engine::SceneTree* tree = host_.get_tree();
  if (tree == nullptr) return;
  const StageBackdrop kind = stage_backdrop_kind(look_id, view_.board_look());
  const engine::Vector2i viewport = tree->get_viewport_size();
  const engine::ShaderMaterial* shown = stage_backdrop_->is_visible() ? stage_material_.get() : nullptr;
  stage_rect_->sync_quiet_rows(shown, {float(viewport.x), float(viewport.y)});
  const bool chrome_floor = shown != nullptr && look_id == ChromeTheme::ID &&
                            kind == StageBackdrop::Living;
  stage_rect_->sync_plain_rows(
      shown, chrome_floor ? chrome_mirror_parts(*chrome_, {float(viewport.x), float(viewport.y)})
                          : std::nullopt);
  // The clay wall rests between its lamp's steps (ClayStage::LAMP_STEP).
  const bool clay_wall = kind == StageBackdrop::Living && look_id == ClayTheme::ID;
  still_backdrop_->sync(
      kind == StageBackdrop::Ceramic || kind == StageBackdrop::PencilPaper || clay_wall, viewport,
      kind == StageBackdrop::Ceramic ? &ceramic_wall_changed_rows : nullptr);
}

// --- the glazed ceramic look ---

void LookStageLayers::sync_ceramic_reflection() {
  CeramicRenderer::Reflection mirror;
  const play::HeldPiece held = view_.held_piece();
  const engine::Control* piece = held.slot >= 0 ? view_.tray_piece_node(held.slot) : nullptr;
  if (view_.shell_mode() == "play" && piece != nullptr) {
    mirror.piece = piece;
    mirror.offsets = &held.shape;
    mirror.tint = held.color;
    mirror.progress = held.pickup_progress;
    mirror.held_center = held.center;
  }
  const auto screen_point = [this](engine::Vector2 p) { return view_.screen_point(p); };
  ceramic_->sync_reflection(mirror, screen_point);
  const play::BoardNodes board = view_.board_nodes();
  if (board.board != nullptr) ceramic_->dress_board_cells(*board.board, board.cells, screen_point);
}

void LookStageLayers::ceramic_clear_light(engine::Vector2 center, float strength) {
  if (!CeramicRenderer::is_prepared()) return;
  const std::optional<engine::Vector2> origin = view_.screen_point(center);
  if (!origin) return;
  // The light's animation lives and dies with the play screen.
  ceramic_->clear_light(*origin, strength, engine::create_tween(host_));
}

std::shared_ptr<engine::ShaderMaterial> LookStageLayers::ceramic_ghost_glaze() {
  if (!CeramicRenderer::is_prepared()) return nullptr;
  return CeramicRenderer::ghost_glaze();
}

// --- background clarity ---

void LookStageLayers::sync_background_clarity() {
  const BoardLook& look = view_.board_look();
  // 1. The tray's top: the highest resting piece, or a fixed share of the screen.
  float tray_top = CLARITY_TRAY_FALLBACK * view_.logical_size().y;
  const int held = view_.held_piece().slot;
  for (int slot = 0; slot < int(view_.tray_shapes().size()); ++slot) {
    const engine::Control* piece = view_.tray_piece_node(slot);
    if (piece == nullptr || !piece->is_visible() || slot == held) continue;
    if (const std::optional<float> top = view_.tray_piece_rest_top(slot)) {
      tray_top = std::min(tray_top, *top);
    }
  }
  // 2 and 3. While the viewport has no area there is no screen to measure: the band stays.
  const engine::Rect2 board = view_.board_rect();
  const ClarityHeights heights = clarity_heights(board.position.y, tray_top);
  const float x = board.position.x + board.size.x * 0.5f;
  const std::optional<engine::Vector2> upper = view_.screen_point({x, heights.upper});
  const std::optional<engine::Vector2> lower = view_.screen_point({x, heights.lower});
  if (upper && lower && std::isfinite(upper->y) && std::isfinite(lower->y)) {
    background_fade_ = clarity_band(upper->y, lower->y);
  }
  // 5. The effect layers take the fade through the seam; the blooms' own material is a paint.
  // 6. Every paint gets the band and the quiet colours.
  const auto paint = [this, &look](engine::ShaderMaterial& m) {
    m.set_shader_parameter("clutter_fade", background_fade_);
    m.set_shader_parameter("quiet_top", look.top);
    m.set_shader_parameter("quiet_bottom", look.bottom);
  };
  paint(*fade_);
  if (stage_material_ && view_.look_id() != PaperTheme::ID) paint(*stage_material_);
  std::erase_if(paints_, [](const std::weak_ptr<engine::ShaderMaterial>& p) { return p.expired(); });
  for (const auto& weak : paints_) {
    if (std::shared_ptr<engine::ShaderMaterial> m = weak.lock()) paint(*m);
  }
}

std::shared_ptr<engine::ShaderMaterial> LookStageLayers::background_fade_material() {
  return fade_;
}

play::BackgroundClarity LookStageLayers::background_clarity() const {
  const BoardLook& look = view_.board_look();
  return {background_fade_, look.top, look.bottom};
}

void LookStageLayers::add_clarity_paint(std::weak_ptr<engine::ShaderMaterial> paint) {
  paints_.push_back(std::move(paint));
}

std::optional<engine::Rect2> LookStageLayers::opaque_board_cover() const {
  // As for the backdrop's cover: a glass, lux or water board shows (or bends) what lies behind
  // it. While the frame bounces it may shrink before it is drawn: no cover then.
  const engine::Control* frame = view_.board_nodes().frame;
  const int look_id = view_.look_id();
  const BoardLook& look = view_.board_look();
  if (frame == nullptr || !frame->is_visible_in_tree() || board_frame_transparent(look_id, look) ||
      look.glass || look.lux != 0 || frame->get_scale() != engine::Vector2(1, 1) ||
      !frame_paints_opaque(*frame)) {
    return std::nullopt;
  }
  const std::optional<float> inset = frame_opaque_inset(*frame);
  const engine::Transform2D to_screen = frame->get_global_transform_with_canvas();
  const engine::Vector2 size = frame->get_size();
  if (!inset || to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || size.x <= 2 * *inset ||
      size.y <= 2 * *inset) {
    return std::nullopt;
  }
  const engine::Vector2 a = to_screen.xform({*inset, *inset});
  const engine::Vector2 b = to_screen.xform(size - engine::Vector2(*inset, *inset));
  return engine::Rect2({std::min(a.x, b.x), std::min(a.y, b.y)},
                       {std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
}

// --- the look switch ---

void LookStageLayers::board_recolored(const game::TileLook& look, const game::CellShading& cells) {
  if (wells_ != nullptr) {
    wells_->sync(look, cells);
    retro_->update_board_holes();
    plush_->update_board_holes();
  }
  if (look.is_ceramic()) ceramic_->sync_tray(view_.board_mask());
}

void LookStageLayers::apply_look_colors(const themes::ScreenColors& colors,
                                        const themes::FrameStyle&,
                                        const themes::BoardLook& target, float) {
  board_backdrop_->top_color = colors.top;
  board_backdrop_->bottom_color = colors.bottom;
  board_backdrop_->accent = colors.accent;
  board_backdrop_->plush = target.plush;
  if (board_backdrop_->is_visible()) board_backdrop_->queue_redraw();
  // Each blend step resyncs the layers without a time step.
  sync(0.0);
}

void LookStageLayers::clear_surface_impulses(int look_id) {
  impulses_.clear(look_id);
}

// --- effects ---

void LookStageLayers::prepare_glass_materials() {
  GlassArt::prepare();
}

void LookStageLayers::glass_impulse(engine::Vector2 center, int lines) {
  glass_->_glass_impulse(center, lines);
}

void LookStageLayers::lux_impulse(engine::Vector2 center, int lines) {
  glass_->_lux_impulse(center, lines);
}

void LookStageLayers::glass_shatter(engine::Vector2 center, engine::Color tint, double delay) {
  glass_->glass_shatter(center, tint, delay);
}

void LookStageLayers::lux_shatter(engine::Vector2 center, engine::Color tint, double delay,
                                  int kind) {
  glass_->lux_shatter(center, tint, delay, kind);
}

void LookStageLayers::queue_surface_impulse(engine::Vector2 point, float strength) {
  const std::optional<engine::Vector2> screen = view_.screen_point(point);
  if (!screen) return;
  impulses_.queue(*screen, strength, view_.look_id(), view_.reduced_motion());
}

void LookStageLayers::neon_streak(engine::Vector2 origin, engine::Color tint, float length,
                                  bool vertical, int slices) {
  neon_fx_->streak(origin, tint, length, vertical, slices);
}

void LookStageLayers::neon_impact(engine::Vector2 origin, engine::Color tint) {
  neon_fx_->impact(origin, tint);
}

void LookStageLayers::floral_bloom(engine::Vector2 point, engine::Color tint, int lines) {
  floral_blooms_->bloom(point, tint, lines);
}

void LookStageLayers::clay_spray(const std::vector<int>& cells, engine::Color tint) {
  clay_->spray(cells, tint);
}

void LookStageLayers::clay_press(int cell) {
  clay_->press(cell);
}

void LookStageLayers::clay_board_clear_stamp() {
  clay_->board_clear_stamp();
}

void LookStageLayers::sync_clay_height() {
  clay_->sync_clay_height();
}

int LookStageLayers::clay_crumb_count() const {
  return int(clay_->crumbs()->particles().size());
}

void LookStageLayers::retire_clay_ground() {
  clay_->retire_ground();
}

std::vector<engine::CanvasItem*> LookStageLayers::layers_under_3d() const {
  return {stage_backdrop_, board_backdrop_, clay_->crumbs()};
}

void LookStageLayers::completion_preview_updated() {
  relief_->completion_preview_updated();
}

void LookStageLayers::relief_press(engine::Vector2 center, engine::Color tint, double delay) {
  relief_->press(center, tint, delay);
}

void LookStageLayers::empty_water_jets() { water_->empty_jets(); }

void LookStageLayers::water_placement(engine::Vector2 center, engine::Color tint, int lines) {
  water_->placement(center, tint, lines);
}

void LookStageLayers::water_line_clear(const board::ClearResult& result,
                                       const std::vector<double>& delays) {
  water_->line_clear(result, delays);
}

// The spectacle's centre and accent are the board's centre and the current look's accent, which
// the water stage reads itself.
void LookStageLayers::water_board_clear_wave(engine::Vector2, engine::Color) {
  water_->board_clear();
}

// --- the pencil view ---

PencilView& LookStageLayers::ensure_pencil_view() {
  if (pencil_ == nullptr) {
    auto view = std::make_unique<PencilView>(view_);
    pencil_ = host_.add_child(std::move(view));
    pencil_->setup(72.0f, 74.0f, 8);
  }
  return *pencil_;
}

void LookStageLayers::sync_pencil_view(double delta) {
  PencilView& pencil = ensure_pencil_view();
  const std::string& mode = view_.shell_mode();
  if (mode == "home" && pencil.processing()) pencil.reset();
  const engine::Vector2 board = view_.board_rect().position;
  const engine::Vector2 grid_origin = board - engine::Vector2{1.0f, 1.0f};
  const engine::Rect2 tray_bounds = view_.tray_bounds();
  const engine::Rect2 tray{tray_bounds.position - engine::Vector2{18.0f, 18.0f} - grid_origin,
                           tray_bounds.size + engine::Vector2{36.0f, 36.0f}};
  pencil.update_paper(backdrop_rect_.size, backdrop_rect_.position, board, playing(), tray);
  const bool reduced = view_.reduced_motion();
  const bool over = view_.is_game_over();
  const bool in_settings = view_.is_settings_from_game();
  const bool may_show = !reduced && !over && (mode == "play" || in_settings);
  const bool moves = !reduced && mode == "play" && !over && !in_settings;
  pencil.update_margin(may_show ? view_.combo_level() : 0, moves ? delta : 0.0);
}

void LookStageLayers::set_pencil_style(int style) {
  PencilArt::set_current_style(style);
  if (pencil_ != nullptr) pencil_->set_style(style);
}

void LookStageLayers::reset_pencil_view() {
  if (pencil_ != nullptr) pencil_->reset();
}

void LookStageLayers::pencil_clear(const board::ClearResult& result, bool board_clear) {
  ensure_pencil_view().start_clear(result, !view_.reduced_motion(), board_clear);
}

void LookStageLayers::pencil_placement(const std::vector<int>& placed) {
  if (view_.reduced_motion()) return;
  PencilView& pencil = ensure_pencil_view();
  pencil.draw_placed_outlines(placed);
  pencil.scatter_placement(placed);
}

int LookStageLayers::pencil_last_clear_style() const {
  return pencil_ != nullptr ? pencil_->last_clear_style() : 1;
}

// --- game events ---

void LookStageLayers::reset_lumen() {
  lumen_->reset();
}

void LookStageLayers::begin_light_handoff(const std::vector<int>& cells) {
  lumen_->begin_light_handoff(cells);
}

void LookStageLayers::store_lumen_clear(const board::ClearResult& clear) {
  lumen_->store_pending_clear(clear);
}

void LookStageLayers::lumen_placement(const std::vector<int>& cells) {
  lumen_->placement(cells);
}

void LookStageLayers::play_lumen_clear(bool reward, int notes, double beat) {
  lumen_->play_clear(reward, notes, beat);
}

lumen::LumenLighting* LookStageLayers::lumen_lighting() {
  return lumen_->stage();
}

void LookStageLayers::round_reset() {
  lumen_->reset();
  if (pencil_ != nullptr) pencil_->reset();
  impulses_.clear(view_.look_id());
  glass_->round_reset();
  neon_fx_->clear();
  toybox_->round_reset();
  relief_->round_reset();
  water_->reset();
}

void LookStageLayers::board_cleared(const play::BoardCleared& clear) {
  reward_.reward(clear);
}

void LookStageLayers::viewport_changed() {
  // The board backdrop covers the visible viewport (in the node's units, from its origin).
  const float scale = std::max(0.01f, view_.layout_scale());
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2i viewport =
      tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{720, 1280};
  board_backdrop_->set_position(view_.layout_origin() * (-1.0f / scale));
  board_backdrop_->extent = engine::Vector2(float(viewport.x), float(viewport.y)) / scale;
  sync(0.0);
}

}  // namespace themes
