// How two sets of records become one: whatever either earned survives.

#include <algorithm>

#include "board/records.hpp"

namespace board {

void add_finished_run(std::vector<RunRecord>& runs, RunRecord run, bool dev_session) {
  if (dev_session || run.score <= 0) return;
  runs.push_back(run);
  // The new run was appended last and the sort is stable, so it lands behind earlier runs with the
  // same score. On a full, sorted list, a run that merely ties the lowest entry is therefore the
  // one cut.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const RunRecord& a, const RunRecord& b) { return a.score > b.score; });
  if (runs.size() > std::size_t{SCORE_RECORDS_MAX}) runs.resize(std::size_t{SCORE_RECORDS_MAX});
}

std::vector<RunRecord> merged_runs(const std::vector<RunRecord>& ours,
                                   const std::vector<RunRecord>& stored) {
  std::vector<RunRecord> runs = ours;
  // A stored run that `ours` already holds is the same run; the others are added.
  std::vector<RunRecord> unmatched = ours;
  // Each stored run can cancel one equal run of ours, and erasing the match keeps that run from
  // cancelling twice. With ours {A} and stored {A, A, B} the result holds A, A and B, so genuine
  // duplicates survive.
  for (const RunRecord& run : stored) {
    auto same = std::find(unmatched.begin(), unmatched.end(), run);
    if (same != unmatched.end()) {
      unmatched.erase(same);
    } else {
      runs.push_back(run);
    }
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const RunRecord& a, const RunRecord& b) { return a.score > b.score; });
  if (runs.size() > std::size_t{SCORE_RECORDS_MAX}) runs.resize(std::size_t{SCORE_RECORDS_MAX});
  return runs;
}

void merge_earned(Records& ours, const Records& stored) {
  ours.high_score = std::max(ours.high_score, stored.high_score);
  ours.score_records = merged_runs(ours.score_records, stored.score_records);
  ours.porcelain_welcome_seen = ours.porcelain_welcome_seen || stored.porcelain_welcome_seen;
  AchievementStats& stats = ours.achievements.achievement_stats;
  const AchievementStats& other = stored.achievements.achievement_stats;
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    // field() gives a pointer into our stats, so the larger value is written in place; it must
    // find a field for each metric in ACHIEVEMENTS.
    std::int64_t* value = stats.field(ACHIEVEMENTS[static_cast<std::size_t>(c)].metric);
    *value = std::max(*value, other.value(c));
  }
  AchievementLevels& levels = ours.achievements.achievement_levels;
  const AchievementLevels& stored_levels = stored.achievements.achievement_levels;
  for (int c = 0; c < ACHIEVEMENT_CATEGORY_COUNT; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    // An empty level of ours loses to a stored one, and an empty stored level changes nothing: 3
    // against a stored 2 stays 3, empty against 2 becomes 2.
    if (stored_levels[i] && (!levels[i] || *levels[i] < *stored_levels[i])) {
      levels[i] = stored_levels[i];
    }
  }
}

// Three-way merge: a setting changed here since the baseline wins, otherwise the stored value is
// taken. With baseline false, ours false and stored true the result is true. Fields of `out` other
// than these five keep their values.
void merge_settings(Records& out, const Records& ours, const Records& baseline,
                    const Records& stored) {
  const auto pick = [](const auto& mine, const auto& before, const auto& theirs) {
    return mine != before ? mine : theirs;
  };
  out.setting_muted = pick(ours.setting_muted, baseline.setting_muted, stored.setting_muted);
  out.setting_reduced_motion = pick(ours.setting_reduced_motion, baseline.setting_reduced_motion,
                                    stored.setting_reduced_motion);
  out.setting_haptics =
      pick(ours.setting_haptics, baseline.setting_haptics, stored.setting_haptics);
  out.dev_quick_enabled =
      pick(ours.dev_quick_enabled, baseline.dev_quick_enabled, stored.dev_quick_enabled);
  out.development_data_choice = pick(ours.development_data_choice,
                                     baseline.development_data_choice,
                                     stored.development_data_choice);
}

}  // namespace board
