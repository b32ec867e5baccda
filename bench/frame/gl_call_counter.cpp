/*
 * Counts GL calls by putting wrappers into the window's function table; each notes its call and
 * passes it on to the entry saved before. start_counting_gl_calls saves and swaps the entries,
 * take_gl_call_counts hands out the counts and zeroes them, and stop_counting_gl_calls puts the
 * entries back. The uniform wrappers compare each value with the last one seen for that program
 * and location, so they depend on the UseProgram and LinkProgram wrappers to follow the program.
 * All of them share one State without a lock, so they belong on one thread.
 */
#include "gl_call_counter.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "engine/app/gl_functions.hpp"

namespace frame_bench {
namespace {

// The two function lists give each entry an index, and kEntries after them is their number. kNames
// is built from the same lists in the same order, so one index fits the names, the pointers and
// the counts.
enum Entry : std::size_t {
#define PLINVOR_GL_ENTRY(name) k##name,
  PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_ENTRY) PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_ENTRY)
#undef PLINVOR_GL_ENTRY
      kEntries
};

constexpr const char* kNames[kEntries] = {
#define PLINVOR_GL_ENTRY(name) #name,
    PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_ENTRY) PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_ENTRY)
#undef PLINVOR_GL_ENTRY
};

struct State {
  // The window's table, its entries swapped in place (the window makes it current every frame).
  engine::GlFunctions* table = nullptr;
  engine::GlFunctions wrapped;  // its entries as they were
  // The same pointers as in `wrapped`, without their types, so that the templates can reach them
  // by index.
  std::array<void*, kEntries> real{};
  std::array<std::uint64_t, kEntries> calls{};
  std::array<std::uint64_t, kEntries> unchanged{};
  std::array<std::uint64_t, kEntries> bytes{};
  std::map<std::pair<GLenum, bool>, std::uint64_t> caps;  // (capability, enabled)
  GLuint program = 0;
  // What each (program, location) was last set to through the table.
  std::map<std::pair<GLuint, GLint>, std::vector<unsigned char>> held;
};

// The table holds plain function pointers, which carry no context of their own; the wrappers find
// their counts through this one object.
State& state() {
  static State s;
  return s;
}

template <std::size_t I, typename F>
struct Counted;
// Takes the entry's pointer type apart, so that `call` has the same parameters and result and fits
// the table. The cast in it must name the exact type the pointer had before it was stored as
// void*.
template <std::size_t I, typename R, typename... A>
struct Counted<I, R (*)(A...)> {
  static R call(A... a) {
    ++state().calls[I];
    return reinterpret_cast<R (*)(A...)>(state().real[I])(a...);
  }
};

// Notes a uniform set of `size` bytes at `location` of the program in use.
void note_uniform(std::size_t entry, GLint location, const void* data, std::size_t size) {
  State& s = state();
  ++s.calls[entry];
  s.bytes[entry] += size;
  // GL ignores a set at location -1, so no value is remembered; the call and its bytes still
  // count.
  if (location < 0) return;
  auto& held = s.held[{s.program, location}];
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A first set finds an empty vector, so its size differs and it counts as a change. Setting a
  // vec2 to the same two floats again matches in all 8 bytes and raises `unchanged`.
  if (held.size() == size && std::memcmp(held.data(), bytes, size) == 0) {
    ++s.unchanged[entry];
    return;
  }
  held.assign(bytes, bytes + size);
}

// N is the number of components in one element: Uniform4fv with count 3 notes 4 * 4 * 3 = 48
// bytes. A negative count is taken as 0 for the size only, and GL still receives it as it was
// given.
template <std::size_t I, typename T, int N>
struct CountedVector {
  static void call(GLint location, GLsizei count, const T* v) {
    note_uniform(I, location, v, sizeof(T) * std::size_t(N) * std::size_t(std::max(count, 0)));
    reinterpret_cast<void (*)(GLint, GLsizei, const T*)>(state().real[I])(location, count, v);
  }
};

