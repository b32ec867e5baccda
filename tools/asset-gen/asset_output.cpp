/*
 * Writes the generated files in the caller's order and stops at the first failure, with the
 * manifest last, so a failed run never reaches the manifest step. The manifest hashes the bytes
 * held in memory and does not read the files back.
 */
#include "asset_output.hpp"

#include <algorithm>

#include "engine/os/files.hpp"
#include "engine/os/sha256.hpp"

namespace asset_gen {

// Takes the list by value so that sorting leaves the caller's order alone; the text then does not
// depend on the order in which files were generated.
std::string manifest_text(std::vector<GeneratedFile> files) {
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  std::string text;
  for (const GeneratedFile& file : files) text += engine::sha256_hex(file.bytes) + "  " + file.path + "\n";
  return text;
}

std::string write_generated_files(const std::filesystem::path& root, const std::vector<GeneratedFile>& files) {
  for (const GeneratedFile& file : files) {
    const std::filesystem::path target = root / file.path;
    if (const engine::IoResult made = engine::make_folders(target.parent_path()); !made) {
      return "cannot create " + target.parent_path().string() + ": " + made.error;
    }
    if (const engine::IoResult written = engine::write_file_atomic(target, file.bytes); !written) {
      return "cannot write " + target.string() + ": " + written.error;
    }
  }
  if (const engine::IoResult written = engine::write_file_atomic(root / kManifestName, manifest_text(files));
      !written) {
    return "cannot write the manifest: " + written.error;
  }
  return {};
}

}  // namespace asset_gen
