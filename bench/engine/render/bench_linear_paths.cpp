// What a full-screen texel-for-pixel copy costs per pixel at 720 x 1280, by program (the
// canvas's picture program, or a bare texture read), target (the window's framebuffer, a colour
// texture alone, a colour texture with a depth-stencil buffer, a BGRA colour texture where the
// driver offers one) and blending (off, premultiplied over). The software rasteriser keeps
// cheaper paths for plain copies into some targets; run once more under
// LP_PERF=no_rast_linear to see which cases take them. Finish counted.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/render/canvas_program.hpp"

namespace engine {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kQuads = 8;

enum Program { PictureProgram, BlitProgram };
enum Target { WindowTarget, ColourOnly, ColourDepthStencil, ColourBgra };
enum Blend { BlendOff, BlendPremultiplied };

Window* window() {
  static std::unique_ptr<Window> w = create_offscreen_gl_context({kWidth, kHeight});
  return w.get();
}

unsigned compile(unsigned kind, const std::string& source) {
  const unsigned s = gl().CreateShader(kind);
  const char* text = source.c_str();
  gl().ShaderSource(s, 1, &text, nullptr);
  gl().CompileShader(s);
  return s;
}

// A texture read and nothing else: the least a program can do for a copy.
unsigned build_blit(const std::string& version) {
  const unsigned vs = compile(GL_VERTEX_SHADER, version + R"(
in vec2 a_position;
in vec2 a_uv;
uniform vec2 u_screen;
uniform vec2 u_texture_size;
out vec2 v_uv;
void main() {
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  v_uv = a_uv / u_texture_size;
}
)");
  const unsigned fs = compile(GL_FRAGMENT_SHADER, version + R"(
precision mediump float;
uniform sampler2D TEXTURE;
in vec2 v_uv;
out vec4 color;
void main() { color = texture(TEXTURE, v_uv); }
)");
  const unsigned p = gl().CreateProgram();
  gl().AttachShader(p, vs);
  gl().AttachShader(p, fs);
  gl().LinkProgram(p);
  gl().DeleteShader(vs);
  gl().DeleteShader(fs);
  return p;
}

bool has_extension(const char* name) {
  int n = 0;
  gl().GetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (int i = 0; i < n; ++i)
    if (std::strcmp(reinterpret_cast<const char*>(gl().GetStringi(GL_EXTENSIONS, i)), name) == 0)
      return true;
  return false;
}

// Returns the framebuffer to draw into, 0 for the window's; -1 when the driver has no such target.
long make_target(Target target) {
  if (target == WindowTarget) return 0;
  unsigned colour = 0, fbo = 0;
  gl().GenTextures(1, &colour);
  gl().BindTexture(GL_TEXTURE_2D, colour);
  if (target == ColourBgra) {
    if (!has_extension("GL_EXT_texture_format_BGRA8888")) return -1;
    gl().TexImage2D(GL_TEXTURE_2D, 0, 0x80E1 /* BGRA */, kWidth, kHeight, 0, 0x80E1,
                    GL_UNSIGNED_BYTE, nullptr);
  } else {
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
  }
  gl().GenFramebuffers(1, &fbo);
  gl().BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (target == ColourDepthStencil) {
    unsigned ds = 0;
    gl().GenRenderbuffers(1, &ds);
    gl().BindRenderbuffer(GL_RENDERBUFFER, ds);
    gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, ds);
  }
  if (gl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return -1;
  return fbo;
}

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_FullScreenCopy(benchmark::State& state) {
  const auto program_kind = static_cast<Program>(state.range(0));
  const auto target_kind = static_cast<Target>(state.range(1));
  const auto blend = static_cast<Blend>(state.range(2));
  Window* w = window();
  if (!w) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  const std::string version = w->shader_version_line();

  CanvasProgram picture;
  unsigned program = 0;
  if (program_kind == PictureProgram) {
    CanvasProgramVariant variant;
    variant.picture = true;
    std::string error;
    picture = build_canvas_program(version, "void fragment() {}", &error, nullptr, variant);
    program = picture.id;
  } else {
    program = build_blit(version);
  }
  if (program == 0) return state.SkipWithError("program did not build");
  const long fbo = make_target(target_kind);
  if (fbo < 0) return state.SkipWithError("no such target here");

  // A picture of the screen's size, drawn texel for pixel with nearest sampling.
  std::vector<unsigned char> texels(size_t(kWidth) * kHeight * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 37 >> 3);
  unsigned texture = 0;
  gl().GenTextures(1, &texture);
  gl().ActiveTexture(GL_TEXTURE0);
  gl().BindTexture(GL_TEXTURE_2D, texture);
  gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  texels.data());
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Two triangles, position and texel coordinate, in pixels.
  const float w_ = kWidth, h_ = kHeight;
  const float quad[] = {0, 0, 0, 0, w_, 0, w_, 0, 0, h_, 0, h_,
                        w_, 0, w_, 0, w_, h_, w_, h_, 0, h_, 0, h_};
  unsigned vao = 0, vbo = 0;
  gl().GenVertexArrays(1, &vao);
  gl().BindVertexArray(vao);
  gl().GenBuffers(1, &vbo);
  gl().BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl().BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  const int pos = gl().GetAttribLocation(program, "a_position");
  const int uv = gl().GetAttribLocation(program, "a_uv");
  gl().EnableVertexAttribArray(pos);
  gl().VertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  gl().EnableVertexAttribArray(uv);
  gl().VertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  const int color = gl().GetAttribLocation(program, "a_color");
  if (color >= 0) gl().VertexAttrib4f(color, 1, 1, 1, 1);

