#include "clay/clay.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "clay/clay_surface.hpp"
#include "core/gen_context.hpp"
#include "engine/imaging/normal_map.hpp"
#include "engine/os/base64.hpp"
#include "paint/canvas.hpp"
#include "paint/noise.hpp"
#include "paint/relief.hpp"
#include "paint/shapes.hpp"
#include "paint/svg.hpp"
#include "plush/plush_shapes.hpp"
#include "themes/zudev/view/clay_frame.hpp"
#include "themes/zudev/view/clay_surface.hpp"

namespace assetgen {
namespace {

using namespace paint;

#define MENU(name, w, h) AssetSpec{"themes/zudev/menu/" name ".png", AssetKind::Png, w, h}
constexpr AssetSpec kLogo = MENU("logo", 1200, 540);
constexpr AssetSpec kHomeGround = MENU("home-ground", 720, 1280);
constexpr AssetSpec kHomeHeart = MENU("home-heart", 960, 320);
constexpr AssetSpec kBlueButton = MENU("blue-button", 1096, 428);
constexpr AssetSpec kCreamButton = MENU("cream-button", 600, 240);
constexpr AssetSpec kCreamRound = MENU("cream-round", 308, 308);
constexpr AssetSpec kPauseCard = MENU("pause-card", 1120, 800);
constexpr AssetSpec kSettingsCard = MENU("settings-card", 1280, 280);
#undef MENU
constexpr AssetSpec kMenuAssets[] = {kLogo, kHomeGround, kHomeHeart, kBlueButton, kCreamButton, kCreamRound, kPauseCard, kSettingsCard};

#define RUNTIME(name, w, h) AssetSpec{"themes/zudev/assets/runtime/" name ".png", AssetKind::Png, w, h}
constexpr AssetSpec kAlbedoAtlas = RUNTIME("clay-albedo-atlas", 768, 768);
constexpr AssetSpec kNormalAtlas = RUNTIME("clay-normal-atlas", 768, 768);
constexpr AssetSpec kRoughnessAtlas = RUNTIME("clay-roughness-atlas", 768, 768);
// The board photo: 137 pixels a cell, the board's cells from (116.5, 114.5), as the receiver
// mesh maps it.
constexpr AssetSpec kTray = RUNTIME("clay-tray", 1324, 1285);
constexpr AssetSpec kGroundHeight = RUNTIME("ground-sculpt-height", 720, 1280);
constexpr AssetSpec kGroundNormal = RUNTIME("ground-sculpt-normal", 720, 1280);
constexpr AssetSpec kGroundPigment = RUNTIME("ground-sculpt-pigment", 720, 1280);
#undef RUNTIME
constexpr AssetSpec kViewAssets[] = {kAlbedoAtlas, kNormalAtlas, kRoughnessAtlas, kTray, kGroundHeight, kGroundNormal, kGroundPigment};

const Color kSurface = hex(0xFAF6ED);
const Color kPalette[] = {hex(0x2456AA), hex(0xC94568), hex(0x4C8526)};

// A faint fingerprint: ridges round a centre, fading out.
float fingerprint(float x, float y, float cx, float cy, float size) {
  const float r = length(x - cx, (y - cy) * 1.25f);
  return std::sin(r * 1.1f) * std::exp(-r / size);
}

// A soft lump of clay in `shape`: puffed up from its edge, with fingerprints and faint smears,
// lit from the upper left with a little of clay's sheen.
Canvas clay_piece(const std::string& shape, int w, int h, Color color, float puff, unsigned seed) {
  const Canvas mask = rasterize(svg_document(w, h, shape), w, h);
  Field coverage{w + 4, h + 4, std::vector<float>(static_cast<std::size_t>(w + 4) * (h + 4))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) coverage.at(x + 2, y + 2) = mask.get(x, y).a;
  const Field distance = signed_distance(coverage);
  Random random(seed);
  const float fx = random.uniform(0.2f, 0.8f) * w, fy = random.uniform(0.2f, 0.8f) * h;
  const NoiseGrid smear(seed + 5, 0.01f, 0.02f, 3, w, h, 4);
  Field height{w, h, std::vector<float>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = std::clamp(distance.at(x + 2, y + 2) / puff, 0.0f, 1.0f);
      height.at(x, y) = puff * 0.6f * std::sqrt(1.0f - (1.0f - u) * (1.0f - u)) * (1.0f + 0.015f * smear.at(x, y)) +
                        0.5f * fingerprint(x + 0.5f, y + 0.5f, fx, fy, 26.0f) * u;
    }
  Canvas out(w, h);
  out.fill([&](float px, float py) {
    const int x = static_cast<int>(px), y = static_cast<int>(py);
    const float a = coverage.at(x + 2, y + 2);
    if (a <= 0.0f) return Color{};
    const Vec3 n = normal_at(height, x, y, 1.0f);
    const float light = 0.38f + 0.70f * diffuse(n);
    const float sheen = 0.10f * specular(n, 22.0f);
    auto channel = [&](float c) { return to_srgb(to_linear(c) * light + sheen); };
    return Color{channel(color.r), channel(color.g), channel(color.b), a};
  });
  return out;
}

Canvas with_shadow(const Canvas& piece, float dy, float sigma, float strength = 0.28f) {
  Canvas shadow(piece.width(), piece.height());
  shadow.fill([&](float x, float y) {
    const int sx = static_cast<int>(x), sy = static_cast<int>(y - dy);
    if (sy < 0) return Color{};
    return hex(0x4A4032, strength * piece.get(sx, sy).a);
  });
  Canvas out = shadow.blurred(sigma);
  out.draw(piece);
  return out;
}

Canvas pill(int w, int h, Color color, unsigned seed, float margin = 12.0f) {
  const float r = (h - 2 * margin) / 2;
  return with_shadow(clay_piece(rounded_rect_svg(margin, margin - 4, w - 2 * margin, h - 2 * margin, r), w, h, color, r * 0.9f, seed), 6.0f, 6.0f);
}

Canvas slab(int w, int h, Color color, float radius, unsigned seed) {
  return with_shadow(clay_piece(rounded_rect_svg(14, 10, w - 28.0f, h - 28.0f, radius), w, h, color, 34.0f, seed), 7.0f, 7.0f);
}

Canvas logo(const GenContext& context) {
  const int w = kLogo.width, h = kLogo.height;
  const auto face = context.font().face(700.0, 100.0);
  const std::u32string text = U"Plinvor";
  double width = 0;
  for (const PlacedGlyph& g : face->layout(text, 100.0)) width = std::max(width, g.x + g.advance);
  const double size = 100.0 * 1020.0 / width;
  const std::vector<PlacedGlyph> glyphs = face->layout(text, size);
  const double left = (w - 1020.0) / 2, baseline = h / 2.0 + 0.72 * size / 2;
  Canvas out(w, h);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const std::string shape = "<path transform=\"translate(" + point(left, baseline) + ")\" d=\"" + glyphs[i].path + "\" fill=\"#FFFFFF\"/>";
    out.draw(clay_piece(shape, w, h, lighten(kPalette[i % 3], 0.08f), 26.0f, 200 + static_cast<unsigned>(i)));
  }
  return with_shadow(out, 8.0f, 8.0f, 0.32f);
}

Canvas home_heart() {
  Canvas out(kHomeHeart.width, kHomeHeart.height);
  for (int i = 0; i < 3; ++i) {
    const float c = 160.0f;
    const float half = 92.0f;  // a block turned by 45 degrees fills its 320-pixel frame
    const std::string shape = "<rect x=\"" + num(c - half) + "\" y=\"" + num(c - half) + "\" width=\"" + num(2 * half) + "\" height=\"" +
                              num(2 * half) + "\" rx=\"34\" transform=\"rotate(45 " + point(c, c) + ")\" fill=\"#FFFFFF\"/>";
    out.draw(with_shadow(clay_piece(shape, 320, 320, kPalette[i], 40.0f, 300 + i), 6.0f, 6.0f), i * 320, 0);
  }
  return out;
}

Canvas home_ground() {
  SmearSettings settings{kHomeGround.width, kHomeGround.height, 410, 260, 190.0f, 58.0f, 40};
  const Field lit = lit_relief(clay_smears(settings), 14.0f);
  Canvas out(settings.width, settings.height);
  out.fill([&](float x, float y) {
    const float v = std::clamp(lit.at(static_cast<int>(x), static_cast<int>(y)), 0.0f, 1.0f);
    return scale_rgb(kSurface, 0.80f + 0.32f * v);
  });
  return out;
}

// --- the 3D view's images ---

// Detail heights of one form's surface: fingerprints, thumb smears and dents.
Field form_detail(int size, unsigned seed) {
  Field h{size, size, std::vector<float>(static_cast<std::size_t>(size) * size)};
  Random random(seed);
  const Noise smear(seed + 1);
  float cx[3], cy[3];
  for (int k = 0; k < 3; ++k) cx[k] = random.uniform(0.15f, 0.85f) * size, cy[k] = random.uniform(0.15f, 0.85f) * size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0.5f * smear.fbm(x * 0.008f + seed, y * 0.03f, 3);
      for (int k = 0; k < 3; ++k) v += 0.35f * fingerprint(x + 0.5f, y + 0.5f, cx[k], cy[k], 30.0f);
      h.at(x, y) = v;
    }
  return h;
}

