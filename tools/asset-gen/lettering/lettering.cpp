#include "lettering/lettering.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/gen_context.hpp"
#include "lettering/atlas_layout.hpp"
#include "paint/distance.hpp"

namespace assetgen {
namespace {

constexpr double kWeight = 690.0;
constexpr double kPixelSize = 174.0;
constexpr int kRowLimitMain = 1275;   // the main atlas and the atlases made like it
constexpr int kRowLimitSingle = 1024;
constexpr float kDistanceRange = 24.0f;  // pixels from the edge to the end of the red channel
// Texels to either side that the stored steps of the distance span: the shaders' rim direction
// compares distances this far apart (nearer ones would make it noisy).
constexpr int kStepReach = 3;

constexpr AssetSpec kMainAtlas{"feedback/lettering_atlas.png", AssetKind::Png, 1280, 1536};
constexpr AssetSpec kSingleAtlas{"feedback/single_clear_atlas.png", AssetKind::Png, 1024, 1320};
constexpr AssetSpec kApricotAtlas{"feedback/line-clears/apricot-clears/glyphs/apricot_glyphs.png",
                                  AssetKind::Png, 384, 256};
constexpr AssetSpec kChromeAtlas{"feedback/line-clears/chrom-clears/glyphs/chrome_glyphs.png",
                                 AssetKind::Png, 1280, 1536};
constexpr AssetSpec kAssets[] = {kMainAtlas, kSingleAtlas, kApricotAtlas, kChromeAtlas};

// The 42 characters of both clear-lettering tables, in their packing order: the clear words and
// the board-clear word of all six interface languages and "Combo %d".
constexpr char32_t kLetteringCodes[] = {
    U' ', U'!', U'¡', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9',
    U'A', U'B', U'C', U'D', U'F', U'N', U'P', U'S',
    U'a', U'b', U'c', U'e', U'f', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o', U'p', U'r',
    U's', U't', U'u', U'v', U'x', U'é'};

// The Apricot tier words' letters that the main atlas lacks.
constexpr char32_t kApricotCodes[] = {U'V', U'ü'};

// The chrome letters keep the region widths the chrome effect is tuned to: condensed glyphs
// that its 1.58-fold horizontal stretch widens again.
struct ChromeCell {
  char32_t code;
  int width;
};
constexpr ChromeCell kChromeCells[] = {
    {U'!', 113}, {U'0', 157}, {U'1', 117}, {U'2', 153}, {U'3', 156}, {U'4', 155}, {U'5', 155},
    {U'6', 156}, {U'7', 151}, {U'8', 158}, {U'9', 156}, {U'A', 155}, {U'C', 157}, {U'D', 158},
    {U'F', 142}, {U'S', 156}, {U'V', 153}, {U'a', 145}, {U'b', 147}, {U'c', 145}, {U'd', 147},
    {U'e', 146}, {U'f', 121}, {U'g', 147}, {U'h', 147}, {U'i', 110}, {U'j', 110}, {U'k', 142},
    {U'l', 110}, {U'm', 185}, {U'n', 147}, {U'o', 147}, {U'p', 147}, {U'q', 147}, {U'r', 141},
    {U's', 144}, {U't', 124}, {U'u', 147}, {U'v', 144}, {U'w', 170}, {U'x', 142}, {U'y', 144},
    {U'z', 136}, {U'ü', 147}};

struct Atlas {
  const AssetSpec* spec = nullptr;
  std::vector<char32_t> codes;
  std::vector<CellRect> cells;
  int margin = 38;
  double width_axis = 100.0;
  std::vector<double> scale_x;  // per glyph; 1 unless the cell width is fixed
};

std::string code_name(char32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

std::vector<int> advance_widths(const FontFace& face, const std::vector<char32_t>& codes, int margin) {
  std::vector<int> widths;
  for (char32_t code : codes)
    widths.push_back(static_cast<int>(std::lround(face.advance(code, kPixelSize))) + 2 * margin);
  return widths;
}

std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Blue: how much the red byte grows from kStepReach texels left to as many right, offset by 128
// and clamped to +-127. Filtering is linear, so one filtered read of it gives what the
// difference of two filtered reads of red would: the rim direction's x costs no reads of its
// own. Neighbours past the image's edge are taken as the sampler's clamp to the edge takes
// them; across cells alike, as the shaders' reads cross them too. A step passes the clamp only
// across a seam that a glyph's ink touches (the one-line j's tail), where the direction it gives
// turns by less than half a degree.
void store_distance_steps(engine::Image& image) {
  const int w = image.width, h = image.height;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &image.pixels[std::size_t(y) * w * 4];
    const auto red = [&](int x) { return int(row[std::size_t(std::clamp(x, 0, w - 1)) * 4]); };
    for (int x = 0; x < w; ++x)
      row[std::size_t(x) * 4 + 2] =
          std::uint8_t(128 + std::clamp(red(x + kStepReach) - red(x - kStepReach), -127, 127));
  }
}

// Draws every glyph of `atlas` into its cell; false with a reason when a glyph does not fit.
bool render_atlas(const GenContext& context, const FontFace& face, const Atlas& atlas, engine::Image& image) {
  image = engine::Image::filled(atlas.spec->width, atlas.spec->height, 0x0000FF00u);
  const GlyphBitmap cap = face.render(U'H', kPixelSize);
  const int cap_height = -cap.top;
  for (std::size_t i = 0; i < atlas.codes.size(); ++i) {
    const CellRect& cell = atlas.cells[i];
    if (cell.x + cell.width > image.width || cell.y + cell.height > image.height)
      return context.fail(std::string(atlas.spec->path) + ": cell of " + code_name(atlas.codes[i]) +
                          " lies outside the image");
    const int baseline = cell.height / 2 + cap_height / 2;
    const GlyphBitmap glyph = face.render(atlas.codes[i], kPixelSize, atlas.scale_x[i]);
    paint::Field coverage{cell.width, cell.height, std::vector<float>(static_cast<std::size_t>(cell.width) * cell.height)};
    for (int y = 0; y < glyph.coverage.height; ++y) {
      for (int x = 0; x < glyph.coverage.width; ++x) {
        const float c = glyph.coverage.pixels[static_cast<std::size_t>(y) * glyph.coverage.width + x] / 255.0f;
        if (c <= 0.0f) continue;
        const int cx = atlas.margin + glyph.left + x, cy = baseline + glyph.top + y;
        if (cx < 0 || cy < 0 || cx >= cell.width || cy >= cell.height)
          return context.fail(std::string(atlas.spec->path) + ": " + code_name(atlas.codes[i]) +
                              " reaches out of its cell");
        coverage.at(cx, cy) = c;
      }
    }
    const paint::Field distance = paint::signed_distance(coverage);
    for (int y = 0; y < cell.height; ++y) {
      const float height = std::clamp(static_cast<float>(y - (baseline - cap_height)) / cap_height, 0.0f, 1.0f);
      for (int x = 0; x < cell.width; ++x) {
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(cell.y + y) * image.width + cell.x + x) * 4];
        p[0] = to_byte(128.0f + distance.at(x, y) * 127.0f / kDistanceRange);
        p[1] = to_byte(height * 255.0f);
        p[3] = to_byte(coverage.at(x, y) * 255.0f);
      }
    }
  }
  store_distance_steps(image);
  return true;
}

