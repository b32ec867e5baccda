#pragma once
// A push button that serves as an option list: its items (ids and labels) and the selected one,
// whose label it shows. Pressing it opens the theme picker (the builder wires the press); the
// picker, never the button, emits `item_selected`.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/render/button.hpp"

namespace dev::tools {

class DevThemeChoice : public engine::Button {
 public:
  static constexpr int NONE_SELECTED_ID = -100;

  explicit DevThemeChoice(std::string name);

  void add_item(std::string_view label, int id);
  void clear_items();
  // The first item with `id`, or -1.
  int get_item_index(int id) const;
  int get_item_id(int index) const;
  int get_selected_id() const;
  // Shows the item's label, or "Untertheme" for a negative index; emits nothing.
  void select(int index);

  int selected() const { return selected_; }
  int item_count() const { return int(ids_.size()); }
  const std::vector<std::string>& labels() const { return labels_; }

  engine::Signal<int> item_selected;

 private:
  std::vector<int> ids_;
  std::vector<std::string> labels_;
  int selected_ = -1;
};

}  // namespace dev::tools
