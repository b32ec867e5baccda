/*
 * Checks how a resource path becomes a file path through an ordered list of root folders. The
 * roots are process-wide: tests replace them with set_resource_roots, and the fixture puts the
 * built-in ones back afterwards.
 */
#include "engine/os/resource_paths.hpp"

#include <gtest/gtest.h>

#include "engine/os/files.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

class ResourcePaths : public ::testing::Test {
 protected:
  // An empty list restores the built-in roots, so the temporary folders of one test do not leak
  // into the next.
  void TearDown() override { set_resource_roots({}); }
};

TEST_F(ResourcePaths, TheFirstFolderHoldingTheFileWins) {
  plinvor::test::TempFolder generated, source;
  ASSERT_TRUE(make_folders(generated / "themes/a").ok);
  ASSERT_TRUE(make_folders(source / "themes/a").ok);
  ASSERT_TRUE(write_file_atomic(generated / "themes/a/both.png", "g").ok);
  ASSERT_TRUE(write_file_atomic(source / "themes/a/both.png", "s").ok);
  ASSERT_TRUE(write_file_atomic(source / "themes/a/shader.glsl", "s").ok);
  // List order is priority: both.png exists under both roots and must resolve to the generated
  // one.
  set_resource_roots({generated.path().string(), source.path().string()});

  const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {"themes/a/both.png", (generated / "themes/a/both.png").string()},
      {"res://themes/a/both.png", (generated / "themes/a/both.png").string()},
      {"themes/a/shader.glsl", (source / "themes/a/shader.glsl").string()},
      // Missing everywhere: named under the first folder, so the error points somewhere real.
      {"themes/a/missing.webp", (generated / "themes/a/missing.webp").string()},
      {"/abs/file.png", "/abs/file.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_resource_path(c.path), c.expected) << c.path;
}

TEST_F(ResourcePaths, BuiltInFoldersPutTheGeneratedArtBeforeTheSources) {
  // A list that is set replaces the built-in roots entirely; the folder need not exist.
  set_resource_roots({"/only"});
  EXPECT_EQ(resource_roots(), std::vector<std::string>{"/only"});
  set_resource_roots({});
  const std::vector<std::string> roots = resource_roots();
  ASSERT_EQ(roots.size(), 2u);
  // Only the ending is checked for the generated root, while the source root is compared in full.
  EXPECT_TRUE(roots[0].ends_with("/generated/res")) << roots[0];
  EXPECT_EQ(roots[1], std::string(PLINVOR_SOURCE_DIR) + "/res");
}

}  // namespace
}  // namespace engine
