/*
 * Reads the folder's files by bounded tail reads, condenses both logs into a summary and writes
 * that as the unclean-exit file or as the report with its archive. The file archive_unclean()
 * leaves is read again by later summaries as their previous block.
 */
#include "diagnostics/diagnostic_bundle.hpp"

#include "diagnostics/diagnostic_summary.hpp"
#include "diagnostics/diagnostic_writer.hpp"
#include "engine/core/log.hpp"

namespace diagnostics {

std::string DiagnosticBundle::read_bounded(const std::string& path, std::uint64_t limit,
                                           bool whole_lines) const {
  TailRead tail = files_.read_tail(path, limit);
  if (!tail.opened) {
    // A missing file is normal and stays silent; only one that exists but would not open is
    // reported.
    if (files_.exists(path)) engine::push_warning(kFileUnusable, path + " cannot be read");
    return {};
  }
  if (whole_lines && tail.size > limit) {
    // The cut may fall inside a line, so everything up to the first line feed goes: "ab\ncd\n"
    // becomes "cd\n". Without a line feed there is no whole line to keep.
    const std::size_t line_end = tail.bytes.find('\n');
    if (line_end == std::string::npos) return {};
    tail.bytes.erase(0, line_end + 1);
  }
  return std::move(tail.bytes);
}

std::string DiagnosticBundle::summarize(const std::string& folder, const Json& now) const {
  SummaryScan scan;
  // The older log goes first, so the scan meets the entries in the order they were written.
  for (const char* name : {kPreviousLogName, kCurrentLogName}) {
    scan.add_log(read_bounded(join_path(folder, name), LOG_LIMIT, true));
  }
  SummaryParts parts;
  parts.made_at = clock_.local_now();
  parts.now = now;
  parts.previous_block =
      previous_block_of(read_bounded(join_path(folder, kUncleanSummaryName), SHORT_LIMIT));
  return compose_summary(scan, parts);
}

void DiagnosticBundle::archive_unclean(const std::string& folder) const {
  const std::string path = join_path(folder, kUncleanSummaryName);
  const std::string kept = read_bounded(path, SHORT_LIMIT);
  // Deleted first so the fresh summary describes only the latest unclean exit.
  if (files_.exists(path)) files_.remove(path);
  const std::string text = summarize(folder);
  if (write_whole_file(files_, path, text)) return;
  // The old summary, held in memory since its deletion, goes back when the fresh one could not be
  // written.
  if (!kept.empty()) write_whole_file(files_, path, kept);
}

DiagnosticExportResult DiagnosticBundle::export_files(const std::string& folder,
                                                      const Json& now) const {
  DiagnosticExportResult result;
  result.text = summarize(folder, now);
  result.path = join_path(folder, kReportName);
  result.saved = write_whole_file(files_, result.path, result.text);
  result.zip_path = join_path(folder, kArchiveName);

  auto archive = archives_.make();
  if (!archive || !archive->open(result.zip_path)) return result;
  bool ok = archive->add(kReportName, result.text);
  for (const char* name : {kPreviousLogName, kCurrentLogName, kUncleanSummaryName, kMarkerName}) {
    if (!ok) break;
    const std::string path = join_path(folder, name);
    // A file that does not exist is left out without failing the archive.
    if (!files_.exists(path)) continue;
    ok = archive->add(name, read_bounded(path));
  }
  // Closed even after a failed add, hence outside the && below, which would skip the call.
  const bool closed = archive->close();
  result.zip_saved = ok && closed;
  return result;
}

}  // namespace diagnostics
