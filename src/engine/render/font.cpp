/*
 * Turns UTF-8 text into positioned glyphs and glyph bitmaps, and builds the interface fonts on top
 * of that. Shaping cuts a line into runs by font and lets HarfBuzz place each run; glyph_image of
 * the font named in a glyph then has FreeType rasterise it into the shared atlas when no usable
 * copy is there. Each variation owns its faces and glyph maps but shares one byte buffer with its
 * siblings. The maps remember atlas slots, so an entry can go stale and be drawn again.
 */
#include "engine/render/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb-ot.h>
#include <hb.h>

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cwctype>
#include <map>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/core/startup_timing.hpp"
#include "engine/render/embedded_font.hpp"
#include "engine/render/glyph_atlas.hpp"

namespace engine {
namespace {

// Opened on first use, and null for good if that fails, which with_variation checks. Nothing here
// closes it, so fonts held in function statics can still release their faces at exit.
FT_Library ft_library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) push_error("FreeType could not be initialised");
    return lib;
  }();
  return library;
}

constexpr hb_tag_t kWeight = HB_TAG('w', 'g', 'h', 't');
constexpr hb_tag_t kWidth = HB_TAG('w', 'd', 't', 'h');

}  // namespace

struct VectorFont::Impl {
  // Neither FreeType nor HarfBuzz copies the font data, so this buffer must outlive both faces.
  // The destructor body runs before members are destroyed, which keeps that order.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  FT_Face face = nullptr;
  hb_face_t* hb_face = nullptr;
  hb_font_t* hb_font = nullptr;
  float units_per_em = 1000;
  using Key = std::tuple<std::uint32_t, int, int>;
  // The image is stored without its texture and texel scale, which glyph_image fills in per
  // request. The slot is what the atlas is asked about before the image is used again.
  struct Placed {
    GlyphImage image;
    AtlasSlot slot;
  };
  std::map<Key, Placed> glyphs;
  // Keys known to give no picture, such as spaces, so they are not loaded and rendered on each
  // request.
  std::map<Key, bool> empty_glyphs;

  ~Impl() {
    if (hb_font) hb_font_destroy(hb_font);
    if (hb_face) hb_face_destroy(hb_face);
    if (face) FT_Done_Face(face);
  }
};

VectorFont::~VectorFont() = default;

// The first object only carries the bytes and the name and has no face. with_variation({}) then
// builds the usable font from it, so the code that opens faces exists once and a bad file shows up
// as nullptr there.
std::shared_ptr<VectorFont> VectorFont::from_memory(std::vector<std::uint8_t> bytes,
                                                    std::string name) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  auto font = std::shared_ptr<VectorFont>(new VectorFont());
  font->name_ = std::move(name);
  font->impl_ = std::make_shared<Impl>();
  font->impl_->bytes = shared;
  auto base = font->with_variation({});
  if (!base) push_error("Font could not be loaded: " + font->name_);
  return base;
}

std::shared_ptr<VectorFont> VectorFont::from_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) {
    push_error("Font file not found: " + path);
    return nullptr;
  }
  return from_memory(std::move(*bytes), path);
}

