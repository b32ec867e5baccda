// What lies under the clay bodies and how the scene fits the 2D layout: the sculpted floor and
// the board receiver, the stain layer, the crumb pool, the variant's colours, and the layout.

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_forms.hpp"
#include "themes/zudev/view/clay_layout.hpp"
#include "themes/zudev/view/clay_surface.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {
namespace {

// The sculpted table: every map is read at the fragment's place in the viewport, so the relief
// is a picture fixed to the display; the height map raises the vertices the same way.
constexpr const char* kFloor = R"(
#include "themes/zudev/combo_colour"
uniform sampler2D pigment_map;
uniform sampler2D sculpt_normal;
uniform sampler2D sculpt_height;
uniform sampler2D clay_grain;
uniform srgb_vec4 ground_tint;
uniform float ground_reflectance = 0.76;
void vertex() {
  vec4 clip = PROJECTION_MATRIX * VIEW_MATRIX * MODEL_MATRIX * vec4(VERTEX, 1.0);
  VERTEX.y += textureLod(sculpt_height, clip.xy / clip.w * 0.5 + 0.5, 0.0).r * 0.25 - 0.16;
}
void fragment() {
  vec2 p = SCREEN_UV;
  float pigment = texture(pigment_map, p).r;
  vec3 base = texture(sculpt_normal, p).rgb * 2.0 - 1.0;
  vec2 grain = texture(clay_grain, p * vec2(1.8, 2.4)).xy * 2.0 - 1.0;
  vec4 ink = combo_ink(p);
  float shade = ground_reflectance * (0.88 + 0.20 * pigment);
  ALBEDO = mix(ground_tint.rgb * shade, ink.rgb * shade, ink.a * 0.98);
  vec2 rim = clamp(vec2(-dFdx(ink.a), dFdy(ink.a)) * 0.70, vec2(-0.12), vec2(0.12));
  NORMAL_MAP = normalize(vec3(base.xy + grain * 0.30 + rim, base.z)) * 0.5 + 0.5;
  NORMAL_MAP_DEPTH = 1.30;
  ROUGHNESS = mix(0.86, 0.77, ink.a);
  SPECULAR = 0.30;
}
)";

// The tray: the photo carries its shading; the lamps only add their shadows, and the emission
// keeps it at a third of its colour in full shadow.
constexpr const char* kBoard = R"(
#pragma diffuse lambert
#pragma specular none
#pragma ambient off
#include "themes/zudev/board_colour"
#include "themes/zudev/combo_colour"
uniform srgb_sampler2D photo;
varying vec2 receiver_point;
void vertex() { receiver_point = VERTEX.xz; }
void fragment() {
  vec4 p = texture(photo, UV);
  ALPHA = p.a;
  ALPHA_SCISSOR_THRESHOLD = 0.5;
  vec3 colour = combo_receiver(receiver_colour(p.rgb), receiver_point, SCREEN_UV);
  ALBEDO = colour;
  EMISSION = 0.32 * colour;
  ROUGHNESS = 1.0;
  SPECULAR = 0.0;
}
void light() { DIFFUSE_LIGHT += 0.68 * (LIGHT_COLOR / PI) * ATTENUATION / 1.30; }
)";

engine::ShaderTexture mipmapped(std::shared_ptr<engine::Texture> texture,
                                engine::TextureRepeat repeat = engine::TextureRepeat::Clamp) {
  return {std::move(texture), engine::TextureFilter::LinearMipmap, repeat};
}

}  // namespace

void ClayView::_background() {
  auto floor_material = std::make_shared<engine::Material3D>(
      watched_shader(engine::Shader::from_source(kFloor, "themes/zudev/view floor")));
  floor_material->set_shader_parameter("pigment_map", mipmapped(texture("ground-sculpt-pigment.png")));
  floor_material->set_shader_parameter("sculpt_normal", mipmapped(texture("ground-sculpt-normal.png")));
  floor_material->set_shader_parameter("sculpt_height", mipmapped(texture("ground-sculpt-height.png")));
  floor_material->set_shader_parameter(
      "clay_grain", mipmapped(texture("clay-normal-atlas.png"), engine::TextureRepeat::Repeat));
  if (compatibility_renderer) floor_material->set_shader_parameter("ground_reflectance", 0.70f);
  paints["floor"] = floor_material;

  const std::string floor_path = "themes/zudev/assets/runtime/floor";
  std::shared_ptr<engine::Mesh> floor_mesh;
  if (loader().exists(floor_path)) floor_mesh = loader().load_mesh(floor_path);
  if (!floor_mesh) floor_mesh = engine::Mesh::from_arrays(clay_floor_arrays(), "clay floor");
  auto* floor = world->make_child<engine::MeshNode3D>("Floor");
  floor->set_mesh(floor_mesh);
  floor->set_material(floor_material);
  floor->set_position({0.0f, GROUND, 0.0f});
  floor->set_cast_shadows(false);
  // The relief moves vertices by up to a quarter unit.
  floor->set_extra_cull_margin(0.5f);
  floor->set_vertex_reach(0.25f);
  // The board hides the ground under its wells: the rasteriser need not shade it there.
  engine::AABB hidden = ground_under_board();
  hidden.position.y -= GROUND;
  floor->set_unseen_box(hidden);
  // Floor and board stand still and their lamps are linear in the shadow: drawn once, each
  // picture only looks their shadow up.
  floor->set_ground(true);

  auto board_material = std::make_shared<engine::Material3D>(
      watched_shader(engine::Shader::from_source(kBoard, "themes/zudev/view board")));
  board_material->set_shader_parameter("photo", mipmapped(texture("clay-tray.png")));
  board_material->set_shader_parameter("board_tinted", true);
  paints["board"] = board_material;
  auto* board = world->make_child<engine::MeshNode3D>("Board");
  board->set_mesh(receiver_mesh());
  board->set_material(board_material);
  board->set_ground(true);
}

