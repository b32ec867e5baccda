// Build-time generator of every picture, glyph atlas, bitmap font and sound file the game loads
// by path, drawn from code with fixed seeds. CMake runs it into the build tree; see run.hpp.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/module.hpp"
#include "core/run.hpp"

namespace {

constexpr const char* kUsage = R"(usage: plinvor-asset-gen --out DIR --font FILE [options]
Draws the game's generated resources into DIR/res, generated C++ into DIR/src and writes
DIR/asset-manifest.sha256.

  --out DIR               output folder
  --font FILE             the interface typeface (variable TrueType with a weight axis)
  --jobs N                modules run at once (default: the processor count, at most 8)
  --only NAME[,NAME...]   run only these modules; the manifest is left alone
  --list                  print every module and the files it writes
  --timings               print how long each module took
  --report                print each module's report (the sounds' length, peak and loudness)
  --stop-after-files N    fail every write after the first N files (tests the atomic writes)
  --help                  this text
)";

// Accepts a whole number from 0 that fills the entire text: "12x" fails because ptr stops at the
// x, and empty or overflowing text fails through ec. "-3" is refused only after -3 has been
// stored, so out counts only when the result is true.
bool parse_int(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

void list_modules() {
  for (const assetgen::Module& module : assetgen::modules()) {
    std::printf("%s\n", module.name);
    for (const assetgen::AssetSpec& spec : module.assets()) {
      // Specs without a width, which have no picture size to show, print their path alone.
      if (spec.width > 0) {
        std::printf("  %s  %dx%d\n", std::string(spec.path).c_str(), spec.width, spec.height);
      } else {
        std::printf("  %s\n", std::string(spec.path).c_str());
      }
    }
  }
}

}  // namespace

// Reads the options left to right into RunOptions, then hands over to run_generator. Usage errors
// return 2, while --help and --list return 0 as soon as they are reached, so they need neither
// --out nor --font.
int main(int argc, char** argv) {
  assetgen::RunOptions options;
  // hardware_concurrency may return 0 when the count is unknown; the inner max turns that into one
  // job.
  options.jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the option's value, so the loop does not read it as an option too. The && in
    // the conditions below calls this only once the name has matched.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "plinvor-asset-gen: %s needs a value\n", arg.c_str());
        return nullptr;
      }
      return &args[++i];
    };
    const std::string* text = nullptr;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--list") {
      list_modules();
      return 0;
    } else if (arg == "--timings") {
      options.timings = true;
    } else if (arg == "--report") {
      options.report = true;
    } else if (arg == "--out" && (text = value())) {
      options.out = *text;
    } else if (arg == "--font" && (text = value())) {
      options.font_path = *text;
    } else if (arg == "--jobs" && (text = value())) {
      if (!parse_int(*text, options.jobs) || options.jobs < 1) {
        std::fprintf(stderr, "plinvor-asset-gen: --jobs needs a whole number from 1\n");
        return 2;
      }
    } else if (arg == "--only" && (text = value())) {
      std::size_t start = 0;
      while (start <= text->size()) {
        // Clamping npos to the text's size ends the last name there and lets start pass the end;
        // unclamped, npos + 1 would wrap to 0 and the loop would start over. "a,,b" adds a and b,
        // as empty names are skipped, and a repeated --only adds to the list.
        const std::size_t comma = std::min(text->find(',', start), text->size());
        if (comma > start) options.only.push_back(text->substr(start, comma - start));
        start = comma + 1;
      }
    } else if (arg == "--stop-after-files" && (text = value())) {
      int count = 0;
      // Unlike --jobs, 0 is accepted here.
      if (!parse_int(*text, count)) {
        std::fprintf(stderr, "plinvor-asset-gen: --stop-after-files needs a whole number\n");
        return 2;
      }
      options.stop_after_files = count;
    } else {
      // A known option gets here only when value() returned null and has already printed its
      // message, so the unknown-option line is left out.
      if (text == nullptr && (arg == "--out" || arg == "--font" || arg == "--jobs" ||
                              arg == "--only" || arg == "--stop-after-files"))
        return 2;
      std::fprintf(stderr, "plinvor-asset-gen: unknown option \"%s\"\n", arg.c_str());
      return 2;
    }
  }
  if (options.out.empty() || options.font_path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return assetgen::run_generator(options);
}