std::shared_ptr<VectorFont> VectorFont::with_variation(const FontVariation& variation) const {
  if (!impl_ || !ft_library()) return nullptr;
  auto impl = std::make_shared<Impl>();
  impl->bytes = impl_->bytes;
  const auto& bytes = *impl->bytes;
  if (FT_New_Memory_Face(ft_library(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                         &impl->face) != 0) {
    impl->face = nullptr;
    return nullptr;
  }
  impl->units_per_em = impl->face->units_per_EM > 0 ? impl->face->units_per_EM : 1000;
  // The blob only points at the shared bytes. The face takes its own reference to the blob, so
  // ours can be dropped right after.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr);
  impl->hb_face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  impl->hb_font = hb_font_create(impl->hb_face);
  // With the scale set to units per em, HarfBuzz reports positions in font units, and the callers
  // multiply by size / units_per_em. At 1000 units, an advance of 500 becomes 16 at size 32.
  hb_font_set_scale(impl->hb_font, static_cast<int>(impl->units_per_em),
                    static_cast<int>(impl->units_per_em));

  // Apply the axes the face has; others keep their defaults.
  std::vector<hb_variation_t> axes;
  if (variation.weight > 0) axes.push_back({kWeight, variation.weight});
  if (variation.width > 0) axes.push_back({kWidth, variation.width});
  if (!axes.empty()) {
    // The axes have to be set twice: here for the advances HarfBuzz computes, and below for the
    // outlines FreeType draws. If only one were set, letters would be spaced for a different
    // weight than the one shown.
    hb_font_set_variations(impl->hb_font, axes.data(), static_cast<unsigned>(axes.size()));
    FT_MM_Var* mm = nullptr;
    if (FT_Get_MM_Var(impl->face, &mm) == 0) {
      std::vector<FT_Fixed> coords(mm->num_axis);
      for (FT_UInt i = 0; i < mm->num_axis; ++i) {
        // FreeType wants a value for every axis in the face's own order, so each starts at its
        // default and is replaced only if requested. Values are 16.16 fixed point: weight 600 is
        // clamped to the axis range and stored as 600 * 65536.
        coords[i] = mm->axis[i].def;
        for (const auto& axis : axes) {
          if (mm->axis[i].tag == axis.tag) {
            const float v = std::clamp(axis.value, mm->axis[i].minimum / 65536.0f,
                                       mm->axis[i].maximum / 65536.0f);
            coords[i] = static_cast<FT_Fixed>(std::lround(v * 65536.0f));
          }
        }
      }
      FT_Set_Var_Design_Coordinates(impl->face, mm->num_axis, coords.data());
      FT_Done_MM_Var(ft_library(), mm);
    }
  }
  auto font = std::shared_ptr<VectorFont>(new VectorFont());
  font->impl_ = std::move(impl);
  font->variation_ = variation;
  font->fallbacks_ = fallbacks_;
  font->name_ = name_;
  return font;
}

void VectorFont::set_fallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
  fallbacks_ = std::move(fallbacks);
}

// Glyph index 0 is the missing-glyph box, so it counts as not having the character.
bool VectorFont::has_glyph(char32_t c) const {
  return impl_ && impl_->face && FT_Get_Char_Index(impl_->face, c) != 0;
}

float VectorFont::ascent(float size) const {
  hb_font_extents_t extents{};
  hb_font_get_h_extents(impl_->hb_font, &extents);
  return static_cast<float>(extents.ascender) * size / impl_->units_per_em;
}

float VectorFont::descent(float size) const {
  hb_font_extents_t extents{};
  hb_font_get_h_extents(impl_->hb_font, &extents);
  // HarfBuzz gives the descender as a negative number below the baseline. At 1000 units per em,
  // -250 becomes 5 at size 20.
  return static_cast<float>(-extents.descender) * size / impl_->units_per_em;
}

// Appends one run to the line, using line.width as the pen position, so runs must arrive in text
// order. HarfBuzz numbers clusters from the start of the run; byte_offset turns them back into
// offsets within the whole line.
void VectorFont::shape_run(std::string_view utf8, std::size_t byte_offset, float size,
                           ShapedLine& line) const {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(impl_->hb_font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const float k = size / impl_->units_per_em;
  // Synthetic embolden widens each glyph a little; keep the spacing in step.
  const float extra = variation_.embolden * size;
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph g;
    g.font = this;
    // After hb_shape this field holds a glyph index, no longer a character.
    g.glyph = info[i].codepoint;
    g.x = line.width + static_cast<float>(pos[i].x_offset) * k;
    // HarfBuzz counts y upwards, the line counts it downwards.
    g.y = -static_cast<float>(pos[i].y_offset) * k;
    g.advance = static_cast<float>(pos[i].x_advance) * k + extra;
    g.cluster = static_cast<std::uint32_t>(byte_offset + info[i].cluster);
    line.width += g.advance;
    line.glyphs.push_back(g);
  }
  hb_buffer_destroy(buffer);
}

