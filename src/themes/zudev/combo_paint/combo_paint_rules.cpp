/*
 * Turns the combo level and elapsed play into paint stamps and tracks which of two masks is read,
 * written or shown. A tick ages the blots, drops idle paint and may report a stamp as due; the
 * caller then begins a bake, renders it at the morph amount for the time passed and reports drawn
 * frames until the answer is Done or Stale. While busy is set, tick offers no further stamp, and
 * the generation number marks plans begun before a reset. Stamps and spawn timing share one random
 * stream, so the order of draws decides the picture.
 */
#include "themes/zudev/combo_paint/combo_paint_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace themes {
namespace {

using C = ComboPaintConstants;

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// The radius range of each size class as a share of the layout width.
constexpr double kRadiusLow[3] = {0.105, 0.16, 0.255};
constexpr double kRadiusHigh[3] = {0.135, 0.195, 0.33};

}  // namespace

double combo_activity(int level) {
  // Level 20 gives t = 19/49, so the logarithm is of about 1.579, the square root of 2.493, and
  // the ratio is one half.
  const double t = std::clamp((static_cast<double>(level) - 1.0) / 49.0, 0.0, 1.0);
  // The constant makes level 20 exactly half way without a kink in the curve.
  return std::log(1.0 + 1.49307479 * t) / std::log(2.49307479);
}

// The stamp rate is blended, not the interval: level 20 gives 1.1 stamps a second, so about 0.91 s
// between them.
double combo_spawn_interval(int level) { return 1.0 / lerp(0.2, 2.0, combo_activity(level)); }

double combo_morph_duration(int level) { return lerp(0.24, 0.12, combo_activity(level)); }

int combo_activity_step(int level) { return static_cast<int>(std::lround(combo_activity(level) * 7.0)); }

engine::Vector4 combo_area(engine::Vector2 extent, engine::Vector2 display_size, float bleed) {
  // With an extent 664 wide, a display of 704 and a bleed of 20, the scale is 1.060 and the offset
  // -0.030, so the layout's edges read the mask at 0 and 1 and the display's at -0.030 and 1.030.
  return {display_size.x / extent.x, display_size.y / extent.y, -bleed / extent.x, -bleed / extent.y};
}

float combo_clock(double age) {
  double wrapped = std::fmod(age, C::CLOCK_WRAP);
  // fmod keeps the sign of its input, so an age of -1 stays -1 until it is lifted to 255.
  if (wrapped < 0.0) wrapped += C::CLOCK_WRAP;
  return static_cast<float>(wrapped);
}

int combo_birth(double age) {
  const int birth = static_cast<int>(std::floor(combo_clock(age) / C::CLOCK_WRAP * 65535.0));
  // A clock just short of 256 can round up to 256 as a float and give 65535, which the clamp
  // brings down to 65534.
  return std::clamp(birth, 0, 65534);
}

engine::Color combo_stamp_colour(int pigment, int step, int birth) {
  // Pigment and step share one channel: pigment 2 at step 5 gives 17, decoded as 17 % 3 = 2 and 17
  // / 3 = 5. The largest code, 2 + 3 x 7, is 23, hence the divisor.
  const int code = pigment + 3 * step;
  return {static_cast<float>(code) / 23.0f, static_cast<float>(birth / 256) / 255.0f,
          static_cast<float>(birth % 256) / 255.0f, 1.0f};
}

ComboStampCode combo_decode_colour(engine::Color colour) {
  const int code = static_cast<int>(std::lround(colour.r * 23.0f));
  const int high = static_cast<int>(std::lround(colour.g * 255.0f));
  const int low = static_cast<int>(std::lround(colour.b * 255.0f));
  return {code % 3, code / 3, high * 256 + low};
}

ComboPaintRules::ComboPaintRules(std::uint64_t seed) {
  random.seed(seed);
  roll_interval();
}

void ComboPaintRules::layout(engine::Vector2 logical_size, engine::Vector2 board_position) {
  extent = logical_size;
  board_rect = {board_position, {C::BOARD_SIZE, C::BOARD_SIZE}};
}

void ComboPaintRules::roll_interval() { interval_jitter = random.randf_range(0.65, 1.35); }

bool ComboPaintRules::set_opacity(float value) {
  if (value == opacity) return false;
  opacity = value;
  return true;
}

