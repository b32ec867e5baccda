// libFuzzer target: the diagnostics log scan and the summary made from it, on any bytes (a log
// cut by a crash, damaged, or written by something else). Nothing crashes, every bound holds,
// and the summary is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/diagnostic_summary.hpp"
#include "diagnostics/utf8_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  diagnostics::SummaryScan scan;
  scan.add_log(bytes);
  if (scan.errors.size() > 3 || scan.steps.size() > 5) std::abort();

  diagnostics::SummaryParts parts;
  parts.made_at = {2026, 12, 31, 1, 2, 3};
  parts.previous_block = diagnostics::previous_block_of(bytes);
  if (parts.previous_block.size() > 1800) std::abort();
  const std::string summary = diagnostics::compose_summary(scan, parts);
  if (summary.size() > diagnostics::kSummaryLimit) std::abort();
  if (diagnostics::sanitized_utf8(summary) != summary) std::abort();
  return 0;
}
