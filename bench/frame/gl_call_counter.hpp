#pragma once
// Counts the GL calls the game thread makes, by entry point, for --gl-calls: the entries of the
// current function table are swapped for ones that count and pass on. Uniform sets are also told
// apart by whether they changed the value the program held, and Enable/Disable by capability,
// so the file shows what each draw sets and what of it the driver sees for nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace frame_bench {

struct GlCallCount {
  std::string name;
  std::uint64_t calls = 0;
  std::uint64_t unchanged = 0;  // uniform sets that left every value as the program held it
  std::uint64_t bytes = 0;      // uniform values sent
};

// Wraps the current table's entries (a GL context must be current); counting runs until stopped.
void start_counting_gl_calls();
// Puts the table's own entries back, if its window is still there.
void stop_counting_gl_calls(bool table_alive);
// The counts since the last take, by name, zero counts left out.
std::vector<GlCallCount> take_gl_call_counts();

// Appends a case's counts per frame to `path`.
void write_gl_calls(const std::string& path, const std::string& case_name, std::size_t frames,
                    const std::vector<GlCallCount>& counts);

}  // namespace frame_bench
