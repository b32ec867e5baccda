#include "engine/render/canvas_renderer.hpp"

#include <cstddef>
#include <cstring>

#include "engine/app/gl_functions.hpp"
#include "engine/core/log.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/glyph_atlas.hpp"

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_clamp;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_clamp;
void main() {
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_clamp = a_clamp;
}
)";

// UVs are in texels; clamping to half a texel inside the region keeps filtering from reading
// neighbours in an atlas or sprite sheet.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D u_texture;
uniform vec2 u_texture_size;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_clamp;
out vec4 frag_color;
void main() {
  vec2 lo = min(v_clamp.xy + 0.5, v_clamp.zw);
  vec2 hi = max(v_clamp.zw - 0.5, lo);
  vec2 uv = clamp(v_uv, lo, hi) / u_texture_size;
  frag_color = texture(u_texture, uv) * v_color;
}
)";

unsigned compile(GLenum type, const std::string& source, std::string* error) {
  const auto& g = gl();
  const unsigned shader = g.CreateShader(type);
  const char* text = source.c_str();
  g.ShaderSource(shader, 1, &text, nullptr);
  g.CompileShader(shader);
  GLint ok = 0;
  g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    g.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = log;
    g.DeleteShader(shader);
    return 0;
  }
  return shader;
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

// --- CanvasRenderer -------------------------------------------------------------------------

std::unique_ptr<CanvasRenderer> CanvasRenderer::create(const std::string& version_line,
                                                       std::string* error) {
  const auto& g = gl();
  auto r = std::unique_ptr<CanvasRenderer>(new CanvasRenderer());
  const unsigned vs = compile(GL_VERTEX_SHADER, version_line + "\n" + kVertexShader, error);
  const unsigned fs = compile(GL_FRAGMENT_SHADER, version_line + "\n" + kFragmentShader, error);
  if (!vs || !fs) return nullptr;
  r->program_ = g.CreateProgram();
  g.AttachShader(r->program_, vs);
  g.AttachShader(r->program_, fs);
  g.BindAttribLocation(r->program_, 0, "a_position");
  g.BindAttribLocation(r->program_, 1, "a_uv");
  g.BindAttribLocation(r->program_, 2, "a_color");
  g.BindAttribLocation(r->program_, 3, "a_clamp");
  g.LinkProgram(r->program_);
  g.DeleteShader(vs);
  g.DeleteShader(fs);
  GLint linked = 0;
  g.GetProgramiv(r->program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    g.GetProgramInfoLog(r->program_, sizeof log, nullptr, log);
    if (error) *error = log;
    return nullptr;
  }
  r->u_screen_ = g.GetUniformLocation(r->program_, "u_screen");
  r->u_tex_size_ = g.GetUniformLocation(r->program_, "u_texture_size");
  r->u_tex_ = g.GetUniformLocation(r->program_, "u_texture");

  g.GenVertexArrays(1, &r->vao_);
  g.GenBuffers(1, &r->vbo_);
  g.GenBuffers(1, &r->ibo_);
  g.BindVertexArray(r->vao_);
  g.BindBuffer(GL_ARRAY_BUFFER, r->vbo_);
  g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo_);
  const GLsizei stride = sizeof(CanvasVertex);
  g.EnableVertexAttribArray(0);
  g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
  g.EnableVertexAttribArray(1);
  g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
  g.EnableVertexAttribArray(2);
  g.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
  g.EnableVertexAttribArray(3);
  g.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CanvasVertex, clamp_x0)));
  g.BindVertexArray(0);

  g.GenSamplers(static_cast<int>(SamplerKind::Count), r->samplers_);
  for (int i = 0; i < static_cast<int>(SamplerKind::Count); ++i) {
    const auto kind = static_cast<SamplerKind>(i);
    const bool repeat = kind == SamplerKind::LinearRepeat || kind == SamplerKind::NearestRepeat ||
                        kind == SamplerKind::MipmapRepeat;
    const bool nearest = kind == SamplerKind::NearestClamp || kind == SamplerKind::NearestRepeat;
    const bool mip = kind == SamplerKind::MipmapClamp || kind == SamplerKind::MipmapRepeat;
    const unsigned s = r->samplers_[i];
    g.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    g.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    g.SamplerParameteri(s, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    g.SamplerParameteri(s, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  r->second_start_ = std::chrono::steady_clock::now();
  return r;
}

CanvasRenderer::~CanvasRenderer() {
  if (!has_current_gl_functions()) return;
  const auto& g = gl();
  g.DeleteSamplers(static_cast<int>(SamplerKind::Count), samplers_);
  g.DeleteBuffers(1, &vbo_);
  g.DeleteBuffers(1, &ibo_);
  g.DeleteVertexArrays(1, &vao_);
  g.DeleteProgram(program_);
}

void CanvasRenderer::upload(Texture& texture) {
  const auto& g = gl();
  if (texture.gl_name == 0) g.GenTextures(1, &texture.gl_name);
  g.BindTexture(GL_TEXTURE_2D, texture.gl_name);
  if (texture.uploaded_version == texture.version()) return;
  const Image& image = texture.image();
  const bool single = image.format == ImageFormat::L8;
  const GLenum format = single ? GL_RED : GL_RGBA;
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture.uploaded_width == image.width && texture.uploaded_height == image.height &&
      texture.uploaded_version != 0) {
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, format, GL_UNSIGNED_BYTE,
                    image.pixels.data());
  } else {
    g.TexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    if (single) {
      // Single-channel textures read as grey so they draw like any other texture.
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
      g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    }
  }
  if (texture.mipmaps()) g.GenerateMipmap(GL_TEXTURE_2D);
  texture.uploaded_version = texture.version();
  texture.uploaded_width = image.width;
  texture.uploaded_height = image.height;
}

