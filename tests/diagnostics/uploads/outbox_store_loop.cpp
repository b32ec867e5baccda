// Stores development records into the outbox of a user-data folder, one after another, until it
// is killed. Writes one byte to stdout once the first record is stored, so the parent knows it
// is under way.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "diagnostics/uploads/round_upload.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: outbox_store_loop USER_DATA_FOLDER\n");
    return 2;
  }
  diagnostics::uploads::UploadServices services;
  services.user_data_folder = argv[1];
  diagnostics::uploads::RoundUpload uploader(services);
  uploader.set_migrate_legacy(false);
  uploader.set_enabled(true);
  for (long n = 0;; ++n) {
    // Sizes from a few bytes to tens of kilobytes, so a kill lands inside writes too.
    engine::Json summary = {{"generator", "neu"}, {"moves", n},
                            {"pad", std::string(static_cast<std::size_t>(n * 7919 % 40000), 'p')}};
    uploader.enqueue(summary);
    if (n == 0 && ::write(STDOUT_FILENO, "+", 1) != 1) return 1;
  }
}
