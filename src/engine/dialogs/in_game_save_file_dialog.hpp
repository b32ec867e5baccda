#pragma once
// The save-file dialog service for platforms without a native one: each request becomes a
// SaveFilePanel added to the host node (the game node) and shown. Install it with
// set_save_file_dialog(std::make_shared<InGameSaveFileDialog>(host)).

#include "engine/dialogs/save_file_panel.hpp"
#include "engine/os/save_file_dialog.hpp"

namespace engine {

class InGameSaveFileDialog final : public SaveFileDialog {
 public:
  explicit InGameSaveFileDialog(Node* host);

  // With the host gone the request is answered "cancelled" at once, with a warning.
  void ask(const SaveFileRequest& request,
           std::function<void(const SaveFileAnswer&)> done) override;

  // The panel of the latest request while it is open.
  SaveFilePanel* open_panel() const { return panel_.get(); }

 private:
  WeakRef<Node> host_;
  WeakRef<SaveFilePanel> panel_;
};

}  // namespace engine
