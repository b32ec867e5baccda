#pragma once
// Plants what a hostile or broken user-data folder may hold in place of one of our files, and
// runs a check as an ordinary user where file permissions must bite (root reads mode 000 files).

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace plinvor::test {

enum class Hostile { Fifo, LinkToDecoy, DanglingLink, Folder, Device, Unreadable };

inline const char* hostile_name(Hostile kind) {
  switch (kind) {
    case Hostile::Fifo:
      return "fifo";
    case Hostile::LinkToDecoy:
      return "link to a decoy";
    case Hostile::DanglingLink:
      return "dangling link";
    case Hostile::Folder:
      return "folder";
    case Hostile::Device:
      return "device node";
    case Hostile::Unreadable:
      return "unreadable file";
  }
  return "?";
}

inline std::vector<Hostile> all_hostile_kinds() {
  return {Hostile::Fifo,   Hostile::LinkToDecoy, Hostile::DanglingLink,
          Hostile::Folder, Hostile::Device,      Hostile::Unreadable};
}

inline std::optional<std::string> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// False when the machine does not allow it (a device node needs root). An unreadable file
// holds `bytes` with mode 000; a link to a decoy points at `decoy`.
inline bool plant(Hostile kind, const std::filesystem::path& path,
                  const std::filesystem::path& decoy, const std::string& bytes = "x = 1\n") {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case Hostile::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case Hostile::LinkToDecoy:
      std::filesystem::create_symlink(decoy, path, ec);
      return !ec;
    case Hostile::DanglingLink:
      std::filesystem::create_symlink(path.parent_path() / "nowhere" / "missing", path, ec);
      return !ec;
    case Hostile::Folder:
      return std::filesystem::create_directory(path, ec);
    case Hostile::Device:
      // The null device: harmless to open, but no file of ours.
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Hostile::Unreadable:
      put_bytes(path, bytes);
      return ::chmod(path.c_str(), 0) == 0;
  }
  return false;
}

// What a planted path is now, to show it was left as it was.
inline std::filesystem::file_type kind_at(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type();
}

inline constexpr uid_t kNobody = 65534;

// Runs `check` as an ordinary user, in a child process when this one is root (the folder is
// handed to that user first), else right here. True when it returned true.
inline bool run_unprivileged(const std::filesystem::path& folder,
                             const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  if (::chown(folder.c_str(), kNobody, kNobody) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    ::_exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (::chown(folder.c_str(), 0, 0) != 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace plinvor::test
