/*
 * Streams a source file into a replacement for the destination and reports the outcome as a result
 * code. The inner stream function does the copying and stays silent; write_diagnostic_copy wraps
 * it and pushes an engine warning for any result but Copied. The source is opened first, so a
 * missing or unopenable archive is reported before anything is started at the destination.
 */
#include "diagnostics/export/diagnostic_copy.hpp"

#include <memory>

#include "engine/core/log.hpp"

namespace diagnostics {
namespace {

DiagnosticCopyResult stream(FileSystem& files, const std::string& source,
                            const std::string& destination) {
  if (!files.exists(source)) return DiagnosticCopyResult::SourceMissing;
  const std::unique_ptr<ReadableFile> from = files.open_read(source);
  if (!from) return DiagnosticCopyResult::SourceUnreadable;
  const std::unique_ptr<ReplacementFile> to = files.open_replacement(destination);
  if (!to) return DiagnosticCopyResult::DestinationUnopenable;
  std::string chunk;
  for (;;) {
    // Dropping `to` on any early return removes its temporary file.
    if (!from->read(chunk, kCopyChunkBytes)) return DiagnosticCopyResult::SourceUnreadable;
    // An empty chunk after a successful read is the end. With full reads, 150000 bytes arrive as
    // 65536, 65536 and 18928, then the empty chunk; an empty source goes straight to the commit.
    if (chunk.empty()) break;
    if (!to->write(chunk)) return DiagnosticCopyResult::DestinationFailed;
  }
  return to->commit() ? DiagnosticCopyResult::Copied : DiagnosticCopyResult::DestinationFailed;
}

}  // namespace

std::string_view copy_result_name(DiagnosticCopyResult result) {
  switch (result) {
    case DiagnosticCopyResult::Copied:
      return "copied";
    case DiagnosticCopyResult::SourceMissing:
      return "the archive is missing";
    case DiagnosticCopyResult::SourceUnreadable:
      return "the archive cannot be read";
    case DiagnosticCopyResult::DestinationUnopenable:
      return "the destination cannot be created";
    case DiagnosticCopyResult::DestinationFailed:
      return "writing the destination failed";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}

DiagnosticCopyResult write_diagnostic_copy(FileSystem& files, const std::string& source,
                                           const std::string& destination) {
  const DiagnosticCopyResult result = stream(files, source, destination);
  if (result != DiagnosticCopyResult::Copied) {
    engine::push_warning(kCopyFailed, destination + ": " + std::string(copy_result_name(result)) +
                                          " (from " + source + ")");
  }
  return result;
}

}  // namespace diagnostics
