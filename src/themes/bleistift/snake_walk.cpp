/*
 * Grows and moves a chain of squares over a graph of the open squares round board and tray. The
 * layout step builds that graph and clears the walk; until then no square is open and advancing
 * does nothing. Advancing seeds a body first, then moves it one square whenever enough time has
 * gathered. A move picks the cheapest free neighbour, trims the tail, replaces a reached or
 * overdue heart and rebuilds the drawing list, raising the revision a drawer can compare. Graph,
 * visits and searches share row-major indices, which hold only for the current bounds.
 */
#include "themes/bleistift/snake_walk.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace themes::pencil {
namespace {

constexpr int kNever = INT_MIN;
constexpr int kUnreachedHeart = 24;  // heart distance of a link the heart search did not reach

// The % operator keeps the sign of the value, so -1 % 5 is -1 and becomes 4 here. The size must be
// above zero.
int positive_mod(int value, int size) {
  const int m = value % size;
  return m < 0 ? m + size : m;
}

float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

SnakeWalk::SnakeWalk(std::uint64_t seed, float spacing) : spacing_(spacing) {
  rng_.seed(seed);
}

// Squares left of or above the board have negative coordinates: (-1, 0) gives -19, which lands on
// 13, so the result stays within 0 to 31.
int SnakeWalk::variant(Vector2i square) {
  return positive_mod(square.x * 19 + square.y * 11, 32);
}

Vector2i SnakeWalk::travel_direction(Vector2i from, Vector2i to) {
  Vector2i d = to - from;
  // A jump of more than one square is a wrapped step: the snake really went the other way.
  if (std::abs(d.x) > 1) d.x = d.x > 0 ? -1 : 1;
  // With visible rows -4 to 19, a step down from 19 arrives at -4: the difference of -23 becomes
  // 1, still down.
  if (std::abs(d.y) > 1) d.y = d.y > 0 ? -1 : 1;
  return d;
}

// The upper bounds are exclusive. With from_ (-4, -3) and 24 columns, square (0, 0) has index 3 *
// 24 + 4 = 76.
int SnakeWalk::index_of(Vector2i square) const {
  if (square.x < from_.x || square.y < from_.y || square.x >= to_.x || square.y >= to_.y) {
    return -1;
  }
  return (square.y - from_.y) * (to_.x - from_.x) + (square.x - from_.x);
}

Vector2i SnakeWalk::square_at(int index) const {
  const int width = to_.x - from_.x;
  return {from_.x + index % width, from_.y + index / width};
}

// Shifts to a zero-based grid before the modulo, because the visible area seldom starts at 0. The
// grid must not be empty.
Vector2i SnakeWalk::wrap(Vector2i square) const {
  return {from_.x + positive_mod(square.x - from_.x, to_.x - from_.x),
          from_.y + positive_mod(square.y - from_.y, to_.y - from_.y)};
}

bool SnakeWalk::walkable(Vector2i square) const {
  const int index = index_of(square);
  return index >= 0 && open_[static_cast<std::size_t>(index)];
}

std::vector<Vector2i> SnakeWalk::links(Vector2i square) const {
  std::vector<Vector2i> out;
  const int index = index_of(square);
  if (index < 0) return out;
  for (int n : neighbors_[index]) out.push_back(square_at(n));
  return out;
}

// The row decides first, so corner areas count as above or below. With side 16, (-3, 5) is sector
// 2 and (20, -2) is sector 1.
int SnakeWalk::sector(Vector2i square) const {
  const int band = square.y < 0 ? 0 : (square.y < side_ ? 1 : 2);
  const int half = square.x < side_ / 2 ? 0 : 1;
  return band * 2 + half;
}

Vector2 SnakeWalk::heart_center() const {
  const Vector2i h = heart_cell();
  return {(static_cast<float>(h.x) + 0.5f) * spacing_, (static_cast<float>(h.y) + 0.5f) * spacing_};
}

void SnakeWalk::layout(const Rect2& grid_layout, int side_cells, const Rect2& tray) {
  // Both bounds are in squares relative to the grid origin. An origin 100 units in at spacing 37
  // gives -2.70, so the first column is ceil(-3.20) = -3, whose centre -2.5 is visible.
  const Vector2 from = -grid_layout.position / spacing_;
  const Vector2 to = (grid_layout.size - grid_layout.position) / spacing_;
  // Exactly the squares whose centres lie on the backdrop.
  const Vector2i lo{static_cast<int>(std::ceil(from.x - 0.5f)),
                    static_cast<int>(std::ceil(from.y - 0.5f))};
  // This bound is exclusive: a right edge at 20.4 gives 20, so column 19 with its centre at 19.5
  // is the last one.
  const Vector2i hi{static_cast<int>(std::ceil(to.x - 0.5f)),
                    static_cast<int>(std::ceil(to.y - 0.5f))};
  // Without this exit, a repeated call with the same paper would wipe a running snake.
  if (laid_out_ && lo == from_ && hi == to_ && side_cells == side_ && tray == tray_) return;
  laid_out_ = true;
  ++layouts_built_;
  from_ = lo;
  to_ = {std::max(hi.x, lo.x), std::max(hi.y, lo.y)};
  side_ = side_cells;
  tray_ = tray;
  // Body and heart belong to the old graph, so they go before it is replaced.
  reset();

  const int width = to_.x - from_.x;
  const int height = to_.y - from_.y;
  const int count = width * height;
  open_.assign(static_cast<std::size_t>(count), false);
  walkable_.clear();
  for (int i = 0; i < count; ++i) {
    const Vector2i s = square_at(i);
    // Closes the board and a ring one square wide round it: with side 16, squares -1 to 16 on both
    // axes.
    const bool keep_out = s.x >= -1 && s.x <= side_ && s.y >= -1 && s.y <= side_;
    const Rect2 area{static_cast<float>(s.x) * spacing_, static_cast<float>(s.y) * spacing_,
                     spacing_, spacing_};
    if (keep_out || area.intersects(tray_)) continue;
    open_[static_cast<std::size_t>(i)] = true;
    walkable_.push_back(i);
  }
  neighbors_.assign(static_cast<std::size_t>(count), {});
  for (int i : walkable_) {
    const Vector2i s = square_at(i);
    for (const Vector2i d : DIRECTIONS) {
      const int n = index_of(wrap(s + d));
      // On a grid one square wide a step wraps onto itself, and on one two wide left and right
      // meet the same square. Neither may give a self-link or a double link.
      if (n == i || !open_[static_cast<std::size_t>(n)] || contains(neighbors_[i], n)) continue;
      neighbors_[i].push_back(n);
    }
  }
  last_visit_.assign(static_cast<std::size_t>(count), kNever);
}

// The random generator is not reseeded, so the next snake takes a different course. Raising the
// revision tells the drawer that the list is now empty.
void SnakeWalk::reset() {
  body_.clear();
  age_ = 0.0;
  has_tail_ = false;
  heading_.reset();
  straight_steps_ = 0;
  step_number_ = 0;
  std::fill(last_visit_.begin(), last_visit_.end(), kNever);
  heart_.reset();
  heart_steps_ = 0;
  heart_budget_ = 36;
  instances_.clear();
  ++revision_;
}

std::vector<int> SnakeWalk::blocked_by_body() const {
  std::vector<int> blocked(neighbors_.size(), 0);
  for (const Vector2i s : body_) {
    const int i = index_of(s);
    if (i >= 0) blocked[static_cast<std::size_t>(i)] = 1;
  }
  return blocked;
}

// The queue is never popped, just read on by index, so at the end it is also the list of reached
// squares, with the start first. The start is not tested against the blocked squares because
// searches begin at the head, which is part of the body.
std::vector<int> SnakeWalk::distances(int start, const std::vector<int>& blocked,
                                      std::vector<int>* order) const {
  std::vector<int> dist(neighbors_.size(), -1);
  std::vector<int> queue{start};
  dist[static_cast<std::size_t>(start)] = 0;
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const int at = queue[q];
    for (int n : neighbors_[static_cast<std::size_t>(at)]) {
      if (dist[static_cast<std::size_t>(n)] >= 0 || blocked[static_cast<std::size_t>(n)]) continue;
      dist[static_cast<std::size_t>(n)] = dist[static_cast<std::size_t>(at)] + 1;
      queue.push_back(n);
    }
  }
  if (order) *order = std::move(queue);
  return dist;
}

