/*
 * Paints the home page's pictures on coarse art canvases, then enlarges them to design pixels and
 * writes them out. A painter takes its canvas size from the picture's spec through art(), and
 * generate_retro_home passes the result through finish(), which restores the exact size. The
 * console face also uses the page layout in kScreen and kButtons, so its wells line up with the
 * separate button pictures. Positions inside the painters are in art pixels, while the specs and
 * the layout are in design pixels.
 */
#include <cmath>

#include "core/gen_context.hpp"
#include "paint/noise.hpp"
#include "retro/pixel_art.hpp"
#include "retro/retro.hpp"
#include "retro/retro_palette.hpp"

namespace assetgen {
namespace {

using namespace paint;
using namespace retro;

constexpr int kScale = 4;  // design pixels per art pixel

#define HOME(name, w, h) AssetSpec{"themes/retro-handheld/home/" name ".png", AssetKind::Png, w, h}
constexpr AssetSpec kFace = HOME("00_console_face", 941, 1672);
constexpr AssetSpec kPixels = HOME("09_optional_pixels", 941, 1672);
constexpr AssetSpec kLogo = HOME("01_logo__cropped", 694, 273);
constexpr AssetSpec kGems = HOME("07_three_gems__cropped", 411, 319);
constexpr AssetSpec kCrown = HOME("08_score_crown__cropped", 114, 84);
constexpr AssetSpec kPlay = HOME("02_play_button__cropped", 721, 280);
constexpr AssetSpec kStatistics = HOME("03_button_statistics__cropped", 223, 233);
constexpr AssetSpec kAchievements = HOME("04_button_achievements__cropped", 237, 234);
constexpr AssetSpec kSettings = HOME("05_button_settings__cropped", 239, 232);
constexpr AssetSpec kUpdates = HOME("06_button_updates__cropped", 370, 137);
#undef HOME
// The list given out by retro_home_assets; an entry added here also needs its write call in
// generate_retro_home.
constexpr AssetSpec kAssets[] = {kFace, kPixels, kLogo, kGems, kCrown, kPlay, kStatistics, kAchievements, kSettings, kUpdates};

// A picture's art canvas: its design size in art pixels, rounded up.
Canvas art(const AssetSpec& spec) {
  // Rounding up leaves finish() enough to cut from: 941 becomes 236 art pixels, which enlarge to
  // 944 and lose three columns. Rounding down would give 940, one short.
  return Canvas((spec.width + kScale - 1) / kScale, (spec.height + kScale - 1) / kScale);
}

// Enlarged to design pixels and cut to the picture's exact size.
engine::Image finish(const Canvas& c, const AssetSpec& spec) {
  return c.enlarged(kScale).cropped(0, 0, spec.width, spec.height).to_image();
}

struct Rect {
  int x, y, w, h;  // design pixels
};
// Where the page lays the pictures and buttons, in design pixels.
constexpr Rect kScreen{70, 96, 801, 716};
// In the order play, statistics, achievements, settings, updates. The widths and heights repeat
// those of the specs above, so a change to one needs the same change to the other.
constexpr Rect kButtons[] = {{101, 813, 721, 280}, {102, 1083, 223, 233}, {344, 1084, 237, 234},
                             {593, 1086, 239, 232}, {276, 1299, 370, 137}};

Canvas console_face() {
  Canvas c = art(kFace);
  const int w = c.width(), h = c.height();
  pixel::round_rect(c, 0, 0, w, h, 16, kCaseDeep);
  // One pixel narrower at the left, right and bottom than the shape beneath, which stays visible
  // there as a dark rim.
  pixel::round_rect(c, 1, 0, w - 2, h - 1, 15, kCase);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // The value is drawn from the position and a fixed seed, so the speckle does not depend on
      // the order in which pixels are visited.
      const float r = hash01(i, j, 90);
      if (r < 0.03f) c.blend(i, j, kCaseLight);
      else if (r > 0.97f) c.blend(i, j, kCaseDark);
    }
  pixel::rect(c, 1, 14, 2, h - 30, kCaseLight);
  pixel::rect(c, w - 3, 14, 2, h - 30, kCaseDeep);
  // The screen: a dark bezel with a lamp, the glass inside.
  const int sx = kScreen.x / kScale, sy = kScreen.y / kScale, sw = kScreen.w / kScale, sh = kScreen.h / kScale;
  // In art pixels the screen is 200 x 179 at (17, 24), the divisions dropping the remainders. The
  // bezel goes two pixels beyond that on every side.
  pixel::round_rect(c, sx - 2, sy - 2, sw + 4, sh + 4, 9, hex(0x241C1E));
  pixel::round_rect(c, sx, sy, sw, sh, 8, hex(0x3B3033));
  // The glass leaves 8 pixels of bezel at the sides and bottom but 10 at the top, where the label
  // of 7 rows has to fit.
  pixel::inset(c, sx + 8, sy + 10, sw - 16, sh - 18, 4, kLcd, hex(0xB8AF97), kLcdDeep);
  // The dots start two pixels inside the glass, clear of the one-pixel edge that inset draws.
  for (int j = sy + 12; j < sy + sh - 10; j += 2)
    for (int i = sx + 10; i < sx + sw - 10; i += 2) c.blend(i, j, with_alpha(kLcdDeep, 0.14f));
  pixel::disc(c, sx + 5.0f, sy + sh / 2.0f, 1.8f, hex(0xFF5A48));
  pixel::text(c, sx + 10, sy + 3, U"LCD", with_alpha(kInk, 0.35f));
  // Wells under the picture buttons, so they sit in the case.
  for (const Rect& b : kButtons)
    pixel::round_rect(c, b.x / kScale - 1, b.y / kScale, b.w / kScale + 2, b.h / kScale + 2, 7, with_alpha(kCaseDeep, 0.75f));
  // The speaker: rows of holes at the lower right, and four screws.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 6; ++col) {
      // Odd rows move by 4, half the pitch of 8, so the holes are staggered.
      const int x = w - 58 + col * 8 + (row % 2) * 4, y = h - 40 + row * 6;
      pixel::rect(c, x, y, 3, 3, kCaseDeep);
      c.blend(x + 2, y + 2, with_alpha(kCaseLight, 0.5f));
    }
  // The pairs are the left and top of a 3-pixel screw head: 8 and w - 11 both leave 8 pixels to
  // the edge.
  for (auto [x, y] : {std::pair{8, 8}, std::pair{w - 11, 8}, std::pair{8, h - 11}, std::pair{w - 11, h - 11}}) {
    pixel::disc(c, x + 1.5f, y + 1.5f, 2.2f, kCaseDeep);
    pixel::rect(c, x, y + 1, 3, 1, kCaseLight);
  }
  return c;
}

