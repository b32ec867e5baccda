#include "shell/home/home_atmosphere.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/shader.hpp"
#include "shell/home/home_band_free_rows.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/shared/backdrop_constants.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox/toybox_cover.hpp"
#include "themes/lumen/materials/lumen_art.hpp"

namespace shell {
namespace {

constexpr int kLumenLook = themes::LumenTheme::ID;
constexpr int kPencilLook = themes::PaperTheme::ID;
// `source_id` of the pencil paper, which is no copy of a stage material.
constexpr std::uintptr_t kPaperSource = ~std::uintptr_t{0};
constexpr int kRetroLook = themes::RetroTheme::ID;

engine::TextureRect* cover_picture(engine::Control& parent, std::shared_ptr<engine::Texture> art,
                                   std::string_view name,
                                   std::unique_ptr<engine::TextureRect> picture = nullptr) {
  if (!picture) picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(name));
  picture->set_texture(std::move(art));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::KeepAspectCovered);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Linear);
  engine::TextureRect* placed = parent.add_child(std::move(picture));
  placed->set_position({0, 0});
  placed->set_size(parent.get_size());
  return placed;
}

// The toybox playroom over the whole page. On a phone it is drawn at about half its size: its
// half picture reads a quarter of the texels for the same pixels.
engine::TextureRect* toybox_cover(engine::Control& parent, std::string_view name) {
  using themes::toybox::ToyboxArt;
  auto backdrop = std::make_unique<themes::toybox::ToyboxCover>();
  backdrop->set_half_picture(ToyboxArt::half_texture("background"));
  return cover_picture(parent, ToyboxArt::texture("background"), name, std::move(backdrop));
}

// The template of the Lumen home backdrop, made once; the backdrop wears a copy.
const std::shared_ptr<engine::ShaderMaterial>& lumen_home_source() {
  static const std::shared_ptr<engine::ShaderMaterial> source = [] {
    auto room =
        std::make_shared<engine::ShaderMaterial>(themes::LumenArt::home_background_shader());
    // Every pixel of the room is opaque: drawn without blending, as the stage backdrops are.
    room->set_blend_mode(engine::BlendMode::Opaque);
    return room;
  }();
  return source;
}

}  // namespace

HomeAtmosphere::HomeAtmosphere() {
  set_name("HomeLightStage");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_process(false);
  band_free_ = add_child(std::make_unique<HomeBandFreeRows>());
}

void HomeAtmosphere::remove_material() {
  set_material(nullptr);
  material_.reset();
  parameters_.clear();
  source_id_ = 0;
}

void HomeAtmosphere::configure(const themes::BoardLook& look, int look_id, bool reduce,
                               int paper_style, bool home_page, bool results) {
  // The theme warm-up's sample draws every program it is handed over the whole rectangle.
  split_rows_ = home_page || results;
  // 1. The plush home's own scenery shows through.
  if (home_page && look.plush) {
    if (toybox_background_ != nullptr) toybox_background_->hide();
    if (result_art_ != nullptr) result_art_->hide();
    remove_material();
    set_color({0, 0, 0, 0});
    static_ = true;
    sync_processing();
    return;
  }
  // 2.
  if (results && (look_id == kRetroLook || look.toybox || look.plush)) {
    show_result_art(look, look_id);
    return;
  }
  if (result_art_ != nullptr) result_art_->hide();
  // 3. The toybox picture, made once and only shown or hidden afterwards.
  if (home_page && look.toybox) {
    if (toybox_background_ == nullptr) toybox_background_ = toybox_cover(*this, "ToyboxBackground");
    toybox_background_->show();
    remove_material();
    static_ = true;
    sync_processing();
    return;
  }
  // 4.
  if (toybox_background_ != nullptr) toybox_background_->hide();
  // 6.
  static_ = reduce || look_id == kPencilLook;
  // 7. The pencil look's squared paper, without the board's frame.
  if (look_id == kPencilLook) {
    if (source_id_ != kPaperSource || !material_) {
      material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(themes::PencilArt::PAPER));
      material_->set_shader_parameter("draw_frame", false);
      material_->set_shader_parameter("drawn_style", true);
      material_->set_shader_parameter("cell_step", 74.0f);
      // The sheet is opaque everywhere, as the stage's own paper.
      material_->set_blend_mode(engine::BlendMode::Opaque);
      source_id_ = kPaperSource;
      parameters_ = {"extent"};
      set_material(material_);
    }
    set_color({1, 1, 1, 1});
    material_->set_shader_parameter("ballpoint", themes::is_pen(paper_style));
    material_->set_shader_parameter("grid_origin", engine::Vector2{0, 12});
    material_->set_shader_parameter("extent", get_size());
    sync_processing();
    return;
  }
  // 5., 8. The Lumen home has a room of its own; elsewhere a look wears a copy of its stage
  // backdrop (Lumen's the room behind its board).
  const std::shared_ptr<engine::ShaderMaterial> source =
      look_id == kLumenLook && home_page ? lumen_home_source()
                                         : themes::LivingStageArt::select(look_id);
  if (!source) {
    remove_material();
    set_color(look.bottom);
    sync_processing();
    return;
  }
  const auto identity = reinterpret_cast<std::uintptr_t>(source.get());
  if (identity != source_id_ || !material_) {
    material_ = source->duplicate();
    source_id_ = identity;
    parameters_.clear();
    if (const auto& shader = material_->get_shader()) {
      for (const auto& [name, info] : shader->uniforms()) parameters_.insert(name);
    }
    set_material(material_);
  }
  set_color({1, 1, 1, 1});
  engine::ShaderMaterial& m = *material_;
  const auto set = [this, &m](std::string_view name, engine::ShaderValue value) {
    if (parameters_.contains(std::string(name))) m.set_shader_parameter(name, std::move(value));
  };
  set("board_visible", 0.0f);
  // No board hides any of it: a copy made during play would keep the play board's cut-out.
  set("covered", engine::ShaderVec4{0, 0, 0, 0});
  set("theme", look_id);
  set("top_tint", look.top);
  set("bottom_tint", look.bottom);
  set("accent", look.accent);
  set("light_board", look.light ? 1.0f : 0.0f);
  set("light_edition", look.light ? 1.0f : 0.0f);
  // No look record carries the flag that would light the Graphit stage.
  set("graphite_light", 0.0f);
  set("cool", look.aqua ? 1.0f : 0.0f);
  set("energy", ENERGY);
  set("clock", static_ ? 0.0f : float(clock_));
  set("motion", static_ ? 0.0f : 1.0f);
  set("extent", get_size());
  set("impulses", std::vector<engine::ShaderVec4>(4, engine::ShaderVec4{0, 0, 8, 0}));
  if (results) set("clutter_fade", engine::Vector2{1.01f, 1.02f});
  themes::feed_backdrop_constants(m);
  sync_processing();
}

