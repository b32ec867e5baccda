#include "themes/wasser/water_ripples.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace themes::water {

void WaterRipples::add(engine::Vector2 screen_uv, float strength, double delay) {
  if (int(events_.size()) >= LIMIT) events_.erase(events_.begin());
  events_.push_back({screen_uv.x, screen_uv.y, float(-delay), strength});
}

engine::Vector2 WaterRipples::advance(double clock, double delta) {
  engine::Vector2 offset{float(std::sin(clock * 0.7) * 0.25), float(std::cos(clock * 0.55) * 0.35)};
  const float step = float(std::clamp(delta, 0.0, STEP_CAP));
  for (int i = int(events_.size()) - 1; i >= 0; --i) {
    RippleEvent& event = events_[std::size_t(i)];
    event.age += step;
    if (event.age > LIFE) events_.erase(events_.begin() + i);
  }
  for (const RippleEvent& event : events_) {
    if (event.age < 0.0f) continue;
    const float shiver = std::sin(event.age * 12.0f) * std::exp(-event.age * 2.3f) * event.strength;
    offset += engine::Vector2{0.22f, 0.40f} * shiver;
  }
  return offset;
}

std::array<RippleEvent, WaterRipples::LIMIT> WaterRipples::upload() const {
  std::array<RippleEvent, LIMIT> out{};
  for (std::size_t i = 0; i < events_.size() && i < out.size(); ++i) out[i] = events_[i];
  return out;
}

float placement_ripple_strength(int lines) {
  return lines <= 0 ? 0.85f : std::min(1.5f, 0.9f + 0.12f * float(lines));
}

std::array<RippleEntry, WaterRipples::LIMIT> ripple_entries(
    const std::array<RippleEvent, WaterRipples::LIMIT>& events) {
  std::array<RippleEntry, WaterRipples::LIMIT> out{};
  std::size_t n = 0;
  // The front's reach and the strength left at its age, the same for every pixel: the shaders
  // need neither work them out nor test whether an event has started.
  for (const RippleEvent& e : events) {
    if (e.strength <= 0.0f || e.age < 0.0f) continue;
    out[n++] = {e.x, e.y, (0.05f + e.age * 0.34f) / RIPPLE_WIDTH, e.strength * std::exp(-e.age * 1.3f)};
  }
  return out;
}

namespace {

// A wave below this moves no pixel of the floor or the tiles by a tenth of a level.
constexpr float kFaintWave = 2.5e-4f;

struct CellRun {
  int c0, c1, r0, r1;  // cells [c0, c1) x [r0, r1)
  unsigned entries;
  int area() const { return (c1 - c0) * (r1 - r0); }
};

CellRun joined(const CellRun& a, const CellRun& b) {
  return {std::min(a.c0, b.c0), std::max(a.c1, b.c1), std::min(a.r0, b.r0), std::max(a.r1, b.r1),
          a.entries | b.entries};
}

bool overlap(const CellRun& a, const CellRun& b) {
  return a.c0 < b.c1 && b.c0 < a.c1 && a.r0 < b.r1 && b.r0 < a.r1;
}

}  // namespace

std::vector<RipplePart> ripple_reach(std::span<const RippleEntry> entries, engine::Rect2 board,
                                     float aspect) {
  // Each ring as a band of radii round its point, in screen widths.
  struct Band {
    float x, y, inner, outer;
    unsigned bit;
  };
  std::vector<Band> bands;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RippleEntry& e = entries[i];
    if (!(e.strength > kFaintWave)) continue;
    const float reach = std::sqrt(std::log(e.strength / kFaintWave));
    bands.push_back({e.x, e.y * aspect, std::max(0.0f, e.front - reach) * RIPPLE_WIDTH,
                     (e.front + reach) * RIPPLE_WIDTH, 1u << i});
  }
  if (bands.empty()) return {};
  const float cw = board.size.x / REACH_CELLS, ch = board.size.y / REACH_CELLS;
  // The bands whose radii overlap the distances of a cell's points.
  std::array<std::array<unsigned, REACH_CELLS>, REACH_CELLS> reached{};
  for (int r = 0; r < REACH_CELLS; ++r) {
    for (int c = 0; c < REACH_CELLS; ++c) {
      const float x0 = board.position.x + cw * float(c), x1 = x0 + cw;
      const float y0 = (board.position.y + ch * float(r)) * aspect, y1 = y0 + ch * aspect;
      for (const Band& b : bands) {
        const float nx = std::clamp(b.x, x0, x1) - b.x, ny = std::clamp(b.y, y0, y1) - b.y;
        const float fx = std::max(std::abs(x0 - b.x), std::abs(x1 - b.x));
        const float fy = std::max(std::abs(y0 - b.y), std::abs(y1 - b.y));
        if (std::hypot(nx, ny) <= b.outer && std::hypot(fx, fy) >= b.inner)
          reached[std::size_t(r)][std::size_t(c)] |= b.bit;
      }
    }
  }
  // Runs of cells reached by the same entries along each row, a run the same as one above it
  // joining that one's rectangle.
  std::vector<CellRun> runs, open;
  for (int r = 0; r < REACH_CELLS; ++r) {
    const auto& row = reached[std::size_t(r)];
    std::vector<CellRun> next;
    for (int c = 0; c < REACH_CELLS;) {
      const unsigned mask = row[std::size_t(c)];
      if (mask == 0) {
        ++c;
        continue;
      }
      int end = c;
      while (end < REACH_CELLS && row[std::size_t(end)] == mask) ++end;
      CellRun run{c, end, r, r + 1, mask};
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->c0 == c && it->c1 == end && it->entries == mask) {
          run.r0 = it->r0;
          open.erase(it);
          break;
        }
      }
      next.push_back(run);
      c = end;
    }
    runs.insert(runs.end(), open.begin(), open.end());
    open = std::move(next);
  }
  runs.insert(runs.end(), open.begin(), open.end());
  // Too many: the two whose joined box costs the least more ring work (its cells by its
  // entries) become that box, and so do any it then overlaps (a pixel drawn twice costs twice).
  const auto work = [](const CellRun& run) { return run.area() * (1 + std::popcount(run.entries)); };
  while (runs.size() > REACH_PARTS) {
    std::size_t bi = 0, bj = 1;
    int best = -1;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      for (std::size_t j = i + 1; j < runs.size(); ++j) {
        const int added = work(joined(runs[i], runs[j])) - work(runs[i]) - work(runs[j]);
        if (best < 0 || added < best) best = added, bi = i, bj = j;
      }
    }
    CellRun box = joined(runs[bi], runs[bj]);
    runs.erase(runs.begin() + std::ptrdiff_t(bj));
    runs.erase(runs.begin() + std::ptrdiff_t(bi));
    for (bool grown = true; grown;) {
      grown = false;
      for (auto it = runs.begin(); it != runs.end(); ++it) {
        if (overlap(*it, box)) {
          box = joined(box, *it);
          runs.erase(it);
          grown = true;
          break;
        }
      }
    }
    runs.push_back(box);
  }
  std::vector<RipplePart> out;
  for (const CellRun& run : runs) {
    out.push_back({{board.position.x + cw * float(run.c0), board.position.y + ch * float(run.r0),
                    cw * float(run.c1 - run.c0), ch * float(run.r1 - run.r0)},
                   run.entries});
  }
  return out;
}

}  // namespace themes::water
