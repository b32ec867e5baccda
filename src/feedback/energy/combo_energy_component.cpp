/*
 * Turns the combo level, the current look and the play state into settings for a set of effect
 * nodes, and leaves the drawing to those nodes. The constructor hangs the nodes on the host, which
 * owns them, so the component keeps plain pointers, and it hands the stage callbacks that read the
 * motif field. Two entry points then drive it: sync_combo_lights for a changed state, which also
 * fills or empties the motif field, and sync_visual_energy for the passing of time. Within the
 * latter the score heart goes first, because the vignette's strength is worked out from the
 * heart's beat and hit. The halo is made separately, on a popup the caller supplies, and is held
 * weakly.
 */
#include "feedback/energy/combo_energy_component.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/label.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "feedback/energy/score_heart.hpp"
#include "feedback/energy/visual_energy.hpp"
#include "game/hud/score_display.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/catalog/board_frame_style.hpp"

namespace feedback::energy {

namespace {

constexpr const char* kHaloShader = "feedback/energy/combo_halo";
// In the popup's own coordinates. With the size below, the halo's middle falls at (280, 28): -10 +
// 580 / 2 and -62 + 180 / 2.
constexpr engine::Vector2 kHaloOrigin{-10, -62};
constexpr engine::Vector2 kHaloSize{580, 180};
constexpr int kZudevLook = 11;
constexpr engine::Vector2 kBoardSize{590, 590};
// The ring reaches 176 units beyond each board edge.
constexpr float kRingReach = 176.0f;
// Units a second no motif's edge outruns, in either axis: the fastest rise (47 units a second
// near, at full energy 3.5 times) with its sway, the pop-in of the largest far motif and its
// slow turn.
constexpr float kMotifPace = 340.0f;

// Boxes round the atmosphere's live motifs, however they are turned, grown by `reach` units.
std::vector<engine::Rect2> motif_boxes(const ComboAtmosphere& atmosphere, float reach) {
  // An upright box round a turned rectangle has the half extents c * h.x + s * h.y and s * h.x + c
  // * h.y, with c and s the absolute cosine and sine. A motif of half size (10, 4) turned a
  // quarter gives (4, 10), and reach is then added on both axes. The absolute half size keeps a
  // mirrored motif from yielding a negative box.
  std::vector<engine::Rect2> boxes;
  for (int depth = 0; depth < AtmosphereModel::kDepths; ++depth) {
    for (const DrawnMotif& motif : atmosphere.model().drawn(depth)) {
      const float c = std::fabs(std::cos(motif.rotation)), s = std::fabs(std::sin(motif.rotation));
      const engine::Vector2 h = motif.half_size.abs();
      const engine::Vector2 half(c * h.x + s * h.y + reach, s * h.x + c * h.y + reach);
      boxes.emplace_back(motif.center - half, half * 2.0f);
    }
  }
  return boxes;
}

// Looks for which sync_combo_lights clears the motif field instead of configuring it, whatever the
// combo.
bool look_has_atmosphere(int look_id, const themes::BoardLook& look) {
  return look_id != kWaterLook && look_id != kZudevLook && look_id != kPencilLook &&
         look_id != kRetroLook && look_id != kLumenLook && !look.toybox;
}

}  // namespace

ComboEnergyComponent::ComboEnergyComponent(const play::PlayContext& context, std::uint64_t seed)
    : view_(context.view),
      components_(context.components),
      host_(context.host),
      vignette_model_(std::make_unique<VignetteModel>()) {
  atmosphere_ = host_.add_child(std::make_unique<ComboAtmosphere>(seed));
  // The Chrome floor mirrors the field while the atmosphere lives; the tree may free it first.
  const engine::WeakRef<ComboAtmosphere> field(atmosphere_);
  components_.stage.get().mirror_combo_atmosphere(
      {.draw =
           [field](engine::CanvasItem& canvas, int depth) {
             if (const ComboAtmosphere* atmosphere = field.get()) atmosphere->_draw_depth(canvas, depth);
           },
       .material = [field](int depth) -> std::shared_ptr<engine::Material> {
         // The weak reference is looked up anew on each call, so after the field is freed the
         // stage gets no material, no boxes and no drawing instead of a dangling pointer.
         const ComboAtmosphere* atmosphere = field.get();
         if (atmosphere == nullptr || depth < 0 || depth >= int(atmosphere->layers().size())) {
           return nullptr;
         }
         return atmosphere->layers()[std::size_t(depth)]->paint();
       },
       .motifs = [field](double ahead) {
         // The boxes grow with the time they must stay valid: for 0.1 seconds ahead each side
         // moves out by 340 * 0.1 = 34 units.
         const ComboAtmosphere* atmosphere = field.get();
         return atmosphere != nullptr ? motif_boxes(*atmosphere, kMotifPace * float(ahead))
                                      : std::vector<engine::Rect2>{};
       }});

  auto vignette = std::make_unique<ComboVignette>();
  vignette->set_z_index(VIGNETTE_Z);
  vignette_paint_ =
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(VIGNETTE_SHADER));
  vignette_paint_->set_unshaded(true);
  vignette->set_material(vignette_paint_);
  // Under the board's opaque frame (drawn over it) the vignette would tint pixels nobody sees.
  vignette->set_cover_source(
      [&components = components_] { return components.stage.get().opaque_board_cover(); });
  // Hidden until sync_vignette finds the model visible; by then that same call has also placed,
  // sized and shaped it.
  vignette->hide();
  vignette_ = host_.add_child(std::move(vignette));

