// libFuzzer target: the records file's load rules on any bytes. Whatever loads must save to a
// file that loads back to the same records, and merging loses nothing: with itself it keeps the
// best score and every run, and into empty records it brings everything earned.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/records.hpp"

namespace {

std::vector<board::RunRecord> best_first(std::vector<board::RunRecord> runs) {
  std::stable_sort(runs.begin(), runs.end(),
                   [](const board::RunRecord& a, const board::RunRecord& b) {
                     return a.score > b.score;
                   });
  return runs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SettingsFile file;
  if (!file.load_from_text(text).parsed()) return 0;
  board::Records records = board::records_from_config(file);
  if (records.score_records.size() > std::size_t{board::SCORE_RECORDS_MAX}) std::abort();
  if (records.recent_theme_choices.size() > std::size_t{board::RECENT_THEMES_MAX}) std::abort();

  engine::SettingsFile again;
  if (!again.load_from_text(board::records_to_config(records).to_text()).parsed()) std::abort();
  board::Records reloaded = board::records_from_config(again);
  records.has_launched = true;  // every save writes it so
  if (!(reloaded == records)) std::abort();

  board::Records merged = records;
  board::merge_earned(merged, records);
  if (merged.high_score != records.high_score) std::abort();
  if (merged.score_records != best_first(records.score_records)) std::abort();
  if (!(merged.achievements == records.achievements)) std::abort();

  board::Records fresh;
  board::merge_earned(fresh, records);
  if (fresh.high_score != records.high_score) std::abort();
  if (fresh.score_records != best_first(records.score_records)) std::abort();
  if (fresh.achievements.achievement_stats != records.achievements.achievement_stats) std::abort();
  if (fresh.achievements.achievement_levels != records.achievements.achievement_levels)
    std::abort();
  return 0;
}
