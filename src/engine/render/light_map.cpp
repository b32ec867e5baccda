#include "engine/render/light_map.hpp"

#include <algorithm>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::vector<LightMapArea> areas_outside(const LightMapArea& area, const LightMapArea& inner) {
  if (area.empty()) return {};
  if (inner.empty() || inner.x0 >= area.x1 || inner.x1 <= area.x0 || inner.y0 >= area.y1 ||
      inner.y1 <= area.y0)
    return {area};
  // Whole rows above and below `inner`, then the sides of the rows they share.
  const int top = std::clamp(inner.y0, area.y0, area.y1);
  const int bottom = std::clamp(inner.y1, top, area.y1);
  const LightMapArea parts[] = {{area.x0, area.y0, area.x1, top},
                                {area.x0, bottom, area.x1, area.y1},
                                {area.x0, top, std::min(area.x1, inner.x0), bottom},
                                {std::max(area.x0, inner.x1), top, area.x1, bottom}};
  std::vector<LightMapArea> out;
  for (const LightMapArea& p : parts)
    if (!p.empty()) out.push_back(p);
  return out;
}

namespace {

int floor_div(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

LightMapArea LightMap::texels_for(const LightMapArea& pixels) {
  if (pixels.empty()) return {};
  // Pixel i, its centre at i + 1/2, lies between texels floor((i + 1/2) / kTexel - 1/2) and the
  // one after.
  const auto first = [](int i) { return floor_div(2 * i + 1 - kTexel, 2 * kTexel); };
  return {first(pixels.x0), first(pixels.y0), first(pixels.x1 - 1) + 2, first(pixels.y1 - 1) + 2};
}

LightMap::~LightMap() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  for (const Target& t : targets_) {
    if (t.framebuffer) g.DeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) g.DeleteTextures(1, &t.texture);
  }
}

// (Re)allocates the target at the map's size, every texel zero; the texture is left bound.
// Half floats: read filtered wherever float targets can be drawn (32-bit floats filter only
// with an extension of their own), and a share of 0 to 1 keeps 11 bits, finer than a level of
// the 8-bit screen.
bool LightMap::make_target(Target& target) {
  const auto& g = gl();
  if (!target.texture) g.GenTextures(1, &target.texture);
  g.BindTexture(GL_TEXTURE_2D, target.texture);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width_, height_, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (!target.framebuffer) g.GenFramebuffers(1, &target.framebuffer);
  g.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
  if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  target.width = width_;
  target.height = height_;
  // Every channel keeps zeros beyond what it draws.
  g.Disable(GL_SCISSOR_TEST);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.ClearColor(0, 0, 0, 0);
  g.Clear(GL_COLOR_BUFFER_BIT);
  return true;
}

bool LightMap::begin_drawing(int width, int height, int k, int unit) {
  if (failed_) return false;
  const auto& g = gl();
  for (int t = 1; t < kTextures; ++t) {
    g.ActiveTexture(GL_TEXTURE0 + unit + t);
    g.BindTexture(GL_TEXTURE_2D, 0);
  }
  g.ActiveTexture(GL_TEXTURE0 + unit);
  width = texels_across(width);
  height = texels_across(height);
  if (width > width_ || height > height_) {
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    channels_ = {};
  }
  bool made = true;
  for (std::size_t t = 0; t < targets_.size() && made; ++t) {
    Target& target = targets_[t];
    // A texture made before keeps pace with the map's size; a new one is made for channel k.
    const bool wanted = target.texture != 0 || t == texture_index(k);
    if (!wanted || (target.width == width_ && target.height == height_)) continue;
    for (std::size_t c = t * kChannelsPerTexture; c < (t + 1) * kChannelsPerTexture; ++c)
      channels_[c] = {};
    made = make_target(target);
  }
  g.BindTexture(GL_TEXTURE_2D, 0);
  g.ActiveTexture(GL_TEXTURE0);
  if (!made) {
    failed_ = true;
    push_warning("light map unavailable",
                 "no float colour target: lit items sum their lights themselves");
    return false;
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, targets_[texture_index(k)].framebuffer);
  return true;
}

}  // namespace engine
