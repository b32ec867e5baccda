/*
 * Runs the developer overlay: a menu and a quick bar that are built on first need and then kept,
 * and a theme picker that is built anew for each opening. Buttons go through run_action, which
 * hides the menu and starts the action as a flow. A look choice travels from a selector to the
 * picker, back through the selector's item_selected signal, and on to the hooks if the gate allows
 * it. The gates are computed from a fresh snapshot of the view and of the overlay's own
 * visibility, so the order of hiding and asking matters. Each frame renews the layout and the
 * quick bar.
 */
#include "dev/tools/developer_tools_layer.hpp"

#include <utility>

#include "dev/tools/developer_rules.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/os/os_info.hpp"
#include "engine/os/platform_plugins.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/time/flow.hpp"
#include "game/style/interface_font.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"

namespace dev::tools {
namespace {

constexpr engine::Color kDimmer{0, 0, 0, 0.72f};
constexpr engine::Color kPickerDimmer{0, 0, 0, 0.87f};
constexpr engine::Color kPanelFill{0.11f, 0.11f, 0.12f, 0.96f};
constexpr engine::Color kPanelEdge{0.35f, 0.35f, 0.37f, 1};
constexpr engine::Color kStatusInk{0.80f, 0.80f, 0.80f, 1};
constexpr engine::Color kNoteInk{0.58f, 0.58f, 0.58f, 1};
constexpr float kRowWidth = 568.0f;
constexpr float kRowMargin = 26.0f;
constexpr float kPanelMarginY = 22.0f;
constexpr float kSelectorHeight = 68.0f;
constexpr float kActionHeight = 84.0f;
constexpr float kActionPitch = 92.0f;
// The row width plus both side margins: 568 + 2 × 26.
constexpr float kPanelMinWidth = 620.0f;
constexpr float kPanelMinHeightDev = 960.0f;
constexpr float kPanelMinHeight = 873.0f;
constexpr float kCloseWidth = 88.0f;
constexpr float kPickerCloseHeight = 58.0f;
constexpr float kPickerRowHeight = 68.0f;
constexpr const char* kCheck = "✓  ";

// Left-aligned or centred label, letting the pointer through.
engine::Label* add_label(engine::Control& parent, std::string_view text, float size,
                         engine::Color ink, bool centered = false) {
  engine::Label* label = shell::make_label(parent, text, {}, size, ink, centered);
  return label;
}

}  // namespace

DeveloperToolsLayer::DeveloperToolsLayer(const play::PlayContext& context,
                                         play::DeveloperCommands& commands)
    : engine::CanvasLayer("DeveloperTools"),
      view_(context.view),
      shell_(context.shell),
      settings_(context.settings),
      components_(context.components),
      commands_(commands),
      hooks_(context.view, context.looks, *this) {
  set_layer(LAYER);
  set_keep_running_while_paused(true);

  auto holder = std::make_unique<engine::Control>();
  holder->set_name("Holder");
  // The holder spans the whole play layout, so it must let the pointer through; otherwise it would
  // catch touches meant for the game even while nothing is shown.
  holder->set_mouse_filter(engine::MouseFilter::Ignore);
  holder_ = add_child(std::move(holder));

  // The hooks capture this layer, which owns the actions object that holds them. Until that object
  // is assigned below, actions_ is null, which _gate_state allows for.
  DeveloperTestActions::Hooks hooks;
  hooks.can_mutate = [this] { return can_mutate(); };
  hooks.refresh_status = [this] { refresh_status(); };
  hooks.hide_menu = [this] { _hide_menu(); };
  actions_ = std::make_unique<DeveloperTestActions>(context, commands, *this, std::move(hooks));
  // The menu and the quick bar are built when first shown: most runs never show them, and
  // their labels cost the start-up more than the rest of the game's controls.
}

DeveloperToolsLayer::~DeveloperToolsLayer() = default;

engine::Button* DeveloperToolsLayer::_dev_button(engine::Control& parent, std::string_view title,
                                                 std::function<void()> action, engine::Rect2 rect) {
  // The sound is looked up at each press and not when the button is built, so the components must
  // outlive the button.
  play::Components* components = &components_;
  return shell::dev_button(parent, title, rect, std::move(action),
                           [components] { components->sound.get().button_tick(); });
}

// Builds the menu if needed, because the button is placed in its panel. The action is kept in the
// button and receives the commands at each press; like the built-in actions it runs through
// run_action, so the menu closes first.
engine::Button* DeveloperToolsLayer::add_panel_button(std::string_view title, engine::Rect2 rect,
                                                      PanelAction action) {
  _ensure_menu();
  if (panel_buttons_ == nullptr) {
    // The panel fits every child to its content area: the buttons sit on a layer there that
    // lets the pointer through to the column beneath.
    auto layer = std::make_unique<engine::Control>();
    layer->set_name("PanelButtons");
    layer->set_mouse_filter(engine::MouseFilter::Ignore);
    panel_buttons_ = panel_->add_child(std::move(layer));
  }
  // The rectangle is given from the panel's corner, while the layer starts inside the content
  // margins: a position of {26, 114} becomes {0, 92}.
  const engine::Rect2 on_layer{rect.position - engine::Vector2{kRowMargin, kPanelMarginY},
                               rect.size};
  return _dev_button(
      *panel_buttons_, title,
      [this, action = std::move(action)] { run_action([this, action] { return action(commands_); }); },
      on_layer);
}

// --- building ---

void DeveloperToolsLayer::_ensure_menu() {
  // The pointers to the panel, boxes and selectors are set only by this build, so code that uses
  // them without a null test has to call this first.
  if (menu_ != nullptr) return;
  auto menu = std::make_unique<engine::Control>();
  // The raw pointer is set before building because _build_menu works through it; ownership passes
  // to the holder further down.
  menu_ = menu.get();
  _build_menu();
  // Building is not opening: add_panel_button also comes through here, and the menu must stay
  // hidden until open() shows it.
  menu_->hide();
  holder_->add_child(std::move(menu));
  // Beneath the quick bar, as when both were built together.
  holder_->move_child(menu_, 0);
  actions_->attach_boxes(combo_box_, moves_box_);
  // The new controls have neither texts nor places yet. A plain _layout would return early if the
  // view has not changed since the last call, so the layout is forced.
  refresh_status();
  _relayout();
}

void DeveloperToolsLayer::_ensure_quick_bar() {
  if (quick_ != nullptr) return;
  auto bar = std::make_unique<engine::HBoxContainer>();
  quick_ = bar.get();
  // Needs quick_ to be set already, and fills the bar before it joins the holder.
  _build_quick_bar();
  quick_->hide();
  holder_->add_child(std::move(bar));
  refresh_status();
  _relayout();
}

void DeveloperToolsLayer::_build_menu() {
  menu_->set_name("Menu");
  menu_->set_mouse_filter(engine::MouseFilter::Stop);

  // Nothing under the menu can be touched while it shows.
  auto* dimmer = menu_->make_child<engine::ColorRect>(kDimmer);
  dimmer->set_name("Dimmer");
  dimmer->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
  dimmer->set_mouse_filter(engine::MouseFilter::Stop);

  scroll_ = menu_->make_child<engine::ScrollContainer>();
  scroll_->set_name("Scroll");
  scroll_->set_vertical_scroll_mode(engine::ScrollMode::Auto);
  panel_ = scroll_->make_child<engine::PanelContainer>();
  panel_->set_name("Panel");
  auto style = shell::style_box(kPanelFill, 22, kPanelEdge, 12);
  style->content_margin = {kRowMargin, kPanelMarginY, kRowMargin, kPanelMarginY};
  panel_->set_style(style);
  panel_->set_h_size_flags(engine::SIZE_SHRINK_CENTER);
  auto* column = panel_->make_child<engine::VBoxContainer>();
  // The gap between rows is what the pitch leaves beside an action button: 92 − 84 = 8 units.
  column->set_separation(kActionPitch - kActionHeight);
  _build_panel(*column);
  // With a recorder, _build_panel adds a switch and a button where it otherwise adds a single
  // button, hence the taller minimum of 960 instead of 873.
  const bool developer_build = !components_.recorder.is_null();
  panel_->set_custom_minimum_size(
      {kPanelMinWidth, developer_build ? kPanelMinHeightDev : kPanelMinHeight});

  auto header = std::make_unique<engine::Control>();
  header->set_name("Header");
  header->set_size({HEADER_WIDTH, HEADER_HEIGHT});
  header->set_mouse_filter(engine::MouseFilter::Ignore);
  // The header is a sibling of the scroll area and not part of its content, so the title and the
  // close button stay put while the panel scrolls.
  header_ = menu_->add_child(std::move(header));
  // The title runs from 8 to 518 (614 − 88 − 16 = 510 wide), which leaves 8 units before the close
  // button at 526.
  engine::Label* title = shell::make_label(*header_, "Entwickler",
                                           {{8, 0}, {HEADER_WIDTH - kCloseWidth - 16, HEADER_HEIGHT}},
                                           40, {1, 1, 1, 1}, false);
  title->set_name("Title");
  // Goes through toggle() and not straight to _hide_menu(), so that closing also stops the sound
  // feedback.
  engine::Button* close = shell::dev_button(
      *header_, "×", {{HEADER_WIDTH - kCloseWidth, 7}, {kCloseWidth, HEADER_HEIGHT - 14}},
      [this] { toggle(); }, [this] { components_.sound.get().button_tick(); });
  close->set_name("Close");
  close->set_font_size(40);
}

// Fills the column from top to bottom, so the order of the calls is the order on screen. Controls
// that open() or refresh_status() write to later are kept in members; the others are reached only
// through their handlers.
void DeveloperToolsLayer::_build_panel(engine::VBoxContainer& column) {
  const auto row = [](engine::Control& control, float height) {
    control.set_custom_minimum_size({kRowWidth, height});
  };
  status_ = add_label(column, "", 24, kStatusInk);
  status_->set_name("Status");
  row(*status_, 44);

  look_selector_ = column.make_child<DevThemeChoice>("ThemeSelector");
  _populate_look_selector(*look_selector_);
  row(*look_selector_, kSelectorHeight);

  variant_selector_ = column.make_child<DevThemeChoice>("ThemeVariant");
  variant_selector_->pressed.connect([this] { show_picker(*variant_selector_); });
  // The item is the row's index, and refresh_status gives each variant its index as id, so no
  // mapping is needed here, unlike in _choose_look.
  variant_selector_->item_selected.connect([this](int item) {
    if (!can_change_theme()) return;
    hooks_.choose_variant(item);
  });
  row(*variant_selector_, kSelectorHeight);
  for (DevThemeChoice* selector : {look_selector_, variant_selector_}) {
    shell::ButtonKit kit;
    selector->set_text_overrun(engine::TextOverrun::Ellipsis);
    selector->set_font_size(24);
    if (auto font = game::interface_font()) selector->set_font_override(font);
  }

  struct Action {
    const char* title;
    const char* name;
    std::function<engine::Task<>()> run;
  };
  // Each button takes its own copy of the run function, so this local table may go when the method
  // returns.
  const Action actions[] = {
      {"Line Clear testen", "LineClearPreview", [this] { return actions_->preview_line_clear(); }},
      {"Board Clear testen", "BoardClearPreview", [this] { return actions_->fill_and_clear(); }},
      {"Neue Testrunde", "NewTestRound", [this] { return actions_->new_round(); }},
  };
  for (const Action& action : actions) {
    engine::Button* button =
        _dev_button(column, action.title, [this, run = action.run] { run_action(run); });
    button->set_name(action.name);
    row(*button, kActionHeight);
    // Only the two board tests are collected for open() to disable. A new round stays available
    // even when the current round may not be changed.
    if (std::string_view(action.name) != "NewTestRound") round_buttons_.push_back(button);
  }

  auto* boxes = column.make_child<engine::HBoxContainer>();
  boxes->set_name("Counters");
  boxes->set_separation(12);
  row(*boxes, 64);
  add_label(*boxes, "Combo", 24, kStatusInk)->set_custom_minimum_size({90, 64});
  combo_box_ = boxes->make_child<engine::NumberBox>();
  combo_box_->set_name("ComboBox");
  combo_box_->set_range(0, COMBO_BOX_MAX);
  combo_box_->set_font_size(24);
  combo_box_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
  // Reacts to edits in the box; open() fills it without a signal, so showing the current level
  // does not set it again.
  combo_box_->value_changed.connect([this](int value) { actions_->set_combo(value); });
  add_label(*boxes, "Züge", 24, kStatusInk)->set_custom_minimum_size({80, 64});
  moves_box_ = boxes->make_child<engine::NumberBox>();
  moves_box_->set_name("MovesBox");
  moves_box_->set_range(0, MOVES_BOX_MAX);
  moves_box_->set_font_size(24);
  moves_box_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
  moves_box_->value_changed.connect([this](int value) { actions_->set_moves(value); });

  auto* quick = column.make_child<engine::SwitchButton>();
  quick->set_name("QuickActionsToggle");
  quick->set_text("Schnellleiste beim Spielen");
  quick->set_font_size(24);
  quick->set_alignment(engine::HorizontalAlignment::Left);
  if (auto font = game::interface_font()) quick->set_font_override(font);
  // Set before the handler is connected, so the starting state cannot be written back as a
  // setting.
  quick->set_pressed(view_.records().dev_quick_enabled, true);
  quick->toggled.connect([this](bool on) {
    // A failed save warns (the records file does); the switch holds for this run.
    settings_.set_setting(play::Setting::DeveloperQuickBar, on);
    sync_quick_bar();
  });
  row(*quick, 56);
  quick_switch_ = quick;

  engine::Label* note = add_label(column, "Testrunden zählen nicht für den Rekord.", 20, kNoteInk);
  note->set_name("Note");
  row(*note, 36);

  if (!components_.recorder.is_null()) {
    // The handlers below hold the recorder itself and not this layer, so the recorder has to live
    // as long as these controls.
    play::PlaytestRecorder* recorder = &components_.recorder.get();
    auto* rating = column.make_child<engine::SwitchButton>();
    rating->set_name("RatingToggle");
    rating->set_text("Jede Platzierung bewerten");
    rating->set_font_size(24);
    rating->set_alignment(engine::HorizontalAlignment::Left);
    if (auto font = game::interface_font()) rating->set_font_override(font);
    rating->set_pressed(recorder->rating_mode(), true);
    rating->toggled.connect([recorder](bool on) { recorder->set_rating_mode(on); });
    row(*rating, 56);
    engine::Button* consent =
        _dev_button(column, "Diagnoseversand", [recorder] { recorder->ask_consent(); });
    consent->set_name("PlaytestConsent");
    row(*consent, kSelectorHeight);
  } else {
    engine::Button* dev_app =
        _dev_button(column, "Plinvor Dev öffnen / installieren", [this] { _open_dev_edition(); });
    dev_app->set_name("OpenDevEdition");
    row(*dev_app, kSelectorHeight);
  }
}

void DeveloperToolsLayer::_build_quick_bar() {
  quick_->set_name("QuickActions");
  quick_->set_separation(6);
  quick_->set_mouse_filter(engine::MouseFilter::Ignore);

  quick_theme_ = quick_->make_child<DevThemeChoice>("QuickTheme");
  quick_theme_->set_text_overrun(engine::TextOverrun::Ellipsis);
  quick_theme_->set_font_size(20);
  if (auto font = game::interface_font()) quick_theme_->set_font_override(font);
  quick_theme_->set_custom_minimum_size({150, QUICK_BAR_HEIGHT});
  quick_theme_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
  _populate_look_selector(*quick_theme_);

  struct Action {
    const char* title;
    const char* name;
    float width;
    std::function<engine::Task<>()> run;
  };
  // Taken from actions_ once and copied into the handlers, so the bar may be built only after the
  // constructor has made the actions object, and that object must not be replaced.
  DeveloperTestActions* actions = actions_.get();
  const Action table[] = {
      {"Linie", "QuickLine", 86, [actions] { return actions->preview_line_clear(); }},
      {"Brett", "QuickBoard", 86, [actions] { return actions->fill_and_clear(); }},
      {"+5 Combo", "QuickCombo", 124,
       [actions]() -> engine::Task<> {
         // An ordinary call that does not wait; wrapping it in a coroutine gives it the same type
         // as the other entries, so all of them can use run_action.
         actions->bump_combo();
         co_return;
       }},
      {"Runde", "QuickRound", 98, [actions] { return actions->new_round(); }},
  };
  for (const Action& action : table) {
    engine::Button* button =
        _dev_button(*quick_, action.title, [this, run = action.run] { run_action(run); });
    button->set_name(action.name);
    button->set_font_size(20);
    button->set_custom_minimum_size({action.width, QUICK_BAR_HEIGHT});
    // Kept so that sync_quick_bar can disable the buttons together with the theme selector.
    quick_actions_.push_back(button);
  }
}

// Used for the menu's selector and the quick bar's, so both offer the same looks in the same
// order. The handlers hold the selector by reference; that holds because they are stored in the
// selector's own signals.
void DeveloperToolsLayer::_populate_look_selector(DevThemeChoice& selector) {
  for (const LookItem& item : developer_look_items(shell::ui_text)) {
    selector.add_item(item.label, item.id);
  }
  selector.pressed.connect([this, &selector] { show_picker(selector); });
  selector.item_selected.connect([this, &selector](int index) { _choose_look(selector, index); });
}

void DeveloperToolsLayer::_choose_look(DevThemeChoice& selector, int index) {
  if (!can_change_theme()) {
    // The selectors go back to the current look.
    refresh_status();
    return;
  }
  // The index is a place in the sorted list and says nothing about the look, so it is turned into
  // the item's id first. The default look, for instance, has id -1 wherever its label sorts.
  hooks_.choose_theme(selector.get_item_id(index));
}

// --- gates ---

shell::DeveloperGateState DeveloperToolsLayer::_gate_state() const {
  // Gathered anew for each question, so no gate decides on an old value. The actions, menu and
  // picker may not exist yet; a null pointer counts as not busy or not visible.
  shell::DeveloperGateState state;
  state.shell_mode = view_.shell_mode();
  state.shell_busy = view_.is_shell_busy();
  state.dev_action_busy = actions_ != nullptr && actions_->busy();
  state.generating_pieces = view_.is_generating_pieces();
  state.placement_animating = view_.is_placement_animating();
  state.active_piece = view_.held_piece().slot;
  state.game_over = view_.is_game_over();
  state.menu_visible = menu_ != nullptr && menu_->is_visible();
  state.picker_visible = picker_ != nullptr && picker_->is_visible();
  return state;
}

bool DeveloperToolsLayer::can_mutate() const {
  return shell::dev_can_mutate(_gate_state());
}

bool DeveloperToolsLayer::can_change_theme() const {
  return shell::dev_can_change_theme(_gate_state());
}

// --- opening and closing ---

bool DeveloperToolsLayer::is_open() const {
  return shell::dev_is_open(_gate_state());
}

void DeveloperToolsLayer::open() {
  if (!engine::DEVELOPER_TOOLS_ENABLED || view_.is_shell_busy() || actions_->busy() ||
      view_.is_generating_pieces() || view_.is_placement_animating()) {
    return;
  }
  // Must come before the boxes and round buttons are touched, as they do not exist until the menu
  // is built.
  _ensure_menu();
  // As on a focus loss: the drag ends and a held piece goes back to its slot.
  shell_.release_held_piece();
  // Set without a signal, or opening the menu would itself count as an edit and call set_combo. A
  // level of 350 shows as 300, the top of the range, and the real level is left alone.
  combo_box_->set_value_no_signal(shown_in_box(view_.combo_level(), COMBO_BOX_MAX));
  moves_box_->set_value_no_signal(shown_in_box(view_.director_moves(), MOVES_BOX_MAX));
  refresh_status();
  // Set only here, at each opening.
  const bool mutable_round = can_mutate();
  // The gate was asked after the held piece was released and before the menu is shown, since the
  // held slot and the menu's visibility are both part of the gate state.
  for (engine::BaseButton* button : round_buttons_) button->set_disabled(!mutable_round);
  combo_box_->set_editable(mutable_round);
  moves_box_->set_editable(mutable_round);
  _layout();
  menu_->show();
  sync_quick_bar();
}

void DeveloperToolsLayer::close() {
  close_picker();
  _hide_menu();
}

// Takes back one layer per call: an open picker closes first and leaves the menu as it is, the
// next call hides the menu, and only with neither showing does it open. open() may still refuse
// while something is busy.
void DeveloperToolsLayer::toggle() {
  if (picker_ != nullptr) {
    close_picker();
    return;
  }
  if (menu_ != nullptr && menu_->is_visible()) {
    _hide_menu();
    components_.sound.get().stop_feedback();
    return;
  }
  open();
}

void DeveloperToolsLayer::_hide_menu() {
  // Callers need not know whether the menu was built or is showing; a repeated call does nothing.
  if (menu_ == nullptr || !menu_->is_visible()) return;
  menu_->hide();
  // Brings the quick bar up to date at once instead of at the next frame.
  sync_quick_bar();
}

void DeveloperToolsLayer::round_reset() {
  _hide_menu();
}

void DeveloperToolsLayer::run_action(std::function<engine::Task<>()> action) {
  // Hidden before the action starts, because the menu's visibility is part of the state behind
  // can_mutate, which the actions can ask through their hook.
  _hide_menu();
  if (view_.is_settings_from_game()) shell_.resume_from_settings();
  // The action refuses by its own tests; it may wait for a timer or a round start.
  engine::start_flow(*this, action());
}

void DeveloperToolsLayer::_open_dev_edition() {
  constexpr std::string_view kOperation = "open_dev_app";
  // The plugin comes first; if it lacks the operation or cannot be found, control falls through to
  // opening the web address.
  if (engine::plugin_has_operation(engine::UPDATER_PLUGIN_NAME, kOperation)) {
    if (auto plugin = engine::find_platform_plugin(engine::UPDATER_PLUGIN_NAME)) {
      plugin->call(kOperation, nullptr);
      return;
    }
  }
  engine::open_url(DEV_EDITION_URL);
}

// --- the quick bar and the status ---

void DeveloperToolsLayer::sync_quick_bar() {
  const bool shown = view_.records().dev_quick_enabled && view_.shell_mode() == "play" &&
                     !view_.is_game_over() && !is_open() && !view_.is_settings_from_game();
  // A bar that was never due stays unbuilt. Once it exists the method carries on, because it may
  // have to hide it.
  if (quick_ == nullptr && !shown) return;
  _ensure_quick_bar();
  // This runs every frame, so visibility and disabled states are written only when they change.
  if (quick_->is_visible() != shown) quick_->set_visible(shown);
  // A hidden bar keeps its old disabled states; they are renewed in the same call that shows it
  // again.
  if (!shown) return;
  const bool disabled = !can_mutate();
  if (quick_theme_->is_disabled() != disabled) quick_theme_->set_disabled(disabled);
  for (engine::Button* button : quick_actions_) {
    if (button->is_disabled() != disabled) button->set_disabled(disabled);
  }
}

// The point is in the holder's logical units, the space in which _layout places the bar, and not
// in screen pixels. The bar has no scale of its own, so position and size are enough; a hidden or
// unbuilt bar owns nothing.
bool DeveloperToolsLayer::owns_point(engine::Vector2 point) const {
  if (quick_ == nullptr || !quick_->is_visible()) return false;
  return engine::Rect2(quick_->get_position(), quick_->get_size()).has_point(point);
}

void DeveloperToolsLayer::refresh_status() {
  const int look = view_.look_id();
  for (DevThemeChoice* selector : {look_selector_, quick_theme_}) {
    // Either selector may be missing, as the menu and the bar are built separately. A look that
    // the list leaves out, such as clay, gives index -1, which select() accepts.
    if (selector != nullptr) selector->select(selector->get_item_index(look));
  }
  // The status label stands for the whole menu: without it there is no variant selector to fill
  // either.
  if (status_ == nullptr) return;
  const shell::DeveloperVariants variants =
      shell::developer_variants(look, view_.look_variants(), view_.pencil_style());
  // The variants depend on the current look, so the list is rebuilt each time. The index serves as
  // the id.
  variant_selector_->clear_items();
  for (std::size_t i = 0; i < variants.labels.size(); ++i) {
    variant_selector_->add_item(variants.labels[i], int(i));
  }
  if (variants.selected >= 0) variant_selector_->select(variants.selected);
  // Comes after select(), which shows the item's own label; in the other order that label would
  // replace the text meant for the button.
  variant_selector_->set_text(variants.text);
  variant_selector_->set_disabled(variants.disabled);
  status_->set_text(shell::ui_text_filled("%s · Combo %d · Zug %d",
                                          std::string(view_.board_look().name),
                                          view_.combo_level(), view_.director_moves()));
}

// --- the picker ---

void DeveloperToolsLayer::show_picker(DevThemeChoice& selector) {
  // An empty selector, such as one for a look without variants, opens no picker.
  if (!can_change_theme() || selector.item_count() == 0) return;
  close_picker();
  // Used only while the layer is in no scene tree; otherwise the viewport size replaces it.
  engine::Vector2 screen{720, 1280};
  if (const engine::SceneTree* tree = get_tree()) {
    const engine::Vector2i size = tree->get_viewport_size();
    screen = {float(size.x), float(size.y)};
  }
  auto overlay = std::make_unique<engine::ColorRect>(kPickerDimmer);
  overlay->set_name("ThemePicker");
  overlay->set_position({0, 0});
  overlay->set_size(screen);
  overlay->set_mouse_filter(engine::MouseFilter::Stop);
  // Added to the layer and not to the holder, so the holder's offset and scale do not apply and
  // the overlay can cover the whole viewport.
  picker_ = add_child(std::move(overlay));

  const engine::Vector2 frame_size = picker_frame_size(screen);
  auto* frame = picker_->make_child<engine::PanelContainer>();
  frame->set_name("Frame");
  auto style = shell::style_box(kPanelFill, 22, kPanelEdge, 12);
  style->set_content_margin_all(16);
  frame->set_style(style);
  // Centres the frame: on 720 by 1280 it is 620 by 920 and sits at {50, 180}.
  frame->set_position((screen - frame_size) * 0.5f);
  frame->set_size(frame_size);
  picker_frame_ = frame;

  auto* column = frame->make_child<engine::VBoxContainer>();
  column->set_separation(12);
  engine::Button* close = _dev_button(*column, "Schliessen", [this] { close_picker(); });
  close->set_name("Close");
  close->set_custom_minimum_size({0, kPickerCloseHeight});

  picker_list_ = column->make_child<DevThemeScroll>();
  // The list takes the height left under the close button and scrolls whatever does not fit.
  picker_list_->set_v_size_flags(engine::SIZE_EXPAND_FILL);
  picker_column_ = picker_list_->make_child<engine::VBoxContainer>();
  picker_column_->set_separation(8);
  picker_column_->set_h_size_flags(engine::SIZE_EXPAND_FILL);
  picker_column_->set_mouse_filter(engine::MouseFilter::Pass);
  for (int i = 0; i < selector.item_count(); ++i) {
    const std::string& label = selector.labels()[std::size_t(i)];
    // The check mark goes only into the row's text; the selector's stored label stays as it is.
    const std::string text = i == selector.selected() ? kCheck + label : label;
    engine::Button* row = _dev_button(*picker_column_, text, [this, &selector, i] { pick(selector, i); });
    row->set_name("Row" + std::to_string(i));
    row->set_custom_minimum_size({0, kPickerRowHeight});
    row->set_mouse_filter(engine::MouseFilter::Pass);
  }
  sync_quick_bar();
}

void DeveloperToolsLayer::pick(DevThemeChoice& selector, int index) {
  // The press belongs to a touch that scrolled the list.
  if (picker_list_ != nullptr && picker_list_->rule().suppress_click()) return;
  // Closed before the signal goes out, because the handlers ask can_change_theme and an open
  // picker is part of the gate state. The selector lives outside the picker, so it is still valid
  // here.
  close_picker();
  selector.item_selected.emit(index);
}

void DeveloperToolsLayer::close_picker() {
  if (picker_ == nullptr) return;
  // Hidden first, so the tools count as closed within this frame.
  picker_->hide();
  // Freed later and not on the spot, since this can run inside the press handler of a button that
  // belongs to the picker.
  picker_->queue_free();
  // Cleared at once, although the node lives a little longer: toggle, pick and _gate_state test
  // these pointers and must not reach a picker that is on its way out.
  picker_ = nullptr;
  picker_frame_ = nullptr;
  picker_list_ = nullptr;
  picker_column_ = nullptr;
  sync_quick_bar();
}

std::vector<engine::Button*> DeveloperToolsLayer::picker_rows() const {
  std::vector<engine::Button*> rows;
  if (picker_column_ == nullptr) return rows;
  // Rows were added in item order, so a row's place in the result equals its item index. The list
  // is empty while no picker is open.
  for (int i = 0; i < picker_column_->get_child_count(); ++i) {
    if (auto* row = dynamic_cast<engine::Button*>(picker_column_->get_child(i))) rows.push_back(row);
  }
  return rows;
}

// --- layout ---

void DeveloperToolsLayer::_process(double) {
  // Follows size changes of the view; the comparison inside makes an unchanged frame cheap.
  _layout();
  sync_quick_bar();
}

void DeveloperToolsLayer::_layout() {
  const engine::Vector2 origin = view_.layout_origin();
  const engine::Vector2 size = view_.logical_size();
  const float scale = view_.layout_scale();
  if (origin == laid_out_origin_ && size == laid_out_size_ && scale == laid_out_scale_) return;
  laid_out_origin_ = origin;
  laid_out_size_ = size;
  laid_out_scale_ = scale;
  // The holder carries the view's offset and scale, so everything beneath it can be placed in
  // logical units.
  holder_->set_position(origin);
  holder_->set_scale({scale, scale});
  holder_->set_size(size);
  const MenuLayout layout = menu_layout(size.x, size.y);
  if (menu_ != nullptr) {
    menu_->set_position({0, 0});
    menu_->set_size(size);
    header_->set_position(layout.header);
    // The header and the scroll area shrink further to fit a narrow layout, on top of the holder's
    // scale; the quick bar below gets a fitted width instead.
    header_->set_scale({layout.scale, layout.scale});
    scroll_->set_position(layout.scroll);
    scroll_->set_scale({layout.scale, layout.scale});
    scroll_->set_size(layout.scroll_size);
  }
  if (quick_ != nullptr) {
    quick_->set_position(layout.quick_bar.position);
    quick_->set_size(layout.quick_bar.size);
  }
}

void DeveloperToolsLayer::_relayout() {
  // Overwrites the remembered scale so that _layout sees a change. Without it, controls built
  // while the view stands still would keep their default places.
  laid_out_scale_ = 0;
  _layout();
}

// Gives null when the tools are switched off, so callers must test the result. Otherwise the host
// owns the layer, and the returned pointer and the entry in the components merely refer to it.
DeveloperToolsLayer* make_developer_tools(const play::PlayContext& context,
                                          play::DeveloperCommands& commands) {
  if (!engine::DEVELOPER_TOOLS_ENABLED) return nullptr;
  auto* layer =
      context.host.add_child(std::make_unique<DeveloperToolsLayer>(context, commands));
  context.components.developer_tools.refer(*layer);
  return layer;
}

}  // namespace dev::tools
