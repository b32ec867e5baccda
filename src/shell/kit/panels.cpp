/*
 * Makes the flat boxes and text labels that other interface code assembles into panels.
 * `style_box` turns border and shadow on from its arguments, so the defaults give a bare fill.
 * `make_label` settles the font size from where the parent sits, builds the label, adds it to the
 * parent and may then pass it on for paper lettering.
 */
#include "shell/kit/panels.hpp"

#include <algorithm>
#include <memory>

#include "game/style/interface_font.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {
namespace {

// The ancestor itself counts as inside, and a null ancestor contains nothing, so a default
// `LabelPlace` changes no label.
bool inside(const engine::Node& node, const engine::Node* ancestor) {
  return ancestor != nullptr && (&node == ancestor || ancestor->is_ancestor_of(&node));
}

}  // namespace

std::shared_ptr<engine::StyleBoxFlat> style_box(engine::Color tint, int radius, engine::Color edge,
                                                float shadow) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = tint;
  box->set_corner_radius_all(float(radius));
  if (edge.a > 0) {
    box->set_border_width_all(1);
    box->border_color = edge;
  }
  if (shadow > 0) {
    box->shadow_color = {0, 0, 0, 0.45f};
    box->shadow_size = shadow;
    // The drop grows with the size: a shadow of 20 falls 7 units.
    box->shadow_offset = {0, shadow * 0.35f};
  } else {
    box->shadow_size = 0;
  }
  return box;
}

engine::Label* make_label(engine::Control& parent, std::string_view value, engine::Rect2 rect,
                          float font_size, engine::Color tint, bool centered,
                          const LabelPlace& place) {
  // The two places are matched differently: the overlay must be the direct parent, whereas the
  // menu page may be any number of levels up. A label in a container within the overlay therefore
  // gets neither the minimum size nor the lettering from it.
  const bool on_result = place.result_overlay != nullptr && &parent == place.result_overlay;
  if (inside(parent, place.menu_page) || on_result) {
    // A requested 18 becomes 24, while 30 stays 30.
    font_size = std::max(font_size, MENU_LABEL_MIN_SIZE);
  }
  auto label = std::make_unique<engine::Label>();
  label->set_text(ui_text(value));
  if (auto font = game::interface_font()) label->set_font_override(font);
  label->set_font_size(font_size);
  label->set_font_color(tint);
  label->set_position(rect.position);
  label->set_size(rect.size);
  label->set_horizontal_alignment(centered ? engine::HorizontalAlignment::Center
                                           : engine::HorizontalAlignment::Left);
  label->set_vertical_alignment(engine::VerticalAlignment::Center);
  label->set_mouse_filter(engine::MouseFilter::Ignore);
  engine::Label* added = parent.add_child(std::move(label));
  // Lettering comes last, when the label has its font, colour and parent, so whatever it changes
  // is not overwritten here.
  if (on_result && place.pencil_look && place.paper_lettering) place.paper_lettering(*added);
  return added;
}

}  // namespace shell
