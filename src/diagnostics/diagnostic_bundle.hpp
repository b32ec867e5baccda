#pragma once
// The report files made from the diagnostics folder alone: the unclean-exit summary at start-up
// and, on an export request, the short report with its zip archive. Holds no state between
// calls; runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "diagnostics/archive_writer.hpp"
#include "diagnostics/clock.hpp"
#include "diagnostics/diagnostic_summary.hpp"
#include "diagnostics/file_system.hpp"
#include "diagnostics/json_text.hpp"

namespace diagnostics {

inline constexpr char kMarkerName[] = "active-session.json";
inline constexpr char kUncleanSummaryName[] = "last-unclean-short.txt";
inline constexpr char kReportName[] = "kurzdiagnose.txt";
inline constexpr char kArchiveName[] = "Plinvor-Diagnose.zip";
// The engine warning when one of the folder's files cannot be read, or something that is not a
// file stands in its place (which is then never read, replaced or deleted); names the path.
inline constexpr char kFileUnusable[] = "Diagnosedatei kann nicht genutzt werden.";

struct DiagnosticExportResult {
  std::string text;
  std::string path;
  bool saved = false;
  std::string zip_path;
  bool zip_saved = false;
};

class DiagnosticBundle {
 public:
  static constexpr std::size_t SHORT_LIMIT = kSummaryLimit;
  // The log files' own bound plus one largest line.
  static constexpr std::uint64_t LOG_LIMIT = 540672;

  DiagnosticBundle(FileSystem& files, const Clock& clock, const ArchiveFactory& archives)
      : files_(files), clock_(clock), archives_(archives) {}

  // The file's last `limit` bytes; with whole_lines and a longer file, without the first
  // (partial) line. Empty when the file cannot be read.
  std::string read_bounded(const std::string& path, std::uint64_t limit = LOG_LIMIT,
                           bool whole_lines = false) const;
  std::string summarize(const std::string& folder, const Json& now = Json::object()) const;
  // Replaces last-unclean-short.txt by a fresh summary of the log as the last run left it.
  void archive_unclean(const std::string& folder) const;
  DiagnosticExportResult export_files(const std::string& folder,
                                      const Json& now = Json::object()) const;

 private:
  FileSystem& files_;
  const Clock& clock_;
  const ArchiveFactory& archives_;
};

}  // namespace diagnostics
