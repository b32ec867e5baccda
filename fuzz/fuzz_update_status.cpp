// The updater plugin's report: whatever text it returns, the reader keeps every field in range
// and the page's status line is made without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/updates/update_status.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const shell::UpdateStatus status = shell::read_update_status(input);
  if (!std::isfinite(status.progress) || status.progress < 0 || status.progress > 100) std::abort();
  // Not a JSON object: exactly the defaults.
  if (status.state != shell::UPDATE_DESKTOP_STATE && input.find('{') == std::string_view::npos) {
    std::abort();
  }
  if (shell::update_status_text(status).empty()) std::abort();
  (void)shell::update_action_text(status);
  return 0;
}
