#pragma once
// What a module sees of a generator run: where files go, the interface font, and how to report
// a failure. Every write checks the file against the module's declaration, encodes it with fixed
// settings and replaces the target atomically (a temporary file renamed over it), so a run that
// fails part-way leaves whole files or none under a resource's path. Safe to use from several
// modules at once.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_spec.hpp"
#include "core/encoders.hpp"
#include "core/interface_font.hpp"
#include "core/manifest.hpp"
#include "engine/render/image.hpp"

namespace assetgen {

struct GenSettings {
  std::filesystem::path out;  // holds res/, src/ and the manifest
  // For testing the atomic writes: every write after this many files fails, as a crash would.
  std::optional<int> stop_after_files;
  // Modules print what they measured (the sound family its loudness table).
  bool report = false;
};

class GenContext {
 public:
  GenContext(GenSettings settings, const InterfaceFont& font);

  const std::filesystem::path& res_root() const { return res_root_; }
  const std::filesystem::path& src_root() const { return src_root_; }
  const InterfaceFont& font() const { return font_; }
  bool report() const { return settings_.report; }

  // A picture: PNG or lossless WebP as its asset entry names, at exactly the entry's size.
  bool write_image(const AssetSpec& spec, const engine::Image& image,
                   const PngOptions& options = {}) const;
  // Any other resource file (a bitmap font's text, a sound).
  bool write_file(const AssetSpec& spec, std::span<const std::uint8_t> bytes) const;
  // Generated C++ under src/ (a path such as "feedback/lettering_metrics.cpp").
  bool write_source(std::string_view relative_path, std::string_view text) const;

  // Records why the calling module failed; returns false so a module can `return fail(...)`.
  bool fail(std::string message) const;

  std::vector<std::string> errors() const;
  Manifest manifest() const;
  std::uint64_t bytes_written() const { return bytes_written_.load(); }

 private:
  bool write(const std::filesystem::path& full, std::string manifest_key,
             std::span<const std::uint8_t> bytes) const;

  GenSettings settings_;
  std::filesystem::path res_root_;
  std::filesystem::path src_root_;
  const InterfaceFont& font_;
  mutable std::mutex mutex_;
  mutable Manifest manifest_;
  mutable std::vector<std::string> errors_;
  mutable std::atomic<int> files_started_{0};
  mutable std::atomic<std::uint64_t> bytes_written_{0};
};

}  // namespace assetgen
