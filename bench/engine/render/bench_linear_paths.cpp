// What a full-screen texel-for-pixel copy costs per pixel at 720 x 1280, by program (the
// canvas's picture program, or a bare texture read), target (the window's framebuffer, a colour
// texture alone, a colour texture with a depth-stencil buffer, a BGRA colour texture where the
// driver offers one), blending (off, premultiplied over) and copies a frame (1 or 8), and what
// board-cell-sized pictures from an atlas cost drawn unblended or blended. Finish counted.
//
// What the software rasteriser does with unblended draws (measured here, LP_PERF=no_rast_linear
// changes none of it, so it is not the linear rasteriser):
// - A draw that covers a whole 64 x 64 tile with blending off makes the rasteriser drop what
//   was drawn in that tile before it. Eight unblended full-screen copies in a frame cost about
//   as much as one: "0.9 ns a pixel" (copies:8 blend:0) is the price of a copy hidden by the
//   next, not of a pixel shown. One copy a frame costs about 6.3 ns a pixel unblended against
//   9.3 blended (frame overheads included), about two thirds.
// - Where a draw covers a tile only in part, blending off saves only the blend: a fifth to
//   a quarter of the pixel's cost, whatever the texture format (RGBA or BGRA), mapping (texel
//   for pixel or nearest-sampled, scaled), 4-px alignment, program (picture or plain) or
//   blended draws after it in the same tile. With a depth-stencil buffer nothing is dropped.
// So an unblended picture core pays well only where it hides earlier layers in whole tiles. A
// board cell of ~80 px hides at most one tile: the round's frames gained 2 % of their CPU at
// most with every picture pixel drawn unblended, before the cores' rings add triangles.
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

constexpr int kWidth = 720, kHeight = 1280;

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
  const int copies = static_cast<int>(state.range(3));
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
    for (int i = 0; i < copies; ++i) gl().DrawArrays(GL_TRIANGLES, 0, 6);
    gl().Finish();
    cpu += process_cpu_seconds() - cpu_start;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const double pixels = double(frames) * copies * kWidth * kHeight;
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
    ->ArgNames({"program", "target", "blend", "copies"})
    ->ArgsProduct({{PictureProgram, BlitProgram},
                   {WindowTarget, ColourOnly, ColourDepthStencil, ColourBgra},
                   {BlendOff, BlendPremultiplied},
                   {1, 8}})
    ->Unit(benchmark::kMillisecond);


// Small pictures from an atlas, as the board's cell pictures are drawn: 40 quads of 64-72 px in
// one indexed draw, into the window's framebuffer, by program (picture or plain), atlas format
// (RGBA, BGRA), mapping (texel for pixel, or nearest-sampled from 80 texels), placement (whole
// 64 x 64 tiles, 72 px on 4-px blocks, 72 px at odd pixels), what else the frame draws blended
// (nothing; a 4-px ring round each quad, in the same tiles; as many pixels in other tiles) and
// the quads' blending. Each frame draws the cells once, as the game does (drawn again unblended,
// whole-tile cells would hide their earlier copies). The gain of drawing a core unblended is
// the difference of cpu_ms between blend 1 and blend 0 of one case; a frame's clear and finish
// are in both.
enum AtlasFormat { AtlasRgba, AtlasBgra };
enum Mapping { TexelForPixel, NearestScaled };
enum Placement { WholeTiles, FourPixelBlocks, OddPixels };
enum Company { Alone, BlendedRing, BlendedElsewhere };

constexpr int kAtlasSize = 1024, kCellStride = 80, kCols = 8, kRows = 5;

struct QuadMesh {
  std::vector<float> vertices;  // position, texel coordinate
  std::vector<unsigned> indices;
  void add(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    const auto base = static_cast<unsigned>(vertices.size() / 4);
    const float v[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1, x0, y1, u0, v1};
    vertices.insert(vertices.end(), std::begin(v), std::end(v));
    const unsigned i[] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), std::begin(i), std::end(i));
  }
};

struct UploadedMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int count = 0;
};

