// The canvas renderer's framebuffers and copies: offscreen targets and canvases, the screen
// copy that shaders read, texel copies of still pictures, group composites.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/canvas_renderer_parts.hpp"
#include "engine/render/drawn_fingerprint.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/texel_copies.hpp"

namespace engine {
namespace {

// GL_BGRA_EXT: blue-first texels, as internal format and as pixel format.
constexpr GLenum kBlueFirst = 0x80E1;

// Storage for the bound colour texture: red first, or blue first (see blue_first_colour).
void colour_storage(int width, int height, bool blue_first) {
  const GLenum format = blue_first ? kBlueFirst : GL_RGBA;
  gl().TexImage2D(GL_TEXTURE_2D, 0, blue_first ? kBlueFirst : GL_RGBA8, width, height, 0, format,
                  GL_UNSIGNED_BYTE, nullptr);
}

}  // namespace

// --- RenderTarget ---------------------------------------------------------------------------

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  const auto& g = gl();
  auto target = std::unique_ptr<RenderTarget>(new RenderTarget());
  target->width_ = width;
  target->height_ = height;
  g.GenFramebuffers(1, &target->framebuffer_);
  g.GenRenderbuffers(1, &target->color_);
  g.GenRenderbuffers(1, &target->stencil_);
  g.BindRenderbuffer(GL_RENDERBUFFER, target->color_);
  g.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  g.BindRenderbuffer(GL_RENDERBUFFER, target->stencil_);
  g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  g.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
  g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color_);
  g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            target->stencil_);
  if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    push_error("Offscreen framebuffer is incomplete");
    return nullptr;
  }
  return target;
}

RenderTarget::~RenderTarget() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  g.DeleteFramebuffers(1, &framebuffer_);
  g.DeleteRenderbuffers(1, &color_);
  g.DeleteRenderbuffers(1, &stencil_);
}

void RenderTarget::bind() const {
  gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl().Viewport(0, 0, width_, height_);
}

Image RenderTarget::read_pixels() const {
  const auto& g = gl();
  g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  Image image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  std::vector<std::uint8_t> rows(image.pixels.size());
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  g.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)  // GL rows run bottom-up
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * stride,
                rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride);
  return image;
}

// --- CanvasRenderer: targets and copies ------------------------------------------------

bool CanvasRenderer::ensure_target(Target& t, int width, int height, unsigned texture,
                                   bool stencil, bool screen_order) {
  const auto& g = gl();
  const bool own_color = texture == 0;
  if (t.framebuffer && t.width == width && t.height == height && (own_color || t.color == texture))
    return true;
  if (t.framebuffer) g.DeleteFramebuffers(1, &t.framebuffer);
  if (t.stencil) g.DeleteRenderbuffers(1, &t.stencil);
  if (own_color && t.color) g.DeleteTextures(1, &t.color);
  t = {};
  t.width = width;
  t.height = height;
  if (own_color) {
    const bool blue_first = screen_order && blue_first_colour();  // asks before binding
    g.GenTextures(1, &t.color);
    g.BindTexture(GL_TEXTURE_2D, t.color);
    colour_storage(width, height, blue_first);
  } else {
    t.color = texture;
  }
  if (stencil) {
    g.GenRenderbuffers(1, &t.stencil);
    g.BindRenderbuffer(GL_RENDERBUFFER, t.stencil);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  }
  g.GenFramebuffers(1, &t.framebuffer);
  g.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (stencil)
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.stencil);
  if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    push_error("Canvas framebuffer is incomplete",
               std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  return true;
}

// The software rasteriser keeps a window's pixels blue first: a blit from it into a texture
// laid out the same way (and turned upside down, as its rows run from the top) copies rows,
// where one into red-first texels is drawn like any picture, ten times dearer.
bool CanvasRenderer::blue_first_colour() {
  if (blue_first_colour_) return *blue_first_colour_;
  const auto& g = gl();
  // Only the embedded profile names the format; desktop contexts keep red first.
  bool usable = version_line_.find(" es") != std::string::npos;
  if (usable) {
    gl_take_error();
    GLuint texture = 0, framebuffer = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    colour_storage(2, 2, true);
    usable = gl_take_error() == GL_NO_ERROR;
    if (usable) {
      GLint bound = 0;
      g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
      g.GenFramebuffers(1, &framebuffer);
      g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      usable = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
      g.DeleteFramebuffers(1, &framebuffer);
    }
    g.DeleteTextures(1, &texture);
  }
  blue_first_colour_ = usable;
  return usable;
}

