/*
 * Builds the handheld console's home page and keeps its backdrop and update badge current
 * afterwards. build_retro_home checks the look, adds the page node to its parent and only then
 * calls setup, which creates the console face, the score label, the buttons and the badge in that
 * order. Rectangles are written in design units and go through home_rect on their way to the page.
 * The button callbacks and the badge poll outlive setup, so they work on copies taken from the
 * services, not on the reference passed in.
 */
#include "themes/retro-handheld/home/retro_home.hpp"

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"
#include "shell/kit/update_screen_poll.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

namespace {

constexpr engine::Color BEST_INK = engine::Color::hex_rgb(0xEBD0A2);
constexpr engine::Color BADGE_RED = engine::Color::hex_rgb(0xF12D4C);

std::shared_ptr<engine::Texture> home_texture(std::string_view file) {
  return engine::load_texture(std::string(HOME_DIRECTORY) + std::string(file) + ".png");
}

// The parent owns the new node and the returned pointer is only borrowed. `rect` is used as it is,
// in the parent's own units, so callers scale it first.
engine::TextureRect* add_picture(engine::Control& parent, std::shared_ptr<engine::Texture> texture,
                                 engine::Rect2 rect, std::string_view name) {
  auto made = std::make_unique<engine::TextureRect>();
  made->set_name(std::string(name));
  made->set_texture(std::move(texture));
  made->set_expand_mode(engine::ExpandMode::IgnoreSize);
  made->set_stretch_mode(engine::StretchMode::Scale);
  made->set_mouse_filter(engine::MouseFilter::Ignore);
  made->set_texture_filter(engine::TextureFilter::Nearest);
  made->set_position(rect.position);
  made->set_size(rect.size);
  return parent.add_child(std::move(made));
}

}  // namespace

// One factor, about 0.765, serves both axes: the score's box (414, 752, 390, 72) lands near
// (316.8, 575.4) and measures about 298.4 by 55.1.
engine::Rect2 home_rect(float x, float y, float width, float height) {
  return {engine::Vector2(x, y) * HOME_SCALE, engine::Vector2(width, height) * HOME_SCALE};
}

RetroHome::RetroHome() {
  set_name("RetroHome");
  set_size({720.0f, 1280.0f});
  set_mouse_filter(engine::MouseFilter::Ignore);
}

engine::TextureRect* RetroHome::picture(std::string_view key, engine::Rect2 design) {
  // Decoded when first drawn: the still face usually shows in their place.
  const std::string path = std::string(HOME_DIRECTORY) + std::string(key) + ".png";
  return add_picture(*this, engine::load_texture_on_use(path),
                     home_rect(design.position.x, design.position.y, design.size.x, design.size.y),
                     key);
}

// Clears all six button styles so that the picture child supplies the look. `key` names both the
// node and the picture file, so a caller that needs a fixed node name sets it afterwards.
shell::MenuPressButton* RetroHome::action(const shell::HomeServices& services,
                                          std::string_view key, engine::Rect2 design,
                                          std::string_view label, std::function<void()> callback) {
  std::unique_ptr<shell::MenuPressButton> button =
      shell::make_menu_button(services.buttons.motion_allowed);
  button->set_name(std::string(key));
  const engine::Rect2 rect =
      home_rect(design.position.x, design.position.y, design.size.x, design.size.y);
  button->set_position(rect.position);
  button->set_size(rect.size);
  button->set_default_cursor_shape(engine::CursorShape::PointingHand);
  engine::ButtonStyles& styles = button->styles();
  const auto none = std::make_shared<engine::StyleBoxEmpty>();
  styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.focus =
      styles.disabled = none;
  button->set_tooltip_text(shell::ui_text(label));
  button->set_accessibility_name(shell::ui_text(label));
  add_picture(*button, home_texture(std::string(key) + "__cropped"), {{0, 0}, rect.size},
              "Picture");
  // The tick comes before the action. Either may be empty, and calling an empty std::function
  // would throw.
  button->pressed.connect([tick = services.buttons.ui_tick, callback = std::move(callback)] {
    if (tick) tick();
    if (callback) callback();
  });
  return add_child(std::move(button));
}