  auto breath = std::make_unique<ComboBorderBreath>();
  breath->set_z_index(BREATH_Z);
  breath_ = host_.add_child(std::move(breath));

  // The changed seed gives the particles a different starting point from the atmosphere's, while
  // the same run seed still leads to the same pair.
  auto satisfaction = std::make_unique<SatisfactionFX>(seed ^ 0x5A7153ull);
  satisfaction->set_z_index(SATISFACTION_Z);
  satisfaction_ = host_.add_child(std::move(satisfaction));

  heart_ = host_.add_child(std::make_unique<ScoreHeart>());
  heart_->hide();
}

// Defined here because the header only declares VignetteModel, and the unique_ptr needs the
// complete type to delete it.
ComboEnergyComponent::~ComboEnergyComponent() = default;

// A previewed level wins even when it is 0; an empty preview falls back to the game's level.
int ComboEnergyComponent::combo() const { return preview_.value_or(view_.combo_level()); }

bool ComboEnergyComponent::playing() const {
  return view_.shell_mode() == "play" && !view_.is_game_over();
}

void ComboEnergyComponent::sync_combo_lights() {
  // 1. The look layers once without a time step; they end with the visual energy.
  const bool moving = !view_.reduced_motion() && playing();
  if (components_.stage.is_null()) {
    // Without a stage nothing else would pass the new state on, so the visual energy is synced
    // directly. The zero delta applies the state without ageing the halo.
    sync_visual_energy(0.0, moving);
  } else {
    components_.stage.get().sync(0.0);
  }
  // 2.
  if (themes::GlassArt::is_prepared()) {
    const float energy = _combo_visual_energy(combo());
    for (const auto& m : {themes::GlassArt::surface(), themes::GlassArt::floor_material()}) {
      m->set_shader_parameter("motion", moving ? 1.0f : 0.0f);
      m->set_shader_parameter("energy", energy);
    }
  }
  // 4.
  if (view_.reduced_motion()) {
    atmosphere_->clear();
    return;
  }
  // 5. Nothing before start-up has built the board.
  if (view_.board_nodes().board == nullptr) return;
  // 6.
  const int look_id = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  if (playing() && look_has_atmosphere(look_id, look)) {
    // The position follows the view's board rectangle, but the size is the fixed 590 by 590.
    atmosphere_->configure(look, look_id, combo(), view_.logical_size(),
                           {view_.board_rect().position, kBoardSize});
  } else {
    atmosphere_->clear();
  }
}