bool CanvasRenderer::copy_texels(const CanvasBatcher& batches, const CanvasBatch& b,
                                 const ShaderMaterial* material, unsigned target, int width,
                                 int height, bool flip) {
  // Only what the plain program draws unblended: the texels themselves.
  const bool nearest =
      b.sampler == SamplerKind::NearestClamp || b.sampler == SamplerKind::NearestRepeat;
  if (!nearest || !b.texture->is_render_target() || b.premultiplied || material == nullptr ||
      material->get_blend_mode() != BlendMode::Opaque ||
      (material->get_shader() && material->get_shader()->code() != kPlainBody))
    return false;
  const auto source = offscreen_.find(b.texture);
  if (source == offscreen_.end() || source->second.target.framebuffer == 0) return false;
  const std::optional<std::vector<TexelCopy>> copies = texel_copies(
      batches.vertices(), std::span(batches.indices()).subspan(b.first_index, b.index_count),
      b.texture->width(), b.texture->height(), width, height);
  if (!copies) return false;
  const auto& g = gl();
  const TimedDraw timed([] { return std::string("texel copy"); }, frame_triangles_,
                        TimedDraw::Samples::Uncounted);
  g.BindFramebuffer(GL_READ_FRAMEBUFFER, source->second.target.framebuffer);
  g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (const TexelCopy& c : *copies) {
    // The canvas texture keeps its top row first; the target its bottom row, unless flipped.
    const int top = flip ? c.pixel_y : height - c.pixel_y;
    const int bottom = flip ? c.pixel_y + c.height : height - c.pixel_y - c.height;
    g.BlitFramebuffer(c.texel_x, c.texel_y, c.texel_x + c.width, c.texel_y + c.height, c.pixel_x,
                      top, c.pixel_x + c.width, bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (render_coverage_measured()) stats_.covered_pixels += double(c.width) * double(c.height);
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, target);
  return true;
}

void CanvasRenderer::copy_screen(const CanvasBatch& b, const Rect2& region, unsigned framebuffer,
                                 int width, int height, bool flip) {
  const auto& g = gl();
  // Only blitted into: no stencil (a full-screen one is as large as the copy itself).
  // Only the window's own pixels are kept blue first; an offscreen target's match red first.
  if (!ensure_target(screen_copy_, width, height, 0, false, framebuffer == 0 && !flip)) return;
  Rect2 r = region.has_area()
                ? region
                : Rect2(0, 0, static_cast<float>(width), static_cast<float>(height));
  const int x0 = std::clamp(static_cast<int>(std::floor(r.position.x)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::floor(r.position.y)), 0, height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(r.end().x)), 0, width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(r.end().y)), 0, height);
  if (x1 <= x0 || y1 <= y0) return;
  // The copy keeps the top of the picture in row 0, as SCREEN_UV counts from the top.
  g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_copy_.framebuffer);
  if (flip)
    g.BlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  else
    g.BlitFramebuffer(x0, height - y1, x1, height - y0, x0, y1, x1, y0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  g.ActiveTexture(GL_TEXTURE0 + kScreenTextureUnit);
  g.BindTexture(GL_TEXTURE_2D, screen_copy_.color);
  if (b.mipmaps) g.GenerateMipmap(GL_TEXTURE_2D);
  ++screen_copies_taken_;
  bind_screen_copy(b.mipmaps);
  if (b.kept) {
    kept_copy_ = {kept_copy_drawn_, 0, screen_copies_taken_, b.mipmaps};
    frame_keeps_copy_ = true;
  }
}

void CanvasRenderer::bind_screen_copy(bool mipmaps) {
  const auto& g = gl();
  g.ActiveTexture(GL_TEXTURE0 + kScreenTextureUnit);
  g.BindTexture(GL_TEXTURE_2D, screen_copy_.color);
  screen_copy_mipmaps_ = mipmaps;
  g.BindSampler(
      kScreenTextureUnit,
      samplers_[static_cast<int>(mipmaps ? SamplerKind::MipmapClamp : SamplerKind::LinearClamp)]);
  g.ActiveTexture(GL_TEXTURE0);
}