void HomeAtmosphere::show_result_art(const themes::BoardLook& look, int look_id) {
  remove_material();
  if (toybox_background_ != nullptr) toybox_background_->hide();
  set_color(look.bottom);
  // Retro and plush bring their own picture; the toybox result shows its playroom.
  std::optional<ResultArt> own;
  if ((look_id == kRetroLook || look.plush) && result_art_source_) {
    own = result_art_source_(look, look_id);
  }
  const bool toybox = look.toybox && look_id != kRetroLook && !look.plush;
  const std::shared_ptr<engine::Texture> wanted =
      own ? own->picture : toybox ? themes::toybox::ToyboxArt::texture("background") : nullptr;
  // A reconfigure for another look drops the picture of the last one.
  if (result_art_ != nullptr && result_art_->get_texture() != wanted) {
    remove_child(result_art_);
    result_art_ = nullptr;
  }
  if (result_art_ == nullptr && wanted) {
    result_art_ = toybox ? toybox_cover(*this, "ResultArt") : cover_picture(*this, wanted, "ResultArt");
  }
  if (result_art_ != nullptr) {
    result_art_->set_modulate(own ? own->tint : engine::Color{1, 1, 1, 1});
    result_art_->show();
  }
  static_ = true;
  sync_processing();
}

void HomeAtmosphere::fit_extent(engine::Vector2 area) {
  set_size(area);
  if (material_ && parameters_.contains("extent")) {
    material_->set_shader_parameter("extent", area);
    themes::feed_backdrop_constants(*material_);
  }
  sync_band_free();
  for (engine::TextureRect* art : {toybox_background_, result_art_}) {
    if (art != nullptr) art->set_size(area);
  }
}

void HomeAtmosphere::sync_processing() {
  set_process(is_inside_tree() && is_visible_in_tree() && !static_ && material_ != nullptr);
  sync_band_free();
}

void HomeAtmosphere::sync_band_free() {
  std::optional<float> end;
  const engine::SceneTree* tree = get_tree();
  if (split_rows_ && material_ && get_material() == material_ && tree != nullptr) {
    end = home_band_free_end(*material_, get_global_transform_with_canvas(), get_size(),
                             float(tree->get_viewport_size().y));
  }
  if (band_free_->end() != end) queue_redraw();
  band_free_->sync(material_.get(), end, get_size().x, get_color());
}

void HomeAtmosphere::_draw() {
  const std::optional<float>& end = band_free_->end();
  if (!end) {
    ColorRect::_draw();
    return;
  }
  const engine::Vector2 size = get_size();
  if (size.y > *end) draw_rect({0.0f, *end, size.x, size.y - *end}, get_color());
}

void HomeAtmosphere::_visibility_changed() {
  if (is_inside_tree()) sync_processing();
}

void HomeAtmosphere::_process(double delta) {
  clock_ += std::min(delta, STEP_CAP);
  if (!material_) return;
  if (parameters_.contains("clock")) material_->set_shader_parameter("clock", float(clock_));
  if (parameters_.contains("extent")) material_->set_shader_parameter("extent", get_size());
  themes::feed_backdrop_constants(*material_);
  sync_band_free();
}

}  // namespace shell