  gl().UseProgram(program);
  gl().Uniform2f(gl().GetUniformLocation(program, "u_screen"), w_, h_);
  gl().Uniform2f(gl().GetUniformLocation(program, "u_texture_size"), w_, h_);
  gl().Uniform1f(gl().GetUniformLocation(program, "u_flip_y"), 0);
  gl().Uniform1i(gl().GetUniformLocation(program, "TEXTURE"), 0);
  gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(fbo));
  gl().Viewport(0, 0, kWidth, kHeight);
  gl().Disable(GL_STENCIL_TEST);
  gl().Disable(GL_DEPTH_TEST);
  gl().Disable(GL_SCISSOR_TEST);
  if (blend == BlendPremultiplied) {
    gl().Enable(GL_BLEND);
    gl().BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl().Disable(GL_BLEND);
  }
  // Shaders compile on first use.
  gl().DrawArrays(GL_TRIANGLES, 0, 6);
  gl().Finish();

  double wall = 0, cpu = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = process_cpu_seconds();
    gl().ClearColor(0, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < kQuads; ++i) gl().DrawArrays(GL_TRIANGLES, 0, 6);
    gl().Finish();
    cpu += process_cpu_seconds() - cpu_start;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const double pixels = double(frames) * kQuads * kWidth * kHeight;
  state.counters["ns_per_px"] = pixels > 0 ? wall / pixels * 1e9 : 0;
  state.counters["cpu_ns_per_px"] = pixels > 0 ? cpu / pixels * 1e9 : 0;

  gl().Disable(GL_BLEND);
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl().DeleteBuffers(1, &vbo);
  gl().DeleteVertexArrays(1, &vao);
  gl().DeleteTextures(1, &texture);
  if (program_kind == PictureProgram)
    destroy_canvas_program(picture);
  else
    gl().DeleteProgram(program);
}
BENCHMARK(BM_FullScreenCopy)
    ->ArgNames({"program", "target", "blend"})
    ->ArgsProduct({{PictureProgram, BlitProgram},
                   {WindowTarget, ColourOnly, ColourDepthStencil, ColourBgra},
                   {BlendOff, BlendPremultiplied}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
