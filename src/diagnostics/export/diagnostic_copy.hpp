#pragma once
// The copy of the report archive to the place the player chose. Runs on the main thread.
//
// The whole file is streamed in chunks into a temporary file beside the destination, which
// replaces the destination only once every byte is written and synced. So the copy is never cut
// short whatever the archive's size, an existing file there is only ever replaced by a complete
// copy, and a failure leaves nothing new under the chosen name.

#include <cstddef>
#include <string>
#include <string_view>

#include "diagnostics/file_system.hpp"

namespace diagnostics {

enum class DiagnosticCopyResult {
  Copied,
  SourceMissing,          // no file at the source
  SourceUnreadable,       // the source could not be opened or read; the destination is untouched
  DestinationUnopenable,  // nothing could be made at the destination
  DestinationFailed,      // writing, syncing or the rename failed; the destination is untouched
};

inline constexpr std::size_t kCopyChunkBytes = 65536;
// The engine warning of a failed copy; names the destination and what failed.
inline constexpr char kCopyFailed[] = "Diagnose-ZIP konnte nicht gespeichert werden.";

std::string_view copy_result_name(DiagnosticCopyResult result);

DiagnosticCopyResult write_diagnostic_copy(FileSystem& files, const std::string& source,
                                           const std::string& destination);

}  // namespace diagnostics
