/*
 * Draws and caches the pencil look's interface art. Crown, gear and panels are written as SVG text
 * with small fixed irregularities and rasterized into textures, while the wordmark, home and
 * result pictures are loaded from image files. Two stores live for the whole run: one is filled in
 * a single pass by prepare, the other grows entry by entry as art is asked for. The ink materials,
 * crown, gear and lettering are therefore null until prepare has run, whereas panels and loaded
 * pictures do not depend on it.
 */
#include "themes/art/bleistift/pencil_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/imaging/svg_raster.hpp"
#include "engine/render/shader.hpp"

namespace themes {

namespace {

// Equals the width and height of the crown's and gear's viewBox, so one drawing unit becomes one
// pixel.
constexpr int kArtSide = 96;

// The accessors return references to these members, so a caller holding a reference from before
// prepare sees the filled pointer afterwards, while a copied pointer stays null.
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

// The drawn art and the panels, kept for the whole run.
struct Art {
  std::map<bool, std::shared_ptr<engine::Texture>> wordmarks;
  std::map<std::string, std::shared_ptr<engine::Texture>> images;  // home and result art by name
  std::map<std::string, std::shared_ptr<engine::Texture>> panels;  // by "fill|ink" with alpha
  std::shared_ptr<engine::ShaderMaterial> result_cutout;
  // Counts cache misses that led to a load, for wordmarks and named images together; repeated
  // requests leave it unchanged.
  int loads = 0;
  int panels_made = 0;
};

Art& art() {
  static Art a;
  return a;
}

// The returned reference points into a std::map node, so later insertions do not move it. Whatever
// the load returns is stored under the path, and the same path is not loaded again.
const std::shared_ptr<engine::Texture>& art_image(const std::string& path) {
  Art& a = art();
  auto it = a.images.find(path);
  if (it == a.images.end()) {
    it = a.images.emplace(path, engine::load_texture(path)).first;
    ++a.loads;
  }
  return it->second;
}

// Alpha is left out because panel_svg writes it as a separate opacity attribute.
std::string hex6(engine::Color c) {
  return c.to_html(false);
}

// Clamping first bounds the text to five characters, such as 0.430, so it fits the buffer whatever
// finite alpha comes in.
std::string opacity(float a) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", double(std::clamp(a, 0.0f, 1.0f)));
  return text;
}

// A fixed wobble, so the drawn lines look hand-made and every run draws the same ones.
float wobble(int i, float amount) {
  // Sine times cosine keeps the result within plus or minus amount. For i = 0 it is about 0.64 *
  // amount, so index 0 is displaced as well.
  return amount * std::sin(float(i) * 2.399f + 0.7f) * std::cos(float(i) * 1.31f);
}

std::string point(float x, float y) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f,%.1f", double(x), double(y));
  return text;
}

