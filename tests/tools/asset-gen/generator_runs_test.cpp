// Runs of the generator binary: a second run gives the same bytes as the build's, bad fonts stop
// it with a message naming the file, and a run that fails part-way leaves only whole files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/manifest.hpp"
#include "engine/os/sha256.hpp"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int status = -1;
  std::string output;  // stdout and stderr
};

CommandResult run(const std::string& arguments) {
  const std::string command = std::string(PLINVOR_ASSET_GEN) + " " + arguments + " 2>&1";
  CommandResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempOut {
 public:
  TempOut() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("plinvor-asset-gen-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
  }
  ~TempOut() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string font_argument() {
  return std::string("--font ") + PLINVOR_ASSET_FONT;
}

TEST(GeneratorRuns, ASecondRunWritesTheSameBytesAsTheBuild) {
  TempOut out;
  // Left over from an earlier run that made a file this one no longer makes, and a temporary
  // file of a run that was killed: the new run removes both.
  fs::create_directories(out.path() / "res/themes");
  std::ofstream(out.path() / "res/themes/gone.png") << "old";
  std::ofstream(out.path() / "res/themes/board.webp.part-1-2") << "half";
  std::ofstream(out.path() / MANIFEST_NAME)
      << std::string(64, 'a') << "  res/themes/gone.png\n";
  const CommandResult result = run("--out " + out.path().string() + " " + font_argument());
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string manifest = read_all(out.path() / MANIFEST_NAME);
  EXPECT_EQ(manifest, read_all(fs::path(PLINVOR_GENERATED_DIR) / MANIFEST_NAME));
  const auto lines = parse_manifest(manifest);
  ASSERT_TRUE(lines && !lines->empty());
  for (const auto& [path, digest] : *lines)
    EXPECT_EQ(engine::sha256_hex(read_all(out.path() / path)), digest) << path;
  EXPECT_FALSE(fs::exists(out.path() / "res/themes/gone.png"));
  EXPECT_FALSE(fs::exists(out.path() / "res/themes/board.webp.part-1-2"));
}

TEST(GeneratorRuns, BadFontsStopTheRunAndNameTheFile) {
  // DejaVu Sans is a static font: no weight axis to bake the lettering at 690.
  const struct {
    std::string font;
    std::string message;
  } cases[] = {
      {"/nonexistent/fredoka.ttf", "/nonexistent/fredoka.ttf: the interface font cannot be read"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf: the font has no weight axis"},
      {PLINVOR_SOURCE_DIR "/CMakeLists.txt", "CMakeLists.txt: not a font file"},
  };
  for (const auto& c : cases) {
    if (!fs::exists(c.font) && c.font.starts_with("/usr")) continue;  // font package missing
    TempOut out;
    const CommandResult result = run("--out " + out.path().string() + " --font " + c.font);
    EXPECT_EQ(result.status, 1) << c.font;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(out.path())) << "nothing is written before the font is checked";
  }
}

TEST(GeneratorRuns, ARunThatFailsPartWayLeavesOnlyWholeFiles) {
  TempOut out;
  const CommandResult result =
      run("--out " + out.path().string() + " " + font_argument() + " --stop-after-files 1 --jobs 1");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_FALSE(fs::exists(out.path() / MANIFEST_NAME));
  const auto build = parse_manifest(read_all(fs::path(PLINVOR_GENERATED_DIR) / MANIFEST_NAME));
  ASSERT_TRUE(build);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string relative = fs::relative(entry.path(), out.path()).generic_string();
    ASSERT_EQ(build->count(relative), 1u) << "stray file " << relative;
    EXPECT_EQ(engine::sha256_hex(read_all(entry.path())), build->at(relative)) << relative;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace assetgen
