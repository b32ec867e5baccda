/*
 * Keeps a list of labelled ids with one selected position and shows the selected label as the
 * button's text. Ids and labels lie in two parallel lists, so both must always change together.
 */
#include "dev/tools/dev_theme_choice.hpp"

#include <utility>

namespace dev::tools {

DevThemeChoice::DevThemeChoice(std::string name) {
  set_name(std::move(name));
}

void DevThemeChoice::add_item(std::string_view label, int id) {
  ids_.push_back(id);
  labels_.emplace_back(label);
}

void DevThemeChoice::clear_items() {
  ids_.clear();
  labels_.clear();
  selected_ = -1;
}

int DevThemeChoice::get_item_index(int id) const {
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    // With duplicate ids the first one added wins.
    if (ids_[i] == id) return int(i);
  }
  return -1;
}

int DevThemeChoice::get_item_id(int index) const {
  // Also covers "nothing selected", since `selected_` is then -1.
  if (index < 0 || index >= int(ids_.size())) return NONE_SELECTED_ID;
  return ids_[std::size_t(index)];
}

int DevThemeChoice::get_selected_id() const {
  return get_item_id(selected_);
}

void DevThemeChoice::select(int index) {
  // An index past the end changes nothing, while any negative one clears the selection.
  if (index >= int(ids_.size())) return;
  selected_ = index < 0 ? -1 : index;
  // Labels are translated already; the button's own lookup leaves them as they are.
  set_text(index < 0 ? std::string_view("Untertheme") : std::string_view(labels_[std::size_t(index)]));
}

}  // namespace dev::tools