void SnakeWalk::advance(int combo, double delta) {
  if (combo <= 0 || walkable_count() < 3) {
    // Resetting only when there is a body keeps the revision still while no snake shows.
    if (!body_.empty()) reset();
    return;
  }
  // One open square stays free, so body plus the square just left never outnumber the open
  // squares. The length is a local copy that a move may lower; the next call works it out again
  // from the combo.
  int length = std::min(combo, walkable_count() - 1);
  if (body_.empty()) {
    seed_body(length);
    if (!body_.empty()) place_heart_from(body_.back());
    age_ = 0.0;
    update_instances();
    return;
  }
  // Age is below 0.30 before this and gains at most 0.10, so one subtraction is enough: 0.28
  // becomes 0.38, then 0.08 after the step.
  age_ += std::min(delta, SNAKE_MAX_DELTA);
  if (age_ >= SNAKE_STEP_SECONDS) {
    age_ -= SNAKE_STEP_SECONDS;
    move(length);  // at most one step a frame
  }
}

// Tries random paths that never cross themselves and keeps the longest. It may stay shorter than
// asked; later moves then add a square at the head without dropping one until the length is
// reached.
void SnakeWalk::seed_body(int length) {
  std::vector<int> best;
  for (int attempt = 0; attempt < SNAKE_SEED_ATTEMPTS; ++attempt) {
    const auto pick = rng_.randi_range(0, walkable_count() - 1);
    std::vector<int> path{walkable_[static_cast<std::size_t>(pick)]};
    std::optional<Vector2i> direction;
    int straight = 0;
    while (static_cast<int>(path.size()) < length) {
      const int end = path.back();
      const bool last = static_cast<int>(path.size()) + 1 == length;
      int chosen = -1;
      double chosen_cost = 0.0;
      for (int n : neighbors_[static_cast<std::size_t>(end)]) {
        if (contains(path, n)) continue;
        int free_exits = 0;
        for (int m : neighbors_[static_cast<std::size_t>(n)]) {
          if (!contains(path, m)) ++free_exits;
        }
        if (free_exits == 0 && !last) continue;  // a dead end only as the very last square
        const Vector2i d = travel_direction(square_at(end), square_at(n));
        // Squares with few ways on cost more: one free exit adds 1.5. Running straight costs
        // nothing for the second step, then 1.30 more for each further one.
        double cost = rng_.randf_range(0.0, 3.1) + (3 - free_exits) * 0.75;
        if (direction && d == *direction) cost += std::max(0, straight - 1) * 1.30;
        if (chosen < 0 || cost < chosen_cost) {
          chosen = n;
          chosen_cost = cost;
        }
      }
      if (chosen < 0) break;
      const Vector2i d = travel_direction(square_at(end), square_at(chosen));
      straight = direction && d == *direction ? straight + 1 : 1;
      direction = d;
      path.push_back(chosen);
    }
    if (path.size() > best.size()) best = path;
    if (static_cast<int>(best.size()) >= length) break;
  }
  body_.clear();
  for (int i : best) body_.push_back(square_at(i));
  heading_.reset();
  straight_steps_ = 0;
  // The path ends at the head, so its last two squares give the heading, as if that step had just
  // been made.
  if (body_.size() >= 2) {
    heading_ = travel_direction(body_[body_.size() - 2], body_.back());
    straight_steps_ = 1;
  }
}