engine::Image grey_image(const Field& f, float scale, float offset) {
  engine::Image image = engine::Image::filled(f.width, f.height, 0x000000FFu);
  for (std::size_t i = 0; i < f.values.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(std::clamp(std::lround((f.values[i] * scale + offset) * 255.0f), 0L, 255L));
    image.pixels[i * 4] = image.pixels[i * 4 + 1] = image.pixels[i * 4 + 2] = v;
  }
  return image;
}

struct Atlases {
  engine::Image albedo, normal, roughness;
};

Atlases form_atlases() {
  constexpr int cell = 256, columns = 3;
  Field heights{cell * columns, cell * columns, std::vector<float>(static_cast<std::size_t>(cell * columns) * cell * columns)};
  for (int form = 0; form < 9; ++form) {
    const Field detail = form_detail(cell, 500 + form);
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) heights.at((form % columns) * cell + x, (form / columns) * cell + y) = detail.at(x, y);
  }
  Atlases out;
  const NoiseGrid mottle(520, 0.02f, 0.02f, 3, heights.width, heights.height, 4);
  Field albedo = heights, roughness = heights;
  for (int y = 0; y < heights.height; ++y)
    for (int x = 0; x < heights.width; ++x) {
      albedo.at(x, y) = 0.90f + 0.06f * mottle.at(x, y) - 0.04f * std::max(0.0f, -heights.at(x, y));
      roughness.at(x, y) = 0.72f - 0.10f * heights.at(x, y) + 0.05f * mottle.at(x * 2.5f + 7, y * 2.5f);
    }
  out.albedo = grey_image(albedo, 1.0f, 0.0f);
  out.roughness = grey_image(roughness, 1.0f, 0.0f);
  out.normal = engine::height_to_normal_map(grey_image(heights, 0.25f, 0.5f), 4.0f);
  return out;
}

