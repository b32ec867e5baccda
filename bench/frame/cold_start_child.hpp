#pragma once
// The child of the cold-start benchmark: `bench_frame --cold-start-child=game|clear` starts the
// game (or the bare app) offscreen, stops after the first frame and prints the monotonic time
// it was presented ("presented=<seconds>") and the parts of its start-up ("parts=...").

#include <optional>
#include <string_view>

namespace frame_bench {

inline constexpr std::string_view kColdStartChildFlag = "--cold-start-child";

// The child's exit code when `arg` asks for the child, nullopt otherwise.
std::optional<int> run_cold_start_child(std::string_view arg);

}  // namespace frame_bench
