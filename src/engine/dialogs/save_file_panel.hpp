#pragma once
// The in-game save-file dialog itself: a modal panel with a title, the current folder, a
// scrollable list of sub-folders (and greyed matching files), a file-name field pre-filled
// with the proposed name, and Save / Cancel. It works while the tree is paused, sits centred
// at its preferred size kept within 90 % of the area it covers, and answers exactly once:
// with the checked path, or cancelled (Cancel, Escape, or freed without an answer).

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/dialogs/folder_listing.hpp"
#include "engine/dialogs/line_edit.hpp"
#include "engine/os/save_file_dialog.hpp"
#include "engine/render/button.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/label.hpp"
#include "engine/render/message_dialog.hpp"

namespace engine {

class SaveFilePanel : public Control {
 public:
  using Done = std::function<void(const SaveFileAnswer&)>;

  SaveFilePanel(SaveFileRequest request, Done done);
  // Freed without an answer, `done` hears "cancelled" from here, while the nodes around the
  // panel may be going too: a cancelled answer must not reach back into them.
  ~SaveFilePanel() override;

  // Default 680 x 700; never more than 90 % of the covered area on either side.
  void set_preferred_size(Vector2 size);
  void popup();

  // Shows `folder` (only when the request allows changing folders); false, with a hint,
  // when it cannot be read.
  bool open_folder(const std::filesystem::path& folder);
  // Save as if pressed: checks the name, may ask before overwriting, answers when fine.
  void submit();
  void cancel();

  const std::filesystem::path& current_folder() const { return folder_; }
  bool is_answered() const { return !done_; }
  LineEdit* name_field() const { return name_; }
  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }
  Button* up_button() const { return up_; }
  Label* hint_label() const { return hint_; }
  Label* folder_label() const { return folder_label_; }
  PanelContainer* panel() const { return panel_; }
  // The list entry for a sub-folder or a matching file, nullptr when not shown.
  Button* folder_entry(std::string_view name) const;
  Button* file_entry(std::string_view name) const;
  // The overwrite question, nullptr until first asked.
  MessageDialog* overwrite_dialog() const { return confirm_; }

 protected:
  void _gui_input(InputEvent& event) override;
  void _size_changed() override { layout_panel(); }

 private:
  struct Entry {
    std::string name;
    bool folder;
    Button* button;
  };

  void build();
  void layout_panel();
  void rebuild_entries(const FolderListing& listing);
  Button* add_entry(std::string_view text, bool greyed);
  void accept(bool overwrite_confirmed);
  void ask_overwrite();
  void show_hint(std::string_view text);
  void answer(SaveFileAnswer result);

  SaveFileRequest request_;
  Done done_;
  std::filesystem::path folder_;
  Vector2 preferred_size_{680, 700};

  PanelContainer* panel_ = nullptr;
  Label* folder_label_ = nullptr;
  VBoxContainer* entries_box_ = nullptr;
  ScrollContainer* scroll_ = nullptr;
  Button* up_ = nullptr;
  Label* hint_ = nullptr;
  LineEdit* name_ = nullptr;
  Button* ok_ = nullptr;
  Button* cancel_ = nullptr;
  MessageDialog* confirm_ = nullptr;
  std::vector<Entry> entries_;
  // Entries of the folder shown before: a folder entry's own press replaces the list, so the
  // old buttons are kept alive until the next change rather than freed under their handler.
  std::vector<std::unique_ptr<Node>> retired_;
};

}  // namespace engine
