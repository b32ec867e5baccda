#pragma once
// The model of the in-game save-file dialog: what is asked (mode, filters, proposed name, the
// folder the file must land in or the dialog opens in) and the checks made on the player's
// choice. The controls that show it (engine/dialogs) install their own SaveFileDialog; until
// then the headless default answers "cancelled".

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SaveFileMode { SaveFile };

struct SaveFileRequest {
  SaveFileMode mode = SaveFileMode::SaveFile;
  std::string title;
  std::vector<std::string> filters{"*.zip"};  // "*.ext" patterns; the first gives the extension
  std::string proposed_name;
  std::filesystem::path folder;  // the chosen file must lie directly in this folder
  // The player may browse the whole file system; `folder` is then only where the dialog
  // opens (empty: the home folder) and the file lands in the folder the player ends up in.
  bool allow_folder_change = false;
  std::string filter_description;  // shown beside the filters, e.g. "ZIP-Diagnose"
  std::string media_type;          // of the filtered files, for platforms that ask by type
  std::string dialog_name;         // node name of an in-game dialog, so callers can find it
};

enum class SaveFileCheck {
  Ok,
  EmptyName,
  UnsafeName,         // characters outside letters, digits, '-', '_', '.', ' '; or a leading dot
  OutsideFolder,      // the name would leave the folder
  NeedsConfirmation,  // the file exists and overwriting was not confirmed
};

struct SaveFileChoice {
  SaveFileCheck check = SaveFileCheck::EmptyName;
  std::filesystem::path path;  // folder / name (with the filter's extension added when missing)
};

// A name of only safe characters, not "." or "..", no leading dot, at most 200 bytes.
bool is_safe_file_name(std::string_view name);
// Checks the player's `name` against the request.
SaveFileChoice check_save_choice(const SaveFileRequest& request, std::string_view name,
                                 bool overwrite_confirmed);

struct SaveFileAnswer {
  bool cancelled = true;
  std::filesystem::path path;  // set when not cancelled, already checked
};

class SaveFileDialog {
 public:
  virtual ~SaveFileDialog() = default;
  // Shows the dialog; `done` is called once, on the main thread.
  virtual void ask(const SaveFileRequest& request,
                   std::function<void(const SaveFileAnswer&)> done) = 0;
};

// Answers every request at once with "cancelled".
class HeadlessSaveFileDialog final : public SaveFileDialog {
 public:
  void ask(const SaveFileRequest& request,
           std::function<void(const SaveFileAnswer&)> done) override;
};

// The dialog in use (the headless one until the interface installs its own). Main thread only.
SaveFileDialog& save_file_dialog();
void set_save_file_dialog(std::shared_ptr<SaveFileDialog> dialog);  // null restores the default

}  // namespace engine
