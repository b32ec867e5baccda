/*
 * Reads a bitmap font from its text description, lays out lines and serves glyph images. load()
 * reads the file, has parse() build the font and then loads the page textures in page order;
 * parse() also accepts ready-made pages. Glyph ids are Unicode code points: shape() stores them
 * and glyph_image() looks them up in the same table. Measures in the description are relative to
 * size_, so they are scaled by the requested size over size_.
 */
#include "engine/render/bitmap_font.hpp"

#include <charconv>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"

namespace engine {
namespace {

// `key=value` pairs of one line; quoted values keep their spaces.
std::map<std::string, std::string, std::less<>> fields(std::string_view line) {
  std::map<std::string, std::string, std::less<>> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t eq = line.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string key(line.substr(i, eq - i));
    // Words without '=' before a key land in the same slice, so the key is what follows the last
    // space: "bold x=3" gives "x".
    if (const auto space = key.rfind(' '); space != std::string::npos) key = key.substr(space + 1);
    std::size_t v = eq + 1;
    std::string value;
    if (v < line.size() && line[v] == '"') {
      const std::size_t end = line.find('"', v + 1);
      value = std::string(line.substr(v + 1, end == std::string_view::npos ? end : end - v - 1));
      i = end == std::string_view::npos ? line.size() : end + 1;
    } else {
      const std::size_t end = std::min(line.find(' ', v), line.size());
      value = std::string(line.substr(v, end - v));
      i = end;
    }
    out[key] = value;
  }
  return out;
}

int to_int(const std::map<std::string, std::string, std::less<>>& f, std::string_view key,
           int fallback = 0) {
  const auto it = f.find(key);
  if (it == f.end()) return fallback;
  int value = fallback;
  // from_chars leaves value alone when it reads no number, so the fallback also covers malformed
  // text; "12,5" gives 12.
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  return value;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view text,
                                              std::vector<std::shared_ptr<Texture>> pages) {
  auto font = std::shared_ptr<BitmapFont>(new BitmapFont());
  font->pages_ = std::move(pages);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const std::string_view tag = line.substr(0, line.find(' '));
    const auto f = fields(line.substr(tag.size()));
    if (tag == "info") {
      // A negative size counts by its magnitude, so -32 gives 32; the floor of 1 keeps it usable
      // as a divisor.
      font->size_ = std::max(1, std::abs(to_int(f, "size", 16)));
    } else if (tag == "common") {
      // Falls back to the size read so far, so an info line must come first for its size to count
      // here.
      font->line_height_ = std::max(1, to_int(f, "lineHeight", font->size_));
      font->base_ = to_int(f, "base", font->line_height_);
    } else if (tag == "page") {
      const auto it = f.find("file");
      const std::size_t id = static_cast<std::size_t>(std::max(0, to_int(f, "id")));
      if (font->page_files_.size() <= id) font->page_files_.resize(id + 1);
      if (it != f.end()) font->page_files_[id] = it->second;
    } else if (tag == "char") {
      Char c{to_int(f, "x"),       to_int(f, "y"),       to_int(f, "width"),    to_int(f, "height"),
             to_int(f, "xoffset"), to_int(f, "yoffset"), to_int(f, "xadvance"), to_int(f, "page")};
      // The fallback of -1 drops a char line without an id. Zero width or height is accepted,
      // since a space still needs its advance.
      const int id = to_int(f, "id", -1);
      if (id >= 0 && c.width >= 0 && c.height >= 0) font->chars_[static_cast<char32_t>(id)] = c;
    } else if (tag == "kerning") {
      font->kerning_[{static_cast<char32_t>(to_int(f, "first")),
                      static_cast<char32_t>(to_int(f, "second"))}] = to_int(f, "amount");
    }
  }
  if (font->chars_.empty()) return nullptr;
  return font;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& path) {
  const std::string full = resolve_resource_path(path);
  const auto bytes = read_file_bytes(full);
  if (!bytes) {
    push_error("Bitmap font not found: " + full);
    return nullptr;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto font = parse(text, {});
  if (!font) {
    push_error("Bitmap font has no glyphs: " + full);
    return nullptr;
  }
  // The slash is kept, so "fonts/a.fnt" gives "fonts/". Without one, npos + 1 wraps to 0 and the
  // folder is empty.
  const std::string folder = full.substr(0, full.rfind('/') + 1);
  for (const std::string& file : font->page_files_)
    font->pages_.push_back(load_texture(folder + file));
  return font;
}

ShapedLine BitmapFont::shape(std::string_view utf8, float size) const {
  ShapedLine line;
  const float k = size / static_cast<float>(size_);
  char32_t previous = 0;
  std::uint32_t cluster = 0;
  for (char32_t c : utf8_to_utf32(utf8)) {
    const std::uint32_t this_cluster = cluster;
    // Clusters are byte offsets into the UTF-8 text and move on even for characters without a
    // glyph: in "aéb" they are 0, 1 and 3.
    cluster += static_cast<std::uint32_t>(utf32_to_utf8(std::u32string_view(&c, 1)).size());
    const auto it = chars_.find(c);
    if (it == chars_.end()) continue;  // no glyph: nothing drawn, no advance
    // Kerning is added before x is taken, so it shifts this glyph and those after it. With size_
    // 32 and size 16, k is 0.5: an advance of 20 and a kerning of -2 put the second glyph at 10 -
    // 1 = 9.
    if (const auto kern = kerning_.find({previous, c}); kern != kerning_.end())
      line.width += static_cast<float>(kern->second) * k;
    ShapedGlyph g;
    // A plain pointer, so the font must outlive the shaped line.
    g.font = this;
    g.glyph = static_cast<std::uint32_t>(c);
    g.x = line.width;
    g.advance = static_cast<float>(it->second.xadvance) * k;
    g.cluster = this_cluster;
    line.width += g.advance;
    line.glyphs.push_back(g);
    previous = c;
  }
  return line;
}

float BitmapFont::ascent(float size) const {
  return static_cast<float>(base_) * size / static_cast<float>(size_);
}

float BitmapFont::descent(float size) const {
  // Together with ascent() this makes up the scaled line height: base 26 of 32, at size 16 with
  // size_ 32, gives 13 above and 3 below.
  return static_cast<float>(line_height_ - base_) * size / static_cast<float>(size_);
}

bool BitmapFont::glyph_image(std::uint32_t glyph, float pixel_size, float, GlyphImage& out) const {
  const auto it = chars_.find(static_cast<char32_t>(glyph));
  // A space has an advance but no image, so false is a normal answer here.
  if (it == chars_.end() || it->second.width == 0 || it->second.height == 0) return false;
  const Char& c = it->second;
  if (c.page < 0 || static_cast<std::size_t>(c.page) >= pages_.size() || !pages_[c.page])
    return false;
  out.texture = pages_[static_cast<std::size_t>(c.page)].get();
  out.x = c.x;
  out.y = c.y;
  out.w = c.width;
  out.h = c.height;
  out.left = static_cast<float>(c.xoffset);
  // Relative to the baseline and not yet scaled: yoffset 6 with base 26 gives -20, which is above
  // it. The scale is passed on in texel_scale.
  out.top = static_cast<float>(c.yoffset - base_);
  out.texel_scale = pixel_size / static_cast<float>(size_);
  out.nearest = true;
  return true;
}

}  // namespace engine
