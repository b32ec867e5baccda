#pragma once
// Facts about the machine for the session start entry and the snapshot's performance figures.

#include <cstdint>
#include <memory>
#include <string>

namespace diagnostics {

class PlatformFacts {
 public:
  virtual ~PlatformFacts() = default;
  virtual std::string engine_version() const = 0;
  virtual std::string os_name() const = 0;
  virtual std::string device_name() const = 0;
  virtual std::string cpu_name() const = 0;
  virtual std::string renderer_name() const = 0;
  virtual std::string gpu_name() const = 0;
  virtual std::int64_t process_id() const = 0;
  virtual std::uint64_t memory_in_use_bytes() const = 0;
  virtual bool debugger_attached() const = 0;
};

// What the platform layer reports.
std::shared_ptr<const PlatformFacts> engine_platform_facts();

}  // namespace diagnostics
