/*
 * Schedules a clear and gives the look of its blocks, streaks and rim at a given time.
 * plan_clear_wipe staggers the lanes and gives each valid cell the moment the first sweep reaches
 * it. The remaining functions keep no state: block_pose turns time since a block's onset into
 * weights, which block_rect and block_lightness turn into size and brightness.
 */
#include "themes/graphit/toybox_wipe_plan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {

namespace {

constexpr float kStep = 74.0f;
constexpr float kBoard = 590.0f;
constexpr float kStreakLength = 116.0f;
constexpr double kStreakEnd = 0.39;
constexpr double kNever = std::numeric_limits<double>::infinity();

float smoothstep(double e0, double e1, double x) {
  const double u = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return float(u * u * (3.0 - 2.0 * u));
}

}  // namespace

WipePlan plan_clear_wipe(const board::ClearResult& result, float strength) {
  WipePlan plan;
  plan.brightness =
      std::clamp((0.60f + 0.09f * float(std::min(result.lines, 4))) * strength, 0.0f, 1.0f);
  std::array<double, 8> row_onset{};
  std::array<double, 8> column_onset{};
  // Infinity marks a line that is not cleared: it survives adding the travel time and loses to a
  // real onset in the minimum below.
  row_onset.fill(kNever);
  column_onset.fill(kNever);
  // The delay comes from the lanes already stored, so this must run before the push_back. Onsets
  // go 0.08, 0.098, 0.116, 0.134, and further lanes share 0.134.
  const auto lane_onset = [&plan] {
    return CLEAR_SWEEP_START +
           double(std::min<std::size_t>(3, plan.lanes.size())) * CLEAR_LANE_OFFSET;
  };
  for (const int row : result.rows) {
    if (row < 0 || row >= 8) continue;
    row_onset[std::size_t(row)] = lane_onset();
    plan.lanes.push_back({false, row, row_onset[std::size_t(row)]});
  }
  for (const int column : result.columns) {
    if (column < 0 || column >= 8) continue;
    column_onset[std::size_t(column)] = lane_onset();
    plan.lanes.push_back({true, column, column_onset[std::size_t(column)]});
  }
  plan.entries.reserve(result.indices.size());
  for (const int cell : result.indices) {
    if (cell < 0 || cell >= 64) continue;
    const int c = cell % 8;
    const int r = cell / 8;
    // Dividing by 7 makes the sweep reach the last cell after the full travel time. With row 1
    // starting at 0.08 and column 2 at 0.098, cell 10 is reached at about 0.171 along the row and
    // 0.144 down the column, so the column takes it.
    const double along_row = row_onset[std::size_t(r)] + CLEAR_SWEEP_TRAVEL * double(c) / 7.0;
    const double down_column = column_onset[std::size_t(c)] + CLEAR_SWEEP_TRAVEL * double(r) / 7.0;
    WipeEntry entry;
    entry.cell = cell;
    entry.center = Vector2{float(c), float(r)} * kStep + Vector2{36, 36};
    entry.vertical = down_column < along_row;
    entry.onset = std::min(along_row, down_column);
    // A cell listed without a full line through it (a malformed result) goes with the first lane.
    if (!std::isfinite(entry.onset)) entry.onset = CLEAR_SWEEP_START;
    plan.entries.push_back(entry);
  }
  return plan;
}

Color wipe_tint(const std::optional<Color>& placement_tint) {
  return placement_tint.value_or(Color::hex_rgb(0xFFC954)).lerp(Color::hex_rgb(0xFFF0C8), 0.52f);
}

BlockPose block_pose(double t) {
  BlockPose pose;
  pose.press = smoothstep(-0.005, 0.095, t);
  pose.sink = smoothstep(0.038, CLEAR_SINK_TIME, t);
  pose.depth_flash = pose.press * (1.0f - smoothstep(0.095, 0.19, t));
  // The flash peaks 0.012 s before the onset and begins at -0.057, so poses at negative t matter
  // too.
  pose.highlight = 1.0f - smoothstep(0.0, 0.045, std::fabs(t + 0.012));
  return pose;
}

Rect2 block_rect(Vector2 center, const BlockPose& pose) {
  const Vector2 size =
      Vector2{78.0f - 10.0f * pose.press, 78.0f - 24.0f * pose.press} * (1.0f - 0.16f * pose.sink);
  // Moving the centre down while the height shrinks brings the top edge down 22 units at full
  // press, but the bottom edge up only 2.
  const Vector2 at = center + Vector2{0.0f, 10.0f * pose.press};
  return {at - size * 0.5f, size};
}

float block_lightness(const BlockPose& pose, float brightness, float intensity) {
  return 1.0f - pose.press * std::min(0.38f, 0.23f * intensity) +
         pose.highlight * brightness * 0.67f;
}

float rim_hit(double age) {
  return smoothstep(0.0, 0.035, age) * (1.0f - smoothstep(0.05, 0.25, age));
}

bool streak_at(double travel, float brightness, Streak& out) {
  if (travel <= 0.0 || travel >= kStreakEnd) return false;
  // The head runs past the board's end so that the tail can follow it in: at 0.16 s the streak
  // spans 179 to 295, and after 0.32 s it shortens against the end while fading.
  const float head = float(travel / CLEAR_SWEEP_TRAVEL) * kBoard;
  out.from = std::clamp(head - kStreakLength, 0.0f, kBoard);
  out.to = std::min(head, kBoard);
  out.opacity = smoothstep(0.0, 0.025, travel) *
                (1.0f - smoothstep(CLEAR_SWEEP_TRAVEL, kStreakEnd, travel)) * brightness;
  return true;
}

}  // namespace themes::toybox