UploadedMesh upload(const QuadMesh& mesh, unsigned program) {
  UploadedMesh m;
  m.count = static_cast<int>(mesh.indices.size());
  gl().GenVertexArrays(1, &m.vao);
  gl().BindVertexArray(m.vao);
  gl().GenBuffers(1, &m.vbo);
  gl().BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl().BufferData(GL_ARRAY_BUFFER, static_cast<long>(mesh.vertices.size() * sizeof(float)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
  gl().GenBuffers(1, &m.ibo);
  gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<long>(mesh.indices.size() * 4),
                  mesh.indices.data(), GL_STATIC_DRAW);
  const int pos = gl().GetAttribLocation(program, "a_position");
  const int uv = gl().GetAttribLocation(program, "a_uv");
  gl().EnableVertexAttribArray(pos);
  gl().VertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
  if (uv >= 0) {
    gl().EnableVertexAttribArray(uv);
    gl().VertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  }
  const int color = gl().GetAttribLocation(program, "a_color");
  if (color >= 0) gl().VertexAttrib4f(color, 0.2f, 0.4f, 0.6f, 1);
  return m;
}

void release(UploadedMesh& m) {
  gl().DeleteBuffers(1, &m.vbo);
  gl().DeleteBuffers(1, &m.ibo);
  gl().DeleteVertexArrays(1, &m.vao);
}

void BM_AtlasQuads(benchmark::State& state) {
  const auto program_kind = static_cast<Program>(state.range(0));
  const auto format = static_cast<AtlasFormat>(state.range(1));
  const auto mapping = static_cast<Mapping>(state.range(2));
  const auto placement = static_cast<Placement>(state.range(3));
  const auto company = static_cast<Company>(state.range(4));
  const auto blend = static_cast<Blend>(state.range(5));
  Window* w = window();
  if (!w) return state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
  if (program_kind == BlitProgram && format == AtlasBgra)
    return state.SkipWithError("the plain program reads no atlas");
  if (format == AtlasBgra && !has_extension("GL_EXT_texture_format_BGRA8888"))
    return state.SkipWithError("no BGRA textures here");

  // "Blit" stands for the canvas's plain program here: a flat colour, no texture read.
  CanvasProgramVariant variant;
  if (program_kind == PictureProgram)
    variant.picture = true;
  else
    variant.flat = true;
  std::string error;
  CanvasProgram canvas =
      build_canvas_program(w->shader_version_line(), "void fragment() {}", &error, nullptr, variant);
  if (canvas.id == 0) return state.SkipWithError("program did not build");

  // Opaque cells in the atlas, a transparent gap between them.
  std::vector<unsigned char> texels(size_t(kAtlasSize) * kAtlasSize * 4, 0);
  for (int y = 0; y < kAtlasSize; ++y)
    for (int x = 0; x < kAtlasSize; ++x) {
      if (x % kCellStride >= 76 || y % kCellStride >= 76) continue;
      unsigned char* t = &texels[(size_t(y) * kAtlasSize + x) * 4];
      t[0] = static_cast<unsigned char>(x * 3);
      t[1] = static_cast<unsigned char>(y * 5);
      t[2] = static_cast<unsigned char>((x ^ y) * 7);
      t[3] = 255;
    }
  const unsigned atlas_format = format == AtlasBgra ? 0x80E1u : GL_RGBA;
  unsigned texture = 0;
  gl().GenTextures(1, &texture);
  gl().ActiveTexture(GL_TEXTURE0);
  gl().BindTexture(GL_TEXTURE_2D, texture);
  gl().TexImage2D(GL_TEXTURE_2D, 0, format == AtlasBgra ? 0x80E1 : GL_RGBA8, kAtlasSize,
                  kAtlasSize, 0, atlas_format, GL_UNSIGNED_BYTE, texels.data());
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  const float size = placement == WholeTiles ? 64 : 72;
  const float texels_across = mapping == TexelForPixel ? size : 76;
  QuadMesh quads, company_mesh;
  long quad_pixels = 0;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      float x = 0, y = 0;
      if (placement == WholeTiles) {
        x = 64.0f * col + 64, y = 64.0f * row + 320;  // tiles of 64 from the top left
      } else if (placement == FourPixelBlocks) {
        x = 20.0f + 84.0f * col, y = 320.0f + 84.0f * row;
      } else {
        x = 21.0f + 85.0f * col, y = 321.0f + 85.0f * row;
      }
      const float u = float(col * kCellStride), v = float(row * kCellStride);
      quads.add(x, y, x + size, y + size, u, v, u + texels_across, v + texels_across);
      quad_pixels += long(size * size);
      if (company == BlendedRing) {
        // Four strips round the quad, read from the atlas' transparent gap and the cell's edge.
        const float r = 4, gu = u + 74, gv = v + 74;
        company_mesh.add(x - r, y - r, x + size + r, y, gu, gv, gu + 4, gv + 4);
        company_mesh.add(x - r, y + size, x + size + r, y + size + r, gu, gv, gu + 4, gv + 4);
        company_mesh.add(x - r, y, x, y + size, gu, gv, gu + 4, gv + 4);
        company_mesh.add(x + size, y, x + size + r, y + size, gu, gv, gu + 4, gv + 4);
      }
    }
  if (company == BlendedElsewhere) {
    // As many pixels as the rings, in tiles above the quads (rows 0-255).
    const float ring_pixels = kCols * kRows * ((size + 8) * (size + 8) - size * size);
    company_mesh.add(0, 0, kWidth, ring_pixels / kWidth, 74, 74, 78, 78);
  }
  UploadedMesh quad_draw = upload(quads, canvas.id);
  UploadedMesh company_draw;
  if (company != Alone) company_draw = upload(company_mesh, canvas.id);

  gl().UseProgram(canvas.id);
  gl().Uniform2f(gl().GetUniformLocation(canvas.id, "u_screen"), kWidth, kHeight);
  gl().Uniform2f(gl().GetUniformLocation(canvas.id, "u_texture_size"), kAtlasSize, kAtlasSize);
  gl().Uniform1f(gl().GetUniformLocation(canvas.id, "u_flip_y"), 0);
  gl().Uniform1i(gl().GetUniformLocation(canvas.id, "TEXTURE"), 0);
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl().Viewport(0, 0, kWidth, kHeight);
  gl().Disable(GL_STENCIL_TEST);
  gl().Disable(GL_DEPTH_TEST);
  gl().Disable(GL_SCISSOR_TEST);
  gl().BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  auto draw_frame = [&] {
    gl().ClearColor(0, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    if (blend == BlendPremultiplied)
      gl().Enable(GL_BLEND);
    else
      gl().Disable(GL_BLEND);
    gl().BindVertexArray(quad_draw.vao);
    gl().DrawElements(GL_TRIANGLES, quad_draw.count, GL_UNSIGNED_INT, nullptr);
    if (company != Alone) {
      gl().Enable(GL_BLEND);
      gl().BindVertexArray(company_draw.vao);
      gl().DrawElements(GL_TRIANGLES, company_draw.count, GL_UNSIGNED_INT, nullptr);
    }
    gl().Finish();
  };
  draw_frame();  // shaders compile on first use

  double cpu = 0;
  long frames = 0;
  for (auto _ : state) {
    const double cpu_start = process_cpu_seconds();
    draw_frame();
    cpu += process_cpu_seconds() - cpu_start;
    ++frames;
  }
  state.counters["cpu_ms"] = frames > 0 ? cpu / double(frames) * 1e3 : 0;
  state.counters["cpu_ns_per_quad_px"] =
      frames > 0 ? cpu / (double(frames) * double(quad_pixels)) * 1e9 : 0;

  gl().Disable(GL_BLEND);
  release(quad_draw);
  if (company != Alone) release(company_draw);
  gl().DeleteTextures(1, &texture);
  destroy_canvas_program(canvas);
}
BENCHMARK(BM_AtlasQuads)
    ->ArgNames({"program", "atlas", "mapping", "placement", "company", "blend"})
    ->ArgsProduct({{PictureProgram, BlitProgram},
                   {AtlasRgba, AtlasBgra},
                   {TexelForPixel, NearestScaled},
                   {WholeTiles, FourPixelBlocks, OddPixels},
                   {Alone, BlendedRing, BlendedElsewhere},
                   {BlendOff, BlendPremultiplied}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
