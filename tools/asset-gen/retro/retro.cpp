#include "retro/retro.hpp"

#include <algorithm>
#include <cmath>

#include "core/gen_context.hpp"
#include "paint/noise.hpp"
#include "retro/pixel_art.hpp"
#include "retro/retro_palette.hpp"

namespace assetgen {
namespace {

using namespace paint;
using namespace retro;

// The pictures are stored one texel per art pixel: the look draws them with nearest filtering,
// which shows the same pixels as a picture enlarged in whole art pixels would, while the
// rasteriser reads a sixteenth of the texels and the first show decodes and uploads a
// sixteenth of the bytes. The sizes below are those of the design, in units at twice the
// 720-wide screen: four of them per art pixel (six for a tile).
constexpr int kScale = 4;      // design units per art pixel
constexpr int kTileScale = 6;  // a tile's 24 art pixels over its 144 units

#define RETRO(name, w, h, scale) \
  AssetSpec{"themes/retro-handheld/art/" name ".webp", AssetKind::Webp, (w) / (scale), (h) / (scale)}
constexpr AssetSpec kCaseTop = RETRO("case-top", 1440, 88, kScale);
constexpr AssetSpec kCaseMiddle = RETRO("case-middle", 1440, 2144, kScale);
constexpr AssetSpec kCaseBottom = RETRO("case-bottom", 1440, 328, kScale);
constexpr AssetSpec kLcdBoard = RETRO("lcd-board", 1276, 1276, kScale);
constexpr AssetSpec kSettings = RETRO("settings", 156, 156, kScale);
constexpr AssetSpec kTray = RETRO("tray", 1268, 412, kScale);
constexpr AssetSpec kTiles[] = {RETRO("blue", 144, 144, kTileScale), RETRO("yellow", 144, 144, kTileScale),
                                RETRO("purple", 144, 144, kTileScale), RETRO("green", 144, 144, kTileScale),
                                RETRO("red", 144, 144, kTileScale)};
#undef RETRO
constexpr AssetSpec kAssets[] = {kCaseTop, kCaseMiddle, kCaseBottom, kLcdBoard, kSettings, kTray,
                                 kTiles[0], kTiles[1], kTiles[2], kTiles[3], kTiles[4]};

Canvas art(const AssetSpec& spec) {
  return Canvas(spec.width, spec.height);
}

// The plastic of the case: its colour with a faint fixed speckle, as moulded plastic has.
void plastic(Canvas& c, int x, int y, int w, int h, unsigned seed) {
  pixel::rect(c, x, y, w, h, kCase);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const float r = hash01(i, j, seed);
      if (r < 0.035f) c.blend(i, j, kCaseLight);
      else if (r > 0.965f) c.blend(i, j, kCaseDark);
    }
}

Canvas case_top() {
  Canvas c = art(kCaseTop);
  const int w = c.width(), h = c.height();
  pixel::round_rect(c, 0, 0, w, h + 8, 8, kCaseDeep);
  Canvas body(w, h);
  plastic(body, 0, 0, w, h, 11);
  c.draw(body);
  pixel::round_rect(c, 0, 0, w, 3, 2, kCaseLight);       // the lit top edge
  pixel::rect(c, 2, 3, w - 4, 1, with_alpha(kCaseLight, 0.5f));
  pixel::rect(c, 0, h - 2, w, 1, kCaseDark);             // the seam to the face
  pixel::rect(c, 0, h - 1, w, 1, with_alpha(kCaseLight, 0.6f));
  // Power lamp and its label at the left.
  pixel::disc(c, 14.0f, 11.0f, 2.4f, hex(0x2E1E22));
  pixel::disc(c, 14.0f, 11.0f, 1.6f, hex(0xFF5A48));
  c.blend(13, 10, kHot);
  pixel::text(c, 20, 8, U"POWER", with_alpha(kInk, 0.45f));
  // Ridges of the cartridge slot at the right.
  for (int i = 0; i < 6; ++i) pixel::rect(c, w - 60 + i * 8, 7, 5, 8, kCaseDark);
  return c;
}

Canvas case_middle() {
  Canvas c = art(kCaseMiddle);
  const int w = c.width(), h = c.height();
  plastic(c, 0, 0, w, h, 12);
  // Rails down both sides: lit on the left, shaded on the right, like the rounded flanks of
  // the console. Nothing runs across, so the slice stretches to any height.
  pixel::rect(c, 0, 0, 3, h, kCaseLight);
  pixel::rect(c, 3, 0, 2, h, with_alpha(kCaseLight, 0.45f));
  pixel::rect(c, w - 5, 0, 2, h, with_alpha(kCaseDark, 0.6f));
  pixel::rect(c, w - 3, 0, 3, h, kCaseDeep);
  pixel::dither(c, 5, 0, 6, h, with_alpha(kCaseLight, 0.5f), 0.25f);
  pixel::dither(c, w - 11, 0, 6, h, kCaseDark, 0.3f);
  return c;
}

Canvas case_bottom() {
  Canvas c = art(kCaseBottom);
  const int w = c.width(), h = c.height();
  pixel::round_rect(c, 0, -10, w, h + 10, 14, kCaseDeep);
  Canvas body(w, h);
  plastic(body, 0, 0, w, h, 13);
  body.mask([&](float x, float y) {
    const float r = 13.0f;
    const float cx = std::clamp(x, r, w - r), cy = std::min(y, h - 1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r ? 1.0f : 0.0f;
  });
  c.draw(body);
  pixel::rect(c, 0, 0, 3, h - 10, kCaseLight);
  pixel::rect(c, w - 3, 0, 3, h - 10, kCaseDeep);
  // Speaker grille: slanted slots at the lower right.
  for (int i = 0; i < 6; ++i) {
    const int x = w - 92 + i * 11, y = h - 46;
    for (int k = 0; k < 22; ++k) {
      pixel::rect(c, x + k / 3, y + k, 3, 1, kCaseDeep);
      c.blend(x + k / 3 + 3, y + k, with_alpha(kCaseLight, 0.6f));
    }
  }
  // The maker's plate, pressed into the plastic.
  const std::u32string name = U"PLINVOR";
  const int tw = pixel::text_width(name, 2);
  pixel::text(c, 28, h - 40, name, kCaseDeep, 2);
  pixel::text(c, 27, h - 41, name, with_alpha(kCaseLight, 0.8f), 2);
  pixel::rect(c, 28, h - 20, tw, 1, with_alpha(kAccent, 0.7f));
  return c;
}

// The LCD panel: a dark rounded bezel round a grey-green screen with a faint dot grid.
Canvas lcd_board() {
  Canvas c = art(kLcdBoard);
  const int s = c.width();
  pixel::round_rect(c, 0, 0, s, s, 13, kCaseDeep);
  pixel::round_rect(c, 1, 1, s - 2, s - 2, 12, hex(0x3B3033));
  pixel::inset(c, 5, 5, s - 10, s - 10, 8, kLcd, hex(0xB8AF97), kLcdDeep);
  // The board's cells sit 12 art pixels in (24 units) at a pitch of 18.5 art pixels: a faint
  // dot grid of the panel between them.
  for (int j = 8; j < s - 8; j += 2)
    for (int i = 8; i < s - 8; i += 2) c.blend(i, j, with_alpha(kLcdDeep, 0.16f));
  // The top and left edges of the glass catch a shadow from the bezel.
  pixel::rect(c, 6, 6, s - 12, 2, with_alpha(kShade, 0.35f));
  pixel::rect(c, 6, 8, 2, s - 14, with_alpha(kShade, 0.25f));
  return c;
}

Canvas tray() {
  Canvas c = art(kTray);
  const int w = c.width(), h = c.height();
  pixel::bevel(c, 0, 0, w, h, 10, kCase, kCaseLight, kCaseDeep, {});
  // The bed: 26 units in at the sides, 27 at the top, 16 at the bottom (13, 14 and 8 art px).
  pixel::inset(c, 13, 14, w - 26, h - 22, 7, hex(0x3C3236), kCaseLight, kCaseDeep);
  pixel::dither(c, 14, 15, w - 28, h - 24, with_alpha(kCaseDark, 0.7f), 0.25f);
  // Three grip dots on the top rim.
  for (int i = -1; i <= 1; ++i) pixel::rect(c, w / 2 + i * 8 - 1, 5, 3, 3, kCaseDark);
  return c;
}

Canvas settings() {
  Canvas c = art(kSettings);
  const int s = c.width();
  const float m = s / 2.0f;
  pixel::disc(c, m, m + 1, 18.5f, kCaseDeep);
  pixel::disc(c, m, m, 18.0f, kCaseDark);
  pixel::disc(c, m - 0.5f, m - 0.5f, 16.5f, kCase);
  pixel::disc(c, m - 2.0f, m - 3.0f, 7.0f, with_alpha(kCaseLight, 0.5f));
  // A gear of eight teeth in cream.
  for (int j = 0; j < s; ++j)
    for (int i = 0; i < s; ++i) {
      const float dx = i + 0.5f - m, dy = j + 0.5f - m, r = std::sqrt(dx * dx + dy * dy);
      const float a = std::atan2(dy, dx);
      const float outer = 8.0f + 3.0f * (std::cos(8.0f * a) > 0.0f ? 1.0f : 0.0f);
      if (r <= outer && r >= 3.2f) c.blend(i, j, kInk);
    }
  return c;
}

// A block: 24 art pixels, three units each of the 72-unit tile.
Canvas tile(Color base) {
  constexpr int s = kTiles[0].width;
  Canvas c(s, s);
  const Color light = lighten(base, 0.38f), dark = darken(base, 0.32f), deep = darken(base, 0.6f);
  pixel::rect(c, 0, 0, s, s, deep);
  pixel::rect(c, 1, 1, s - 2, s - 2, dark);
  pixel::rect(c, 1, 1, s - 3, s - 3, light);
  pixel::rect(c, 3, 3, s - 6, s - 6, base);
  // A shine in the top left corner and a notch of shadow at the bottom right.
  pixel::rect(c, 4, 4, 4, 2, lighten(base, 0.7f));
  pixel::rect(c, 4, 6, 2, 2, lighten(base, 0.7f));
  pixel::rect(c, s - 8, s - 5, 4, 1, darken(base, 0.15f));
  pixel::rect(c, s - 5, s - 8, 1, 4, darken(base, 0.15f));
  return c;
}

}  // namespace

std::span<const AssetSpec> retro_assets() {
  return kAssets;
}

bool generate_retro(const GenContext& context) {
  bool ok = true;
  auto write = [&](const AssetSpec& spec, const Canvas& canvas) { ok = context.write_image(spec, canvas.to_image()) && ok; };
  write(kCaseTop, case_top());
  write(kCaseMiddle, case_middle());
  write(kCaseBottom, case_bottom());
  write(kLcdBoard, lcd_board());
  write(kTray, tray());
  write(kSettings, settings());
  for (int i = 0; i < 5; ++i) write(kTiles[i], tile(kPalette[i]));
  return ok;
}

}  // namespace assetgen
