/*
 * Builds the clay picture once and brings it to the state in which it may be shown. setup creates
 * the viewport, its world and the display, and must run first because the other steps use those
 * nodes. warm_hidden and prepare_to_show both draw through _warm_clear_pipelines and take turns by
 * the preparing flag; the flags they set decide in _active whether the view appears. A failed
 * shader makes usable() false for good and ends both flows early, while missing meshes and images
 * are replaced and do not stop the view.
 */
#include "themes/zudev/view/clay_view.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/renderer_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/awaiters.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_footprint.hpp"
#include "themes/zudev/view/clay_forms.hpp"

namespace themes {
namespace {

constexpr const char* kRuntime = "themes/zudev/assets/runtime/";

// Every channel stretched about the middle by 4.5 %, alpha kept.
constexpr const char* kContrastPass = R"(
void fragment() { COLOR = vec4(clamp((COLOR.rgb - 0.5) * 1.045 + 0.5, 0.0, 1.0), COLOR.a); }
)";

// Names are zero-padded and carry no extension: index 3 gives form-03 in the runtime folder. A
// generated replacement is labelled with the same path.
std::string form_path(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "form-%02d", index);
  return std::string(kRuntime) + name;
}

}  // namespace

// Notes every shader error the renderers report for one of the view's shaders: such a view is
// never warmed nor shown.
struct ClayView::ShaderWatch : engine::LogHook {
  // Set once and never cleared, so one failure lasts for the life of the view. It is atomic so
  // that an error logged on another thread can set it while usable() reads it.
  std::atomic<bool> failed{false};
  void log_message(std::string_view, bool) override {}
  void log_error(const engine::LogError& error) override {
    if (error.kind == engine::LogKind::Shader && error.code.find("themes/zudev/") != std::string::npos)
      failed = true;
  }
};

ClayView::ClayView() : shader_watch_(std::make_shared<ShaderWatch>()) {
  set_name("Clay3D");
  // Hooked up in the constructor, before setup loads any shader, so that errors from the first
  // compilation are already noted.
  engine::log_add_hook(shader_watch_);
}

ClayView::~ClayView() {
  engine::log_remove_hook(shader_watch_);
}

bool ClayView::usable() const {
  return !shader_watch_->failed.load();
}

engine::Image& ClayView::stain_image() {
  return stain_texture->edit_image();
}

engine::ResourceLoader& ClayView::loader() {
  // The game's loader is preferred. A private one is made on first need, when there is no game yet
  // or the game has none.
  if (game && game->resource_loader()) return *game->resource_loader();
  if (!own_loader_) {
    engine::LoaderOptions options;
    options.workers = 0;  // the view loads on the main thread, during set-up only
    own_loader_ = std::make_unique<engine::ResourceLoader>(std::move(options));
  }
  return *own_loader_;
}

std::shared_ptr<engine::Shader> ClayView::watched_shader(std::shared_ptr<engine::Shader> source) {
  // A shader file that could not be read has been reported already; the view cannot draw.
  if (!source || !source->is_valid()) shader_watch_->failed = true;
  // A broken shader is still returned, so setup can finish building; usable() is what later keeps
  // the view from being drawn.
  return source;
}