std::string table_source(const char* header, const char* name_space, const Atlas& atlas) {
  std::string text = "// Generated by plinvor-asset-gen from the interface typeface with the atlas ";
  text += std::string(atlas.spec->path) + "; do not edit.\n#include \"" + header + "\"\n\nnamespace " +
          name_space + " {\n\nconst std::array<GlyphCell, " + std::to_string(atlas.codes.size()) +
          "> GLYPHS = {{\n";
  for (std::size_t i = 0; i < atlas.codes.size(); ++i) {
    const CellRect& c = atlas.cells[i];
    char line[96];
    std::snprintf(line, sizeof line, "    {0x%04X, {%d, %d, %d, %d}},\n", static_cast<unsigned>(atlas.codes[i]),
                  c.x, c.y, c.width, c.height);
    text += line;
  }
  text += "}};\n\n}  // namespace " + std::string(name_space) + "\n";
  return text;
}

}  // namespace

std::span<const AssetSpec> lettering_assets() {
  return kAssets;
}

bool generate_lettering(const GenContext& context) {
  const auto regular = context.font().face(kWeight, 100.0);
  const auto condensed = context.font().face(kWeight, 75.0);
  for (char32_t code : kLetteringCodes)
    if (!regular->has_glyph(code)) return context.fail(context.font().path() + ": no glyph for " + code_name(code));

  Atlas main{&kMainAtlas, {std::begin(kLetteringCodes), std::end(kLetteringCodes)}, {}, 38, 100.0, {}};
  main.cells = pack_shelves(advance_widths(*regular, main.codes, 38), 256, kRowLimitMain);
  Atlas single{&kSingleAtlas, main.codes, {}, 24, 100.0, {}};
  single.cells = pack_shelves(advance_widths(*regular, single.codes, 24), 220, kRowLimitSingle);
  Atlas apricot{&kApricotAtlas, {std::begin(kApricotCodes), std::end(kApricotCodes)}, {}, 38, 100.0, {}};
  apricot.cells = pack_shelves(advance_widths(*regular, apricot.codes, 38), 256, kRowLimitMain);
  Atlas chrome{&kChromeAtlas, {}, {}, 38, 75.0, {}};
  std::vector<int> chrome_widths;
  for (const ChromeCell& cell : kChromeCells) {
    chrome.codes.push_back(cell.code);
    chrome_widths.push_back(cell.width);
    chrome.scale_x.push_back((cell.width - 76) / condensed->advance(cell.code, kPixelSize));
  }
  chrome.cells = pack_shelves(chrome_widths, 256, kRowLimitMain);
  for (Atlas* atlas : {&main, &single, &apricot}) atlas->scale_x.assign(atlas->codes.size(), 1.0);

  engine::Image image;
  bool ok = true;
  for (const Atlas* atlas : {&main, &single, &apricot, &chrome}) {
    const FontFace& face = atlas->width_axis == 75.0 ? *condensed : *regular;
    ok = render_atlas(context, face, *atlas, image) && context.write_image(*atlas->spec, image) && ok;
  }
  ok = context.write_source("feedback/lettering_metrics.cpp",
                            table_source("feedback/lettering_metrics.hpp", "feedback::lettering_metrics", main)) && ok;
  ok = context.write_source("feedback/single_clear_metrics.cpp",
                            table_source("feedback/single_clear_metrics.hpp", "feedback::single_clear_metrics", single)) && ok;
  ok = context.write_source("feedback/apricot_glyph_metrics.cpp",
                            table_source("feedback/apricot_glyph_metrics.hpp", "feedback::apricot_glyph_metrics", apricot)) && ok;
  ok = context.write_source("feedback/chrome_glyph_metrics.cpp",
                            table_source("feedback/chrome_glyph_metrics.hpp", "feedback::chrome_glyph_metrics", chrome)) && ok;
  return ok;
}

}  // namespace assetgen
