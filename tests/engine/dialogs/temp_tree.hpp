#pragma once
// A throw-away folder tree for the save dialog:
//   root/{Berichte/, alt/, .versteckt/, vorhanden.zip, notiz.txt}

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {

class TempTree {
 public:
  TempTree() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plinvor-dialogs-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data())) root = made;
    for (const char* folder : {"Berichte", "alt", ".versteckt"})
      std::filesystem::create_directory(root / folder);
    for (const char* file : {"vorhanden.zip", "notiz.txt"}) std::ofstream(root / file) << "x";
  }
  ~TempTree() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
};

}  // namespace engine::testing
