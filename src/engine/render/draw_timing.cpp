#include "engine/render/draw_timing.hpp"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// Only the render thread draws; the totals need no lock.
bool g_on = false;
std::map<std::string, DrawTime, std::less<>> g_times;

}  // namespace

void set_draw_timing(bool on) {
  g_on = on;
}

bool draw_timing_on() {
  return g_on;
}

void add_draw_time(const std::string& name, double ms) {
  auto it = g_times.find(name);
  if (it == g_times.end()) it = g_times.emplace(name, DrawTime{name, 0, 0, ms}).first;
  it->second.fastest = std::min(it->second.fastest, ms);
  it->second.ms += ms;
  ++it->second.draws;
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
