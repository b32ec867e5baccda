#pragma once
// Rasterises ahead, a few at a time, the glyphs a label will draw texts with, so that the frame
// that first shows them need not: stroking an outlined glyph takes tens of microseconds, and a
// banner of fifty letters with an outlined shadow cost the frame it appeared in two milliseconds.
// Main thread only (the glyph atlas is).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Label;

class GlyphsAhead {
 public:
  // Adds the glyphs `label` draws `text` with (as given to its set_text) in its style and at its
  // scale on screen now, each glyph once.
  void add(const Label& label, std::string_view text);
  void clear();
  std::size_t planned() const { return glyphs_.size(); }

  // Rasterises up to `budget` planned glyphs the atlas lacks; true once all of them are in it.
  // After the atlas has evicted or dropped anything, a finished plan looks again.
  bool step(int budget);

 private:
  struct Glyph {
    const Font* font = nullptr;  // the one of the label's fallback chain that supplies it
    std::uint32_t glyph = 0;
    float pixel_size = 0;
    float outline_px = 0;
    bool operator==(const Glyph&) const = default;
  };

  std::vector<std::shared_ptr<Font>> fonts_;  // keep the chains the glyphs came from alive
  std::vector<Glyph> glyphs_;
  std::size_t next_ = 0;
  std::uint64_t checked_layout_ = ~std::uint64_t{0};  // the atlas layout the finished plan saw
};

}  // namespace engine