// One specialisation for each number of values, since the parameter list must match the table's
// entry. The values are gathered into an array so that note_uniform can compare them as bytes.
template <std::size_t I, typename T, int N>
struct CountedValues;
template <std::size_t I, typename T>
struct CountedValues<I, T, 1> {
  static void call(GLint l, T a) {
    const T v[] = {a};
    note_uniform(I, l, v, sizeof v);
    reinterpret_cast<void (*)(GLint, T)>(state().real[I])(l, a);
  }
};
template <std::size_t I, typename T>
struct CountedValues<I, T, 2> {
  static void call(GLint l, T a, T b) {
    const T v[] = {a, b};
    note_uniform(I, l, v, sizeof v);
    reinterpret_cast<void (*)(GLint, T, T)>(state().real[I])(l, a, b);
  }
};
template <std::size_t I, typename T>
struct CountedValues<I, T, 3> {
  static void call(GLint l, T a, T b, T c) {
    const T v[] = {a, b, c};
    note_uniform(I, l, v, sizeof v);
    reinterpret_cast<void (*)(GLint, T, T, T)>(state().real[I])(l, a, b, c);
  }
};
template <std::size_t I, typename T>
struct CountedValues<I, T, 4> {
  static void call(GLint l, T a, T b, T c, T d) {
    const T v[] = {a, b, c, d};
    note_uniform(I, l, v, sizeof v);
    reinterpret_cast<void (*)(GLint, T, T, T, T)>(state().real[I])(l, a, b, c, d);
  }
};

// The transpose parameter keeps this entry from fitting CountedVector. A 3x3 matrix is 9 floats,
// 36 bytes.
void GL_APIENTRY counted_matrix3(GLint location, GLsizei count, GLboolean transpose,
                                 const GLfloat* v) {
  note_uniform(kUniformMatrix3fv, location, v, sizeof(float) * 9 * std::size_t(std::max(count, 0)));
  state().wrapped.UniformMatrix3fv(location, count, transpose, v);
}

// Uniform sets go to the program in use, so its name is kept here as half of the key of `held`.
void GL_APIENTRY counted_use_program(GLuint program) {
  State& s = state();
  ++s.calls[kUseProgram];
  s.program = program;
  s.wrapped.UseProgram(program);
}

void GL_APIENTRY counted_link_program(GLuint program) {
  State& s = state();
  ++s.calls[kLinkProgram];
  // A program linked again starts from its defaults.
  std::erase_if(s.held, [&](const auto& e) { return e.first.first == program; });
  s.wrapped.LinkProgram(program);
}

// Counted by capability and not in `calls`, so the result has rows such as "Enable(BLEND)" and
// none for Enable alone.
void GL_APIENTRY counted_enable(GLenum cap) {
  ++state().caps[{cap, true}];
  state().wrapped.Enable(cap);
}
void GL_APIENTRY counted_disable(GLenum cap) {
  ++state().caps[{cap, false}];
  state().wrapped.Disable(cap);
}

const char* cap_name(GLenum cap) {
  switch (cap) {
    case GL_BLEND:
      return "BLEND";
    case GL_SCISSOR_TEST:
      return "SCISSOR_TEST";
    case GL_STENCIL_TEST:
      return "STENCIL_TEST";
    case GL_DEPTH_TEST:
      return "DEPTH_TEST";
    case GL_CULL_FACE:
      return "CULL_FACE";
    // Capabilities without a name here keep their own keys in `caps`, so several rows may read
    // "other".
    default:
      return "other";
  }
}

}  // namespace

void start_counting_gl_calls() {
  State& s = state();
  // A second start would save the wrappers as the real entries, and each would then call itself
  // without end.
  if (s.table) return;
  // The window's own table, not const at heart.
  s.table = const_cast<engine::GlFunctions*>(&engine::gl());
  // The copy must come before the first swap: it is what the wrappers call and what the stop puts
  // back.
  s.wrapped = *s.table;
  engine::GlFunctions& c = *s.table;
// An entry that is null stays null here, so a test for a missing function still works.
#define PLINVOR_GL_WRAP(name)                                          \
  s.real[k##name] = reinterpret_cast<void*>(s.wrapped.name);           \
  if (s.wrapped.name) c.name = &Counted<k##name, decltype(c.name)>::call;
  // The plain counters go in first; the assignments after these lists replace some of them with
  // wrappers that also note values, programs or capabilities. In the other order the plain ones
  // would win.
  PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_WRAP)
  PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_WRAP)