void CanvasRenderer::reuse_kept_copy(CanvasBatcher& batches, int width, int height,
                                     bool canvases_move) {
  kept_copy_drawn_ = 0;
  CanvasBatch* copy = batches.first_screen_copy();
  if (copy == nullptr || !copy->kept || copy->region.has_area()) return;
  // Only what lies under the copy counts: the page over the glass may change as it likes.
  const auto under = static_cast<std::size_t>(copy - batches.batches().data());
  if (canvases_move || moves_with_the_clock(batches, under)) return;
  kept_copy_drawn_ = drawn_fingerprint(batches, under, width, height, clear_color_);
  const KeptCopy& k = kept_copy_;
  copy->reuses_copy = k.drawn != 0 && k.drawn == kept_copy_drawn_ &&
                      k.content == CanvasItem::content_revision() &&
                      k.copies_taken == screen_copies_taken_ && k.mipmaps == copy->mipmaps &&
                      screen_copy_.color != 0;
}

void CanvasRenderer::warm_driver_blits(unsigned framebuffer) {
  if (driver_blits_warmed_) return;
  driver_blits_warmed_ = true;
  const auto& g = gl();
  Target scratch;
  // Not a power of two either way, as a screen is: the driver's program for reading a texture
  // depends on that.
  if (ensure_target(scratch, 6, 6, 0, false, framebuffer == 0)) {
    // Upside down from the framebuffer into a colour texture, as copy_screen copies the screen.
    g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch.framebuffer);
    g.BlitFramebuffer(0, 0, 1, 1, 0, 1, 1, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.BindTexture(GL_TEXTURE_2D, scratch.color);
    g.GenerateMipmap(GL_TEXTURE_2D);
  }
  g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (scratch.framebuffer) g.DeleteFramebuffers(1, &scratch.framebuffer);
  if (scratch.color) g.DeleteTextures(1, &scratch.color);
}

int CanvasRenderer::draw_warm_samples(const std::vector<OffscreenCanvas*>& warming,
                                      unsigned screen) {
  // After the frame is handed over: the rasteriser's threads fill it while this thread makes
  // the samples' programs, milliseconds each. They are drawn into the screen with its formats
  // and state, through a viewport beside it, so the programs are made and no pixel is touched.
  // What they count goes to the frame's draw calls alone.
  const auto& g = gl();
  g.Flush();
  const RenderStats frame = stats_;
  int calls = 0;
  drawing_warm_samples_ = true;
  for (OffscreenCanvas* canvas : warming) {
    CanvasBatcher samples;
    collect_offscreen_canvas(*canvas, samples);
    const Vector2i beside{-canvas->width() - 8, 0};
    draw_batches(samples, canvas->width(), canvas->height(), screen, false, beside);
    calls += stats_.draw_calls;
    // As a picture is made: into a texture of the atlas's format, without a stencil.
    if (static_cast<ShaderWarmCanvas*>(canvas)->for_pictures() &&
        ensure_target(picture_warm_target_, canvas->width(), canvas->height(), 0, false)) {
      draw_batches(samples, canvas->width(), canvas->height(), picture_warm_target_.framebuffer,
                   false);
      calls += stats_.draw_calls;
      g.BindFramebuffer(GL_FRAMEBUFFER, screen);
    }
    canvas->mark_updated();
  }
  drawing_warm_samples_ = false;
  stats_ = frame;
  return calls;
}

void CanvasRenderer::make_picture_storage(Texture& texture) {
  if (texture.gl_name != 0) return;
  const auto& g = gl();
  g.GenTextures(1, &texture.gl_name);
  g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
}

Texture& CanvasRenderer::picture_atlas_storage() {
  Texture& texture = *picture_atlas_.texture();
  make_picture_storage(texture);
  return texture;
}

void CanvasRenderer::make_storage_ahead() {
  const std::shared_ptr<Texture>& grown = picture_atlas_.growing_into();
  if (!grown || grown->gl_name != 0) return;
  const auto& g = gl();
  GLint active = 0, bound = 0;
  g.GetIntegerv(GL_ACTIVE_TEXTURE, &active);
  g.ActiveTexture(GL_TEXTURE0);
  g.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  make_picture_storage(*grown);
  g.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  g.ActiveTexture(static_cast<GLenum>(active));
}

void CanvasRenderer::warm_picture_quads(unsigned framebuffer) {
  if (picture_quads_warmed_) return;
  picture_quads_warmed_ = true;
  picture_atlas_storage();
  // Whatever the atlas holds there is drawn before the frame's clear, which wipes it.
  PictureCache pixel;
  pixel.width = pixel.height = 1;
  pixel.place = {0, 0, 1, 1};
  CanvasBatcher quad;
  quad.add_picture_quad(pixel, picture_atlas_.texture().get());
  draw_batches(quad, 1, 1, framebuffer, false);
  made_draw_calls_ += stats_.draw_calls;
}