// The outline twice: a firm stroke and a lighter second pass slightly off, as a pencil does.
std::string sketched(const std::string& path) {
  // The path goes into a single-quoted attribute, so it must not contain a single quote. The
  // second pass turns by 0.8 degrees about (48, 48), the middle of the 96-unit box.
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

// Falls back to the base font itself when that is not a vector font or when no variation can be
// made; a null base comes back as null. The fallback fonts are handed on to the variation
// explicitly.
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
  // Point 0 stays exact, as the path starts there and Z closes back to it. The index shifted by 7
  // gives y a different offset from x.
  for (int i = 1; i < 7; ++i) {
    outline += " L" + point(pts[i][0] + wobble(i, 1.4f), pts[i][1] + wobble(i + 7, 1.4f));
  }
  outline += " Z";
  std::string band = "M" + point(15, 62) + " Q" + point(48, 60 + wobble(3, 2)) + " " +
                     point(81, 63);
  std::string hatch;
  // Strokes start at x = 22, 34, 46, 58 and 70 on y = 71 and lean about 6 units right as they
  // climb to y = 64.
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
  // Indices 1, 3 and 5 are the tall points. Each dot sits 5 units above the point's unwobbled
  // position: the middle one, at (48, 20), gets its centre at (48, 15).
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
  // Each tooth spans 45 degrees. Relative to its middle, the profile runs through -22.5 and -9.9
  // degrees at radius 27, then -6.3 and 6.3 degrees at radius 38. The index i * 4 + k runs from 0
  // to 31, giving each of these points its own wobble.
  for (int i = 0; i < kTeeth; ++i) {
    const float a = float(i) * tau / float(kTeeth);
    const float spread = tau / float(kTeeth);
    const float profile[4][2] = {{-0.50f, 27.0f}, {-0.22f, 27.0f}, {-0.14f, 38.0f}, {0.14f, 38.0f}};
    for (int k = 0; k < 4; ++k) {
      const float angle = a + profile[k][0] * spread;
      const float radius = profile[k][1] + wobble(i * 4 + k, 1.1f);
      const std::string p = point(48.0f + radius * std::cos(angle), 48.0f + radius * std::sin(angle));
      // Only the very first point of the whole gear begins the path with M; the others continue
      // the same line, so the teeth join up.
      outline += (outline.empty() ? "M" : " L") + p;
    }
    // The falling flank ends here, 9.9 degrees past the middle and back near radius 27. Both
    // coordinates use the same wobble, which shifts the point along its radius only.
    const float angle = a + 0.22f * spread;
    outline += " L" + point(48.0f + (27.0f + wobble(i, 1.0f)) * std::cos(angle),
                            48.0f + (27.0f + wobble(i, 1.0f)) * std::sin(angle));
  }
  outline += " Z";
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' "
                    "viewBox='0 0 96 96'>";
  svg += sketched(outline);
  // The hub is one long arc of radius 11 that stops just short of its start. SVG draws no arc
  // between identical end points, so the small gap is needed.
  svg += sketched("M" + point(59, 48) + " A11,11 0 1,1 " + point(58.6f, 45.5f));
  svg += "</svg>";
  return svg;
}

