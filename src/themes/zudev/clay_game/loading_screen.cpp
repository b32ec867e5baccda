#include "themes/zudev/clay_game/loading_screen.hpp"

#include <memory>
#include "engine/core/scene_tree.hpp"

#include "engine/core/object.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/style/interface_font.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/zudev/clay_game/clay_game_extension.hpp"
#include "themes/zudev/theme.hpp"

namespace themes {

using CurtainRef = engine::WeakRef<engine::CanvasLayer>;

engine::CanvasLayer* LoadingScreen::standing(const engine::Node& game) {
  const std::any* entry = game.get_meta_ptr(ENTRY);
  if (entry == nullptr) return nullptr;
  const auto* ref = std::any_cast<CurtainRef>(entry);
  return ref != nullptr ? ref->get() : nullptr;
}

engine::CanvasLayer* LoadingScreen::show_for(CurtainHost game) {
  // 1.
  if (engine::CanvasLayer* layer = standing(game.node)) return layer;
  // 2.
  auto made = std::make_unique<engine::CanvasLayer>("ThemeLoading");
  made->set_layer(LAYER);
  engine::CanvasLayer* layer = game.node.add_child(std::move(made));
  game.node.set_meta(ENTRY, CurtainRef(layer));
  // 3. The cover follows the window and stops every press and move on it.
  auto cover = std::make_unique<engine::ColorRect>();
  cover->set_name("Cover");
  cover->set_anchors_preset(engine::LayoutPreset::FullRect);
  cover->set_mouse_filter(engine::MouseFilter::Stop);
  engine::ColorRect* cover_node = layer->add_child(std::move(cover));
  // 4. The caption, looked up once.
  auto caption = std::make_unique<engine::Label>(shell::ui_text("Gleich geht’s los …"));
  caption->set_name("Caption");
  caption->set_anchors_preset(engine::LayoutPreset::FullRect);
  caption->set_mouse_filter(engine::MouseFilter::Ignore);
  caption->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  caption->set_vertical_alignment(engine::VerticalAlignment::Center);
  caption->set_font_size(CAPTION_SIZE);
  engine::Label* caption_node = cover_node->add_child(std::move(caption));
  // Sized at once as well: a round start that needs no wait stands for one drawn frame only,
  // before the anchors are laid out again.
  if (const engine::SceneTree* tree = game.node.get_tree()) {
    const engine::Vector2i window = tree->get_viewport_size();
    const engine::Vector2 size{float(window.x), float(window.y)};
    cover_node->set_size(size);
    caption_node->set_size(size);
  }
  // 5.
  style(game, *layer);
  return layer;
}

void LoadingScreen::style(CurtainHost game, engine::CanvasLayer& layer) {
  auto* cover = dynamic_cast<engine::ColorRect*>(layer.get_node_or_null("Cover"));
  if (cover == nullptr) return;
  // The clay look shows the plain clay surface, every other look its upper background colour.
  // A look record always carries "top" and "ink", so the node's own colours are never needed.
  const BoardLook& look = game.view.board_look();
  cover->set_color(game.view.look_id() == ClayTheme::ID ? ClayTheme::SURFACE : look.top);
  if (auto* caption = dynamic_cast<engine::Label*>(cover->get_node_or_null("Caption"))) {
    caption->set_font_override(game::interface_font());
    caption->set_font_color(look.ink);
  }
}

void LoadingScreen::finish(CurtainHost game, engine::CanvasLayer* layer) {
  // 1.
  if (layer == nullptr) return;
  // 2.
  if (standing(game.node) == layer) game.node.remove_meta(ENTRY);
  // 3 and 4.
  layer->set_visible(false);
  layer->queue_free();
}

}  // namespace themes