void CanvasRenderer::warm_canvas_texture_quads(unsigned framebuffer, int width, int height) {
  if (canvas_texture_quads_warmed_) return;
  canvas_texture_quads_warmed_ = true;
  // An offscreen canvas's texture is stored as render_offscreen stores it (blue first here), a
  // format no uploaded picture has, and the rasteriser makes a program's code for each texture
  // format and target at its first draw: a milestone's lettering, a canvas drawn inside the
  // combo popup's group, made it mid-round (8 ms of the game thread). Drawn here once on the
  // screen and once through a group of the screen's size, as the popup draws it.
  std::shared_ptr<Texture> canvas = Texture::render_target(6, 6);
  const auto& g = gl();
  g.GenTextures(1, &canvas->gl_name);
  g.BindTexture(GL_TEXTURE_2D, canvas->gl_name);
  colour_storage(canvas->width(), canvas->height(), blue_first_colour());
  TextureRectCommand rect;
  rect.texture = canvas;
  rect.rect = {0, 0, 1, 1};
  rect.source = {0, 0, 6, 6};
  CanvasBatcher quads;
  quads.add_command({Transform2D(), rect}, ItemDrawState{});
  quads.begin_group();
  quads.add_command({Transform2D(), rect}, ItemDrawState{});
  quads.end_group(Color(1, 1, 1, 1));
  draw_batches(quads, width, height, framebuffer, false);
  made_draw_calls_ += stats_.draw_calls;
}

void CanvasRenderer::composite_group(const Target& group, Color m) {
  const auto& g = gl();
  g.UseProgram(composite_program_);
  g.Uniform4f(composite_color_, m.r * m.a, m.g * m.a, m.b * m.a, m.a);
  g.BindTexture(GL_TEXTURE_2D, group.color);
  g.BindSampler(0, samplers_[static_cast<int>(SamplerKind::NearestClamp)]);
  g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.DrawArrays(GL_TRIANGLES, 0, 3);
}

void CanvasRenderer::render_offscreen(OffscreenCanvas& canvas) {
  const auto& g = gl();
  Texture& texture = *canvas.texture();
  // A texture that holds no picture yet is cleared, whatever the canvas asked.
  const bool keep = canvas.keeps_pixels() && texture.gl_name != 0;
  if (texture.gl_name == 0) {
    // Blue first where the driver keeps the window so: shown texel for pixel, the canvas is
    // then copied into the window row by row (see copy_texels).
    const bool blue_first = blue_first_colour();
    g.GenTextures(1, &texture.gl_name);
    g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
    colour_storage(texture.width(), texture.height(), blue_first);
  }
  OffscreenTarget& entry = offscreen_[&texture];
  if (entry.texture.lock() != canvas.texture()) {
    // A freed texture's place taken by a new one: the old framebuffer draws into the old pixels.
    if (entry.target.framebuffer) g.DeleteFramebuffers(1, &entry.target.framebuffer);
    if (entry.target.stencil) g.DeleteRenderbuffers(1, &entry.target.stencil);
    entry = {{}, canvas.texture()};
  }
  Target& target = entry.target;
  if (!ensure_target(target, texture.width(), texture.height(), texture.gl_name)) return;
  CanvasBatcher batcher;
  collect_offscreen_canvas(canvas, batcher, &picture_atlas_);
  // Row 0 holds the top of the picture, as in textures made from images.
  make_pictures(batcher);
  g.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  g.Viewport(0, 0, target.width, target.height);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.StencilMask(0xFF);
  g.ClearColor(0, 0, 0, 0);
  g.ClearStencil(0);
  g.Clear(keep ? GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  draw_batches(batcher, target.width, target.height, target.framebuffer, true);
  if (texture.mipmaps()) {
    g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
    g.GenerateMipmap(GL_TEXTURE_2D);
  }
  texture.note_drawn();
  canvas.mark_updated();
}

void CanvasRenderer::release_offscreen_targets() {
  const auto& g = gl();
  for (auto it = offscreen_.begin(); it != offscreen_.end();) {
    if (!it->second.texture.expired()) {
      ++it;
      continue;
    }
    Target& t = it->second.target;
    if (t.framebuffer) g.DeleteFramebuffers(1, &t.framebuffer);
    if (t.stencil) g.DeleteRenderbuffers(1, &t.stencil);
    it = offscreen_.erase(it);
  }
}

}  // namespace engine
