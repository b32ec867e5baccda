/*
 * Adds a clear's figures to the session's snapshot and records both as one entry.
 */
#include "diagnostics/clear_stage.hpp"

#include "diagnostics/diagnostics_session.hpp"

namespace diagnostics {

Json clear_stage_data(Json snapshot, std::string_view stage, const ClearStageResult& result) {
  // Anything but an object, null included, is replaced by an empty one, so the string keys below
  // can be set.
  if (!snapshot.is_object()) snapshot = Json::object();
  snapshot["stage"] = stage;
  snapshot["lines"] = result.lines;
  snapshot["rows"] = result.rows;
  snapshot["columns"] = result.columns;
  snapshot["cells"] = result.cells;
  return snapshot;
}

void record_clear_stage(DiagnosticsSession* diagnostics, std::string_view stage,
                        const ClearStageResult& result) {
  if (diagnostics == nullptr || result.lines <= 0) return;
  diagnostics->record("clear_stage", stage,
                      clear_stage_data(diagnostics->snapshot_json(), stage, result));
}

}  // namespace diagnostics
