/*
 * Opens a variable font from memory and turns characters into coverage bitmaps or SVG outlines.
 * Loading tests the file with a throwaway face; each later face gets its own FreeType library and
 * HarfBuzz font over the same shared bytes. Measuring, rendering and layout set the pixel size
 * first, because the size and the loaded glyph are state inside the FreeType face that the next
 * call overwrites. Layout lets HarfBuzz place the glyphs, then walks each outline through the path
 * callbacks.
 */
#include "core/interface_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetgen {
namespace {

constexpr FT_ULong kWeightTag = FT_MAKE_TAG('w', 'g', 'h', 't');
constexpr FT_ULong kWidthTag = FT_MAKE_TAG('w', 'd', 't', 'h');

std::string format_number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Reaches the callbacks below through FreeType's void pointer. Outline points come in 1/64 pixel
// with y up and leave in pixels with y down: with the pen at (10, 0), the point (96, 128) becomes
// "11.50 -2.00".
struct PathWriter {
  std::string* out;
  double dx, dy;  // pen position, pixels
  std::string point(const FT_Vector* v) const {
    return format_number(dx + v->x / 64.0) + " " + format_number(dy - v->y / 64.0);
  }
};

int move_to(const FT_Vector* to, void* user) {
  auto* w = static_cast<PathWriter*>(user);
  // FreeType does not announce the end of a contour, so each new one closes the one before it. The
  // last contour is closed in layout.
  if (!w->out->empty()) *w->out += "Z";
  *w->out += "M" + w->point(to);
  // Zero tells FreeType to go on; any other value would stop the walk through the outline.
  return 0;
}
int line_to(const FT_Vector* to, void* user) {
  auto* w = static_cast<PathWriter*>(user);
  *w->out += "L" + w->point(to);
  return 0;
}
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<PathWriter*>(user);
  *w->out += "Q" + w->point(control) + " " + w->point(to);
  return 0;
}
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<PathWriter*>(user);
  *w->out += "C" + w->point(c1) + " " + w->point(c2) + " " + w->point(to);
  return 0;
}

}  // namespace

// The handles behind one face. FreeType does not copy a font opened from memory, so bytes has to
// live as long as face; as a member it is released only after the destructor body has closed the
// face.
struct FontFace::Impl {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* hb_font = nullptr;
  // Runs against the order of creation: the HarfBuzz font holds a reference to the face, and the
  // face belongs to the library.
  ~Impl() {
    if (hb_font != nullptr) hb_font_destroy(hb_font);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
  // FreeType takes the size in 1/64 point, and at 72 dpi a point is a pixel: 20.5 pixels go in as
  // 1312. The width of 0 means the same as the height.
  void set_size(double pixel_size) const {
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixel_size * 64.0)), 72, 72);
  }
  // Index 0 is the font's missing-glyph shape, so it counts as a failure and is not drawn.
  // Skipping embedded bitmaps ensures there is an outline for render to stretch.
  bool load(char32_t code) const {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    return index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
  }
};

