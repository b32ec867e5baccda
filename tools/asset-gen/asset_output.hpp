#pragma once
// Writes generated files under an output root: each one atomically (temporary file, then
// rename), then a SHA-256 manifest of all of them, so a rerun can be checked byte for byte.

#include <filesystem>
#include <string>
#include <vector>

namespace asset_gen {

struct GeneratedFile {
  std::string path;  // relative to the output root, with forward slashes
  std::string bytes;
};

inline constexpr const char* kManifestName = "asset-manifest.sha256";

// One "<sha256 hex>  <path>" line per file, sorted by path (the format of sha256sum).
std::string manifest_text(std::vector<GeneratedFile> files);

// Writes every file and the manifest; returns an error text, empty on success.
std::string write_generated_files(const std::filesystem::path& root, const std::vector<GeneratedFile>& files);

}  // namespace asset_gen
