#pragma once
// Opening the files of the outbox and the legacy files safely: never through a final symbolic
// link, never blocking on a FIFO, regular files only.
//
// Stand-in: the records-file hardening brings these to engine/os (read_owned_file and
// open_owned_file); once it lands, these calls move there and this file goes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace diagnostics::uploads {

// The whole of a regular file of at most `max_bytes` bytes; nothing for anything else.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes);

// Opens a regular file for writing, creating it (mode 0600) or emptying it; -1 when the path
// holds anything else (a link, a FIFO, a folder) or cannot be opened.
int open_regular_for_write(const std::filesystem::path& path);

// Whether anything at all stands at the path (a dangling link counts).
bool path_taken(const std::filesystem::path& path);

}  // namespace diagnostics::uploads