void RetroHome::setup(const shell::HomeServices& services) {
  // 2. The layers, back to front.
  still_ = add_console_face(*this);

  // 3. The best score in full digits.
  auto best = std::make_unique<engine::Label>();
  best->set_name("ExactHighscore");
  const engine::Rect2 place = home_rect(414, 752, 390, 72);
  best->set_position(place.position);
  best->set_size(place.size);
  best->set_mouse_filter(engine::MouseFilter::Ignore);
  best->set_texture_filter(engine::TextureFilter::Nearest);
  best->set_vertical_alignment(engine::VerticalAlignment::Center);
  best->set_font_color(BEST_INK);
  const std::string digits = std::to_string(services.view->high_score());
  best->set_text(digits);
  // Without the LCD font the label keeps its default font at the full 40 and nothing is fitted to
  // the width.
  float size = BEST_MAXIMUM;
  if (const std::shared_ptr<engine::Font> lcd = load_retro_lcd_font()) {
    best->set_font_override(lcd);
    size = retro_fitted_font_size(*lcd, digits, place.size.x, BEST_MAXIMUM);
  }
  best->set_font_size(size);
  best_ = add_child(std::move(best));

  // 4. The five buttons.
  const auto start = services.request_home_start;
  action(services, "02_play_button", {101, 813, 721, 280}, "Spielen",
         [start, this] { if (start) start(this); });
  action(services, "03_button_statistics", {102, 1083, 223, 233}, "Highscores",
         services.show_highscores);
  action(services, "04_button_achievements", {344, 1084, 237, 234}, "Erfolge",
         services.show_challenges);
  shell::MenuPressButton* settings = action(services, "05_button_settings",
                                            {593, 1086, 239, 232}, "Einstellungen",
                                            services.show_settings);
  // action named the node after its picture; the badge's path needs this name instead.
  settings->set_name("Settings");
  action(services, "06_button_updates", {276, 1299, 370, 137}, "Updates", services.show_updates)
      ->set_name("HomeUpdates");

  // 5. The update badge, shown by the front end's refresh.
  auto badge = std::make_unique<engine::Panel>();
  badge->set_name("UpdateBadge");
  badge->set_style(shell::style_box(BADGE_RED, 10));
  // Measured from the scaled width: 239 design units become about 182.9, so the badge starts near
  // x = 157.9 and ends 5 units short of the right edge.
  badge->set_position({settings->get_size().x - 25.0f, 8.0f});
  badge->set_size({20.0f, 20.0f});
  badge->set_mouse_filter(engine::MouseFilter::Ignore);
  badge->hide();
  engine::Panel* shown_badge = settings->add_child(std::move(badge));

  // 6. The update poll, and one refresh now.
  engine::WeakRef<engine::Panel> badge_ref(shown_badge);
  const auto update_ready = services.update_ready;
  // The poll runs this later, so the badge is held weakly and skipped once it is gone. An empty
  // update_ready counts as no update.
  const auto refresh = [badge_ref, update_ready] {
    if (engine::Panel* shown = badge_ref.get()) shown->set_visible(update_ready && update_ready());
  };
  add_child(std::make_unique<shell::UpdateScreenPoll>(refresh));
  refresh();
  // Only a still face needs work per frame. The direct call picks the face at once instead of
  // waiting for the next process step.
  if (still_) {
    set_process(true);
    _process(0.0);
  }
}

// Returns the remembered backdrop while it lives, otherwise climbs from the parent and asks each
// ancestor for a child of that name. A node of another type is passed over. A failed search is not
// remembered, so the backdrop may also appear after this page.
shell::HomeAtmosphere* RetroHome::stage() {
  if (shell::HomeAtmosphere* known = stage_.get()) return known;
  for (engine::Node* at = get_parent(); at != nullptr; at = at->get_parent()) {
    if (auto* found =
            dynamic_cast<shell::HomeAtmosphere*>(at->find_child("HomeLightStage", false))) {
      stage_ = engine::WeakRef<shell::HomeAtmosphere>(found);
      return found;
    }
  }
  return nullptr;
}

void RetroHome::_process(double) {
  if (!still_ || get_tree() == nullptr) return;
  const engine::Vector2i viewport = get_tree()->get_viewport_size();
  show_still_face(*still_, stage(), {float(viewport.x), float(viewport.y)});
}

bool build_retro_home(const shell::HomeServices& services) {
  if (services.view == nullptr || services.page == nullptr ||
      services.view->look_id() != RetroTheme::ID)
    return false;
  auto home = std::make_unique<RetroHome>();
  RetroHome* page = services.page->add_child(std::move(home));
  // Must follow add_child: setup may run _process, which needs the tree for the viewport size and
  // the ancestors for the backdrop.
  page->setup(services);
  return true;
}

}  // namespace themes::retro
