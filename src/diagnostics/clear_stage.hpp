#pragma once
// The "clear_stage" entries that mark four points of every drop that clears lines.

#include <string_view>
#include <vector>

#include "diagnostics/json_text.hpp"

namespace diagnostics {

class DiagnosticsSession;

// The figures of one placement's clear, as the drop handling has them.
struct ClearStageResult {
  int lines = 0;
  std::vector<int> rows;
  std::vector<int> columns;
  int cells = 0;  // number of cleared cell indices
};

// The snapshot with "stage", "lines", "rows", "columns" and "cells" added.
Json clear_stage_data(Json snapshot, std::string_view stage, const ClearStageResult& result);

// Records the entry; nothing without a session or when no line was cleared.
void record_clear_stage(DiagnosticsSession* diagnostics, std::string_view stage,
                        const ClearStageResult& result);

}  // namespace diagnostics