ComboTickResult ComboPaintRules::tick(double delta, const ComboPaintPlay& play) {
  // A stall moves the paint on by at most 0.08 s and a negative delta not at all, so age never
  // runs backwards here.
  const double step = std::clamp(delta, 0.0, C::FRAME_STEP_CAP);
  age += step;
  ComboTickResult result;
  result.clock = combo_clock(age);
  std::erase_if(wet_blots,
                [this](const WetBlot& blot) { return age - blot.born >= C::WET_SECONDS; });
  // The clock stands from the tick the last blot dried until the next bake.
  if (busy || !wet_blots.empty()) {
    held_clock.reset();
  } else if (!held_clock) {
    held_clock = combo_clock(age);
  }
  // Counted from the last bake that had stamps. With current at -1 the next bake starts from the
  // empty mask.
  if (opacity > 0.0f && !busy && age - last_paint_age > C::IDLE_SECONDS) {
    current = -1;
    set_opacity(0.0f);
    result.idle_drop = true;
  }
  const int level = play.combo_level;
  if (level <= 0) {
    spawn_elapsed = 0.0;
  } else if (play.playing && !previewing) {
    // Time is counted in mean intervals, so at level 1 a jitter of 0.65 to 1.35 means 3.25 to 6.75
    // s. The cap leaves at most one interval in hand after a long bake, so no backlog builds up. A
    // pause keeps the count, while a combo of 0 clears it.
    spawn_elapsed = std::min(spawn_elapsed + step / combo_spawn_interval(level), interval_jitter + 1.0);
  }
  if (!busy && !previewing && play.playing && level > 0 && spawn_elapsed >= interval_jitter) {
    spawn_elapsed -= interval_jitter;
    roll_interval();
    result.spawn_animate = !play.reduced_motion;
  }
  return result;
}

engine::Vector2 ComboPaintRules::centre(bool rim) {
  // This fallback stands only if every attempt lands on the board.
  engine::Vector2 best{-20.0f, extent.y - 40.0f};
  double best_score = -std::numeric_limits<double>::infinity();
  const engine::Vector2 top_left = board_rect.position;
  const engine::Vector2 bottom_right = board_rect.end();
  for (int attempt = 0; attempt < C::CENTRE_ATTEMPTS; ++attempt) {
    engine::Vector2 point;
    if (rim) {
      const auto side = random.randi_range(0, 3);
      const auto t = static_cast<float>(random.randf_range(0.05, 0.95));
      const float x = engine::lerpf(top_left.x, bottom_right.x, t);
      const float y = engine::lerpf(top_left.y, bottom_right.y, t);
      if (side == 0) point = {x, top_left.y - C::RIM_OFFSET};
      if (side == 1) point = {x, bottom_right.y + C::RIM_OFFSET};
      if (side == 2) point = {top_left.x - C::RIM_OFFSET, y};
      if (side == 3) point = {bottom_right.x + C::RIM_OFFSET, y};
    } else {
      point.x = static_cast<float>(random.randf_range(-0.03 * extent.x, 1.03 * extent.x));
      point.y = static_cast<float>(random.randf_range(0.0, extent.y));
      if (board_rect.has_point(point)) continue;
    }
    double score = random.randf_range(0.20 * extent.x, 0.65 * extent.x);
    for (const engine::Vector2 other : recent_centres) {
      score = std::min(score, 0.60 * static_cast<double>(point.distance_to(other)));
    }
    if (score > best_score) {
      best_score = score;
      best = point;
    }
  }
  return best;
}

