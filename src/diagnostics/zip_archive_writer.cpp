/*
 * Adapts engine::ZipWriter to the ArchiveWriter interface, reducing each result to its ok flag, so
 * callers learn that a step failed but not why.
 */
#include "diagnostics/archive_writer.hpp"
#include "engine/os/zip_writer.hpp"

namespace diagnostics {
namespace {

class ZipArchiveWriter final : public ArchiveWriter {
 public:
  bool open(const std::string& path) override { return zip_.open(path).ok; }
  bool add(std::string_view name, std::string_view bytes) override {
    return zip_.add_file(name, bytes).ok;
  }
  bool close() override { return zip_.close().ok; }

 private:
  engine::ZipWriter zip_;
};

class ZipArchiveFactory final : public ArchiveFactory {
 public:
  std::unique_ptr<ArchiveWriter> make() const override {
    return std::make_unique<ZipArchiveWriter>();
  }
};

}  // namespace

std::shared_ptr<const ArchiveFactory> zip_archives() {
  // Built on the first call and then shared; it holds no state, and each make() returns a separate
  // writer.
  static const auto factory = std::make_shared<const ZipArchiveFactory>();
  return factory;
}

}  // namespace diagnostics
