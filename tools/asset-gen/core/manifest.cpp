/*
 * Converts the map of generated files to its text form and back.
 */
#include "core/manifest.hpp"

#include <algorithm>

namespace assetgen {

std::string manifest_text(const Manifest& manifest) {
  std::string text;
  // The map iterates in path order, so the text does not depend on which thread finished first.
  for (const auto& [path, digest] : manifest) text += digest + "  " + path + "\n";
  return text;
}

std::optional<Manifest> parse_manifest(std::string_view text) {
  Manifest manifest;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // 64 digits, two spaces and at least one path character make 67; the test also keeps the
    // substr calls in range.
    if (line.size() < 67 || line.substr(64, 2) != "  ") return std::nullopt;
    const std::string_view digest = line.substr(0, 64);
    const bool hex = std::all_of(digest.begin(), digest.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (!hex) return std::nullopt;
    manifest[std::string(line.substr(66))] = std::string(digest);
  }
  return manifest;
}

}  // namespace assetgen