// Draws from squares the head can reach round the body, preferring distant ones in a sector that
// holds neither the head nor the previous heart. If none qualifies, any reachable square will do.
// The head must lie inside the visible bounds.
void SnakeWalk::place_heart_from(Vector2i head_square) {
  const int head = index_of(head_square);
  const int previous = heart_ ? sector(*heart_) : -1;  // -1: no previous heart
  const int head_sector = sector(head_square);
  heart_steps_ = 0;

  std::vector<int> order;
  const std::vector<int> dist = distances(head, blocked_by_body(), &order);
  std::vector<int> candidates;
  std::vector<int> distant;
  for (int i : order) {
    if (i == head) continue;
    candidates.push_back(i);
    const Vector2i s = square_at(i);
    const int sec = sector(s);
    const int manhattan = std::abs(s.x - head_square.x) + std::abs(s.y - head_square.y);
    const int steps = dist[static_cast<std::size_t>(i)];
    // The coordinate distance ignores wrapping while the step count includes it, so a square just
    // across the paper's edge may look 20 away and still fail at 3 steps.
    if (sec != head_sector && sec != previous && manhattan >= 10 && steps >= 7 &&
        steps <= 32) {
      distant.push_back(i);
    }
  }
  if (candidates.empty()) {
    // With no heart set, the next move tries to place one again.
    heart_.reset();
    return;
  }
  int chosen = -1;
  if (!distant.empty()) {
    // A sector first, so a big open margin does not draw every heart to itself.
    std::vector<int> sectors;
    for (int i : distant) {
      const int sec = sector(square_at(i));
      if (!contains(sectors, sec)) sectors.push_back(sec);
    }
    std::sort(sectors.begin(), sectors.end());
    const int sec = sectors[static_cast<std::size_t>(
        rng_.randi_range(0, static_cast<std::int64_t>(sectors.size()) - 1))];
    std::vector<int> in_sector;
    for (int i : distant) {
      if (sector(square_at(i)) == sec) in_sector.push_back(i);
    }
    chosen = in_sector[static_cast<std::size_t>(
        rng_.randi_range(0, static_cast<std::int64_t>(in_sector.size()) - 1))];
  } else {
    chosen = candidates[static_cast<std::size_t>(
        rng_.randi_range(0, static_cast<std::int64_t>(candidates.size()) - 1))];
  }
  heart_ = square_at(chosen);
  // Steps allowed before the heart is moved: distance 7 gives 26, raised to 36; 20 gives 52; 32
  // gives 76, the cap.
  heart_budget_ = std::clamp(2 * dist[static_cast<std::size_t>(chosen)] + 12, 36, 76);
}

