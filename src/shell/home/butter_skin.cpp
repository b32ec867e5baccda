/*
 * Gives a control a shader-drawn body: a ColorRect child behind it, with the style boxes of a
 * button or panel emptied. The first call creates the rectangle and its material and connects the
 * control's signals to that material; later calls find the rectangle by name and rewrite the
 * look's values on it. Between calls, those handlers pass resizes on to the shader, and for a
 * button also press and hover.
 */
#include "shell/home/butter_skin.hpp"

#include <algorithm>

#include "engine/render/button.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "shell/home/brand_menu_art.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr int kPencilLook = themes::PaperTheme::ID;

// Starts at the parent, so a node does not count as inside itself; a null ancestor gives false.
bool inside(const engine::Node& node, const engine::Node* ancestor) {
  for (const engine::Node* at = node.get_parent(); at != nullptr; at = at->get_parent()) {
    if (at == ancestor) return true;
  }
  return false;
}

// The shader is told the control's own size, not the enlarged one: a 100 x 60 control gets a 156 x
// 116 rectangle at (-28, -28) and a shape_size of 100 x 60.
void place_surface(engine::Control& control, engine::ColorRect& surface,
                   engine::ShaderMaterial& material) {
  const engine::Vector2 size = control.get_size();
  surface.set_position({-SKIN_MARGIN, -SKIN_MARGIN});
  surface.set_size(size + engine::Vector2{2 * SKIN_MARGIN, 2 * SKIN_MARGIN});
  material.set_shader_parameter("shape_size", size);
}

}  // namespace

// Paper is tested before is_button, so pencil buttons are not pills. A 200 x 60 button gets 60 *
// 0.16 = 9.6 on paper and 30 elsewhere; a shorter side of 40 gives 6.4 on paper, raised to 8.
float skin_radius(engine::Vector2 size, bool is_button, bool paper, float radius) {
  const float shorter = std::min(size.x, size.y);
  if (paper) return std::clamp(shorter * 0.16f, 8.0f, 23.0f);
  return is_button ? shorter / 2.0f : radius;
}

bool butter_skin(engine::Control& control, const SkinPlace& place, engine::Color tint, float radius,
                 float opacity) {
  // 1. Menu pages other than home keep their flat styles; nothing nested in a home button.
  if (place.menu_page != nullptr && inside(control, place.menu_page)) {
    // Only direct children of the home page pass, and returning here leaves the control untouched.
    // A control outside the menu page skips this test whatever the route.
    if (place.route != "home" || control.get_parent() != place.menu_page) return false;
  }
  const bool paper = place.look_id == kPencilLook;
  auto* button = dynamic_cast<engine::BaseButton*>(&control);
  // 3. - 4.
  std::shared_ptr<engine::Shader> shader =
      paper ? BrandMenuArt::paper_surface() : BrandMenuArt::surface_shader();
  if (paper) {
    if (button != nullptr && place.paper_lettering) place.paper_lettering(control);
  } else if (place.pencil_paint && control.get_material() == place.pencil_paint) {
    // Only the pencil paint itself is taken off; another material stays. Without the null test on
    // pencil_paint, a control that has no material would match an unset paint.
    control.set_material(nullptr);
    if (place.interface_font) place.interface_font(control);
  }
  // 5.
  control.set_meta("material_family", std::string(place.tokens.family));
  control.set_meta("ui_theme_index", place.look_id);
  // 6. One surface per control, following its size, press and hover from now on.
  auto* surface = dynamic_cast<engine::ColorRect*>(control.find_child("ButterSurface", false));
  std::shared_ptr<engine::ShaderMaterial> material;
  // Signals are connected only in this branch, so refreshing a skinned control does not stack a
  // second set of handlers.
  if (surface == nullptr) {
    auto made = std::make_unique<engine::ColorRect>();
    made->set_name("ButterSurface");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_draw_behind_parent(true);
    material = std::make_shared<engine::ShaderMaterial>(shader);
    made->set_material(material);
    surface = control.add_child(std::move(made));
    control.move_child(surface, 0);
    engine::ShaderMaterial* raw = material.get();
    engine::ColorRect* rect = surface;
    engine::Control* owner = &control;
    control.resized.connect([owner, rect, raw] { place_surface(*owner, *rect, *raw); });
    if (button != nullptr) {
      engine::BaseButton* pressable = button;
      button->button_down.connect([raw] { raw->set_shader_parameter("pressed", 1.0f); });
      button->button_up.connect([raw, pressable] {
        // A button that still reports pressed after its release rests at 0.25 instead of 0.
        raw->set_shader_parameter("pressed", pressable->is_pressed() ? 0.25f : 0.0f);
      });
      control.mouse_entered.connect([raw] { raw->set_shader_parameter("hovered", 1.0f); });
      control.mouse_exited.connect([raw] { raw->set_shader_parameter("hovered", 0.0f); });
    }
  } else {
    material = std::dynamic_pointer_cast<engine::ShaderMaterial>(surface->get_material());
    if (!material) {
      material = std::make_shared<engine::ShaderMaterial>(shader);
      surface->set_material(material);
    }
  }
  // 7.
  surface->show();
  // The shader is swapped inside the existing material because the handlers hold a raw pointer to
  // the material they were made with.
  if (material->get_shader() != shader) material->set_shader(shader);
  place_surface(control, *surface, *material);
  material->set_shader_parameter("pressed", 0.0f);
  material->set_shader_parameter("base_tint", tint);
  material->set_shader_parameter("opacity", opacity);
  // 8.
  const engine::Vector2 size = control.get_size();
  material->set_shader_parameter("radius", skin_radius(size, button != nullptr, paper, radius));
  if (paper) {
    material->set_shader_parameter("ballpoint", place.ballpoint ? 1.0f : 0.0f);
    material->set_shader_parameter("edge_tint", place.tokens.ink);
  } else {
    material->set_shader_parameter("surface_kind", float(place.tokens.kind));
    material->set_shader_parameter("roughness", place.tokens.roughness);
    material->set_shader_parameter("edge_tint", place.tokens.accent);
  }
  // 9. The skin alone draws the body; the keyboard focus stays.
  if (auto* styled = dynamic_cast<engine::Button*>(&control)) {
    engine::ButtonStyles& styles = styled->styles();
    auto none = std::make_shared<engine::StyleBoxEmpty>();
    styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.disabled = none;
  } else if (auto* panel = dynamic_cast<engine::Panel*>(&control)) {
    panel->set_style(std::make_shared<engine::StyleBoxEmpty>());
  }
  return true;
}

}  // namespace shell
