#pragma once
// The list of generated files with their SHA-256, one "hash  path" line each, sorted by path
// (the format `sha256sum -c` reads). Two runs with the same inputs give the same bytes.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace assetgen {

inline constexpr std::string_view MANIFEST_NAME = "asset-manifest.sha256";

// Path (relative to the generator's output folder, e.g. "res/feedback/lettering_atlas.png")
// to lower-case hex digest.
using Manifest = std::map<std::string, std::string>;

std::string manifest_text(const Manifest& manifest);
// Nothing when a line is not "<64 hex digits>  <path>".
std::optional<Manifest> parse_manifest(std::string_view text);

}  // namespace assetgen
