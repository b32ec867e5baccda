#pragma once
// One run of the generator: check the font, run the selected modules on worker threads, then
// write the manifest. Files of an earlier run that this one no longer makes are removed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct RunOptions {
  std::filesystem::path out;
  std::string font_path;
  int jobs = 4;
  std::vector<std::string> only;  // module names; empty runs all and writes the manifest
  std::optional<int> stop_after_files;
  bool timings = false;
  bool report = false;
};

// Process exit status: 0 when every module succeeded.
int run_generator(const RunOptions& options);

}  // namespace assetgen