// Returns the cheapest free neighbour, or the head itself when all are blocked, which the caller
// reads as boxed in.
int SnakeWalk::choose_step(int head) {
  const std::vector<int> blocked = blocked_by_body();
  std::vector<int> heart_dist;
  std::vector<int> heart_order;
  // One search outward from the heart gives the distance for all neighbours of the head at once.
  if (heart_) heart_dist = distances(index_of(*heart_), blocked, &heart_order);
  const double focus = std::clamp(
      static_cast<double>(heart_steps_) / std::max(heart_budget_, 1), 0.0, 1.0);

  // The head is blocked in that search, so its distance is taken as the nearest free neighbour's
  // plus one. The default of 30 counts as far away.
  int head_distance = 30;
  if (heart_) {
    int nearest = -1;
    for (int n : neighbors_[static_cast<std::size_t>(head)]) {
      if (blocked[static_cast<std::size_t>(n)]) continue;
      const int d = heart_dist[static_cast<std::size_t>(n)];
      if (d >= 0 && (nearest < 0 || d < nearest)) nearest = d;
    }
    if (nearest >= 0) head_distance = nearest + 1;
  }
  const bool approaching = head_distance <= 4;
  // The pull of the heart grows as the budget runs out: halfway it is 1.135 a square, and a gap
  // costs 3.0. Within 4 steps, a detour of two squares costs 4.0, more than the random part can
  // add.
  const double goal = approaching ? 2.0 : 0.65 + (1.62 - 0.65) * focus;
  const double gap_cost = 4.3 + (1.7 - 4.3) * focus;

  int chosen = head;
  double chosen_cost = 0.0;
  bool any = false;
  for (int n : neighbors_[static_cast<std::size_t>(head)]) {
    if (blocked[static_cast<std::size_t>(n)]) continue;
    const int hd = heart_ ? heart_dist[static_cast<std::size_t>(n)] : -1;
    double cost = (hd >= 0 ? hd : kUnreachedHeart) * goal;
    cost += rng_.randf_range(0.0, 3.6);
    int space = 0;
    // A neighbour the heart search reached shares the heart's region, so its size is known;
    // otherwise a search of its own counts the space.
    if (hd >= 0) {
      space = static_cast<int>(heart_order.size());
    } else {
      std::vector<int> reach;
      distances(n, blocked, &reach);
      space = static_cast<int>(reach.size());
    }
    // Pockets under 9 squares are dear: a region of 5 adds 36.
    cost += std::max(0, 9 - space) * 9.0;
    const int visit = last_visit_[static_cast<std::size_t>(n)];
    // A square never visited counts as 32 steps old, which makes the next term zero. Subtracting
    // INT_MIN itself would overflow.
    const int seen = visit == kNever ? -32 : visit;
    cost += std::max(0.0, 1.0 - (step_number_ - seen) / 32.0) * 3.7;
    for (int m : neighbors_[static_cast<std::size_t>(n)]) {
      // Touching the body elsewhere costs extra; the head is left out because it borders all the
      // choices.
      if (m != head && blocked[static_cast<std::size_t>(m)]) cost += gap_cost;
    }
    if (heading_ && travel_direction(square_at(head), square_at(n)) == *heading_) {
      // Three straight steps cost 2.76 more, and the cap of 8.3 applies from eight on. Close to
      // the heart 40 percent is charged, so a straight final approach stays cheap.
      cost += std::min(std::max(0, straight_steps_ - 1) * 1.38, 8.3) * (approaching ? 0.40 : 1.0);
    }
    if (!any || cost < chosen_cost) {
      chosen = n;
      chosen_cost = cost;
      any = true;
    }
  }
  return chosen;
}

