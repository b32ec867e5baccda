#pragma once
// The checked outcome of a file or archive operation: success, or failure with a reason that the
// caller can put into its warning. A failure is never reported as success.

#include <string>
#include <utility>

namespace engine {

struct [[nodiscard]] IoResult {
  bool ok = false;
  std::string error;  // empty on success

  static IoResult success() { return {true, {}}; }
  static IoResult failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace engine
