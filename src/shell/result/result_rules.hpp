#pragma once
// The result screen as plain numbers: whether a round is a record, the gain text, the entrance
// timeline, the replay button's idle bounce and the stack of items in the play layout.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shell {

// Score 0, a tie and a developer round are never records.
bool is_result_record(long long score, long long best_before, bool dev_session);

// "+<1%" below one percent, else "+" and the rounded percent (halves away from zero, grouped by
// threes) and "%"; none when there was no best before.
std::optional<std::string> result_gain_text(long long score, long long best_before);

struct TimeSpan {
  double from = 0;
  double to = 0;
  bool present() const { return to > from; }
  // 0 before, 1 after, linear between (a span that is not present reads 1).
  double progress(double t) const;
};

// Seconds from the moment the screen is shown; spans that are not present do not run.
struct ResultEntrance {
  TimeSpan screen_fade;
  TimeSpan count_up;
  TimeSpan crown_fade;
  TimeSpan crown_scale;  // 1.8 to 1, overshooting
  TimeSpan title_fade;
  TimeSpan score_fade;
  TimeSpan best_fade;
  TimeSpan replay_fade;
  double replay_enabled_at = 0;
  double end() const;
};
ResultEntrance result_entrance(bool record);

inline constexpr float RECORD_CROWN_START_SCALE = 1.8f;
// The crown's scale at time t of the entrance (1.8 down to 1, overshooting on the way).
float record_crown_scale(const ResultEntrance& entrance, double t);
// The score shown at time t: 0 to the final score with sine easing in and out, rounded.
long long counted_score(const ResultEntrance& entrance, long long score, double t);

// The idle loop: wait 1.6 s, bounce 0.34 s, wait 1.1 s, again.
inline constexpr double REPLAY_IDLE_WAIT = 1.6;
inline constexpr double REPLAY_BOUNCE_SECONDS = 0.34;
inline constexpr double REPLAY_IDLE_REST = 1.1;
inline constexpr double REPLAY_IDLE_PERIOD = REPLAY_IDLE_WAIT + REPLAY_BOUNCE_SECONDS + REPLAY_IDLE_REST;
// The bounce progress 0..1 at time t of the loop, or none while it waits.
std::optional<double> replay_bounce_progress(double t);
// The uniform scale of one bounce step: a hop to about 1.17, a dip to about 0.97, back to 1.
float replay_bounce_scale(double progress, bool reduced_motion);

// The tops of stacked items (heights and the gap after each), the stack centred in `height`
// but never starting above 24.
inline constexpr float RESULT_STACK_MIN_TOP = 24.0f;
std::vector<float> result_stack_tops(std::span<const float> heights, std::span<const float> gaps,
                                     float height);
// The gaps after each item: title, score, best row, button, with the crown first for a record.
std::span<const float> result_stack_gaps(bool record);

}  // namespace shell
