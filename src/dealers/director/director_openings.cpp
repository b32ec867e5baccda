// Opening scripts: the authored sets of a starter board, dealt as the first four deals of a
// round when the board equals the set's board under one of the eight symmetries of the square.

#include <algorithm>
#include <limits>

#include "dealers/director/director.hpp"
#include "dealers/director/opening_scripts.hpp"

namespace director {

// Recognises an authored board in any rotation or mirror image and deals its set turned the same
// way. The round start stores the starter's id and resets the deal count; each offer uses that
// count to pick a set, compares boards, maps the steps and verifies the result; publication then
// records the plan and shuffles its display. Script keys are text, so the id is converted before
// the lookup, and an unknown id gives a null pointer that the offer treats as no script.
const OpeningScript* opening_script(int starter_id) {
  const std::string key = std::to_string(starter_id);
  for (const OpeningScript& script : OPENING_SCRIPTS) {
    if (script.key == key) return &script;
  }
  return nullptr;
}

// The mirror comes first, then the quarter turns; swapping them would give a different image for
// odd rotations. Mirrored and turned once, (1, 0) goes to (6, 0) and then to (7, 6).
board::Cell Director::_opening_transform_point(board::Cell point, int rotation, bool mirror) {
  if (mirror) point = {7 - point.x, point.y};
  for (int i = 0; i < rotation; ++i) point = {7 - point.y, point.x};
  return point;
}

BoardMask Director::_opening_transform_mask(BoardMask mask, int rotation, bool mirror) {
  if (rotation == 0 && !mirror) return mask;
  BoardMask out = 0;
  for (int i = 0; i < board::CELL_COUNT; ++i) {
    if ((mask & board::cell_bit(i)) == 0) continue;
    const board::Cell p = _opening_transform_point({i % 8, i / 8}, rotation, mirror);
    out |= board::cell_bit(board::cell_index(p.x, p.y));
  }
  return out;
}

void Director::_begin_opening_script() {
  state_.opening_deal_count = 0;
  state_.opening_script_id = -1;
  // The reset above comes before this exit, so in mode 1 the id stays -1 and no script from an
  // earlier round carries on.
  if (source_.generation_mode() == 1) return;
  const int starter = source_.pending_starter();
  if (starter >= 0 && starter < int(board::STARTER_BOARDS.size())) {
    state_.opening_script_id = board::STARTER_BOARDS[std::size_t(starter)].id;
  }
}

std::optional<DirectorPlan> Director::_opening_script_offer(BoardMask mask) {
  // The upper bound also guards the index into the script's sets below.
  if (state_.opening_script_id < 0 || state_.opening_deal_count >= OPENING_SETS) {
    return std::nullopt;
  }
  const OpeningScript* script = opening_script(state_.opening_script_id);
  if (script == nullptr) return std::nullopt;
  const ScriptedSet& set = script->sets[std::size_t(state_.opening_deal_count)];
  const std::optional<BoardMask> before = board::mask_from_text(set.before);
  if (!before) return std::nullopt;
  // A symmetric board can match in several orientations. If one match cannot be mapped or
  // verified, the search goes on to the next.
  for (int rotation = 0; rotation < 4; ++rotation) {
    for (const bool mirror : {false, true}) {
      if (_opening_transform_mask(*before, rotation, mirror) != mask) continue;
      DirectorPlan plan;
      bool mapped = true;
      for (const RouteStep& step : set.steps) {
        if (!catalog_.contains(step.id)) {
          mapped = false;
          break;
        }
        board::Shape cells;
        for (const board::Cell& cell : catalog_.shape(step.id)) {
          cells.push_back(
              _opening_transform_point({cell.x + step.x, cell.y + step.y}, rotation, mirror));
        }
        // A turn can make another cell the top left one, so the origin is taken anew from the
        // smallest x and y. Cells (0, 0) and (1, 0) turned once become (7, 0) and (7, 1), with
        // origin (7, 0).
        int ox = std::numeric_limits<int>::max();
        int oy = std::numeric_limits<int>::max();
        for (const board::Cell& cell : cells) {
          ox = std::min(ox, cell.x);
          oy = std::min(oy, cell.y);
        }
        // Normalising removes the board position, so the shape can be compared with the catalog's
        // entries.
        const board::Shape shape = board::normalized_shape(cells);
        // The mapped shape is an orientation in the catalog; its id keeps the plan's records.
        int id = -1;
        for (int k = 0; k < catalog_.size() && id < 0; ++k) {
          if (catalog_.shape(k) == shape) id = k;
        }
        if (id < 0) {
          mapped = false;
          break;
        }
        plan.add_step(id, {ox, oy});
      }
      if (!mapped) continue;
      plan.quality = 55.0;
      plan.opening_support = true;
      plan.authored_opening = true;
      plan.authored_set = state_.opening_deal_count + 1;
      // The checks run with the build flag off, as publication will set it. The old value is put
      // back whether or not they pass, so a refused offer leaves the rhythm unchanged.
      const bool build = state_.rhythm_build;
      state_.rhythm_build = false;
      const bool valid = _verify_trio_solution(mask, plan) && _rhythm_plan_allowed(mask, plan);
      state_.rhythm_build = build;
      if (valid) return plan;
    }
  }
  return std::nullopt;
}

std::vector<board::Shape> Director::_publish_opening_script(BoardMask mask,
                                                            const DirectorPlan& plan) {
  // The script replaces the starter deal; a starter left pending could be dealt on a later call.
  source_.clear_pending_starter();
  state_.rhythm_build = false;
  state_.rhythm_cleanup = true;
  const DirectorFeatures features = _director_begin_batch(mask);
  DirectorPlan described = _director_describe_plan(mask, plan);
  _rhythm_finish_offer(described);
  described.display_order = _shuffled_display_order();
  DirectorReport report;
  report.form = ReportForm::OpeningScript;
  report.phase = phase_name(features.phase.value_or(state_.director_phase));
  report.authored_set = state_.opening_deal_count;
  report.starter = state_.opening_script_id;
  state_.director_last_report = report;
  std::vector<board::Shape> batch;
  std::vector<int> ids;
  for (int position : described.display_order) {
    batch.push_back(described.shapes[std::size_t(position)]);
    ids.push_back(described.ids[std::size_t(position)]);
  }
  // Moved only after the loop above has read the shapes and ids from it.
  state_.director_last_plan = std::move(described);
  _remember_shapes(ids);
  return batch;
}

}  // namespace director