void CanvasRenderer::clear(int width, int height) {
  const auto& g = gl();
  g.Viewport(0, 0, width, height);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.StencilMask(0xFF);
  g.ClearColor(clear_color_.r, clear_color_.g, clear_color_.b, clear_color_.a);
  g.ClearStencil(0);
  g.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CanvasRenderer::draw(const CanvasBatcher& batches, int width, int height) {
  const auto& g = gl();
  for (unsigned name : take_released_texture_names()) g.DeleteTextures(1, &name);
  stats_.draw_calls = 0;
  stats_.batches = static_cast<int>(batches.batches().size());
  stats_.vertices = static_cast<int>(batches.vertices().size());
  if (batches.indices().empty()) return;
  g.Viewport(0, 0, width, height);
  g.UseProgram(program_);
  g.Uniform2f(u_screen_, static_cast<float>(width), static_cast<float>(height));
  g.Uniform1i(u_tex_, 0);
  g.ActiveTexture(GL_TEXTURE0);
  g.BindVertexArray(vao_);
  g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  g.BufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batches.vertices().size() * sizeof(CanvasVertex)),
               batches.vertices().data(), GL_STREAM_DRAW);
  g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batches.indices().size() * sizeof(std::uint32_t)),
               batches.indices().data(), GL_STREAM_DRAW);
  g.Disable(GL_DEPTH_TEST);
  g.Disable(GL_CULL_FACE);
  g.Enable(GL_BLEND);
  g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.Enable(GL_STENCIL_TEST);
  Texture* bound = nullptr;
  int bound_sampler = -1;
  for (const CanvasBatch& b : batches.batches()) {
    if (b.index_count == 0 || !b.texture) continue;
    if (b.texture != bound || b.texture->uploaded_version != b.texture->version()) {
      upload(*b.texture);
      bound = b.texture;
      g.Uniform2f(u_tex_size_, static_cast<float>(b.texture->width()),
                  static_cast<float>(b.texture->height()));
    }
    SamplerKind sampler = b.sampler;
    // Mipmap sampling of a texture without mipmaps would read as incomplete (black).
    if (!b.texture->mipmaps()) {
      if (sampler == SamplerKind::MipmapClamp) sampler = SamplerKind::LinearClamp;
      if (sampler == SamplerKind::MipmapRepeat) sampler = SamplerKind::LinearRepeat;
    }
    if (static_cast<int>(sampler) != bound_sampler) {
      bound_sampler = static_cast<int>(sampler);
      g.BindSampler(0, samplers_[bound_sampler]);
    }
    switch (b.op) {
      case StencilOpKind::Draw:
        g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
      case StencilOpKind::PushClip:
        g.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        break;
      case StencilOpKind::PopClip:
        g.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        g.StencilFunc(GL_EQUAL, b.clip_depth, 0xFF);
        g.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        break;
    }
    g.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.first_index) *
                                           sizeof(std::uint32_t)));
    ++stats_.draw_calls;
  }
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.Disable(GL_STENCIL_TEST);
  g.BindSampler(0, 0);
  g.BindVertexArray(0);
}

void CanvasRenderer::render(Node& root, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  clear(width, height);
  batcher_.clear();
  collect_canvas(root, batcher_);
  draw(batcher_, width, height);
  note_frame(start);
}

void CanvasRenderer::note_frame(std::chrono::steady_clock::time_point start) {
  const auto now = std::chrono::steady_clock::now();
  stats_.frame_time_ms = std::chrono::duration<double, std::milli>(now - start).count();
  ++frames_in_second_;
  const double elapsed = std::chrono::duration<double>(now - second_start_).count();
  if (elapsed >= 1.0) {
    stats_.frames_per_second = frames_in_second_ / elapsed;
    frames_in_second_ = 0;
    second_start_ = now;
  }
}

}  // namespace engine