ShapedLine VectorFont::shape(std::string_view utf8, float size) const {
  ShapedLine line;
  if (!impl_ || utf8.empty()) return line;
  // Split into runs by the first font of the chain that has each character; spaces and
  // controls stay with the run they are in.
  std::size_t run_start = 0;
  int run_font = -1;  // -1 this font, otherwise index into fallbacks_
  auto font_for = [&](char32_t c, int current) {
    if (c <= 0x20 || c == 0xA0 || c == 0x200B) return current;
    if (has_glyph(c)) return -1;
    for (std::size_t i = 0; i < fallbacks_.size(); ++i)
      if (fallbacks_[i] && fallbacks_[i]->has_glyph(c)) return static_cast<int>(i);
    return -1;  // no font has it: let this font draw its missing-glyph box
  };
  // Reads run_start and run_font by reference, so it has to be called before either moves on to
  // the next run. A fallback shapes its run from zero; its glyphs are then shifted by the width so
  // far and their clusters by the run's first byte.
  auto flush = [&](std::size_t end) {
    if (end <= run_start) return;
    const std::string_view run = utf8.substr(run_start, end - run_start);
    if (run_font < 0) {
      shape_run(run, run_start, size, line);
    } else {
      ShapedLine sub = fallbacks_[static_cast<std::size_t>(run_font)]->shape(run, size);
      for (auto g : sub.glyphs) {
        g.x += line.width;
        g.cluster += static_cast<std::uint32_t>(run_start);
        line.glyphs.push_back(g);
      }
      line.width += sub.width;
    }
  };
  std::size_t i = 0;
  bool first = true;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    i = std::min(utf8.size(), i + static_cast<std::size_t>(len));
    const std::u32string cps = utf8_to_utf32(utf8.substr(start, i - start));
    const char32_t c = cps.empty() ? U'\uFFFD' : cps[0];
    // Take \"aж b\", with only ж missing from this font: the space stays with ж, so the runs cover
    // bytes 0 to 1, 1 to 4 and 4 to 5. The first character has no run to stay in, so a leading
    // space goes to this font.
    const int f = font_for(c, first ? -1 : run_font);
    if (first) {
      run_font = f;
      first = false;
    } else if (f != run_font) {
      flush(start);
      run_start = start;
      run_font = f;
    }
  }
  flush(utf8.size());
  return line;
}

// Glyphs are rasterised at whole pixel sizes (every second or fourth pixel for large ones,
// which scaling blurs least) and drawn scaled to the size asked for: text whose size
// animates then reuses a few bitmaps instead of filling the atlas with one per frame, and
// text at such a size draws its bitmaps texel for pixel.
float quantised_glyph_size(float pixel_size) {
  // 51 px uses step 2 and becomes 52; 98 px uses step 4 and becomes 100. The lower bound of 1
  // keeps tiny and zero sizes from asking for an empty bitmap.
  const float step = pixel_size < 48 ? 1.0f : (pixel_size < 96 ? 2.0f : 4.0f);
  return std::max(1.0f, std::round(pixel_size / step) * step);
}