// Only the first call has an effect: the flag is set before the work, and a base font passed later
// is ignored.
void PencilHud::prepare(const std::shared_ptr<engine::Font>& base_font) {
  Kit& k = kit();
  if (k.prepared) return;
  k.prepared = true;
  std::shared_ptr<engine::Shader> ink = engine::Shader::load(INK_SHADER);
  k.paint = std::make_shared<engine::ShaderMaterial>(ink);
  // Both materials share the shader but hold their own parameters, so score_ink is set on the
  // score's alone.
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

// Before prepare both materials are null and the call changes nothing. The choice is not
// remembered either, since prepare starts with ballpoint off; it has to be set after prepare.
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

namespace themes {

// --- the sketched panel ---

std::string PencilHud::panel_svg(engine::Color fill, engine::Color ink) {
  // The sheet: a rounded box from (5, 5) to (103, 91), corners of about 16, its edges a little
  // uneven as if drawn by hand.
  const std::string sheet =
      "M21.4,5.3 C45,4.4 66,5.9 87.2,5.1 C97.1,5.6 103.3,11.6 102.6,21.6 "
      "C103.4,40 102.2,58 102.9,75.3 C102.4,85.6 96.8,91.3 86.6,90.7 "
      "C64,91.6 42,90.2 20.8,91 C10.9,90.5 4.7,84.7 5.3,74.4 "
      "C4.5,56 5.8,38 5.1,20.9 C5.7,10.8 11.2,5.0 21.4,5.3 Z";
  // Six short strokes just inside the edge: three corners, a piece of the top and the bottom
  // edge and the upper right side.
  const char* strokes[] = {
      "M9.6,23.5 C9.9,15 14.2,10.1 22.5,9.7",    // top left
      "M9.4,72.8 C9.9,81.4 13.8,86.2 21.9,86.6",  // bottom left
      "M86.2,86.9 C94.6,86.4 98.7,81.9 98.9,73.6",  // bottom right
      "M38.5,9.2 C48,8.7 57,9.5 66.4,9.0",       // the top edge
      "M47.2,87.1 C57,87.6 66,86.8 74.8,87.3",   // the bottom edge
      "M98.6,25.4 C99.1,32 98.7,38 99.0,44.2",   // the upper right side
  };
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='108' height='96' viewBox='0 0 108 96'>";
  svg += "<path d='" + sheet + "' fill='" + hex6(fill) + "' fill-opacity='" + opacity(fill.a) +
         "' stroke='" + hex6(ink) + "' stroke-opacity='" + opacity(ink.a) +
         "' stroke-width='2.1' stroke-linecap='round' stroke-linejoin='round'/>";
  for (const char* d : strokes) {
    // The inner strokes follow the ink's alpha at 43 percent: an ink alpha of 0.5 gives 0.215.
    svg += std::string("<path d='") + d + "' fill='none' stroke='" + hex6(ink) +
           "' stroke-opacity='" + opacity(0.43f * ink.a) +
           "' stroke-width='1.05' stroke-linecap='round' stroke-linejoin='round'/>";
  }
  svg += "</svg>";
  return svg;
}

// The texture is shared by all panels of the same two colours, but each call returns a new style
// box, so changing one box's margins leaves the others alone. Entries are not removed here, so
// fading a colour through many values would add a texture for each distinct key.
std::shared_ptr<engine::StyleBoxTexture> PencilHud::panel(engine::Color fill, engine::Color ink) {
  Art& a = art();
  const std::string key = fill.to_html(true) + "|" + ink.to_html(true);
  auto it = a.panels.find(key);
  if (it == a.panels.end()) {
    it = a.panels
             .emplace(key, engine::Texture::from_image(engine::rasterize_svg(panel_svg(fill, ink), 1.0)))
             .first;
    ++a.panels_made;
  }
  auto box = std::make_shared<engine::StyleBoxTexture>();
  box->texture = it->second;
  box->texture_margin = {PANEL_TEXTURE_MARGIN, PANEL_TEXTURE_MARGIN, PANEL_TEXTURE_MARGIN,
                         PANEL_TEXTURE_MARGIN};
  box->set_content_margin_all(PANEL_CONTENT_MARGIN);
  return box;
}

int PencilHud::panel_textures_made() {
  return art().panels_made;
}

// --- the drawn art ---

std::string PencilHud::art_path(std::string_view kind, std::string_view icon, bool ballpoint) {
  // For kind "home" and icon "star" in pencil style this gives "home-star-pencil.png" inside
  // ART_FOLDER.
  return std::string(ART_FOLDER) + "/" + std::string(kind) + "-" + std::string(icon) +
         (ballpoint ? "-ballpoint" : "-pencil") + ".png";
}

const std::shared_ptr<engine::Texture>& PencilHud::wordmark(bool ballpoint) {
  Art& a = art();
  // Keyed by the pen flag, so there are at most two entries.
  auto it = a.wordmarks.find(ballpoint);
  if (it == a.wordmarks.end()) {
    const std::string path = std::string(ART_FOLDER) +
                             (ballpoint ? "/logo-ballpoint.png" : "/logo-pencil.png");
    it = a.wordmarks.emplace(ballpoint, engine::load_texture(path)).first;
    ++a.loads;
  }
  return it->second;
}

const std::shared_ptr<engine::Texture>& PencilHud::home_texture(std::string_view icon,
                                                                bool ballpoint) {
  return art_image(art_path("home", icon, ballpoint));
}

// The parent takes ownership of the picture and the returned pointer is only borrowed. Each call
// adds another child under the same name; an earlier one is not looked for or replaced.
engine::TextureRect* PencilHud::add_result_art(engine::Control& parent, std::string_view icon,
                                               bool ballpoint, const engine::Rect2& rect) {
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(RESULT_ART_NAME));
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture(art_image(art_path("result", icon, ballpoint)));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
  picture->set_position(rect.position);
  picture->set_size(rect.size);
  return parent.add_child(std::move(picture));
}

const std::shared_ptr<engine::ShaderMaterial>& PencilHud::result_button_paint() {
  Art& a = art();
  // Made on first use without prepare. Everyone gets this one material, so a parameter set on it
  // shows wherever it is used.
  if (!a.result_cutout) {
    a.result_cutout =
        std::make_shared<engine::ShaderMaterial>(engine::Shader::load(RESULT_CUTOUT_SHADER));
  }
  return a.result_cutout;
}

int PencilHud::art_loads() {
  return art().loads;
}

}  // namespace themes