void ComboEnergyComponent::sync_visual_energy(double delta, bool moving) {
  const int look_id = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  const int level = combo();
  // 1. The score heart, centred on the score label.
  const play::HudNodes hud = view_.hud_nodes();
  HeartFrame frame;
  frame.shown = playing();
  frame.moving = moving;
  frame.combo = level;
  frame.look_id = look_id;
  frame.look = &look;
  frame.pencil_style = view_.pencil_style();
  // The label's middle goes through global space into the host's, where the heart lives as its
  // child. A host that is no canvas item has no space of its own to convert to, so the global
  // point is used as it is.
  if (hud.score_label != nullptr) {
    const auto* host = dynamic_cast<const engine::CanvasItem*>(&host_);
    const engine::Vector2 centre = hud.score_label->to_global(hud.score_label->get_size() * 0.5f);
    frame.center = host != nullptr ? host->to_local(centre) : centre;
  }
  // Bound by reference, so the heart works on the score display's own value when there is one and
  // on the local stand-by otherwise.
  double& hit = hud.score_display != nullptr ? hud.score_display->score_heart_hit : own_hit_;
  heart_->sync(delta, frame, hit);
  // 2.
  sync_vignette(delta, moving);
  // 4 to 6. (The Retro stage's overload and LCD run in its own stage sync.)
  const bool play_on = playing();
  const engine::Vector2 origin = view_.board_rect().position;
  breath_->set_position(origin - engine::Vector2(kRingReach, kRingReach));
  // The ring and the atmosphere's depth layers give way toward the tray like every layer
  // behind the board: the look layers hand their shaders the clarity band every frame, right
  // after this sync.
  if (!components_.stage.is_null() && clarity_stage_ != &components_.stage.get()) {
    clarity_stage_ = &components_.stage.get();
    clarity_stage_->add_clarity_paint(breath_->paint());
    for (DepthLayer* layer : atmosphere_->layers()) clarity_stage_->add_clarity_paint(layer->paint());
  }
  // The ring needs the viewport's height to find the screen row where its mesh is cut.
  if (const engine::SceneTree* tree = host_.get_tree()) {
    const engine::Vector2i viewport = tree->get_viewport_size();
    breath_->fit_screen({float(viewport.x), float(viewport.y)});
  }
  breath_->configure(play_on && look_wears_board_glow(look_id, look), moving, level,
                     *border_breath_tint(), themes::_frame_radius(look_id), look_id);
  // 8. (The board accent and radiance keep their own look rule in the game.)
  satisfaction_->configure(play_on, view_.reduced_motion());
  // 10.
  sync_halo(delta);
}

// The age runs on only while the popup is visible. The halo's own visibility is not asked.
void ComboEnergyComponent::sync_halo(double delta) {
  engine::ColorRect* halo = halo_.get();
  if (halo == nullptr) return;
  const auto* popup = dynamic_cast<const engine::CanvasItem*>(halo->get_parent());
  if (popup == nullptr || !popup->is_visible()) return;
  // A long frame counts for 0.1 seconds at most, so a half-second stall moves the flash on by 0.1
  // and does not skip it.
  combo_flash_age_ += std::min(float(delta), 0.10f);
  halo_paint_->set_shader_parameter("age", combo_flash_age_);
}

void ComboEnergyComponent::sync_vignette(double delta, bool moving) {
  const int look_id = view_.look_id();
  const bool play_on = playing() && look_id != kRetroLook && look_id != kLumenLook;
  // The model is stepped even when the vignette is not allowed, since its visibility is read from
  // it just below. The tint is written to the material only when the step returns true.
  if (vignette_model_->step(delta, moving, play_on, combo(), look_id,
                            view_.board_look())) {
    write_vignette_tint(*vignette_paint_, vignette_model_->tint);
  }
  vignette_->set_visible(vignette_model_->visible());
  // Position, size and strength may go stale while it is hidden; the first visible frame writes
  // them all again before drawing.
  if (!vignette_model_->visible()) return;
  // The whole visible screen with 3 pixels to spare on each side, in the game node's space.
  const float scale = std::max(view_.layout_scale(), 1e-4f);
  const engine::SceneTree* tree = host_.get_tree();
  const engine::Vector2 viewport =
      tree != nullptr ? engine::Vector2(float(tree->get_viewport_size().x),
                                        float(tree->get_viewport_size().y))
                      : view_.safe_view_rect().size;
  const auto* host = dynamic_cast<const engine::CanvasItem*>(&host_);
  const engine::Vector2 corner(-3, -3);
  vignette_->set_position(host != nullptr ? host->to_local(corner)
                                          : (corner - view_.layout_origin()) / scale);
  // Three pixels on both sides make 6: a 1080 by 1920 viewport at scale 1.5 gives 724 by 1284
  // units. ComboVignette::_draw reckons with the same 3 and 6, so the margin has to change in both
  // places.
  vignette_->set_size((viewport + engine::Vector2(6, 6)) / scale);
  const float strength = vignette_model_->strength(moving, score_heart_beat(), score_heart_hit());
  // The tint's alpha travels with the strength because write_vignette_tint passes on just red,
  // green and blue.
  write_vignette_strength(*vignette_paint_, strength, vignette_model_->tint.a);
  vignette_->shape(strength, viewport);
}

