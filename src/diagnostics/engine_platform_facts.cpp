/*
 * Forwards the platform questions to the engine's operating-system layer at the moment of each
 * call and keeps no state of its own, so memory use and the debugger flag are as fresh as the
 * engine's answer. The renderer name is the one fixed text.
 */
#include "diagnostics/platform_facts.hpp"
#include "engine/os/os_info.hpp"

namespace diagnostics {
namespace {

class EnginePlatformFacts final : public PlatformFacts {
 public:
  std::string engine_version() const override {
    return engine::engine_name() + " " + engine::engine_version();
  }
  std::string os_name() const override { return engine::os_name(); }
  std::string device_name() const override { return engine::device_name(); }
  std::string cpu_name() const override { return engine::cpu_name(); }
  // The game draws with one GL ES 2 renderer.
  std::string renderer_name() const override { return "opengl_es2"; }
  std::string gpu_name() const override { return engine::gpu_name(); }
  std::int64_t process_id() const override { return engine::process_id(); }
  std::uint64_t memory_in_use_bytes() const override { return engine::memory_in_use_bytes(); }
  bool debugger_attached() const override { return engine::debugger_attached(); }
};

}  // namespace

std::shared_ptr<const PlatformFacts> engine_platform_facts() {
  // Built by the first call and shared by later ones; C++ guarantees that concurrent first calls
  // construct it once.
  static const auto facts = std::make_shared<const EnginePlatformFacts>();
  return facts;
}

}  // namespace diagnostics
