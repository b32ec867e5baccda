// libFuzzer target: the settings-file loader must reject or accept any input without crashing,
// and whatever it accepts must save to text that loads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/os/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SettingsFile file;
  if (!file.load_from_text(text).parsed()) return 0;
  engine::SettingsFile again;
  if (!again.load_from_text(file.to_text()).parsed()) std::abort();
  if (again.get_sections() != file.get_sections()) std::abort();
  return 0;
}