std::optional<InterfaceFont> InterfaceFont::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": the interface font cannot be read";
    return std::nullopt;
  }
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  bool has_weight = false;
  const bool opened = FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()),
                                         0, &face) == 0;
  if (opened) {
    FT_MM_Var* axes = nullptr;
    // The call fails for a font without variation axes, which leaves has_weight false.
    if (FT_Get_MM_Var(face, &axes) == 0) {
      for (FT_UInt i = 0; i < axes->num_axis; ++i) has_weight |= axes->axis[i].tag == kWeightTag;
      FT_Done_MM_Var(library, axes);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  // Both results were kept in flags, so the FreeType objects are already released before either
  // error return.
  if (!opened) {
    error = path + ": not a font file FreeType can open";
    return std::nullopt;
  }
  if (!has_weight) {
    error = path + ": the font has no weight axis (wght); the lettering is baked at weight 690";
    return std::nullopt;
  }
  InterfaceFont font;
  font.path_ = path;
  font.bytes_ = std::move(bytes);
  return font;
}

std::unique_ptr<FontFace> InterfaceFont::face(double weight, double width) const {
  // The constructor is private, so make_unique cannot call it; this class can, as a friend.
  auto face = std::unique_ptr<FontFace>(new FontFace());
  auto impl = std::make_unique<FontFace::Impl>();
  impl->bytes = bytes_;
  FT_Init_FreeType(&impl->library);
  FT_New_Memory_Face(impl->library, bytes_->data(), static_cast<FT_Long>(bytes_->size()), 0,
                     &impl->face);
  FT_MM_Var* axes = nullptr;
  std::vector<hb_variation_t> variations;
  if (FT_Get_MM_Var(impl->face, &axes) == 0) {
    std::vector<FT_Fixed> coords(axes->num_axis);
    for (FT_UInt i = 0; i < axes->num_axis; ++i) {
      // Axis values are 16.16 fixed point. An axis other than weight and width keeps the font's
      // default.
      double value = axes->axis[i].def / 65536.0;
      if (axes->axis[i].tag == kWeightTag) value = weight;
      if (axes->axis[i].tag == kWidthTag) value = width;
      // Requests outside the axis range are pulled to its end: on an axis from 100 to 900, a
      // weight of 950 becomes 900 and is stored as 58982400.
      value = std::clamp(value, axes->axis[i].minimum / 65536.0, axes->axis[i].maximum / 65536.0);
      coords[i] = static_cast<FT_Fixed>(std::lround(value * 65536.0));
      // HarfBuzz gets the same clamped values as FreeType, so that spacing and outlines belong to
      // the same weight.
      variations.push_back({static_cast<hb_tag_t>(axes->axis[i].tag), static_cast<float>(value)});
    }
    FT_Set_Var_Design_Coordinates(impl->face, axes->num_axis, coords.data());
    FT_Done_MM_Var(impl->library, axes);
  }
  // Takes a reference of its own on the face, which hb_font_destroy gives back.
  impl->hb_font = hb_ft_font_create_referenced(impl->face);
  if (!variations.empty())
    hb_font_set_variations(impl->hb_font, variations.data(), static_cast<unsigned>(variations.size()));
  face->impl_ = std::move(impl);
  return face;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

bool FontFace::has_glyph(char32_t code) const {
  return FT_Get_Char_Index(impl_->face, code) != 0;
}

// Gives 0 for a character the font lacks.
double FontFace::advance(char32_t code, double pixel_size) const {
  impl_->set_size(pixel_size);
  if (!impl_->load(code)) return 0.0;
  return impl_->face->glyph->metrics.horiAdvance / 64.0;
}

GlyphBitmap FontFace::render(char32_t code, double pixel_size, double scale_x) const {
  GlyphBitmap out;
  impl_->set_size(pixel_size);
  if (!impl_->load(code)) return out;
  FT_GlyphSlot slot = impl_->face->glyph;
  // The matrix below changes only the outline, so the advance is stretched separately.
  out.advance = slot->metrics.horiAdvance / 64.0 * scale_x;
  if (scale_x != 1.0) {
    // In 16.16 fixed point 0x10000 is 1.0, so heights stay as they are; a scale_x of 0.5 gives
    // 32768.
    FT_Matrix stretch{static_cast<FT_Fixed>(std::lround(scale_x * 65536.0)), 0, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &stretch);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.left = slot->bitmap_left;
  // FreeType counts bitmap_top upwards from the baseline: a glyph reaching 14 pixels above it gets
  // top = -14.
  out.top = -slot->bitmap_top;
  // A space has no pixels but keeps the advance set above.
  if (bitmap.width == 0 || bitmap.rows == 0) return out;
  out.coverage.width = static_cast<int>(bitmap.width);
  out.coverage.height = static_cast<int>(bitmap.rows);
  out.coverage.format = engine::ImageFormat::L8;
  out.coverage.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
  // Rows in FreeType's buffer lie pitch bytes apart, which can differ from the width; the copy
  // packs them without gaps.
  for (unsigned y = 0; y < bitmap.rows; ++y)
    for (unsigned x = 0; x < bitmap.width; ++x)
      out.coverage.pixels[y * bitmap.width + x] = bitmap.buffer[y * bitmap.pitch + x];
  return out;
}

std::vector<PlacedGlyph> FontFace::layout(std::u32string_view text, double pixel_size) const {
  impl_->set_size(pixel_size);
  // HarfBuzz keeps the scale it read from the face, so without this call it would place glyphs for
  // the previous size.
  hb_ft_font_changed(impl_->hb_font);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(impl_->hb_font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  std::vector<PlacedGlyph> glyphs;
  double pen = 0.0;
  FT_Outline_Funcs funcs{move_to, line_to, conic_to, cubic_to, 0, 0};
  for (unsigned i = 0; i < count; ++i) {
    PlacedGlyph glyph;
    // The buffer was filled with UTF-32, so a cluster is directly an index into text.
    glyph.code = text[info[i].cluster];
    // The offset moves this glyph only: with the pen at 12 and an offset of -32, it sits at 11.5
    // while the pen still advances from 12.
    glyph.x = pen + pos[i].x_offset / 64.0;
    glyph.advance = pos[i].x_advance / 64.0;
    // After shaping, codepoint holds a glyph index and no longer a character, so the character
    // lookup in load would be wrong here.
    if (FT_Load_Glyph(impl_->face, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      PathWriter writer{&glyph.path, glyph.x, -pos[i].y_offset / 64.0};
      FT_Outline_Decompose(&impl_->face->glyph->outline, &funcs, &writer);
      if (!glyph.path.empty()) glyph.path += "Z";
    }
    pen += glyph.advance;
    glyphs.push_back(std::move(glyph));
  }
  hb_buffer_destroy(buffer);
  return glyphs;
}

double FontFace::ascender(double pixel_size) const {
  // Scales from font units, independent of the size last set: 1900 units of a 2000-unit em at 20
  // pixels give 19.
  return impl_->face->ascender * pixel_size / impl_->face->units_per_EM;
}

double FontFace::descender(double pixel_size) const {
  // FreeType's descender is normally negative below the baseline, hence the minus sign.
  return -impl_->face->descender * pixel_size / impl_->face->units_per_EM;
}

}  // namespace assetgen
