#include "themes/art/bleistift/pencil_hud.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/imaging/svg_raster.hpp"

namespace themes {

namespace {

constexpr int kArtSide = 96;

struct Kit {
  bool prepared = false;
  std::shared_ptr<engine::ShaderMaterial> paint;
  std::shared_ptr<engine::ShaderMaterial> score_paint;
  std::shared_ptr<engine::Texture> crown;
  std::shared_ptr<engine::Texture> gear;
  std::shared_ptr<engine::Font> lettering;
};

Kit& kit() {
  static Kit k;
  return k;
}

// A fixed wobble, so the drawn lines look hand-made and every run draws the same ones.
float wobble(int i, float amount) {
  return amount * std::sin(float(i) * 2.399f + 0.7f) * std::cos(float(i) * 1.31f);
}

std::string point(float x, float y) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f,%.1f", double(x), double(y));
  return text;
}

// The outline twice: a firm stroke and a lighter second pass slightly off, as a pencil does.
std::string sketched(const std::string& path) {
  return "<path d='" + path +
         "' fill='none' stroke='#262427' stroke-width='5.2' stroke-linecap='round' "
         "stroke-linejoin='round'/>"
         "<path d='" +
         path +
         "' transform='translate(1.6,-1.2) rotate(0.8 48 48)' fill='none' stroke='#262427' "
         "stroke-opacity='0.5' stroke-width='2.4' stroke-linecap='round' "
         "stroke-linejoin='round'/>";
}

std::shared_ptr<engine::Texture> drawn(const std::string& svg) {
  return engine::Texture::from_image(engine::rasterize_svg_to_size(svg, kArtSide, kArtSide));
}

std::shared_ptr<engine::Font> slanted_lettering(const std::shared_ptr<engine::Font>& base) {
  auto vector = std::dynamic_pointer_cast<engine::VectorFont>(base);
  if (!vector) return base;
  engine::FontVariation variation;
  variation.weight = PencilHud::LETTERING_WEIGHT;
  variation.width = PencilHud::LETTERING_WIDTH;
  variation.slant = PencilHud::LETTERING_SLANT;
  std::shared_ptr<engine::VectorFont> lettering = vector->with_variation(variation);
  if (lettering) lettering->set_fallbacks(vector->fallbacks());
  return lettering ? lettering : base;
}

}  // namespace

std::string PencilHud::crown_svg() {
  // Five points over a band, with a dot on each of the three tall ones.
  const float pts[][2] = {{14, 72}, {11, 31}, {31, 51}, {48, 20}, {65, 51}, {85, 31}, {82, 72}};
  std::string outline = "M" + point(pts[0][0], pts[0][1]);
  for (int i = 1; i < 7; ++i) {
    outline += " L" + point(pts[i][0] + wobble(i, 1.4f), pts[i][1] + wobble(i + 7, 1.4f));
  }
  outline += " Z";
  std::string band = "M" + point(15, 62) + " Q" + point(48, 60 + wobble(3, 2)) + " " +
                     point(81, 63);
  std::string hatch;
  for (int i = 0; i < 5; ++i) {
    const float x = 22.0f + 12.0f * float(i);
    hatch += "M" + point(x, 71) + " L" + point(x + 6 + wobble(i, 1.5f), 64) + " ";
  }
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' "
                    "viewBox='0 0 96 96'>";
  svg += sketched(outline) + sketched(band);
  svg += "<path d='" + hatch +
         "' fill='none' stroke='#262427' stroke-opacity='0.55' stroke-width='2' "
         "stroke-linecap='round'/>";
  for (int i : {1, 3, 5}) {
    svg += "<circle cx='" + std::to_string(int(pts[i][0])) + "' cy='" +
           std::to_string(int(pts[i][1]) - 5) +
           "' r='4.2' fill='none' stroke='#262427' stroke-width='3'/>";
  }
  svg += "</svg>";
  return svg;
}

std::string PencilHud::gear_svg() {
  // Eight teeth round a ring, drawn as one wobbling line, and the hub.
  constexpr int kTeeth = 8;
  std::string outline;
  // Points of the tooth profile: valley, rise, top, fall.
  const float tau = 6.2831853f;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = float(i) * tau / float(kTeeth);
    const float spread = tau / float(kTeeth);
    const float profile[4][2] = {{-0.50f, 27.0f}, {-0.22f, 27.0f}, {-0.14f, 38.0f}, {0.14f, 38.0f}};
    for (int k = 0; k < 4; ++k) {
      const float angle = a + profile[k][0] * spread;
      const float radius = profile[k][1] + wobble(i * 4 + k, 1.1f);
      const std::string p = point(48.0f + radius * std::cos(angle), 48.0f + radius * std::sin(angle));
      outline += (outline.empty() ? "M" : " L") + p;
    }
    const float angle = a + 0.22f * spread;
    outline += " L" + point(48.0f + (27.0f + wobble(i, 1.0f)) * std::cos(angle),
                            48.0f + (27.0f + wobble(i, 1.0f)) * std::sin(angle));
  }
  outline += " Z";
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' "
                    "viewBox='0 0 96 96'>";
  svg += sketched(outline);
  svg += sketched("M" + point(59, 48) + " A11,11 0 1,1 " + point(58.6f, 45.5f));
  svg += "</svg>";
  return svg;
}

void PencilHud::prepare(const std::shared_ptr<engine::Font>& base_font) {
  Kit& k = kit();
  if (k.prepared) return;
  k.prepared = true;
  std::shared_ptr<engine::Shader> ink = engine::Shader::load(INK_SHADER);
  k.paint = std::make_shared<engine::ShaderMaterial>(ink);
  k.score_paint = std::make_shared<engine::ShaderMaterial>(ink);
  k.score_paint->set_shader_parameter("score_ink", true);
  for (const auto& material : {k.paint, k.score_paint}) {
    material->set_shader_parameter("ballpoint", false);
    material->set_shader_parameter("pen_ink", PEN_INK);
  }
  k.crown = drawn(crown_svg());
  k.gear = drawn(gear_svg());
  k.lettering = slanted_lettering(base_font);
}

bool PencilHud::is_prepared() {
  return kit().prepared;
}

void PencilHud::set_ballpoint(bool ballpoint) {
  Kit& k = kit();
  for (const auto& material : {k.paint, k.score_paint}) {
    if (!material) continue;
    material->set_shader_parameter("ballpoint", ballpoint);
    material->set_shader_parameter("pen_ink", PEN_INK);
  }
}

const std::shared_ptr<engine::ShaderMaterial>& PencilHud::paint() {
  return kit().paint;
}
const std::shared_ptr<engine::ShaderMaterial>& PencilHud::score_paint() {
  return kit().score_paint;
}
const std::shared_ptr<engine::Texture>& PencilHud::crown() {
  return kit().crown;
}
const std::shared_ptr<engine::Texture>& PencilHud::gear() {
  return kit().gear;
}
const std::shared_ptr<engine::Font>& PencilHud::lettering() {
  return kit().lettering;
}

}  // namespace themes