// Lowers the length when both ends are boxed in, so the trimming below removes a square and makes
// room.
void SnakeWalk::move(int& length) {
  if (!heart_ || heart_steps_ >= heart_budget_) place_heart_from(body_.back());
  int head = index_of(body_.back());
  int next = choose_step(head);
  if (next == head && body_.size() >= 2) {
    // Boxed in at the head: the doodle changes ends and carries on from its old tail.
    std::reverse(body_.begin(), body_.end());
    heading_.reset();
    straight_steps_ = 0;
    head = index_of(body_.back());
    next = choose_step(head);
  }
  if (next != head) {
    const Vector2i d = travel_direction(square_at(head), square_at(next));
    straight_steps_ = heading_ && d == *heading_ ? straight_steps_ + 1 : 1;
    heading_ = d;
    body_.push_back(square_at(next));
    ++step_number_;
    last_visit_[static_cast<std::size_t>(next)] = step_number_;
  } else if (body_.size() >= 2) {
    length = static_cast<int>(body_.size()) - 1;  // boxed in at both ends: shrink
  }

  has_tail_ = false;
  // If the combo drops sharply, several squares go in one step, but the first alone leaves dust.
  // The length is at least 1 here, so the body keeps its head.
  if (static_cast<int>(body_.size()) > length) {
    const Vector2i leaving = body_.front();
    body_.erase(body_.begin());
    if (leaving != body_.back()) {
      has_tail_ = true;
      tail_ = leaving;
      tail_axis_ = travel_direction(leaving, body_.front());
      for (int i = 0; i < SNAKE_DUST_SPECKS; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        dust_[i].along = static_cast<float>(rng_.randf_range(-0.48, 0.44));
        dust_[i].across = side * static_cast<float>(rng_.randf_range(0.22, 0.83));
        dust_[i].radius = static_cast<float>(rng_.randf_range(0.019, 0.047));
      }
    }
    while (static_cast<int>(body_.size()) > length) body_.erase(body_.begin());
  }

  ++heart_steps_;
  // Comes after the step count, because placing a new heart sets that count back to zero.
  if (heart_ && body_.back() == *heart_) place_heart_from(body_.back());
  update_instances();
}