// Lit LCD pixels scattered over the screen, for the page to lay over the face when it likes.
Canvas optional_pixels() {
  Canvas c = art(kPixels);
  // The fixed seed makes the scatter repeatable. The draws come from one sequence, so adding or
  // reordering a draw changes all the pixels that follow.
  Random random(91);
  // The same area as the face's dot grid, two pixels inside the glass, which leaves room for the
  // one-pixel halo below.
  const int sx = kScreen.x / kScale + 10, sy = kScreen.y / kScale + 12;
  const int sw = kScreen.w / kScale - 20, sh = kScreen.h / kScale - 22;
  for (int i = 0; i < 90; ++i) {
    const int x = sx + random.below(sw), y = sy + random.below(sh);
    const float a = random.uniform(0.35f, 0.9f);
    c.blend(x, y, with_alpha(kHot, a));
    // Some pixels get a halo of four neighbours at half their own alpha.
    if (random.uniform() < 0.3f) {
      for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        c.blend(x + dx, y + dy, with_alpha(kHot, a * 0.5f));
    }
  }
  return c;
}

Canvas logo() {
  Canvas c = art(kLogo);
  const std::u32string name = U"PLINVOR";
  // The lettering is 41 * 4 = 164 wide on a canvas of 174, so x is 5 and the extrusion of 4 ends
  // at 173. A larger scale or a longer name would not fit.
  const int scale = 4, tw = pixel::text_width(name, scale);
  const int x = (c.width() - tw) / 2, y = 14;
  // From the farthest copy to the nearest, so that each covers the one behind it and only the
  // last, darkest one shows as a rim.
  for (int d = 4; d >= 1; --d) pixel::text(c, x + d, y + d, name, d == 4 ? kCaseDeep : darken(kAccent, 0.45f), scale);
  // Outline, then the face in two bands: lit LCD yellow over the console's gold.
  for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    pixel::text(c, x + dx, y + dy, name, kCaseDeep, scale);
  Canvas face(c.width(), c.height());
  pixel::text(face, x, y, name, kAccent, scale);
  Canvas top(c.width(), c.height());
  pixel::text(top, x, y, name, kHot, scale);
  // Keeps the top three of the seven font rows, 12 pixels of 28. The mask works on a whole canvas,
  // so the band is cut on one of its own before it joins the rest.
  top.mask([&](float, float py) { return py < y + 3 * scale ? 1.0f : 0.0f; });
  face.draw(top);
  c.draw(face);
  pixel::rect(c, x + 6, y + 7 * scale + 8, tw - 12, 2, kAccent);
  pixel::rect(c, x + 6, y + 7 * scale + 10, tw - 12, 1, darken(kAccent, 0.45f));
  return c;
}

