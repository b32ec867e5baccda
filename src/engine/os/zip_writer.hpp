#pragma once
// Writes a zip archive with libzip. Members appear in the order they were added; the archive is
// only complete on disk after a successful close().

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/io_result.hpp"

namespace engine {

class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter();  // discards an archive that was not closed
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Starts a new archive at `path`, replacing a file there when close() succeeds.
  IoResult open(const std::filesystem::path& path);
  // Adds one deflated member. Names are relative paths with '/'; duplicates are refused.
  IoResult add_file(std::string_view name, std::string_view bytes);
  // Writes the archive. Also reports a failure of an earlier add_file.
  IoResult close();

 private:
  struct Member {
    std::string name;
    std::string bytes;
  };
  std::filesystem::path path_;
  std::vector<Member> members_;
  bool open_ = false;
};

}  // namespace engine
