// plinvor-bot: plays rounds of the real game headless with the bot, then reports how the
// dealing pipeline served them and optionally writes the deal inputs it saw as a corpus.
//
//   plinvor-bot [--rounds N] [--seed-deal N] [--seed-visual N] [--seed-theme N]
//               [--think-frames N] [--paced] [--dealer pipeline|director]
//               [--corpus-out FILE] [--report]
//
// --paced runs the think time of each last tray piece in wall time too (1/60 s a frame), so
// its speculative deal races the think time as in real play; otherwise frames run flat out and
// a refill may wait frames for a preparation that is still running. --dealer director deals
// every trio with the older director on the main thread instead of the dealing pipeline.
// Exits non-zero when a round stalled, a worker failed or an adopted trio did not replay.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bot/soak_runner.hpp"

namespace {

struct Options {
  bot::SoakOptions soak;
  std::filesystem::path corpus_out;
  bool report = false;
};

bool parse_number(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

bool parse_options(int argc, char** argv, Options& options) {
  options.soak.rounds = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t value = 0;
    if (arg == "--report") {
      options.report = true;
    } else if (arg == "--paced") {
      options.soak.bot.pace_last_piece = true;
    } else if (arg == "--dealer" && i + 1 < argc) {
      const std::string_view dealer = argv[++i];
      if (dealer != "pipeline" && dealer != "director") return false;
      options.soak.bot.director = dealer == "director";
    } else if (arg == "--corpus-out" && i + 1 < argc) {
      options.corpus_out = argv[++i];
    } else if (i + 1 < argc && parse_number(argv[i + 1], value)) {
      if (arg == "--rounds") {
        options.soak.rounds = int(std::min<std::uint64_t>(value, 100000));
      } else if (arg == "--think-frames") {
        options.soak.bot.think_frames = int(std::clamp<std::uint64_t>(value, 1, 600));
        options.soak.bot.travel_frames = std::max(1, options.soak.bot.think_frames / 2);
      } else if (arg == "--seed-deal") {
        options.soak.bot.seeds.deal = value;
      } else if (arg == "--seed-visual") {
        options.soak.bot.seeds.visual = value;
      } else if (arg == "--seed-theme") {
        options.soak.bot.seeds.theme = value;
      } else {
        return false;
      }
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

double megabytes(std::uint64_t bytes) {
  return double(bytes) / (1024.0 * 1024.0);
}

void print_report(const bot::SoakReport& report) {
  const int rounds = report.rounds_played;
  std::printf("rounds %d (stalled %d), moves %lld, mean score %.1f\n", rounds,
              report.stalled_rounds, report.moves,
              rounds > 0 ? double(report.score_total) / rounds : 0.0);
  std::printf("refills %d, served from the offer cache %d (%.1f %%)\n", report.refills,
              report.cache_hits, 100.0 * report.cache_hit_share());
  const bot::Histogram& misses = report.miss_wait_frames;
  const bot::Histogram& hits = report.hit_wait_frames;
  std::printf("frames waited on a miss: median %.0f, p99 %.0f, max %.0f (%zu misses)\n",
              misses.percentile(0.5), misses.percentile(0.99), misses.percentile(1.0),
              misses.count());
  std::printf("frames waited on a hit: median %.0f, p99 %.0f, max %.0f; ready at the drop %d\n",
              hits.percentile(0.5), hits.percentile(0.99), hits.percentile(1.0),
              report.hits_ready_at_drop);
  std::printf(
      "adopted trios %d, verified %d, worker errors %d, main-thread trios %d "
      "(for want of a thread %d)\n",
      report.adopted_trios, report.verified_trios, report.worker_errors, report.fallback_trios,
      report.main_thread_deals);
  std::printf("deal job ms: median %.2f, p99 %.2f, max %.2f\n", report.deal_ms.percentile(0.5),
              report.deal_ms.percentile(0.99), report.deal_ms.percentile(1.0));
  if (report.director.deals > 0) {
    const bot::DirectorDealStats& d = report.director;
    std::printf("director deals %d: trios verified %d, prefixes %d, empty %d (with a fit %d)\n",
                d.deals, d.verified, d.prefixes, d.empty, d.empty_with_a_fit);
    std::printf("director deal ms: median %.2f, p99 %.2f, max %.2f\n", d.deal_ms.percentile(0.5),
                d.deal_ms.percentile(0.99), d.deal_ms.percentile(1.0));
    std::printf("director sources:");
    for (const auto& [source, count] : d.sources) {
      std::printf(" %s %.1f %%", source.c_str(), 100.0 * count / std::max(1, d.verified));
    }
    std::printf("\n");
  }
  std::printf("rounds digest %016llx\n", static_cast<unsigned long long>(report.rounds_digest));
  std::printf("frames %llu (%.1f min of game time)\n",
              static_cast<unsigned long long>(report.frames), report.frames / 3600.0);
  std::printf("memory %.1f MB after the first round, peak %.1f MB\n",
              megabytes(report.first_round_memory_bytes), megabytes(report.peak_memory_bytes));
  std::printf("wall %.1f s, %.1f adopted deals per second\n", report.wall_seconds,
              report.wall_seconds > 0 ? report.adopted_trios / report.wall_seconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: plinvor-bot [--rounds N] [--seed-deal N] [--seed-visual N] "
                 "[--seed-theme N] [--think-frames N] [--paced] [--dealer pipeline|director] "
                 "[--corpus-out FILE] [--report]\n");
    return 2;
  }
  // The game's records and logs of a bot run go to a folder of their own, removed afterwards.
  std::random_device device;
  const std::filesystem::path user_data =
      std::filesystem::temp_directory_path() / ("plinvor-bot-" + std::to_string(device()));
  std::filesystem::create_directories(user_data);
  options.soak.bot.user_data_dir = user_data;

  options.soak.keep_corpus = !options.corpus_out.empty();
  const bot::SoakReport report = bot::run_soak(options.soak);
  std::error_code ignored;
  std::filesystem::remove_all(user_data, ignored);

  if (options.report) print_report(report);
  if (!options.corpus_out.empty()) {
    if (!bot::save_deal_corpus(options.corpus_out, report.corpus)) {
      std::fprintf(stderr, "cannot write %s\n", options.corpus_out.string().c_str());
      return 1;
    }
    std::printf("%zu deal inputs written to %s\n", report.corpus.size(),
                options.corpus_out.string().c_str());
  }
  const bot::DirectorDealStats& director = report.director;
  const bool clean = report.stalled_rounds == 0 && report.worker_errors == 0 &&
                     report.fallback_trios == 0 && report.verified_trios == report.adopted_trios &&
                     director.empty_with_a_fit == 0 &&
                     director.verified + director.prefixes + director.empty == director.deals;
  return clean ? 0 : 1;
}