// One cut gem: an octagon with a lit top facet and a shaded foot.
void gem(Canvas& c, int cx, int cy, int r, Color base) {
  const Color light = lighten(base, 0.45f), dark = darken(base, 0.35f), deep = darken(base, 0.65f);
  for (int j = -r - 1; j <= r + 1; ++j)
    for (int i = -r - 1; i <= r + 1; ++i) {
      const int ai = std::abs(i), aj = std::abs(j);
      // A square of half-width r with its corners cut where the two distances add up to more than
      // 1.5 r. At r = 18 the limit is 27, so each flat side runs 9 pixels either way from its
      // middle.
      const bool inside = ai + aj <= r + r / 2 && ai <= r && aj <= r;
      const bool edge = ai + aj == r + r / 2 || ai == r || aj == r;
      if (!inside) continue;
      Color color = base;
      // The order of the tests settles the overlaps: the rim comes first, then the top facet,
      // which therefore stays light even at the right, where the side would otherwise be dark.
      if (edge) color = deep;
      else if (j < -r / 3) color = light;
      else if (j > r / 3 || i > r / 2) color = dark;
      c.blend(cx + i, cy + j, color);
    }
  pixel::rect(c, cx - r / 2, cy - r + 2, 2, 2, kHot);
}

Canvas three_gems() {
  Canvas c = art(kGems);
  const int w = c.width();
  gem(c, w / 2 - 24, 26, 18, kPalette[4]);
  gem(c, w / 2 + 24, 26, 18, kPalette[1]);
  // Drawn last because its cut corners overlap those of the two upper gems by a little, and it
  // should lie in front.
  gem(c, w / 2, 54, 18, kPalette[0]);
  return c;
}

Canvas crown() {
  Canvas c = art(kCrown);
  const Color gold = kAccent, light = kHot, dark = darken(kAccent, 0.45f);
  const char* rows[] = {"...#.......#.......#...", "..###.....###.....###..", "..###.....###.....###..",
                        "..####...#####...####..", "..#####.#######.#####..", "..###################..",
                        "..###################..", "..###################..", "..###################..",
                        "..###################..", "...#################...", "...#################..."};
  // High in its rectangle: the rectangle's foot reaches under the play button's top edge.
  const int x0 = (c.width() - 23) / 2, y0 = 2;
  // The bounds are written out, so the drawing must stay 12 rows of 23 characters.
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 23; ++i)
      if (rows[j][i] == '#') {
        // The rows run downwards, so the next row paints over this shadow wherever the crown
        // continues. It survives only under pixels with nothing below them.
        c.blend(x0 + i, y0 + j + 1, kCaseDeep);  // a hard shadow below
        // Rows 0 to 3 are light, 4 to 9 gold, and 10 and 11 dark.
        c.blend(x0 + i, y0 + j, j < 4 ? light : (j >= 10 ? dark : gold));
      }
  pixel::rect(c, x0 + 5, y0 + 8, 2, 2, kPalette[4]);
  pixel::rect(c, x0 + 10, y0 + 8, 2, 2, kPalette[0]);
  pixel::rect(c, x0 + 15, y0 + 8, 2, 2, kPalette[3]);
  return c;
}

// A raised picture button filling its canvas.
Canvas button(const AssetSpec& spec, Color base) {
  Canvas c = art(spec);
  // Set in by one pixel because bevel draws its outline outside the rectangle it is given. The
  // three rows taken off the height are why the painters below centre their symbols on height - 3.
  pixel::bevel(c, 1, 1, c.width() - 2, c.height() - 3, 6, base, lighten(base, 0.3f), darken(base, 0.45f), kCaseDeep);
  pixel::rect(c, 3, c.height() - 3, c.width() - 6, 2, with_alpha(kCaseDeep, 0.8f));  // the button's height
  return c;
}

Canvas play_button() {
  Canvas c = button(kPlay, kAccent);
  const int cx = c.width() / 2, cy = (c.height() - 3) / 2;
  for (int j = -18; j <= 18; ++j) {
    // The row is 30 long at the middle, 15 at j = 9 and empty at the tips. The multiplication has
    // to come first, as 30 / 18 alone is 1 in whole numbers. Starting 10 left of cx, a third of
    // the length, puts the triangle's centre of mass at cx.
    const int len = (18 - std::abs(j)) * 30 / 18;
    // The shadow lies two rows further down, where the arrow's own row is drawn two steps later
    // and covers it. This works only while j counts upwards.
    pixel::rect(c, cx - 10 + 2, cy + j + 2, len, 1, darken(kAccent, 0.45f));
    pixel::rect(c, cx - 10, cy + j, len, 1, kCaseDeep);
  }
  for (int i = 0; i < 3; ++i) pixel::rect(c, 14 + i * 6, cy - 1, 3, 3, darken(kAccent, 0.3f));
  for (int i = 0; i < 3; ++i) pixel::rect(c, c.width() - 30 + i * 6, cy - 1, 3, 3, darken(kAccent, 0.3f));
  return c;
}