void ClayView::_create_crumb_pool() {
  engine::StandardMaterialOptions look;
  look.roughness = 0.82f;
  look.specular = 0.28f;
  look.normal_map = texture("clay-normal-atlas.png");
  look.normal_strength = 0.65f;
  crumb_instances = world->make_child<engine::InstancedMeshNode3D>("Crumbs");
  crumb_instances->set_mesh(crumb_mesh);
  crumb_instances->set_material(engine::make_standard_material(look));
  crumb_instances->set_instance_count(MAX_CRUMBS);
  crumb_instances->set_visible_instance_count(0);
  crumb_instances->set_cast_shadows(false);
  crumb_instances->set_extra_cull_margin(4.0f);
}

void ClayView::_create_stains() {
  stain_texture = engine::Texture::from_image(engine::Image::float_rgba(8, 24));
  auto material = std::make_shared<engine::Material3D>(
      watched_shader(engine::Shader::load("themes/zudev/stains")));
  material->set_shader_parameter("stamps", engine::ShaderTexture{stain_texture, engine::TextureFilter::Nearest});
  material->set_shader_parameter("z_step", Z_STEP);
  material->set_shader_parameter("normal_atlas", mipmapped(texture("clay-normal-atlas.png"), engine::TextureRepeat::Repeat));
  material->set_shader_parameter("roughness_atlas", mipmapped(texture("clay-roughness-atlas.png"), engine::TextureRepeat::Repeat));
  material->set_shader_parameter("board_photo", mipmapped(texture("clay-tray.png")));
  material->set_shader_parameter("board_tinted", true);
  material->set_transparent(true);
  material->set_depth_offset(0.004f);
  paints["stains"] = material;
  stain_node = world->make_child<engine::InstancedMeshNode3D>("Stains");
  stain_node->set_mesh(engine::make_plane_mesh({CELL, Z_STEP}, 7, 7));
  stain_node->set_material(material);
  stain_node->set_instance_count(100);
  stain_node->set_visible_instance_count(0);
  stain_node->set_cast_shadows(false);
  stain_node->set_extra_cull_margin(1.0f);
  stain_node->hide();
}

void ClayView::apply_variant(int variant) {
  if (variant == active_variant) return;
  if (variant < 0 || variant >= static_cast<int>(ClayTheme::VARIANTS.size())) {
    engine::push_error("Clay variant out of range: " + std::to_string(variant));
    return;
  }
  if (active_variant >= 0) _clear_effects();
  active_variant = variant;
  const ClayVariant& record = ClayTheme::VARIANTS[static_cast<std::size_t>(variant)];
  board_colour = record.board;
  palette.assign(record.palette.begin(), record.palette.end());
  backdrop->set_color(record.background);
  environment->background = record.background;
  paints["floor"]->set_shader_parameter("ground_tint", record.background);
  paints["board"]->set_shader_parameter("board_tint", board_colour);
  paints["stains"]->set_shader_parameter("board_tint", board_colour);
  combo_paint->apply_palette(palette);
}

float ClayView::_pixel_scale() const {
  return clay_pixel_scale(game->layout_scale(), game->window_scale());
}

void ClayView::_layout() {
  const ClayLayoutInput input{.logical_size = game->logical_size(),
                              .board_position = game->board_position(),
                              .layout_scale = game->layout_scale(),
                              .window_scale = game->window_scale(),
                              .visible_size = game->visible_size()};
  const ClayLayout layout = clay_layout(input);
  set_size(input.logical_size);
  render_scale = layout.render_scale;
  display->set_position(layout.display.position);
  display->set_size(layout.display.size);
  vp->set_size(layout.viewport);
  backdrop->set_position({0.0f, 0.0f});
  backdrop->set_size(layout.backdrop_size);
  camera->set_size(layout.camera_size);
  camera->set_transform(layout.camera);
  // The shadow map stands while bodies move: it covers where they can be, the board too.
  // The heart's bodies swell past the score label's top; the tray's pieces rest well inside it.
  constexpr float heart_rise = 90.0f;
  const engine::Rect2 score = game->score_label_rect();
  const engine::Rect2 tray = game->tray_bounds();
  const float top = std::min(input.board_position.y, score.has_area() ? score.position.y : 0.0f);
  const float bottom = tray.has_area() ? tray.end().y : input.logical_size.y;
  engine::AABB reach = clay_caster_reach(layout, input.logical_size, top - heart_rise, bottom);
  if (cached_receiver) reach = reach.merge(cached_receiver->get_aabb());
  lamp->shadow().reach = reach;
  combo_paint->layout();
}

}  // namespace themes
