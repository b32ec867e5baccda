/*
 * Turns the name a player chose into a checked path, and holds the dialog that asks for it.
 * check_save_choice runs its tests in order and reports the first that fails. save_file_dialog()
 * hands out the installed dialog or, when none is set, a built-in one that cancels at once.
 */
#include "engine/os/save_file_dialog.hpp"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

std::shared_ptr<SaveFileDialog>& installed_dialog() {
  static std::shared_ptr<SaveFileDialog> dialog;
  return dialog;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// The length counts bytes, and the bytes of non-ASCII letters fail the character test. Refusing a
// leading dot also rules out "." and "..".
bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '.' || name.front() == ' ' ||
      name.back() == ' ')
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ' ';
  });
}

SaveFileChoice check_save_choice(const SaveFileRequest& request, std::string_view name,
                                 bool overwrite_confirmed) {
  SaveFileChoice choice;
  if (name.empty()) {
    choice.check = SaveFileCheck::EmptyName;
    return choice;
  }
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "..") {
    choice.check = SaveFileCheck::OutsideFolder;
    return choice;
  }
  if (!is_safe_file_name(name)) {
    choice.check = SaveFileCheck::UnsafeName;
    return choice;
  }
  std::string file_name(name);
  // Adds the first filter's extension unless the name already matches a filter.
  const auto matches = [&file_name](const std::string& filter) {
    // With the filter "*.zip", "log" becomes "log.zip" and "log.zip" stays; the comparison is
    // case-sensitive. A bare "*" matches nothing and adds nothing.
    return filter.size() > 1 && filter.front() == '*' &&
           ends_with(file_name, std::string_view(filter).substr(1));
  };
  if (!request.filters.empty() &&
      std::none_of(request.filters.begin(), request.filters.end(), matches)) {
    const std::string& first = request.filters.front();
    if (first.size() > 1 && first.front() == '*') file_name += first.substr(1);
  }
  // Belt and braces: whatever the name, the result must lie directly in the folder.
  const std::filesystem::path folder = (request.folder / "x").lexically_normal().parent_path();
  // Both paths are normalised as text, without touching the disk; the dummy "x" above makes
  // "/saves" and "/saves/" give the same parent.
  const std::filesystem::path path = (request.folder / file_name).lexically_normal();
  if (path.parent_path() != folder || path.filename() != file_name) {
    choice.check = SaveFileCheck::OutsideFolder;
    return choice;
  }
  // Set before the existence test, so a NeedsConfirmation result already carries the path to ask
  // about; the failures above leave it empty.
  choice.path = path;
  std::error_code ec;
  if (!overwrite_confirmed && std::filesystem::exists(path, ec)) {
    choice.check = SaveFileCheck::NeedsConfirmation;
    return choice;
  }
  choice.check = SaveFileCheck::Ok;
  return choice;
}

void HeadlessSaveFileDialog::ask(const SaveFileRequest&,
                                 std::function<void(const SaveFileAnswer&)> done) {
  if (done) done(SaveFileAnswer{});
}

SaveFileDialog& save_file_dialog() {
  static HeadlessSaveFileDialog headless;
  const auto& dialog = installed_dialog();
  return dialog != nullptr ? *dialog : static_cast<SaveFileDialog&>(headless);
}

// Releases the previous dialog, so a reference obtained earlier from save_file_dialog() may no
// longer be valid.
void set_save_file_dialog(std::shared_ptr<SaveFileDialog> dialog) {
  installed_dialog() = std::move(dialog);
}

}  // namespace engine
