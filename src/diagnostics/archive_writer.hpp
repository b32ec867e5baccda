#pragma once
// A zip archive being written member by member, behind an interface so tests can fail any step.

#include <memory>
#include <string>
#include <string_view>

namespace diagnostics {

class ArchiveWriter {
 public:
  virtual ~ArchiveWriter() = default;
  virtual bool open(const std::string& path) = 0;
  // Starts and writes one member.
  virtual bool add(std::string_view name, std::string_view bytes) = 0;
  // Only a successful close leaves a complete archive.
  virtual bool close() = 0;
};

class ArchiveFactory {
 public:
  virtual ~ArchiveFactory() = default;
  virtual std::unique_ptr<ArchiveWriter> make() const = 0;
};

// Standard zip archives through the platform layer.
std::shared_ptr<const ArchiveFactory> zip_archives();

}  // namespace diagnostics
