#include "engine/render/draw_timing.hpp"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// Only the render thread draws; the totals need no lock.
bool g_on = false;
std::map<std::string, DrawTime, std::less<>> g_times;

// One uncounted draw leaves the sum unknown: a part of it would be a wrong figure.
long long add_count(long long sum, long long more) {
  return sum < 0 || more < 0 ? -1 : sum + more;
}

}  // namespace

void set_draw_timing(bool on) {
  g_on = on;
}

bool draw_timing_on() {
  return g_on;
}

void add_draws(DrawTime& sum, const DrawTime& more) {
  if (more.draws == 0) return;
  if (sum.draws == 0) {
    sum.fastest = more.fastest;
    sum.counts = more.counts;
  } else {
    sum.fastest = std::min(sum.fastest, more.fastest);
    sum.counts = {add_count(sum.counts.triangles, more.counts.triangles),
                  add_count(sum.counts.samples, more.counts.samples)};
  }
  sum.ms += more.ms;
  sum.draws += more.draws;
}

void add_draw_time(const std::string& name, double ms, DrawCounts counts) {
  auto it = g_times.find(name);
  if (it == g_times.end()) it = g_times.emplace(name, DrawTime{name, 0, 0, 0, {}}).first;
  add_draws(it->second, DrawTime{{}, ms, 1, ms, counts});
}

std::vector<DrawTime> take_draw_times() {
  std::vector<DrawTime> out;
  out.reserve(g_times.size());
  for (auto& [name, time] : g_times) out.push_back(std::move(time));
  g_times.clear();
  std::sort(out.begin(), out.end(), [](const DrawTime& a, const DrawTime& b) { return a.ms > b.ms; });
  return out;
}

}  // namespace engine