bool VectorFont::glyph_image(std::uint32_t glyph, float pixel_size, float outline_px,
                             GlyphImage& out) const {
  if (!impl_ || !impl_->face) return false;
  const float size = quantised_glyph_size(pixel_size);
  // Requests for 51 and 52 px share one 52 px bitmap; the first is drawn at 51 / 52 of its size.
  const float texel_scale = pixel_size > 0 ? pixel_size / size : 1.0f;
  const int px64 = static_cast<int>(std::lround(size * 64));
  // The outline is rasterised at the glyph's size too, in quarter pixels.
  const int outline64 = static_cast<int>(std::lround(outline_px / texel_scale * 4)) * 16;
  // Weight, slant and embolden are not part of the key, because with_variation gives each
  // variation its own Impl and so its own maps.
  const Impl::Key key{glyph, px64, outline64};
  GlyphAtlas& atlas = GlyphAtlas::instance();
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) {
    if (atlas.use(it->second.slot)) {
      out = it->second.image;
      out.texture = atlas.texture();
      out.texel_scale = texel_scale;
      return true;
    }
    impl_->glyphs.erase(it);  // evicted: rasterised again below
  }
  if (impl_->empty_glyphs.count(key)) return false;

  FT_Face face = impl_->face;
  // At 72 dpi one point is one pixel, so px64 is the pixel size in 1/64 steps.
  FT_Set_Char_Size(face, 0, px64, 72, 72);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    // A glyph that cannot be loaded as an outline is remembered as empty. The failures further
    // down are not, so they are tried again on the next request.
    impl_->empty_glyphs[key] = true;
    return false;
  }
  FT_Outline* outline = &face->glyph->outline;
  if (variation_.embolden > 0)
    FT_Outline_Embolden(outline, static_cast<FT_Pos>(variation_.embolden * px64));
  if (variation_.slant != 0) {
    // The matrix adds slant times y to x. At slant 0.2, a point 10 px above the baseline moves 2
    // px to the right, while the baseline stays put.
    FT_Matrix shear{0x10000, static_cast<FT_Fixed>(variation_.slant * 0x10000), 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  FT_Glyph ft_glyph = nullptr;
  // Copies the outline out of the face's single glyph slot, which the next load overwrites.
  // Embolden and slant must come before this, so that the stroke below follows the changed shape.
  if (FT_Get_Glyph(face->glyph, &ft_glyph) != 0) return false;
  if (outline64 > 0) {
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(ft_library(), &stroker);
    FT_Stroker_Set(stroker, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // Replaces the glyph with its outer border, filled, so the outline bitmap also covers the area
    // under the letter. The last argument frees the glyph it replaces.
    FT_Glyph_StrokeBorder(&ft_glyph, stroker, 0, 1);
    FT_Stroker_Done(stroker);
  }
  if (FT_Glyph_To_Bitmap(&ft_glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    // A failed conversion leaves the old glyph in place, a successful one frees it and swaps in
    // the bitmap glyph. Either way exactly one glyph is left to release.
    FT_Done_Glyph(ft_glyph);
    return false;
  }
  auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(ft_glyph);
  const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
  const bool drawable = bitmap.width > 0 && bitmap.rows > 0;
  Impl::Placed placed;
  bool ok = drawable && atlas.insert(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                     bitmap.buffer, bitmap.pitch, placed.slot);
  if (ok) {
    placed.image.x = placed.slot.rect.x;
    placed.image.y = placed.slot.rect.y;
    placed.image.w = placed.slot.rect.w;
    placed.image.h = placed.slot.rect.h;
    placed.image.left = static_cast<float>(bitmap_glyph->left);
    // FreeType measures top upwards from the baseline: a bitmap that starts 30 px above it gets
    // -30 here.
    placed.image.top = -static_cast<float>(bitmap_glyph->top);
  }
  // Frees the bitmap along with the glyph, so its pixels, left and top must have been used by now.
  FT_Done_Glyph(ft_glyph);
  if (!drawable) impl_->empty_glyphs[key] = true;
  // A full atlas (every shelf in use this frame) leaves the glyph out for now, not for good.
  if (!ok) return false;
  impl_->glyphs[key] = placed;
  out = placed.image;
  out.texture = atlas.texture();
  out.texel_scale = texel_scale;
  return true;
}

// --- the interface font -------------------------------------------------------------------

std::shared_ptr<Font> system_fallback_font() {
  // The search runs once, and its result is kept for the life of the process, nullptr included.
  // The first path that can be read decides, even if its contents then fail to load.
  static std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
      if (auto bytes = read_file_bytes(path)) return VectorFont::from_memory(*bytes, path);
    }
    push_error("Fallback font DejaVu Sans not found");
    return nullptr;
  }();
  return font;
}

namespace {

struct EmbeddedFonts {
  std::shared_ptr<VectorFont> latin;
  std::shared_ptr<VectorFont> latin_ext;
};

// Built on first success; a failed attempt is not cached so the next call tries again.
const EmbeddedFonts* embedded_fonts() {
  static EmbeddedFonts fonts;
  if (fonts.latin) return &fonts;
  auto latin = embedded_fredoka_latin();
  if (!latin) {
    push_error("Eingebettete Schrift konnte nicht geladen werden");
    return nullptr;
  }
  fonts.latin = VectorFont::from_memory(std::move(*latin), "Fredoka");
  if (auto ext = embedded_fredoka_latin_ext())
    fonts.latin_ext = VectorFont::from_memory(std::move(*ext), "Fredoka Latin Extended");
  if (!fonts.latin) {
    push_error("Eingebettete Schrift konnte nicht geladen werden");
    return nullptr;
  }
  return &fonts;
}

std::shared_ptr<VectorFont> make_variation(float weight, float slant, float embolden) {
  const EmbeddedFonts* fonts = embedded_fonts();
  if (!fonts) return nullptr;
  FontVariation v{weight, 100, slant, embolden};
  auto font = fonts->latin->with_variation(v);
  if (!font) return nullptr;
  // Order matters: a character that both fallbacks have comes from the extension file. That one
  // gets the same variation, while DejaVu Sans is used as it is, so its characters stay upright in
  // slanted text.
  std::vector<std::shared_ptr<Font>> chain;
  if (fonts->latin_ext) chain.push_back(fonts->latin_ext->with_variation(v));
  if (auto dejavu = system_fallback_font()) chain.push_back(dejavu);
  font->set_fallbacks(std::move(chain));
  return font;
}

}  // namespace

std::shared_ptr<Font> game_font() {
  static std::shared_ptr<Font> rounded;
  if (rounded) return rounded;
  // Placed after the cached return, so only real attempts to load are timed.
  const StartupPartTimer timer("font load");
  rounded = make_variation(600, 0, 0);
  if (rounded) return rounded;
  return system_fallback_font();
}

std::shared_ptr<Font> game_font_variation(float weight, float slant, float embolden) {
  // Keyed by the exact floats, so slants 0.2 and 0.21 are two fonts with separate glyph maps.
  // Entries are not removed, which suits a small fixed set of styles better than animated values.
  static std::map<std::tuple<float, float, float>, std::shared_ptr<Font>> cache;
  const auto key = std::make_tuple(weight, slant, embolden);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const StartupPartTimer timer("font load");
  auto font = make_variation(weight, slant, embolden);
  if (!font) return system_fallback_font();
  cache[key] = font;
  return font;
}

std::shared_ptr<Font> default_font() {
  auto font = game_font();
  return font ? font : system_fallback_font();
}

// --- Unicode helpers ------------------------------------------------------------------------

std::u32string utf8_to_utf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // does not read past it. For ü, bytes C3 BC, the lead gives 3 and the loop makes (3 << 6) |
    // 0x3C = 0xFC.
    bool ok = i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips one byte, not the whole sequence, so a valid character after a broken one survives:
      // E2 82 41 gives two U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Expects valid code points, as utf8_to_utf32 delivers, and does not check for surrogates or
// values above 0x10FFFF. U+2713 becomes E2 9C 93.
std::string utf32_to_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string to_upper(std::string_view utf8) {
  static locale_t utf8_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  std::u32string out;
  for (char32_t c : utf8_to_utf32(utf8)) {
    // towupper_l maps one character to one, so it cannot produce the two letters needed here. The
    // result can therefore have more characters than the input.
    if (c == U'ß') {
      out += U"SS";
      continue;
    }
    char32_t upper = c;
    if (utf8_locale) {
      upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8_locale));
    } else if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      // The capitals lie 0x20 lower: ü at 0xFC becomes Ü at 0xDC. The division sign 0xF7 is left
      // out because it would turn into ×, and ÿ at 0xFF because its capital is outside Latin-1.
      upper = c - 0x20;  // ASCII and Latin-1 without a UTF-8 locale
    }
    out.push_back(upper);
  }
  return utf32_to_utf8(out);
}

}  // namespace engine