ComboBakePlan ComboPaintRules::begin_bake(int level, const std::vector<engine::Vector2>& forced, bool animate,
                                         int count, bool reduced_motion) {
  count = std::clamp(count, 0, C::MAX_STAMPS);
  busy = true;
  held_clock.reset();
  ComboBakePlan plan;
  plan.serial = generation;
  // Writing to the target not finished last leaves the settled mask readable for each frame of the
  // morph.
  plan.write_index = 1 - read_index;
  plan.base = current;
  plan.count = count;
  const int step = combo_activity_step(level);
  const int birth = combo_birth(age);
  const engine::Rect2 quiet = board_rect.grow(C::CRUMB_MARGIN);
  for (int i = 0; i < count; ++i) {
    const bool rim = level >= C::RIM_FROM_LEVEL && random.randf() < C::RIM_SHARE;
    engine::Vector2 point = forced.empty() ? centre(rim) : forced[static_cast<std::size_t>(i) % forced.size()];
    if (board_rect.has_point(point)) {
      const float to_left = point.x - board_rect.position.x;
      const float to_right = board_rect.end().x - point.x;
      // A centre on the board moves sideways past the nearer edge: with the board from x 37 to
      // 627, x 100 becomes 29.
      point.x = to_left < to_right ? board_rect.position.x - C::RIM_OFFSET : board_rect.end().x + C::RIM_OFFSET;
    }
    const double r = random.randf();
    const int size_class = r < 0.45 ? 0 : (r < 0.875 ? 1 : 2);
    const double radius = extent.x * random.randf_range(kRadiusLow[size_class], kRadiusHigh[size_class]);
    if (size_class == 2) ++debug_large_stamps;
    // debug_stamps grows only after the loop, so adding i carries the cycle of three pigments on
    // across bakes.
    const int pigment = (debug_stamps + i) % 3;
    const auto angle = static_cast<float>(random.randf_range(0.0, 2.0 * std::numbers::pi));
    const auto cls = static_cast<float>(size_class);
    plan.shapes[static_cast<std::size_t>(i)] = {point.x, point.y, static_cast<float>(radius), 0.995f};
    plan.styles[static_cast<std::size_t>(i)] = {angle, cls, 1.0f, cls * 2.17f + 0.63f};
    plan.colours[static_cast<std::size_t>(i)] = combo_stamp_colour(pigment, step, birth);
    plan.centres.push_back(point);
    // The brush reaches no farther than its widest lobe at full growth; two units more for the
    // mask's filtered reads.
    const float reach = static_cast<float>(radius) * 0.995f * (1.08f + 0.025f * cls) + 2.0f;
    wet_blots.push_back(
        {{point - engine::Vector2(reach, reach), {2.0f * reach, 2.0f * reach}}, age});
    // Booked inside the loop so that later stamps of the same batch are scored against this one
    // too.
    recent_centres.push_back(point);
    if (recent_centres.size() > static_cast<std::size_t>(C::MAX_RECENT)) recent_centres.erase(recent_centres.begin());
    if (!reduced_motion && !quiet.has_point(point)) plan.crumbs.push_back({point, pigment});
  }
  debug_stamps += count;
  if (count > 0) last_paint_age = age;
  plan.paint_clock = combo_clock(age);
  // Early on this age is negative and wraps: age 0.5 gives -0.501, which reads as 255.499.
  plan.dry_birth = combo_birth(age - C::WET_SECONDS);
  plan.duration = animate && count > 0 ? combo_morph_duration(level) : 0.0;
  return plan;
}

float ComboPaintRules::morph_at(const ComboBakePlan& plan, double seconds) {
  // A duration of 0 avoids the division and gives 1 at once, so the first drawn frame ends the
  // bake.
  morph_progress = plan.duration <= 0.0 ? 1.0f : static_cast<float>(std::clamp(seconds / plan.duration, 0.0, 1.0));
  return morph_progress;
}

ComboFrameOutcome ComboPaintRules::frame_drawn(const ComboBakePlan& plan, float progress) {
  // Checked before anything is written, as after a reset a newer bake may already own busy and the
  // targets.
  if (generation != plan.serial) return ComboFrameOutcome::Stale;
  // The growing mask is shown from its first drawn frame, but read_index waits for the last one.
  current = plan.write_index;
  set_opacity(1.0f);
  if (progress < 1.0f) return ComboFrameOutcome::Again;
  read_index = plan.write_index;
  ++debug_bakes;
  busy = false;
  return ComboFrameOutcome::Done;
}

std::vector<engine::Rect2> ComboPaintRules::wet_areas() const {
  std::vector<engine::Rect2> out;
  if (opacity <= 0.0f) return out;  // unseen paint shows nothing anywhere
  for (const WetBlot& blot : wet_blots)
    if (age - blot.born < C::WET_SECONDS) out.push_back(blot.reach);
  return out;
}

void ComboPaintRules::reset() {
  // Makes plans already handed out Stale, which is why busy can be cleared while a render is still
  // pending.
  ++generation;
  wet_blots.clear();
  held_clock.reset();
  busy = false;
  previewing = false;
  spawn_elapsed = 0.0;
  current = -1;
  morph_progress = 1.0f;
  roll_interval();
  debug_stamps = 0;
  debug_large_stamps = 0;
  debug_bakes = 0;
  recent_centres.clear();
  set_opacity(0.0f);
}

int ComboPaintRules::begin_demo() {
  reset();
  // Seeded after the reset, whose interval roll would otherwise use up a draw; previewing also has
  // to follow, because reset clears it.
  random.seed(C::DEMO_SEED);
  previewing = true;
  return generation;
}

ComboPaintRules::DemoBatch ComboPaintRules::demo_batch(int index, bool reduced_motion) const {
  // Six batches of 4 and a last one of 1 make 25 stamps, and only the last may be animated.
  if (index < C::DEMO_BATCHES - 1) return {4, {}, false};
  const engine::Vector2 left_middle{board_rect.position.x - C::RIM_OFFSET, board_rect.get_center().y};
  return {1, {left_middle}, !reduced_motion};
}

void ComboPaintRules::end_demo() {
  previewing = false;
  // Normal play then waits a whole new interval for its first stamp.
  spawn_elapsed = 0.0;
  roll_interval();
}

}  // namespace themes