Canvas statistics_button() {
  Canvas c = button(kStatistics, kCaseLight);
  // Three bars of 8 at a pitch of 11 span 30 pixels, so starting 15 left of the middle centres
  // them.
  const int base = c.height() - 16, x = c.width() / 2 - 15;
  const int heights[] = {14, 24, 34};
  for (int i = 0; i < 3; ++i) {
    // Bars stand on `base` and grow upwards, hence the subtraction. The shadow is one pixel to the
    // right and fits in the gap of 3 before the next bar.
    pixel::rect(c, x + i * 11 + 1, base - heights[i] + 1, 8, heights[i], kCaseDeep);
    pixel::rect(c, x + i * 11, base - heights[i], 8, heights[i], i == 2 ? kAccent : kInk);
  }
  return c;
}

Canvas achievements_button() {
  Canvas c = button(kAchievements, kCaseLight);
  const int cx = c.width() / 2, top = 12;
  Canvas cup(c.width(), c.height());
  pixel::round_rect(cup, cx - 12, top, 24, 18, 6, kAccent);
  // Squares off the top corners that the rounded rectangle gave the cup, leaving the bowl round
  // only at the bottom.
  pixel::rect(cup, cx - 12, top, 24, 6, kAccent);
  pixel::round_rect(cup, cx - 18, top + 2, 8, 10, 3, kAccent);
  // The opening of the handle is painted, not cut out, so its colour has to match the base colour
  // passed to button() above.
  pixel::round_rect(cup, cx - 16, top + 4, 4, 6, 2, kCaseLight);
  pixel::round_rect(cup, cx + 10, top + 2, 8, 10, 3, kAccent);
  pixel::round_rect(cup, cx + 12, top + 4, 4, 6, 2, kCaseLight);
  pixel::rect(cup, cx - 3, top + 17, 6, 8, kAccent);
  pixel::rect(cup, cx - 10, top + 25, 20, 5, kAccent);
  pixel::rect(cup, cx - 8, top + 3, 4, 8, kHot);
  Canvas shadow(c.width(), c.height());
  shadow.draw(cup);
  c.draw(Canvas(shadow).cropped(-1, -1, c.width(), c.height()), 0, 0);
  c.draw(cup);
  return c;
}

Canvas settings_button() {
  Canvas c = button(kSettings, kCaseLight);
  const float cx = c.width() / 2.0f, cy = (c.height() - 3) / 2.0f;
  // The first pass draws the whole gear one pixel down and right as a shadow, the second the gear
  // itself. Within a single pass the shadow could land on pixels of the gear already drawn.
  for (int pass = 0; pass < 2; ++pass)
    for (int j = 0; j < c.height(); ++j)
      for (int i = 0; i < c.width(); ++i) {
        const float dx = i + 0.5f - cx - (pass == 0 ? 1 : 0), dy = j + 0.5f - cy - (pass == 0 ? 1 : 0);
        const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
        // The cosine peaks eight times in a turn, giving eight teeth that reach 18 over a body of
        // 13. The threshold of 0.1 makes them slightly narrower than the gaps.
        const float outer = 13.0f + 5.0f * (std::cos(8.0f * a) > 0.1f ? 1.0f : 0.0f);
        if (r <= outer && r >= 6.0f) c.blend(i, j, pass == 0 ? kCaseDeep : kInk);
      }
  return c;
}

Canvas updates_button() {
  Canvas c = button(kUpdates, kCaseDark);
  const std::u32string label = U"UPDATES";
  const int tw = pixel::text_width(label, 2);
  // The 14 is the text's height, seven font rows at scale 2, and the 3 keeps the label centred on
  // the button's face. The label is 82 wide on a canvas of 93, so x is 5.
  const int x = (c.width() - tw) / 2, y = (c.height() - 3 - 14) / 2;
  pixel::text(c, x + 1, y + 1, label, kCaseDeep, 2);
  pixel::text(c, x, y, label, kInk, 2);
  return c;
}

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const AssetSpec> retro_home_assets() {
  return kAssets;
}

bool generate_retro_home(const GenContext& context) {
  bool ok = true;
  // write_image stands before `&& ok`, so it runs even after an earlier failure: the other
  // pictures are still attempted, and the result is false if one failed.
  auto write = [&](const AssetSpec& spec, const Canvas& canvas) { ok = context.write_image(spec, finish(canvas, spec)) && ok; };
  write(kFace, console_face());
  write(kPixels, optional_pixels());
  write(kLogo, logo());
  write(kGems, three_gems());
  write(kCrown, crown());
  write(kPlay, play_button());
  write(kStatistics, statistics_button());
  write(kAchievements, achievements_button());
  write(kSettings, settings_button());
  write(kUpdates, updates_button());
  return ok;
}

}  // namespace assetgen
