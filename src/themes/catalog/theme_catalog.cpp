/*
 * Turns a stored look record into the one to display. Four looks come back unchanged; the rest
 * have their palette and accent made vivid unless neutral, then their board colours clamped for a
 * light or dark board, and last any fixed colour patch merged on top. The order matters, since
 * each step works on the result of the one before.
 */
#include "themes/catalog/theme_catalog.hpp"

#include <algorithm>

namespace themes {
namespace {

Color with_hsv(const Color& c, float s, float v) {
  return Color::from_hsv(c.get_h(), s, v, c.a);
}

// Light boards: pale backdrop and frame, the fixed dark ink pair.
void clamp_light(BoardLook& look) {
  const auto pale = [](Color& c, float min_value) {
    // Saturation is only capped and brightness only raised: a top colour with s 0.50 and v 0.70
    // becomes 0.30 and 0.96.
    c = with_hsv(c, std::min(c.get_s(), 0.30f), std::max(c.get_v(), min_value));
  };
  pale(look.top, 0.96f);
  pale(look.bottom, 0.88f);
  pale(look.frame, 0.96f);
  pale(look.empty, 0.88f);
  look.ink = rgb(0x20203E);
  look.muted = rgb(0x525475);
}

// Dark boards. A grey has hue 0, so a dark grey turns reddish here.
void clamp_dark(BoardLook& look) {
  const auto deep = [](Color& c, float min_value) {
    c = with_hsv(c, std::clamp(c.get_s(), 0.38f, 0.70f), std::clamp(c.get_v(), min_value, 0.40f));
  };
  deep(look.top, 0.25f);
  deep(look.bottom, 0.16f);
  deep(look.frame, 0.25f);
  deep(look.empty, 0.25f);
  look.ink = rgb(0xF9FDFF);
  look.muted = rgb(0xC4D7F2);
}

bool is_neutral(int index) {
  return index == ChromeTheme::ID || index == LumenTheme::ID || index == ReliefTheme::ID;
}

const BoardLookPatch* colour_override(int index) {
  switch (index) {
    case OpalTheme::ID:
      return &OpalTheme::COLOURS;
    case ChromeTheme::ID:
      return &ChromeTheme::COLOURS;
    case HoloTheme::ID:
      return &HoloTheme::COLOURS;
    case WaterTheme::ID:
      return &WaterTheme::COLOURS;
    case ClayTheme::ID:
      return &ClayTheme::COLOURS;
    case VezodarerTheme::ID:
      return &VezodarerTheme::COLOURS;
    default:
      return nullptr;
  }
}

}  // namespace

Color ThemeCatalog::vivid(Color color, float minimum) {
  // The floor lifts even dull input: s 0.50 becomes 0.605, but a grey with s 0 lands on 0.30 and
  // takes on a tint, so resolve skips this for neutral looks.
  const float s = std::clamp(color.get_s() * 1.12f + 0.045f, 0.30f, 0.98f);
  const float v = std::clamp(color.get_v() * 1.05f, minimum, 1.0f);
  return with_hsv(color, s, v);
}

BoardLook ThemeCatalog::resolve(int index, const BoardLook& source) {
  // These four are designed exactly as they should look.
  if (index == RetroTheme::ID || index == LumenTheme::ID || index == CeramicTheme::ID ||
      index == PaperTheme::ID) {
    return source;
  }
  BoardLook look = source;
  if (!is_neutral(index)) {
    for (Color& c : look.palette) c = vivid(c);
    look.accent = vivid(look.accent, 0.70f);
  }
  if (look.light) {
    clamp_light(look);
  } else {
    clamp_dark(look);
  }
  // Merged after the clamps, so the patch's colours are not held to their ranges.
  if (const BoardLookPatch* over = colour_override(index)) look = merged(look, *over);
  return look;
}

}  // namespace themes
