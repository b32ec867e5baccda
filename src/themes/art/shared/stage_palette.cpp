#include "themes/art/shared/stage_palette.hpp"

#include <array>

namespace themes {

namespace {

struct Palette {
  std::array<float, 3> top, bottom, accent;
};

// The editions' colours in their display form, as the stage program writes them (palette 1
// first); a look record that changes its colours drops back to palette 0 until they follow.
constexpr std::array<Palette, 6> kPalettes{{
    // The dark Graphit.
    {{0.25f, 0.155000001f, 0.155000001f},
     {0.159999996f, 0.0991999954f, 0.0991999954f},
     {0.343699932f, 0.94865334f, 0.963529348f}},
    // Porzellan.
    {{1.0f, 0.960784316f, 0.980392158f},
     {0.933333337f, 0.905882359f, 0.972549021f},
     {1.0f, 0.0199999809f, 0.516309023f}},
    // Opal.
    {{0.162280679f, 0.122807011f, 0.25f},
     {0.062857151f, 0.0914285854f, 0.159999996f},
     {0.577274501f, 0.867283881f, 1.0f}},
    // The light Opal.
    {{0.964705884f, 0.952941179f, 1.0f},
     {0.847058833f, 0.925490201f, 0.949019611f},
     {0.39332515f, 0.309132367f, 0.893529356f}},
    // Chrome.
    {{0.894117653f, 0.949019611f, 1.0f},
     {0.721568644f, 0.796078444f, 0.87843138f},
     {0.866666675f, 0.894117653f, 0.905882359f}},
    // Glitch.
    {{0.11666669f, 0.100000009f, 0.25f},
     {0.0480000004f, 0.0743529126f, 0.159999996f},
     {0.348882377f, 0.882043839f, 1.0f}},
}};

bool same(const engine::Color& c, const std::array<float, 3>& p) {
  return c.r == p[0] && c.g == p[1] && c.b == p[2];
}

}  // namespace

int stage_palette(const engine::Color& top, const engine::Color& bottom,
                  const engine::Color& accent, const engine::Color& quiet_top,
                  const engine::Color& quiet_bottom) {
  for (std::size_t i = 0; i < kPalettes.size(); ++i) {
    const Palette& p = kPalettes[i];
    if (same(top, p.top) && same(bottom, p.bottom) && same(accent, p.accent) &&
        same(quiet_top, p.top) && same(quiet_bottom, p.bottom)) {
      return int(i) + 1;
    }
  }
  return 0;
}

int stage_palette(const engine::Color& top, const engine::Color& bottom,
                  const engine::Color& accent) {
  return stage_palette(top, bottom, accent, top, bottom);
}

}  // namespace themes
