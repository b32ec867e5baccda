/*
 * Drives a whole generation: loads the font, picks the modules, lets worker threads run them
 * against one shared context, and finishes with the manifest. Workers draw module numbers from an
 * atomic counter and take no more once the context holds an error. Only a full run deletes the old
 * manifest, removes files that are no longer made and writes a new manifest. An unknown module
 * name returns 2, the other failures handled here return 1.
 */
#include "core/run.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "core/gen_context.hpp"
#include "core/manifest.hpp"
#include "core/module.hpp"

namespace assetgen {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::optional<std::string> read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Left behind only by a run that was killed while writing; never the name of a resource the game reads.
void remove_partial_files(const std::filesystem::path& out) {
  std::error_code error;
  if (!std::filesystem::exists(out, error)) return;
  // Paths are collected first and removed afterwards, so the folder does not change under the
  // iterator.
  std::vector<std::filesystem::path> partial;
  for (auto it = std::filesystem::recursive_directory_iterator(out, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename().string().find(".part-") != std::string::npos) partial.push_back(it->path());
  }
  for (const auto& path : partial) std::filesystem::remove(path, error);
}

}  // namespace

int run_generator(const RunOptions& options) {
  const auto start = Clock::now();
  std::string error;
  const std::optional<InterfaceFont> font = InterfaceFont::load(options.font_path, error);
  if (!font) {
    std::fprintf(stderr, "plinvor-asset-gen: %s\n", error.c_str());
    return 1;
  }

  std::vector<const Module*> selected;
  for (const Module& module : modules()) {
    if (options.only.empty() ||
        std::find(options.only.begin(), options.only.end(), module.name) != options.only.end())
      selected.push_back(&module);
  }
  for (const std::string& name : options.only) {
    // Searching the selection is enough, because a name that matches a module has already put that
    // module there.
    const bool known = std::any_of(selected.begin(), selected.end(),
                                   [&](const Module* m) { return name == m->name; });
    if (!known) {
      std::fprintf(stderr, "plinvor-asset-gen: no module named \"%s\"\n", name.c_str());
      return 2;
    }
  }

  const bool full_run = options.only.empty();
  const std::filesystem::path manifest_path = options.out / MANIFEST_NAME;
  // Has to be read before the removal below. A manifest that is absent or does not parse leaves
  // this empty, and then no old file is treated as left over.
  std::optional<Manifest> previous;
  if (const auto text = read_text(manifest_path)) previous = parse_manifest(*text);
  // A manifest always describes a finished run: the old one goes before anything is touched.
  std::error_code fs_error;
  if (full_run) std::filesystem::remove(manifest_path, fs_error);
  remove_partial_files(options.out);

  GenSettings settings;
  settings.out = options.out;
  settings.stop_after_files = options.stop_after_files;
  settings.report = options.report;
  const GenContext context(settings, *font);

  std::atomic<std::size_t> next{0};
  std::mutex report_mutex;
  std::vector<std::pair<std::string, double>> module_times;
  auto worker = [&] {
    // Each index goes to exactly one worker. With three modules, 0 to 2 are handed out, and a
    // worker that draws 3 or more ends.
    for (std::size_t i = next++; i < selected.size(); i = next++) {
      // After a failure the run is lost anyway; do not spend time drawing the rest.
      if (!context.errors().empty()) break;
      const Module& module = *selected[i];
      const auto module_start = Clock::now();
      const bool ok = module.generate(context);
      // The copy can also hold files of modules still running; that does no harm, since only this
      // module's declared paths are looked up in it.
      const Manifest written = context.manifest();
      if (ok) {
        for (const AssetSpec& spec : module.assets()) {
          // Manifest keys carry the "res/" that the context puts before a resource's path, so it
          // has to be added here too.
          if (written.count("res/" + std::string(spec.path)) == 0)
            context.fail(std::string(module.name) + ": declared but not written: " + std::string(spec.path));
        }
      } else if (context.errors().empty()) {
        // Without this message the error list could stay empty, and the run would count as a
        // success.
        context.fail(std::string(module.name) + ": failed without a reason");
      }
      // Workers share module_times; after the joins it is read without the lock.
      std::lock_guard lock(report_mutex);
      module_times.emplace_back(module.name, seconds_since(module_start));
    }
  };
  // Starts no more threads than there are modules, but at least one: 8 jobs for 3 modules give 3
  // threads, and 0 jobs give 1.
  const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(selected.size())));
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (auto& thread : threads) thread.join();

  // Read after the joins, so no worker can add to the list any more.
  const std::vector<std::string> errors = context.errors();
  if (!errors.empty()) {
    for (const std::string& message : errors) std::fprintf(stderr, "plinvor-asset-gen: %s\n", message.c_str());
    std::fprintf(stderr, "plinvor-asset-gen: failed; no manifest written\n");
    return 1;
  }

  const Manifest manifest = context.manifest();
  if (full_run) {
    if (previous) {
      // Whatever the last manifest lists and this run did not make is left over, such as a
      // resource since renamed. A file that was not in that manifest is not touched here.
      for (const auto& [path, digest] : *previous) {
        if (manifest.count(path) == 0) std::filesystem::remove(options.out / path, fs_error);
      }
    }
    const std::string text = manifest_text(manifest);
    // This name contains ".part-" as well, so the next run clears it away if this one is killed
    // before the rename.
    const std::filesystem::path temp = manifest_path.string() + ".part-manifest";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out) {
        std::fprintf(stderr, "plinvor-asset-gen: %s: cannot write\n", temp.string().c_str());
        return 1;
      }
    }
    std::filesystem::rename(temp, manifest_path, fs_error);
    if (fs_error) {
      std::fprintf(stderr, "plinvor-asset-gen: %s: cannot write\n", manifest_path.string().c_str());
      return 1;
    }
  }
  if (options.timings) {
    // Modules finish in varying order; sorting puts the slowest first.
    std::sort(module_times.begin(), module_times.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [name, time] : module_times) std::printf("  %-14s %6.2f s\n", name.c_str(), time);
  }
  std::printf("plinvor-asset-gen: %zu files, %.1f MB, %.2f s, %d threads%s\n", manifest.size(),
              static_cast<double>(context.bytes_written()) / 1e6, seconds_since(start), jobs,
              full_run ? "" : " (partial run, manifest untouched)");
  return 0;
}

}  // namespace assetgen