// Read from the current look and combo, so a clear right after a look change already gets the
// new look's tint.
std::optional<engine::Color> ComboEnergyComponent::border_breath_tint() const {
  if (view_.look_id() == kGlitchLook) return engine::Color::hex_rgb(0xFF3EAD);
  return feedback_tint(view_.board_look(), combo());
}

float ComboEnergyComponent::score_heart_beat() const { return heart_->model().beat; }

float ComboEnergyComponent::score_heart_hit() const { return heart_->model().hit; }

engine::Control* ComboEnergyComponent::score_heart_node() const { return heart_; }

void ComboEnergyComponent::satisfaction_burst(engine::Vector2 point, engine::Color tint,
                                              int look_id, int amount, float power) {
  // Brought up to date here too, as a burst can come after play or the motion setting has changed
  // but before the next frame's sync.
  satisfaction_->configure(playing(), view_.reduced_motion());
  satisfaction_->burst(point, tint, look_id, amount, power);
}

void ComboEnergyComponent::draw_depth(engine::CanvasItem& canvas, int depth) {
  atmosphere_->_draw_depth(canvas, depth);
}

std::shared_ptr<engine::Material> ComboEnergyComponent::depth_material(int depth) const {
  const auto& layers = atmosphere_->layers();
  if (depth < 0 || depth >= int(layers.size())) return nullptr;
  return layers[std::size_t(depth)]->paint();
}

void ComboEnergyComponent::clear_atmosphere() { atmosphere_->clear(); }

int ComboEnergyComponent::motif_count() const {
  return int(ComboAtmosphere::motif_textures().size());
}

std::shared_ptr<engine::Texture> ComboEnergyComponent::motif_texture(int index) const {
  const auto& motifs = ComboAtmosphere::motif_textures();
  if (index < 0 || index >= int(motifs.size())) return nullptr;
  return motifs[std::size_t(index)];
}

void ComboEnergyComponent::create_combo_halo(engine::Control& popup) {
  // While one halo lives, further calls do nothing, even for another popup. Once it is freed with
  // its popup the weak reference is empty, and the next call builds a new one.
  if (halo_) return;
  auto halo = std::make_unique<engine::ColorRect>();
  halo->set_name("ComboBloom");
  halo->set_position(kHaloOrigin);
  halo->set_size(kHaloSize);
  halo->set_mouse_filter(engine::MouseFilter::Ignore);
  halo_paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kHaloShader));
  halo_paint_->set_unshaded(true);
  halo_paint_->set_shader_parameter("canvas_size", kHaloSize);
  halo->set_material(halo_paint_);
  halo->hide();
  halo_ = popup.add_child(std::move(halo));
}

// Sets the shader's age as well as the counter, so a halo shown before the next sync_halo starts
// from 0 and not from the last flash's end.
void ComboEnergyComponent::reset_combo_halo() {
  combo_flash_age_ = 0.0f;
  if (engine::ColorRect* halo = halo_.get()) {
    halo->hide();
    halo_paint_->set_shader_parameter("age", 0.0f);
  }
}

void ComboEnergyComponent::round_reset() { satisfaction_->clear(); }

}  // namespace feedback::energy
