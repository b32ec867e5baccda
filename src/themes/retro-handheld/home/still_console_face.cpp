#include "themes/retro-handheld/home/still_console_face.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace themes::retro {

namespace {

std::size_t at(const engine::Image& image, int x, int y) {
  return (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
}

bool rgba(const engine::Image& image) {
  return image.format == engine::ImageFormat::Rgba8 && !image.empty() &&
         image.pixels.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

// The texels of a face, read by rows or by columns within rows [top, bottom).
struct Lines {
  const engine::Image& image;
  bool columns = false;
  int top = 0, bottom = 0;

  int count() const { return columns ? image.width : image.height; }
  int length() const { return columns ? bottom - top : image.width; }
  const std::uint8_t* texel(int line, int i) const {
    return image.pixels.data() + (columns ? at(image, line, top + i) : at(image, i, line));
  }
  bool opaque(int line) const {
    for (int i = 0; i < length(); ++i)
      if (texel(line, i)[3] != 255) return false;
    return true;
  }
  bool alike(int a, int b) const {
    for (int i = 0; i < length(); ++i)
      if (std::memcmp(texel(a, i), texel(b, i), 4) != 0) return false;
    return true;
  }
};

// The longest run of opaque lines, its ends moved in to seams between two opaque lines alike
// (an end at the picture's edge stays): [first, end), or nothing.
std::optional<std::pair<int, int>> opaque_run(const Lines& lines) {
  int best_first = 0, best_end = 0;
  for (int line = 0; line < lines.count();) {
    if (!lines.opaque(line)) {
      ++line;
      continue;
    }
    const int first = line;
    while (line < lines.count() && lines.opaque(line)) ++line;
    if (line - first > best_end - best_first) best_first = first, best_end = line;
  }
  if (best_end <= best_first) return std::nullopt;
  int first = best_first, end = best_end;
  if (first > 0) {
    ++first;
    while (first < end && !lines.alike(first - 1, first)) ++first;
  }
  if (end < lines.count()) {
    --end;
    while (end > first && !lines.alike(end - 1, end)) --end;
  }
  if (end <= first) return std::nullopt;
  return std::pair{first, end};
}

// Rows [top, bottom) above or below the body: the opaque run across them joins the body, the
// rest are corners.
void split_strip(const engine::Image& face, int top, int bottom, StillConsoleFace& out) {
  if (bottom <= top) return;
  const float y = float(top), h = float(bottom - top);
  const std::optional<std::pair<int, int>> run = opaque_run({face, true, top, bottom});
  if (!run) {
    out.corners.emplace_back(0.0f, y, float(face.width), h);
    return;
  }
  const auto [first, end] = *run;
  out.body.emplace_back(float(first), y, float(end - first), h);
  if (first > 0) out.corners.emplace_back(0.0f, y, float(first), h);
  if (end < face.width) out.corners.emplace_back(float(end), y, float(face.width - end), h);
}

}  // namespace

std::vector<engine::Rect2> parts_round_lit_texels(const engine::Image& image) {
  struct Box {
    int x0, y0, x1, y1;  // texels [x0, x1) x [y0, y1)
  };
  std::vector<Box> boxes;
  if (!rgba(image)) return {};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width;) {
      if (image.pixels[at(image, x, y) + 3] == 0) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < image.width && image.pixels[at(image, x, y) + 3] != 0) ++x;
      boxes.push_back({first, y, x, y + 1});
    }
  }
  // Boxes whose rings of one texel overlap become one, until none do: then each ring holds
  // no lit texel of its own box nor of any other.
  const auto ring_overlaps = [](const Box& a, const Box& b) {
    return a.x0 - 1 < b.x1 + 1 && b.x0 - 1 < a.x1 + 1 && a.y0 - 1 < b.y1 + 1 && b.y0 - 1 < a.y1 + 1;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size();) {
        if (!ring_overlaps(boxes[i], boxes[j])) {
          ++j;
          continue;
        }
        Box& a = boxes[i];
        const Box& b = boxes[j];
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
        boxes[j] = boxes.back();
        boxes.pop_back();
        merged = true;
      }
    }
  }
  std::vector<engine::Rect2> parts;
  parts.reserve(boxes.size());
  for (const Box& b : boxes) {
    const int x0 = std::max(b.x0 - 1, 0), y0 = std::max(b.y0 - 1, 0);
    const int x1 = std::min(b.x1 + 1, image.width), y1 = std::min(b.y1 + 1, image.height);
    parts.emplace_back(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
  }
  // Top to bottom, then left to right: the same list on every run.
  std::sort(parts.begin(), parts.end(), [](const engine::Rect2& a, const engine::Rect2& b) {
    return a.position.y != b.position.y ? a.position.y < b.position.y : a.position.x < b.position.x;
  });
  return parts;
}

std::optional<StillConsoleFace> still_console_face(engine::Image face, engine::Image lit,
                                                   std::span<const FaceLayer> layers) {
  if (!rgba(face) || !rgba(lit) || lit.width != face.width || lit.height != face.height)
    return std::nullopt;
  for (const FaceLayer& layer : layers) {
    const engine::Image* image = layer.image;
    if (image == nullptr || !rgba(*image) || layer.x < 0 || layer.y < 0 ||
        layer.x + image->width > face.width || layer.y + image->height > face.height)
      return std::nullopt;
    for (std::size_t i = 3; i < image->pixels.size(); i += 4)
      if (image->pixels[i] != 0 && image->pixels[i] != 255) return std::nullopt;
  }
  StillConsoleFace out{std::move(face), std::move(lit), {}, {}, {}};
  // Back to front, as the page laid them: an opaque texel hides the face and the lit pixel
  // under it.
  for (const FaceLayer& layer : layers) {
    const engine::Image& image = *layer.image;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* texel = image.pixels.data() + at(image, x, y);
        if (texel[3] == 0) continue;
        std::memcpy(out.face.pixels.data() + at(out.face, layer.x + x, layer.y + y), texel, 4);
        std::memset(out.lit.pixels.data() + at(out.lit, layer.x + x, layer.y + y), 0, 4);
      }
  }
  const std::optional<std::pair<int, int>> rows = opaque_run({out.face, false, 0, 0});
  if (!rows) return std::nullopt;
  const auto [top, bottom] = *rows;
  out.body.emplace_back(0.0f, float(top), float(out.face.width), float(bottom - top));
  split_strip(out.face, 0, top, out);
  split_strip(out.face, bottom, out.face.height, out);
  out.lit_parts = parts_round_lit_texels(out.lit);
  return out;
}

}  // namespace themes::retro
