/*
 * Hands each request and its callback to a new panel under the host node, which from then on owes
 * the caller its answer.
 */
#include "engine/dialogs/in_game_save_file_dialog.hpp"

#include "engine/core/log.hpp"

namespace engine {

InGameSaveFileDialog::InGameSaveFileDialog(Node* host) : host_(host) {}

void InGameSaveFileDialog::ask(const SaveFileRequest& request,
                               std::function<void(const SaveFileAnswer&)> done) {
  Node* host = host_.get();
  if (host == nullptr) {
    push_warning("save dialog has no host", "the node that shows dialogs is gone; cancelled");
    if (done) done(SaveFileAnswer{});
    return;
  }
  auto* panel = host->add_child(std::make_unique<SaveFilePanel>(request, std::move(done)));
  if (panel == nullptr) return;  // refused: the panel's destructor answered "cancelled"
  // Weak, because the panel queues its own freeing once it has answered.
  panel_ = WeakRef<SaveFilePanel>(panel);
  panel->popup();
}

}  // namespace engine