// The tray photo, rendered from the board's own height field through the receiver's mapping:
// each pixel is the receiver point whose texture coordinates it holds, shaded by the scene's
// key lamp, so the wells of the photo sit exactly on the wells of the mesh. Outside the slab's
// rounded outline it is transparent.
Canvas tray_photo() {
  const int w = kTray.width, h = kTray.height;
  const float z_step = themes::ClayFrame::Z_STEP;
  const float tilt = std::tan(themes::ClayFrame::TILT);
  const float depth = z_step * 1285.0f / 137.0f;
  const float origin_z = -(662.5f / 1285.0f - 0.5f) * depth;
  const float texel = 10.047f / static_cast<float>(w);  // world units a pixel, across
  const Vec3 light = normalized({-1.2f, -4.9f, 7.0f});  // the key lamp, in picture axes
  const NoiseGrid mottle(530, 0.01f, 0.01f, 3, w, h, 6);
  Canvas out(w, h);
  out.fill([&](float px, float py) {
    const float x = (px / static_cast<float>(w) - 0.5f) * 10.047f - 0.020f;
    const float sunk = (py / static_cast<float>(h) - 0.5f) * depth + origin_z;
    // The mapping slides a vertex up the view axis by its height above the well floors.
    float z = sunk;
    for (int k = 0; k < 6; ++k) z = sunk + tilt * (themes::board_height({x, z}) - 0.015f);
    const float o = sd_round_box(x, z, 0.0f, 0.0f, 4.16f + 0.40f, 4.0f * z_step + 0.40f, 0.5f) / texel;
    if (o > 1.0f) return Color{};
    const float e = 0.004f;
    const float dx = (themes::board_height({x + e, z}) - themes::board_height({x - e, z})) / (2 * e);
    const float dz = (themes::board_height({x, z + e}) - themes::board_height({x, z - e})) / (2 * e);
    const Vec3 n = normalized({-dx, -dz, 1.0f});
    const float floor_shade = 0.90f + 0.10f * (themes::board_height({x, z}) - 0.015f) / 0.155f;
    const float lit = (0.70f + 0.34f * diffuse(n, light)) * floor_shade + 0.03f * mottle.at(px, py);
    return with_alpha(scale_rgb(Color{1.0f, 0.985f, 0.955f, 1.0f}, lit), coverage(o, 1.5f));
  });
  return out;
}