void SnakeWalk::update_instances() {
  ++revision_;
  instances_.clear();
  auto add = [&](Vector2i s, int state) {
    instances_.push_back({s, state, variant(s),
                          {(static_cast<float>(s.x) + 0.5f) * spacing_,
                           (static_cast<float>(s.y) + 0.5f) * spacing_}});
  };
  for (std::size_t i = 0; i < body_.size(); ++i) add(body_[i], i + 1 == body_.size() ? 1 : 0);
  if (has_tail_) add(tail_, 2);
}

// Works out the dust afresh from the current age and stored specks, changing no state.
std::vector<DustDisc> SnakeWalk::tail_dust() const {
  std::vector<DustDisc> out;
  if (!has_tail_ || age_ >= SNAKE_DUST_SECONDS) return out;
  const float age = static_cast<float>(age_);
  const float opacity = (1.0f - smoothstep(0.28f, 0.48f, age)) * 0.48f;
  const Vector2 axis{static_cast<float>(tail_axis_.x), static_cast<float>(tail_axis_.y)};
  const Vector2 across{-axis.y, axis.x};
  const Vector2 centre{static_cast<float>(tail_.x) + 0.5f, static_cast<float>(tail_.y) + 0.5f};
  const float half = static_cast<float>(side_) / 2.0f;
  for (int i = 0; i < SNAKE_DUST_SPECKS; ++i) {
    const float delay = static_cast<float>(i % 5) * 0.022f;
    if (age < delay) continue;
    // Each speck eases outward over 0.22 s after its own delay, sliding 0.29 squares along the
    // axis and spreading from 24 percent of its sideways offset to all of it.
    const float t = smoothstep(0.0f, 0.22f, age - delay);
    const TailSpeck& speck = dust_[i];
    const Vector2 at = centre + axis * (speck.along + 0.29f * t) +
                       across * (speck.across * (0.24f + 0.76f * t));
    const float radius = spacing_ * speck.radius;
    const float off_board = std::max(std::fabs(at.x - half), std::fabs(at.y - half));
    // Measured in squares from the board's centre along the farther axis. With side 16 and radius
    // 0.03, specks up to 8.89 are dropped, which keeps them off the board's edge.
    if (off_board <= half + SNAKE_CLEARANCE + speck.radius) continue;
    const Vector2 p = at * spacing_;
    // Growing the tray by the radius lets a test of the centre point stand for the whole disc.
    const Rect2 grown{tray_.position - Vector2{radius, radius},
                      tray_.size + Vector2{2 * radius, 2 * radius}};
    if (grown.has_point(p)) continue;
    out.push_back({p, radius, opacity});
  }
  return out;
}

// The body is expected tail first. Age, visit history and any tail left from an earlier step stay
// as they were.
void SnakeWalk::place_body_for_test(std::vector<Vector2i> body, std::optional<Vector2i> heart) {
  body_ = std::move(body);
  heart_ = heart;
  heart_steps_ = 0;
  heading_.reset();
  straight_steps_ = 0;
  if (body_.size() >= 2) {
    heading_ = travel_direction(body_[body_.size() - 2], body_.back());
    straight_steps_ = 1;
  }
  update_instances();
}

}  // namespace themes::pencil