#undef PLINVOR_GL_WRAP
  c.Uniform1f = &CountedValues<kUniform1f, GLfloat, 1>::call;
  c.Uniform2f = &CountedValues<kUniform2f, GLfloat, 2>::call;
  c.Uniform3f = &CountedValues<kUniform3f, GLfloat, 3>::call;
  c.Uniform4f = &CountedValues<kUniform4f, GLfloat, 4>::call;
  c.Uniform1i = &CountedValues<kUniform1i, GLint, 1>::call;
  c.Uniform2i = &CountedValues<kUniform2i, GLint, 2>::call;
  c.Uniform1fv = &CountedVector<kUniform1fv, GLfloat, 1>::call;
  c.Uniform2fv = &CountedVector<kUniform2fv, GLfloat, 2>::call;
  c.Uniform3fv = &CountedVector<kUniform3fv, GLfloat, 3>::call;
  c.Uniform4fv = &CountedVector<kUniform4fv, GLfloat, 4>::call;
  c.Uniform1iv = &CountedVector<kUniform1iv, GLint, 1>::call;
  c.Uniform2iv = &CountedVector<kUniform2iv, GLint, 2>::call;
  c.Uniform3iv = &CountedVector<kUniform3iv, GLint, 3>::call;
  c.Uniform4iv = &CountedVector<kUniform4iv, GLint, 4>::call;
  c.UniformMatrix3fv = &counted_matrix3;
  c.UseProgram = &counted_use_program;
  c.LinkProgram = &counted_link_program;
  c.Enable = &counted_enable;
  c.Disable = &counted_disable;
}

void stop_counting_gl_calls(bool table_alive) {
  State& s = state();
  if (!s.table) return;
  // Once the window is gone its table may be gone too, so then nothing is written through the
  // pointer.
  if (table_alive) *s.table = s.wrapped;
  s.table = nullptr;
  // Sets made while not counting go unseen, so the remembered values cannot serve a later start.
  // The counts stay and can still be taken.
  s.held.clear();
}

std::vector<GlCallCount> take_gl_call_counts() {
  State& s = state();
  std::vector<GlCallCount> out;
  for (std::size_t i = 0; i < kEntries; ++i)
    if (s.calls[i] > 0) out.push_back({kNames[i], s.calls[i], s.unchanged[i], s.bytes[i]});
  for (const auto& [key, n] : s.caps)
    out.push_back({std::string(key.second ? "Enable(" : "Disable(") + cap_name(key.first) + ")", n});
  // Only the counts start again. `held` and `program` stay, so the first set after a take can
  // still be told as unchanged.
  s.calls = {};
  s.unchanged = {};
  s.bytes = {};
  s.caps.clear();
  return out;
}

void write_gl_calls(const std::string& path, const std::string& case_name, std::size_t frames,
                    const std::vector<GlCallCount>& counts) {
  // No frames means nothing to divide by, and no heading is written either.
  if (frames == 0) return;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) return;
  const double n = double(frames);
  std::fprintf(file, "# %s: %zu frames: calls/frame unchanged/frame bytes/frame name\n",
               case_name.c_str(), frames);
  std::vector<GlCallCount> sorted = counts;
  std::sort(sorted.begin(), sorted.end(),
            [](const GlCallCount& a, const GlCallCount& b) { return a.calls > b.calls; });
  for (const GlCallCount& c : sorted)
    std::fprintf(file, "%9.1f %9.1f %9.0f %s\n", double(c.calls) / n, double(c.unchanged) / n,
                 double(c.bytes) / n, c.name.c_str());
  std::fclose(file);
}

}  // namespace frame_bench