void ClayView::setup(ClayViewGame* owner_game) {
  const auto started = std::chrono::steady_clock::now();
  game = owner_game;
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(-10);
  set_process_priority(1000);
  compatibility_renderer = engine::uses_compatibility_renderer();
  shader = watched_shader(engine::Shader::load("themes/zudev/clay"));
  crumb_mesh = engine::make_sphere_mesh(0.5f, 1.0f, 8, 4);
  for (int index = 0; index < FORM_COUNT; ++index) {
    forms.push_back(load_form(index));
    // forms and bounds are filled in step and share one index; _sync_square takes the mesh from
    // one and its underside from the other.
    bounds.push_back(forms.back()->get_aabb());
  }

  // The backdrop sits on a canvas layer of its own, so _sync_frame switches its visibility
  // separately from the view's.
  backdrop_layer = make_child<engine::CanvasLayer>("BackdropLayer");
  backdrop_layer->set_layer(-100);
  backdrop = backdrop_layer->make_child<engine::ColorRect>(ClayTheme::SURFACE);
  backdrop->set_name("Backdrop");
  backdrop->set_mouse_filter(engine::MouseFilter::Ignore);
  backdrop->hide();

  vp = make_child<engine::Viewport3D>("ClayViewport");
  vp->set_msaa_samples(2);
  vp->set_update_mode(engine::Viewport3DUpdate::Disabled);
  // Most pictures move only a few bodies (a pressed tile, crumbs, stains) over a still board.
  vp->set_keep_still_bodies(true);
  // The paint's clock and mask change the floor and board only around wet and growing blots,
  // where the paint says (see _sync_frame).
  vp->set_confined_ground_parameters({"combo_clock", "combo_paint"});
  // Everything three-dimensional hangs below this node, so it must exist before the lights,
  // ground, crumbs and camera are made.
  world = vp->make_child<engine::Node3D>("World");
  _lighting();
  _background();
  _create_crumb_pool();
  camera = world->make_child<engine::Camera3D>("Camera");
  camera->set_near(0.05f);
  camera->set_far(24.0f);
  camera->make_current();

  display = make_child<engine::TextureRect>();
  display->set_name("Display");
  display->set_texture(vp->texture());
  display->set_mouse_filter(engine::MouseFilter::Ignore);
  // The display takes its size from the layout and not from the texture, so the viewport can be
  // rendered at a different resolution.
  display->set_expand_mode(engine::ExpandMode::IgnoreSize);
  display->set_texture_filter(engine::TextureFilter::Linear);
  // The label given to this inline shader contains the theme's path, which is what ShaderWatch
  // searches for; under another label its compile errors would go unnoticed.
  display->set_material(std::make_shared<engine::ShaderMaterial>(
      watched_shader(engine::Shader::from_source(kContrastPass, "themes/zudev/view contrast"))));

  preview_outline = make_child<ClayFootprint>();

  _create_stains();

  if (!combo_paint_part_) combo_paint_part_ = std::make_unique<NullClayComboPaint>();
  // add_child takes over ownership, and combo_paint stays as a plain pointer into the tree. A part
  // meant to replace the null one has to be installed before setup.
  combo_paint = add_child(std::move(combo_paint_part_));
  combo_paint->setup(*this);
  // All three materials must have been made by the steps above: indexing the map with a missing
  // key would add an empty entry and hand over a null material.
  for (const char* key : {"floor", "board", "stains"}) combo_paint->bind_material(paints[key]);
  // The paint's masks change only when baked: counted by their drawings, the surfaces that read
  // them keep their pictures (the kept ground above all) between bakes.
  for (engine::Node* child : combo_paint->get_children())
    if (auto* mask = dynamic_cast<engine::OffscreenCanvas*>(child))
      mask->set_versioned_by_drawing(true);

  apply_variant(game->session_clay_variant());

  if (!clay_heart) clay_heart = std::make_unique<NullClayScoreHeart>();
  clay_heart->setup(*this);

  _layout();
  // Built: hidden, the viewport idle, until the clay game node presents it.
  hide();
  setup_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

std::shared_ptr<engine::Mesh> ClayView::generated_form(int index) {
  return engine::Mesh::from_arrays(clay_form_arrays(index), form_path(index));
}

std::shared_ptr<engine::Mesh> ClayView::load_form(int index) {
  const std::string path = form_path(index);
  engine::ResourceLoader& files = loader();
  std::shared_ptr<engine::Mesh> mesh = files.exists(path) ? files.load_mesh(path) : nullptr;
  // A file that loads but holds no vertices or triangles counts as broken too, so every form index
  // ends up with a mesh.
  if (mesh && mesh->vertex_count() > 0 && mesh->triangle_count() > 0) return mesh;
  // A generated lump takes its place.
  engine::push_error("Clay form failed to load: " + path);
  return generated_form(index);
}

std::shared_ptr<engine::Texture> ClayView::texture(const std::string& filename) {
  // Textures handed in beforehand are found here under the full file name, and so are
  // placeholders, which is why a missing image is reported only once.
  if (const auto it = texture_cache.find(filename); it != texture_cache.end()) return it->second;
  std::string base = filename;
  // The cache key keeps the extension but the resource path does not: clay-tray.png is looked up
  // as clay-tray.
  if (const auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  const std::string path = kRuntime + base;
  engine::ResourceLoader& files = loader();
  if (files.exists(path)) {
    if (auto image = files.load_image(path); image && image->base.width > 0 && image->base.height > 0) {
      auto made = engine::Texture::from_image_with_mips(image->base, image->mips);
      texture_cache[filename] = made;
      return made;
    }
  }
  engine::push_error("Clay texture failed to load: " + path);
  const bool normal = filename.find("normal") != std::string::npos;
  const engine::Color flat = normal ? engine::Color(0.5f, 0.5f, 1.0f, 1.0f)
                                    : engine::Color(0.85f, 0.80f, 0.70f, 1.0f);
  auto placeholder = engine::Texture::from_image(engine::Image::filled(4, 4, flat.to_rgba32()), true);
  texture_cache[filename] = placeholder;
  return placeholder;
}

engine::Vector3 ClayView::screen_point(engine::Vector2 point, float height) const {
  const engine::Vector2i size = vp->get_size();
  const engine::Rect2 shown{display->get_position(), display->get_size()};
  // Layout units become viewport pixels. With the display at -50 and 500 wide over 1000 pixels, x
  // = 100 gives (100 + 50) * 1000 / 500 = 300. The display must have a size by then, or this
  // divides by zero.
  const engine::Vector2 pixel{(point.x - shown.position.x) * static_cast<float>(size.x) / shown.size.x,
                              (point.y - shown.position.y) * static_cast<float>(size.y) / shown.size.y};
  const engine::Ray3 ray = camera->project_ray(pixel);
  if (const auto hit = engine::Plane::horizontal(height).intersect_ray(ray)) return *hit;
  // A ray that never meets the plane falls back to its own starting point, so callers get a point
  // in every case.
  return ray.origin;
}

engine::Task<> ClayView::warm_hidden() {
  // A second call, or one made while prepare_to_show is at work, returns at once. The flag is set
  // before the first await, so two warm-ups cannot overlap.
  if (preparing || pipelines_ready) co_return;
  if (!get_tree() || !camera) co_return;  // not built, or not in a tree: nothing can be drawn
  if (!usable()) co_return;
  preparing = true;
  warming_hidden = true;
  // A small picture is enough to get the pipelines built; the layout is done again below, once the
  // warm-up is over.
  vp->set_size({160, 280});
  co_await _warm_clear_pipelines();
  warming_hidden = false;
  // A shader that failed in the warm-up frame leaves the view unusable and play in 2D.
  if (usable()) pipelines_ready = true;
  if (!was_active) vp->set_update_mode(engine::Viewport3DUpdate::Disabled);
  _layout();
  // Cleared last, because prepare_to_show waits on it and must not start before the layout is
  // restored.
  preparing = false;
}

engine::Task<> ClayView::prepare_to_show() {
  if (!get_tree() || !camera) co_return;  // not built, or not in a tree: nothing can be drawn
  engine::SceneTree& tree = *get_tree();
  while (preparing) co_await engine::next_frame(tree);
  // Checked after the wait, since the warm-up that was waited for may be the one that found a
  // broken shader.
  if (!usable()) co_return;
  preparing = true;
  presentation_ready = false;
  // With preparing set and warming_hidden clear, this sync can turn the view on and mirror the
  // tiles at once; the zero delta leaves the clock unchanged.
  _sync_frame(0.0f);
  if (!pipelines_ready) {
    co_await _warm_clear_pipelines();
    if (!usable()) {
      // Releasing the flag while presentation_ready is still false makes the next sync hide the
      // view again, and play goes on in 2D.
      preparing = false;
      co_return;
    }
    pipelines_ready = true;
  }
  for (int k = 0; k < 3; ++k) co_await engine::frame_drawn(tree);
  // Takes over from preparing as the reason for _active to hold, so the view stays on without a
  // gap.
  presentation_ready = true;
  preparing = false;
}

engine::Task<> ClayView::_warm_clear_pipelines() {
  engine::SceneTree& tree = *get_tree();
  // One tile form, one crumb and one stain are put into the same picture, so their pipelines are
  // built now and not at the first clear during play.
  auto* sample = world->make_child<engine::MeshNode3D>("WarmSample");
  sample->set_mesh(forms[0]);
  sample->set_material(paint(0, palette.empty() ? engine::Color(1, 1, 1, 1) : palette[0]));
  crumb_instances->set_instance_transform(0, engine::Transform3D::from_translation({0, 0.4f, 0}));
  crumb_instances->set_visible_instance_count(1);
  stain_node->set_instance_transform(0, engine::Transform3D());
  stain_node->set_visible_instance_count(1);
  stain_node->show();
  vp->set_update_mode(engine::Viewport3DUpdate::Once);
  co_await engine::frame_drawn(tree);
  // The samples may go only after the frame has been drawn; removed earlier, they would not have
  // been in the picture.
  sample->queue_free();
  crumb_instances->set_visible_instance_count(0);
  stain_node->set_visible_instance_count(0);
  stain_node->hide();
  co_await combo_paint->warm_up();
}

void ClayView::_clear_effects() {
  for (ClayViewEffect& effect : effects)
    if (effect.body) effect.body->queue_free();
  // Stains, their order and the source keys are emptied together, since they describe the same
  // cells. The tile models are left alone, as they follow the squares and not the effects.
  effects.clear();
  stains.clear();
  stain_order.clear();
  crumbs.clear();
  crumb_instances->set_visible_instance_count(0);
  stain_node->set_visible_instance_count(0);
  stain_node->hide();
  stain_source_keys.clear();
  combo_paint->reset();
}

ClayViewReport ClayView::report() const {
  ClayViewReport out;
  out.setup_ms = setup_ms;
  out.presentation_ready = presentation_ready;
  const engine::Vector2i size = vp->get_size();
  out.viewport = "(" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")";
  out.render_scale = render_scale;
  // Counts the occupied cells that had a square in the last active sync, even if a form was too
  // small or faint to show. The model count below also includes hidden nodes.
  out.placed_meshes = debug_placed_sync;
  out.bound_models = static_cast<int>(models.size());
  out.clear_events = debug_clear_events;
  out.live_effects = static_cast<int>(effects.size());
  out.live_stains = static_cast<int>(stains.size());
  out.live_crumbs = static_cast<int>(crumbs.size());
  out.emitted_crumbs = debug_crumbs_emitted;
  out.clear_life_seconds = CLEAR_LIFE;
  const engine::Vector3 light = lamp->get_position();
  out.light_position = {light.x, light.y, light.z};
  out.renderer = engine::current_renderer_name();
  return out;
}

void NullClayComboPaint::bind_material(std::shared_ptr<engine::Material3D> material) {
  // Zero opacity keeps the paint out of the picture when no real part is installed. The material
  // is kept so that apply_palette can still reach it.
  material->set_shader_parameter("combo_opacity", 0.0f);
  bound_.push_back(std::move(material));
}

engine::Task<> NullClayComboPaint::warm_up() {
  co_return;
}

engine::Task<> ClayComboPaint::preview_demo() {
  co_return;
}

void NullClayComboPaint::apply_palette(const std::vector<engine::Color>& palette) {
  // At most three colours are passed on, as combo_colour_0 to combo_colour_2. A palette of five
  // uses its first three, and one of two leaves the third parameter as it was.
  for (const auto& material : bound_)
    for (std::size_t k = 0; k < palette.size() && k < 3; ++k)
      material->set_shader_parameter("combo_colour_" + std::to_string(k), palette[k]);
}

}  // namespace themes
