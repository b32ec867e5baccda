#include "engine/render/light_pieces.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

double light_pixels(const LightPiece& p, std::uint32_t read_together) {
  const int lights =
      std::popcount(p.lights & ~read_together) + ((p.lights & read_together) ? 1 : 0);
  return double(p.x1 - p.x0) * double(p.y1 - p.y0) * lights;
}

}  // namespace

std::vector<LightPiece> light_pieces(const LightPiece& area, std::span<const Rect2> reaches,
                                     double saving_per_piece, std::uint32_t read_together) {
  if (area.x1 <= area.x0 || area.y1 <= area.y0) return {};
  const std::size_t n = std::min<std::size_t>(reaches.size(), 32);
  // Each reach as whole pixels, clamped to the area: a pixel outside these bounds has its
  // centre outside the reach.
  struct Span {
    int x0, y0, x1, y1;
  };
  std::vector<Span> spans;
  std::vector<int> xs{area.x0, area.x1}, ys{area.y0, area.y1};
  for (std::size_t k = 0; k < n; ++k) {
    const Rect2& r = reaches[k];
    auto clamp_x = [&](float v) { return std::clamp(int(v), area.x0, area.x1); };
    auto clamp_y = [&](float v) { return std::clamp(int(v), area.y0, area.y1); };
    const Span s{clamp_x(std::floor(r.position.x)), clamp_y(std::floor(r.position.y)),
                 clamp_x(std::ceil(r.end().x)), clamp_y(std::ceil(r.end().y))};
    spans.push_back(s);
    xs.insert(xs.end(), {s.x0, s.x1});
    ys.insert(ys.end(), {s.y0, s.y1});
  }
  auto unique_sorted = [](std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  unique_sorted(xs);
  unique_sorted(ys);
  LightPiece whole = area;
  whole.lights = 0;
  // Between two neighbouring cuts a cell lies wholly inside or wholly outside each span.
  auto lights_of = [&](int x0, int y0, int x1, int y1) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const Span& s = spans[k];
      if (s.x0 < s.x1 && s.y0 < s.y1 && x0 >= s.x0 && x1 <= s.x1 && y0 >= s.y0 && y1 <= s.y1)
        mask |= std::uint32_t{1} << k;
    }
    return (mask & read_together) ? mask | read_together : mask;
  };
  std::vector<LightPiece> pieces;
  std::vector<std::size_t> band_before, band;  // the pieces of the previous and this band
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    band.clear();
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const std::uint32_t mask = lights_of(xs[i], ys[j], xs[i + 1], ys[j + 1]);
      whole.lights |= mask;
      // Cells in a row with the same lights join, and so does a run that continues one of the
      // band above with the same ends and lights.
      if (!band.empty() && pieces[band.back()].lights == mask && pieces[band.back()].x1 == xs[i]) {
        pieces[band.back()].x1 = xs[i + 1];
        continue;
      }
      pieces.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], mask});
      band.push_back(pieces.size() - 1);
    }
    // Only now are this band's runs complete, to be matched with the band above.
    for (std::size_t& at : band) {
      const LightPiece& p = pieces[at];
      for (std::size_t above : band_before) {
        LightPiece& q = pieces[above];
        if (q.x0 == p.x0 && q.x1 == p.x1 && q.lights == p.lights && q.y1 == p.y0) {
          q.y1 = p.y1;
          pieces[at].x1 = pieces[at].x0;  // emptied, dropped below
          at = above;
          break;
        }
      }
    }
    std::swap(band_before, band);
  }
  std::erase_if(pieces, [](const LightPiece& p) { return p.x1 <= p.x0; });
  double cut = 0;
  for (const LightPiece& p : pieces) cut += light_pixels(p, read_together);
  const double extra = double(pieces.size()) - 1;
  if (pieces.size() <= 1 || light_pixels(whole, read_together) - cut < saving_per_piece * extra)
    return {whole};
  return pieces;
}

}  // namespace engine