std::string relief_source(const std::vector<std::uint8_t>& png) {
  const std::string text = engine::base64_encode(png);
  std::string source =
      "// Generated by plinvor-asset-gen (clay view module): the grey relief of smeared clay, a 512 x 910\n"
      "// RGB PNG as standard Base64 text; do not edit.\n#include \"themes/zudev/clay_relief.hpp\"\n\n"
      "namespace themes {\n\nconst std::string_view CLAY_RELIEF_PNG =\n";
  for (std::size_t i = 0; i < text.size(); i += 76) source += "    \"" + text.substr(i, 76) + "\"\n";
  source += "    ;\n\n}  // namespace themes\n";
  return source;
}

// The relief the 2D clay programs stretch across the view: lit from the upper left, its values
// fitted to 77..198 with nine in ten between 141 and 164 around a mean of 153, and its top edge a
// little lighter.
engine::Image clay_relief() {
  SmearSettings settings;
  settings.seed = 610;
  Field lit = lit_relief(clay_smears(settings), 9.0f);
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < lit.width; ++x) lit.at(x, y) += 0.06f * std::exp(-y / 45.0f);
  fit_distribution(lit, 77.0f, 141.0f, 153.0f, 164.0f, 198.0f);
  engine::Image image = engine::Image::filled(lit.width, lit.height, 0x000000FFu);
  for (std::size_t i = 0; i < lit.values.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(std::clamp(std::lround(lit.values[i]), 0L, 255L));
    image.pixels[i * 4] = image.pixels[i * 4 + 1] = image.pixels[i * 4 + 2] = v;
  }
  return image;
}

}  // namespace

std::span<const AssetSpec> clay_menu_assets() {
  return kMenuAssets;
}

std::span<const AssetSpec> clay_view_assets() {
  return kViewAssets;
}

bool generate_clay_menu(const GenContext& context) {
  bool ok = true;
  auto write = [&](const AssetSpec& spec, const Canvas& canvas) { ok = context.write_image(spec, canvas.to_image()) && ok; };
  write(kLogo, logo(context));
  write(kHomeHeart, home_heart());
  write(kBlueButton, pill(kBlueButton.width, kBlueButton.height, kPalette[0], 401));
  write(kCreamButton, pill(kCreamButton.width, kCreamButton.height, kSurface, 402));
  write(kCreamRound, with_shadow(clay_piece("<circle cx=\"154\" cy=\"150\" r=\"140\" fill=\"#FFFFFF\"/>", 308, 308, kSurface, 60.0f, 403), 6.0f, 6.0f));
  write(kPauseCard, slab(kPauseCard.width, kPauseCard.height, kSurface, 60.0f, 404));
  write(kSettingsCard, slab(kSettingsCard.width, kSettingsCard.height, kSurface, 50.0f, 405));
  write(kHomeGround, home_ground());
  return ok;
}

bool generate_clay_view(const GenContext& context) {
  bool ok = true;
  const Atlases atlases = form_atlases();
  ok = context.write_image(kAlbedoAtlas, atlases.albedo) && ok;
  ok = context.write_image(kNormalAtlas, atlases.normal) && ok;
  ok = context.write_image(kRoughnessAtlas, atlases.roughness) && ok;
  ok = context.write_image(kTray, tray_photo().to_image()) && ok;
  SmearSettings ground{kGroundHeight.width, kGroundHeight.height, 620, 240, 200.0f, 64.0f, 30};
  const Field heights = clay_smears(ground);
  ok = context.write_image(kGroundHeight, grey_image(heights, 0.28f, 0.5f)) && ok;
  ok = context.write_image(kGroundNormal, engine::height_to_normal_map(grey_image(heights, 0.28f, 0.5f), 5.0f)) && ok;
  Field tone = heights;
  const NoiseGrid pigment(630, 0.004f, 0.004f, 4, tone.width, tone.height, 8);
  for (int y = 0; y < tone.height; ++y)
    for (int x = 0; x < tone.width; ++x) tone.at(x, y) = 0.5f + 0.35f * pigment.at(x, y) - 0.1f * heights.at(x, y);
  ok = context.write_image(kGroundPigment, grey_image(tone, 1.0f, 0.0f)) && ok;
  const std::vector<std::uint8_t> relief = encode_png_file(clay_relief(), PngOptions{.rgb = true, .physical_size = false});
  if (relief.empty()) return context.fail("clay relief: the encoder failed");
  ok = context.write_source("themes/zudev/clay_relief_png.cpp", relief_source(relief)) && ok;
  return ok;
}

}  // namespace assetgen
