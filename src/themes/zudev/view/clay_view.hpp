#pragma once
// The clay look's 3D view: the board as clay forms in the wells of a sculpted receiver on a
// clay floor, lit by a key lamp and a weak fill, rendered into an offscreen viewport and shown
// beneath the game's 2D layer (draw order -10), with a flat backdrop on canvas layer -100.
//
// The clay game node makes it once ("Clay3D"), may hand it preloaded textures in
// `texture_cache`, adds it as its child, calls `setup` and then runs `warm_hidden` as a flow
// owned by the view. The view reads its shaders and meshes only from the install tree. A form
// that is missing or broken is replaced by a generated lump (one error); a shader that does not
// compile leaves the view unusable (`pipelines_ready` stays false), so play stays 2D.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_model.hpp"
#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/mesh.hpp"
#include "engine/time/task.hpp"
#include "themes/zudev/view/clay_frame.hpp"
#include "themes/zudev/view/clay_view_game.hpp"
#include "themes/zudev/view/clay_view_parts.hpp"
#include "themes/zudev/view/clay_view_records.hpp"

namespace engine {
class CanvasLayer;
class ColorRect;
class TextureRect;
class Viewport3D;
class Node3D;
class Camera3D;
class DirectionalLight3D;
class InstancedMeshNode3D;
class Material3D;
class Shader;
class ResourceLoader;
struct Environment3D;
}  // namespace engine

namespace themes {

class ClayView : public engine::Control, public ClayFrame {
 public:
  ClayView();
  ~ClayView() override;

  // Builds the whole view once; `owner_game` must outlive it.
  void setup(ClayViewGame* owner_game);
  // Compiles the render pipelines once while the view stays hidden (run it as a flow owned by
  // the view).
  engine::Task<> warm_hidden();
  // For a caller that covers the screen: warms the pipelines if needed, lets three frames draw
  // and sets `presentation_ready`.
  engine::Task<> prepare_to_show();
  // The cached texture of a clay image ("clay-tray.png"), loaded on first use; a flat 4 x 4
  // placeholder (reported once) when its prepared resource is missing or empty.
  std::shared_ptr<engine::Texture> texture(const std::string& filename);
  // A new clay tile material for form `index` in `tint`.
  std::shared_ptr<engine::Material3D> paint(int index, engine::Color tint);
  // The world point where the camera ray through a layout point meets the plane y = height.
  engine::Vector3 screen_point(engine::Vector2 point, float height) const;
  void apply_variant(int variant);
  ClayViewReport report() const;

  // --- clear effects and crumbs ---
  // The clear of one placement: every cleared block pressed and sunk, its stain, its crumbs.
  void begin_clear(const board::ClearResult& clear_result);
  // The crumbs a placement throws from its cells.
  void emit_spray(const std::vector<int>& indices, engine::Color tint);
  // A ring of six small combo crumbs around a layout point.
  void emit_combo_crumbs(engine::Vector2 point, engine::Color tint);
  // One frame of the clear effects, then of the crumbs (their step at most 0.05 s).
  void _tick_effects(float delta);
  void _tick_crumbs(float dt);
  // The stain image and the stain tiles for the current clock.
  void _tick_stains();
  // Ends every effect, stain and crumb at once and resets the combo paint.
  void _clear_effects();

  // --- fields ---
  ClayViewGame* game = nullptr;
  engine::Viewport3D* vp = nullptr;
  engine::Node3D* world = nullptr;
  engine::Environment3D* environment = nullptr;
  engine::Camera3D* camera = nullptr;
  engine::DirectionalLight3D* lamp = nullptr;
  engine::TextureRect* display = nullptr;
  engine::Control* preview_outline = nullptr;
  std::map<std::uint64_t, ClayViewModel> models;
  std::vector<std::shared_ptr<engine::Mesh>> forms;
  std::vector<engine::AABB> bounds;
  std::map<std::string, std::shared_ptr<engine::Material3D>> paints;
  std::map<std::string, std::shared_ptr<engine::Texture>> texture_cache;
  std::shared_ptr<engine::Shader> shader;
  std::vector<ClayViewEffect> effects;
  // The stain data, 8 x 24 float pixels; `stain_image()` edits them in `stain_texture`.
  std::shared_ptr<engine::Texture> stain_texture;
  engine::InstancedMeshNode3D* stain_node = nullptr;
  std::vector<int> stain_source_keys;
  std::shared_ptr<engine::Mesh> cached_receiver;
  engine::CanvasLayer* backdrop_layer = nullptr;
  engine::ColorRect* backdrop = nullptr;
  float render_scale = 1.0f;
  int frame_stamp = 0;
  double setup_ms = 0.0;
  bool presentation_ready = false;
  bool preparing = false;
  bool pipelines_ready = false;
  bool warming_hidden = false;
  ClayComboPaint* combo_paint = nullptr;
  std::unique_ptr<ClayScoreHeart> clay_heart;
  int debug_gameover_sync = 0;
  std::map<int, ClayViewStain> stains;
  std::vector<int> stain_order;  // the stained cells in the order their stains were laid
  float clock = 0.0f;
  bool was_active = false;
  int last_moves = 0;
  int debug_clear_events = 0;
  int debug_placed_sync = 0;
  std::shared_ptr<engine::Mesh> crumb_mesh;
  std::vector<ClayViewCrumb> crumbs;
  engine::InstancedMeshNode3D* crumb_instances = nullptr;
  int debug_crumbs_emitted = 0;
  int active_variant = -1;
  engine::Color board_colour;
  std::vector<engine::Color> palette;
  bool compatibility_renderer = false;

  // False once a shader of the view failed: the view is never warmed nor shown.
  bool usable() const;
  engine::Image& stain_image();
  // The generated mesh of form `index` (what a missing prepared form is replaced by).
  static std::shared_ptr<engine::Mesh> generated_form(int index);
  std::shared_ptr<engine::Mesh> receiver_mesh();

  // Installs the later parts before `setup` (tests, and the work that brings them).
  void set_combo_paint(std::unique_ptr<ClayComboPaint> paint) { combo_paint_part_ = std::move(paint); }
  void set_score_heart(std::unique_ptr<ClayScoreHeart> heart) { clay_heart = std::move(heart); }

 private:
  struct ShaderWatch;

  void _lighting();
  void _background();
  void _create_crumb_pool();
  void _create_stains();
  void _layout();
  float _pixel_scale() const;
  // The part of the picture that lands in the window, in its pixels (no area: none).
  engine::Rect2 _shown_part() const;
  engine::Task<> _warm_clear_pipelines();
  // The frame sync: whether the view shows, then every visible tile mirrored as clay.
  void _process(double delta) override;
  void _sync_frame(float delta);
  bool _active() const;
  void _sync_square(engine::Control& square, engine::Color tint, engine::Control* piece, bool placed);
  void _sync_preview();
  static bool square_alive(const ClayViewModel& model);
  void _emit_crumb(int index, engine::Color tint, int seed, float start);
  int _form_of(int cell) const;
  void _lay_stain(int cell, const ClayViewStain& stain);
  std::shared_ptr<engine::Mesh> load_form(int index);
  std::shared_ptr<engine::Shader> watched_shader(std::shared_ptr<engine::Shader> shader);
  engine::ResourceLoader& loader();

  std::unique_ptr<ClayComboPaint> combo_paint_part_;
  std::unique_ptr<engine::ResourceLoader> own_loader_;
  std::shared_ptr<ShaderWatch> shader_watch_;
};

}  // namespace themes
