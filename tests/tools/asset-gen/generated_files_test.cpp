// The generated resources of this build tree: every file a module declares is there and decodes
// as declared, the manifest lists exactly what is there, and every resource path written in
// src/ names a generated file or a file of the source res/ folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/manifest.hpp"
#include "core/module.hpp"
#include "engine/os/sha256.hpp"
#include "engine/render/bitmap_font.hpp"
#include "engine/render/image.hpp"
#include "engine/render3d/pmesh.hpp"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Manifest paths are relative to this folder, while the paths in asset specs are relative to its
// res/ subfolder, so comparing the two needs the "res/" prefix.
const fs::path kGenerated = PLINVOR_GENERATED_DIR;

// Binary mode keeps the bytes unaltered, which the hashes and signature checks depend on. A file
// that cannot be opened reads as an empty string instead of throwing.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The span only borrows the string's memory, so the string must outlive every use of the result.
std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Being a set, it folds a path declared twice into one entry; the duplicate check below relies on
// that.
std::set<std::string> declared_paths() {
  std::set<std::string> paths;
  for (const Module& module : modules())
    for (const AssetSpec& spec : module.assets()) paths.insert(std::string(spec.path));
  return paths;
}

// Why a declared file does not match its declaration; empty when it does.
std::string check_file(const AssetSpec& spec) {
  const fs::path path = kGenerated / "res" / spec.path;
  if (!fs::exists(path)) return "missing";
  const std::string bytes = read_all(path);
  switch (spec.kind) {
    case AssetKind::Png:
    case AssetKind::Webp: {
      const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
      // A RIFF file names its content type in bytes 8 to 11, after the tag and a four-byte length.
      // The size test must come before substr, which throws when its start lies past the end.
      const bool webp = bytes.size() > 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP";
      // Checking the signature before decoding reports a WebP stored under a PNG declaration as
      // the wrong format, not as a broken picture.
      if (spec.kind == AssetKind::Png ? !png : !webp) return "not a " + std::string(asset_kind_name(spec.kind));
      const auto image = spec.kind == AssetKind::Png ? engine::decode_png(as_bytes(bytes))
                                                     : engine::decode_webp(as_bytes(bytes));
      if (!image) return "does not decode";
      if (image->width != spec.width || image->height != spec.height)
        return "is " + std::to_string(image->width) + "x" + std::to_string(image->height);
      return {};
    }
    case AssetKind::BitmapFont: {
      const auto font = engine::BitmapFont::parse(bytes, {});
      if (!font) return "does not parse";
      // Page names are resolved against the font file's own folder, and the pages are only checked
      // for existence here.
      for (const std::string& page : font->page_files())
        if (!fs::exists(path.parent_path() / page)) return "page " + page + " is missing";
      return {};
    }
    case AssetKind::Wav:
      return bytes.starts_with("RIFF") && bytes.size() > 12 && bytes.substr(8, 4) == "WAVE"
                 ? std::string()
                 : "not a RIFF WAVE file";
    case AssetKind::Mesh: {
      const auto decoded = engine::decode_pmesh(as_bytes(bytes));
      return decoded.arrays ? std::string() : "does not decode: " + decoded.error;
    }
  }
  // Reached only by a kind without a case above, so a newly added kind fails the test until it
  // gets its own check.
  return "unknown kind";
}

TEST(GeneratedFiles, EveryDeclaredFileDecodesAtItsDeclaredFormatAndSize) {
  std::size_t count = 0;
  for (const Module& module : modules()) {
    for (const AssetSpec& spec : module.assets()) {
      ++count;
      EXPECT_EQ(check_file(spec), "") << module.name << ": " << spec.path;
    }
  }
  // If two modules share one of five declarations, count is 5 but the set holds 4.
  EXPECT_EQ(count, declared_paths().size()) << "two modules declare the same path";
}

TEST(GeneratedFiles, ManifestListsExactlyTheGeneratedFilesWithTheirHashes) {
  const auto manifest = parse_manifest(read_all(kGenerated / MANIFEST_NAME));
  ASSERT_TRUE(manifest) << "no readable manifest in " << kGenerated;
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(kGenerated)) {
    if (!entry.is_regular_file()) continue;
    // The generic form uses forward slashes on every platform, so the strings compare equal to
    // manifest paths.
    const std::string relative = fs::relative(entry.path(), kGenerated).generic_string();
    // The manifest is left out because it does not list itself.
    if (relative != MANIFEST_NAME) on_disk.insert(relative);
  }
  std::set<std::string> listed;
  for (const auto& [path, digest] : *manifest) {
    listed.insert(path);
    // A listed file that is gone hashes as empty text, so it normally fails here as well as in the
    // set comparison below.
    EXPECT_EQ(engine::sha256_hex(read_all(kGenerated / path)), digest) << path;
  }
  EXPECT_EQ(on_disk, listed) << "files without a manifest line, or lines without a file";
  std::set<std::string> declared;
  for (const std::string& path : declared_paths()) declared.insert("res/" + path);
  std::set<std::string> listed_resources;
  // Generated files outside res/ must be in the manifest too, but no module declares them, so they
  // are dropped before this comparison.
  for (const std::string& path : listed)
    if (path.starts_with("res/")) listed_resources.insert(path);
  EXPECT_EQ(listed_resources, declared);
}

// String literals that name a resource file: a folder, a name and a picture, font or sound
// extension.
std::vector<std::string> resource_literals(const std::string& text) {
  // The custom raw-string delimiter is needed because the pattern itself contains a parenthesis
  // followed by a quote. Group 1 is the path without its quotes.
  static const std::regex literal(R"re("([a-z][A-Za-z0-9_-]*/[A-Za-z0-9_./-]+\.(png|webp|fnt|wav))")re");
  std::vector<std::string> paths;
  for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
    paths.push_back((*it)[1].str());
  return paths;
}

TEST(GeneratedFiles, ResourcePathLiteralsAreFound) {
  // "icon.png" is skipped for having no folder, and the pieces joined around key are skipped
  // because neither is a whole path. Paths assembled at run time therefore go unchecked in the
  // source scan below.
  const std::string code = R"(load_texture("themes/graphit/toybox/board.webp"); f("icon.png");
    kFont = "themes/retro-handheld/art/lcd-font.fnt"; g("themes/a/" + key + ".webp");)";
  EXPECT_EQ(resource_literals(code),
            (std::vector<std::string>{"themes/graphit/toybox/board.webp",
                                      "themes/retro-handheld/art/lcd-font.fnt"}));
}

TEST(GeneratedFiles, EveryResourcePathInTheSourcesNamesAFile) {
  const fs::path source_root = fs::path(PLINVOR_SOURCE_DIR);
  const std::set<std::string> declared = declared_paths();
  for (const auto& entry : fs::recursive_directory_iterator(source_root / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
    for (const std::string& path : resource_literals(read_all(entry.path()))) {
      // A declaration is enough here; whether the declared file was really written is covered by
      // the first test.
      const bool found = declared.count(path) != 0 || fs::exists(source_root / "res" / path);
      EXPECT_TRUE(found) << fs::relative(entry.path(), source_root).string() << " names \"" << path
                         << "\", which no generator writes and res/ does not hold";
    }
  }
}

}  // namespace
}  // namespace assetgen
