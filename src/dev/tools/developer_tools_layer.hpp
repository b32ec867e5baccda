#pragma once
// The developer tools as the game's component, on their own canvas layer (100, above the front
// end and the result screen, working while the game is paused): the "Entwickler" menu over the
// play layout, the quick bar at the bottom of the play screen and the theme picker over the
// whole screen.
//
// The menu opens with F1 or the settings page's hidden tap zone and closes with F1, "×", the
// back request, Escape or a test action; a round start and the in-game settings hide it. While
// the menu or the picker shows, play input waits (the game asks `is_open`).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "dev/tools/dev_theme_choice.hpp"
#include "dev/tools/dev_theme_scroll.hpp"
#include "dev/tools/test_actions.hpp"
#include "engine/render/button.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/label.hpp"
#include "engine/render/number_box.hpp"
#include "play/developer_commands.hpp"
#include "play/developer_tools.hpp"
#include "play/play_context.hpp"
#include "shell/developer_access.hpp"
#include "shell/developer_hooks.hpp"

namespace dev::tools {

// The developer edition's page, opened where the updater plugin cannot open the app itself.
inline constexpr std::string_view DEV_EDITION_URL = "https://plinvor.app/dev";

class DeveloperToolsLayer final : public engine::CanvasLayer, public play::DeveloperTools {
 public:
  static constexpr int LAYER = 100;

  DeveloperToolsLayer(const play::PlayContext& context, play::DeveloperCommands& commands);
  ~DeveloperToolsLayer() override;

  // --- the seam ---
  bool is_open() const override;
  void open() override;
  void close() override;
  void toggle() override;
  bool action_running() const override { return actions_->busy(); }
  void sync_quick_bar() override;
  bool owns_point(engine::Vector2 point) const override;
  void refresh_status() override;
  // Over the panel's column, which keeps its own layout.
  engine::Button* add_panel_button(std::string_view title, engine::Rect2 rect,
                                   PanelAction action) override;

  // --- the game's events ---
  void round_reset() override;
  void viewport_changed() override { _layout(); }
  // Every look change, the automatic ones included: the selectors and the status follow.
  void look_changed(const play::LookChanged&) override { refresh_status(); }

  // --- the controls, for the picker, the tests and the tool binary ---
  void show_picker(DevThemeChoice& selector);
  void pick(DevThemeChoice& selector, int index);
  void close_picker();
  // Hides the menu, leaves the in-game settings and runs the action to its end.
  void run_action(std::function<engine::Task<>()> action);
  bool can_mutate() const;
  bool can_change_theme() const;

  // The menu's and the quick bar's controls are built when first shown, or when first asked for
  // here.
  DeveloperTestActions& actions() const { return *actions_; }
  engine::Control* holder() const { return holder_; }
  engine::Control* menu() { return _ensure_menu(), menu_; }
  engine::Control* header() { return _ensure_menu(), header_; }
  engine::ScrollContainer* scroll() { return _ensure_menu(), scroll_; }
  engine::Label* status() { return _ensure_menu(), status_; }
  DevThemeChoice* look_selector() { return _ensure_menu(), look_selector_; }
  DevThemeChoice* variant_selector() { return _ensure_menu(), variant_selector_; }
  const std::vector<engine::BaseButton*>& round_buttons() { return _ensure_menu(), round_buttons_; }
  engine::NumberBox* combo_box() { return _ensure_menu(), combo_box_; }
  engine::NumberBox* moves_box() { return _ensure_menu(), moves_box_; }
  engine::Button* quick_switch() { return _ensure_menu(), quick_switch_; }
  engine::HBoxContainer* quick_bar() { return _ensure_quick_bar(), quick_; }
  DevThemeChoice* quick_theme() { return _ensure_quick_bar(), quick_theme_; }
  const std::vector<engine::Button*>& quick_actions() { return _ensure_quick_bar(), quick_actions_; }
  engine::Control* picker() const { return picker_; }
  engine::Control* picker_frame() const { return picker_frame_; }
  DevThemeScroll* picker_list() const { return picker_list_; }
  std::vector<engine::Button*> picker_rows() const;

 protected:
  // The quick bar and the layout follow also while the game is paused.
  void _process(double delta) override;

 private:
  void _ensure_menu();
  void _ensure_quick_bar();
  // Into `menu_` and `quick_`, before they join the holder.
  void _build_menu();
  void _build_panel(engine::VBoxContainer& column);
  void _build_quick_bar();
  void _populate_look_selector(DevThemeChoice& selector);
  void _choose_look(DevThemeChoice& selector, int index);
  void _hide_menu();
  void _layout();
  // Lays out again whatever was built since.
  void _relayout();
  void _open_dev_edition();
  shell::DeveloperGateState _gate_state() const;
  engine::Button* _dev_button(engine::Control& parent, std::string_view title,
                              std::function<void()> action, engine::Rect2 rect = {});

  const play::PlayView& view_;
  play::ShellCommands& shell_;
  play::SettingsCommands& settings_;
  play::Components& components_;
  play::DeveloperCommands& commands_;
  shell::DeveloperLookHooks hooks_;
  std::unique_ptr<DeveloperTestActions> actions_;

  engine::Control* holder_ = nullptr;
  engine::Control* menu_ = nullptr;
  engine::Control* header_ = nullptr;
  engine::ScrollContainer* scroll_ = nullptr;
  engine::PanelContainer* panel_ = nullptr;
  // The looks' buttons at their own rectangles; made with the first.
  engine::Control* panel_buttons_ = nullptr;
  engine::Label* status_ = nullptr;
  DevThemeChoice* look_selector_ = nullptr;
  DevThemeChoice* variant_selector_ = nullptr;
  std::vector<engine::BaseButton*> round_buttons_;
  engine::NumberBox* combo_box_ = nullptr;
  engine::NumberBox* moves_box_ = nullptr;
  engine::Button* quick_switch_ = nullptr;
  engine::HBoxContainer* quick_ = nullptr;
  DevThemeChoice* quick_theme_ = nullptr;
  std::vector<engine::Button*> quick_actions_;
  engine::Control* picker_ = nullptr;
  engine::Control* picker_frame_ = nullptr;
  DevThemeScroll* picker_list_ = nullptr;
  engine::VBoxContainer* picker_column_ = nullptr;

  // What the last layout was made for.
  engine::Vector2 laid_out_origin_{-1, -1};
  engine::Vector2 laid_out_size_;
  float laid_out_scale_ = 0;
};

// Makes the tools' layer as a child of the context's host and puts it into the developer tools'
// slot; nothing without the developer tools (the build switch off).
DeveloperToolsLayer* make_developer_tools(const play::PlayContext& context,
                                          play::DeveloperCommands& commands);

}  // namespace dev::tools
