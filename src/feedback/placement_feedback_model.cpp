/*
 * Keeps three lists of timed records: landing contacts, sweep lanes and board frames. `land` and
 * `clear_lines` append to them, `update` ages them and drops the finished ones, and `reset`
 * empties them. An age below zero serves as a start delay, so no separate timer is needed.
 * `clear_lines` also writes into the clear result it is given, so it has to run before anything
 * reads the onsets from there.
 */
#include "feedback/placement_feedback_model.hpp"

#include <algorithm>
#include <cmath>

namespace feedback {

namespace {

template <class Record>
void age_and_retire(std::vector<Record>& records, float dt) {
  // Life is counted from age zero, so a delayed record lasts its delay plus its life: a lane with
  // onset 0.135 and life 0.56 is dropped after 0.695 s.
  for (Record& r : records) r.age += dt;
  std::erase_if(records, [](const Record& r) { return r.age >= r.life; });
}

template <class Record>
void push_capped(std::vector<Record>& records, Record record, int cap) {
  // New records go to the back, so the front is the oldest and gives way when the list is full.
  // `cap` must be positive, because the erase needs a first element.
  if (int(records.size()) >= cap) records.erase(records.begin());
  records.push_back(std::move(record));
}

}  // namespace

float PlacementFeedbackModel::lane_onset(int order) {
  // Orders 0 to 3 give 0, 0.045, 0.09 and 0.135 s; later lanes all start with the fourth, which
  // bounds the wait of a large clear.
  return LANE_ONSET_STEP * float(std::min(order, 3));
}

void PlacementFeedbackModel::land(const std::vector<Vector2>& positions, Color tint, bool reduced,
                                  bool paper, bool soft) {
  if (reduced) return;
  for (const Vector2& point : positions) {
    push_capped(contacts_, LandingContact{point, tint, paper, soft}, MAX_CONTACTS);
  }
}

void PlacementFeedbackModel::clear_lines(const Rect2& field, board::ClearResult& result,
                                         Vector2 center, Color tint, float step, float half_cell,
                                         bool paper, bool soft, bool reduced) {
  const int count = result.lines;
  if (count <= 0 || reduced) return;
  const int tier = std::min(count, 3);
  result.impact_lane_row_delays.clear();
  result.impact_lane_column_delays.clear();
  int order = 0;
  for (const bool rows : {true, false}) {
    std::vector<int> lines = rows ? result.rows : result.columns;
    // The piece's own line number, fractional: the lanes nearest to it start first.
    const float own = rows ? ((center.y - field.position.y) - half_cell) / step
                           : ((center.x - field.position.x) - half_cell) / step;
    // Lines equally far from the piece keep their order from the result, so the onsets are
    // repeatable. With a step of 60 and a half cell of 30, a centre 150 below the field's top
    // gives `own` = 2, and row 2 leads.
    std::stable_sort(lines.begin(), lines.end(), [own](int a, int b) {
      return std::abs(float(a) - own) < std::abs(float(b) - own);
    });
    std::map<int, float>& onsets =
        rows ? result.impact_lane_row_delays : result.impact_lane_column_delays;
    for (int index : lines) {
      SweepLane lane;
      const float offset = half_cell + float(index) * step;
      lane.start = field.position + (rows ? Vector2{0, offset} : Vector2{offset, 0});
      lane.axis = rows ? Vector2{1, 0} : Vector2{0, 1};
      lane.normal = {lane.axis.y, -lane.axis.x};
      lane.length = rows ? field.size.x : field.size.y;
      // Projects the piece centre onto the lane; the clamp keeps the opening point on the board.
      lane.source = std::clamp((center - lane.start).dot(lane.axis), 0.0f, lane.length);
      lane.color = tint;
      lane.tier = tier;
      lane.paper = paper;
      lane.soft = soft;
      const float onset = lane_onset(order);
      // `order` runs on from rows to columns: after two cleared rows the first column has order 2
      // and starts at 0.09 s.
      onsets[index] = onset;
      lane.age = -onset;
      lane.life = 0.44f + 0.06f * float(tier - 1);
      push_capped(lanes_, lane, MAX_LANES);
      ++order;
    }
  }
  if (tier >= 2 && !paper) push_capped(frames_, BoardFrameMark{field, tint, tier}, MAX_FRAMES);
}

void PlacementFeedbackModel::update(double delta) {
  const float dt = float(std::max(0.0, delta));
  age_and_retire(contacts_, dt);
  age_and_retire(lanes_, dt);
  age_and_retire(frames_, dt);
}

void PlacementFeedbackModel::reset() {
  contacts_.clear();
  lanes_.clear();
  frames_.clear();
}

}  // namespace feedback
