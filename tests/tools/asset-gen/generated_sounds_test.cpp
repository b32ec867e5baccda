// The recorded-style sound files as the build writes them: every path the looks' sound tables
// name exists and reads back through the engine's decoder in the decided format, within the
// limits of its role, at its set's loudness; the Lumen ladder cuts into clean phrases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/wav_decoder.hpp"
#include "fft.hpp"
#include "sound/loudness_meter.hpp"
#include "sound/phrase_cache.hpp"
#include "sound_catalog.hpp"

namespace {

const std::filesystem::path kRoot = PLINVOR_GENERATED_RES_DIR;
constexpr int kRate = 22050;

// Length bounds by role, in seconds.
constexpr double kInterface = 0.120, kHandling = 0.250, kClear = 0.900, kRound = 2.0;

struct RoutedFile {
  std::string path;
  double max_seconds;
};

// Every file that the looks' sound tables route an event to, with its role's length bound.
const std::vector<RoutedFile>& routed_files() {
  static const std::vector<RoutedFile> files = [] {
    std::vector<RoutedFile> out;
    auto add = [&](std::string folder, std::initializer_list<std::pair<const char*, double>> names) {
      for (const auto& [name, bound] : names) out.push_back({folder + name + ".wav", bound});
    };
    add("themes/graphit/toybox/audio/",
        {{"knopf", kInterface}, {"startknopf", kInterface}, {"aufnehmen", kHandling}, {"einrasten", kHandling},
         {"zurueck", kHandling}, {"runde", kRound}, {"spielende", kRound}, {"punkte", kHandling},
         {"ganzes_brett", kRound}, {"clear_1", kClear}, {"clear_2", kClear}, {"clear_3", kClear}});
    add("themes/retro-handheld/audio/",
        {{"menu", kInterface}, {"pickup", kHandling}, {"place", kHandling}, {"return", kHandling},
         {"start", kRound}, {"clear", kClear}, {"clear-multi", kClear}, {"all-clear", kRound},
         {"game-over", kRound}});
    for (const char* folder : {"themes/bleistift/foley/papierknick/", "themes/zudev/foley/gummi_schnapp/"}) {
      add(folder, {{"block_aufnehmen", kHandling}, {"block_platzieren", kHandling},
                   {"linie_radieren_02_parallel", kClear}, {"linie_radieren_03_bogen", kClear},
                   {"brett_radieren_02_parallel", kRound}, {"brett_radieren_03_bogen", kRound},
                   {"rundenstart", kRound}, {"spielende", kRound}, {"menue_anklicken", kInterface},
                   {"startknopf_antippen", kInterface}});
    }
    add("themes/lumen/audio/",
        {{"pop_start", kRound}, {"pop_place", kHandling}, {"pop_clear", kClear}, {"pop_combo", kClear},
         {"pop_all_clear", kRound}, {"pop_game_over", kRound}, {"pop_line_ladder", 18 * 1764.0 / kRate}});
    return out;
  }();
  return files;
}

struct Decoded {
  engine::SharedSample sample;
  engine::WavFormat format;
};

Decoded decode(const std::string& relative) {
  std::ifstream in(kRoot / relative, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Decoded d;
  d.sample = engine::decode_wav({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, relative, &d.format);
  return d;
}

std::vector<double> values_of(const engine::AudioSample& sample) {
  return {sample.data.begin(), sample.data.end()};
}

double rms_db(std::span<const double> s) {
  double sum = 0.0;
  for (double v : s) sum += v * v;
  return 10.0 * std::log10(std::max(sum / static_cast<double>(s.size()), 1e-20));
}

// The loudest 10 ms of a sound, in dB RMS.
double loudest_10ms_db(std::span<const double> s) {
  const std::size_t w = kRate / 100;
  double best = -200.0;
  for (std::size_t at = 0; at + w <= s.size(); at += w / 2) best = std::max(best, rms_db(s.subspan(at, w)));
  return best;
}

TEST(GeneratedSounds, EveryRoutedFileDecodesAsShortCleanSixteenBitMono) {
  for (const RoutedFile& file : routed_files()) {
    SCOPED_TRACE(file.path);
    const Decoded d = decode(file.path);
    ASSERT_TRUE(d.sample);
    EXPECT_FALSE(d.format.floating_point);
    EXPECT_EQ(d.format.bits_per_sample, 16);
    EXPECT_EQ(d.format.channels, 1);
    EXPECT_EQ(d.format.sample_rate, kRate);
    const std::vector<double> s = values_of(*d.sample);
    EXPECT_LE(s.size(), static_cast<std::size_t>(std::floor(file.max_seconds * kRate + 1e-6)));
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 0.0);
    const double peak = std::transform_reduce(s.begin(), s.end(), 0.0, [](double a, double b) { return std::max(a, b); },
                                              [](double v) { return std::abs(v); });
    EXPECT_LE(20.0 * std::log10(peak), -1.0);
    EXPECT_LT(std::abs(std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size())), 1e-4) << "DC offset";
    // A one-shot dies away before its end fade instead of being cut off. (Ladder notes end on
    // a short fade by design; their seams are checked with the phrases.)
    if (!file.path.ends_with("_ladder.wav")) {
      const std::span<const double> all(s);
      EXPECT_LE(rms_db(all.last(kRate / 100)), loudest_10ms_db(all) - 30.0);
    }
  }
}

TEST(GeneratedSounds, TheBuildWritesExactlyTheRoutedFilesAndListsThemInItsManifest) {
  // The manifest sits beside the resource folder and names files from there ("res/...").
  std::ifstream manifest(kRoot.parent_path() / "asset-manifest.sha256");
  ASSERT_TRUE(manifest);
  std::set<std::string> listed;
  std::string hash, path;
  while (manifest >> hash >> path) {
    if (path.ends_with(".wav") && path.starts_with("res/")) listed.insert(path.substr(4));
  }
  std::set<std::string> expected;
  for (const RoutedFile& file : routed_files()) expected.insert(file.path);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(expected.size(), 48u);
}

TEST(GeneratedSounds, EveryFileSitsWithinOneAndAHalfDecibelsOfItsSetTarget) {
  std::map<std::string, double> target_of_path;
  for (const asset_gen::SoundEntry& entry : asset_gen::sound_catalog())
    target_of_path[entry.path()] = asset_gen::set_target_db(*entry.set);
  for (const RoutedFile& file : routed_files()) {
    SCOPED_TRACE(file.path);
    ASSERT_TRUE(target_of_path.contains(file.path));
    const Decoded d = decode(file.path);
    ASSERT_TRUE(d.sample);
    EXPECT_NEAR(sound::a_weighted_loudness_db(d.sample->data, kRate), target_of_path[file.path], 1.5);
  }
}

// The strongest frequency of a note, to a fraction of a hertz.
double dominant_hz(std::span<const double> note) {
  constexpr std::size_t n = 16384;
  std::vector<std::complex<double>> bins(n);
  for (std::size_t i = 0; i < note.size(); ++i) bins[i] = note[i];
  asset_gen::fft_in_place(bins);
  std::size_t best = 1;
  for (std::size_t k = 1; k < n / 2; ++k) {
    if (std::abs(bins[k]) > std::abs(bins[best])) best = k;
  }
  const double a = std::abs(bins[best - 1]), b = std::abs(bins[best]), c = std::abs(bins[best + 1]);
  return (static_cast<double>(best) + 0.5 * (a - c) / (a - 2 * b + c)) * kRate / n;
}

double loudness_db(std::span<const double> s) {
  const std::vector<float> values(s.begin(), s.end());
  return sound::a_weighted_loudness_db(values, kRate);
}

TEST(GeneratedSounds, TheLumenLadderIsEighteenZeroBoundedNotesUpTheClearScale) {
  const Decoded d = decode("themes/lumen/audio/pop_line_ladder.wav");
  ASSERT_TRUE(d.sample);
  const std::vector<double> ladder = values_of(*d.sample);
  ASSERT_EQ(ladder.size(), 18u * 1764u);
  const int semitones[18] = {0, 4, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24, 26, 28, 29, 31, 33};
  const std::span<const double> all(ladder);
  // The pitch a note settles on, after its pop's glide (from 30 ms to the end fade).
  auto settled_hz = [&](int k) { return dominant_hz(all.subspan(static_cast<std::size_t>(k) * 1764 + 662, 958)); };
  const double root = settled_hz(0);
  for (int k = 0; k < 18; ++k) {
    SCOPED_TRACE("note " + std::to_string(k));
    const std::span<const double> note = all.subspan(static_cast<std::size_t>(k) * 1764, 1764);
    EXPECT_EQ(note.front(), 0.0);
    EXPECT_EQ(note.back(), 0.0);
    const double cents = 1200.0 * std::log2(settled_hz(k) / root) - 100.0 * semitones[k];
    EXPECT_NEAR(cents, 0.0, 10.0);
    // Notes are levelled against each other, so no phrase jumps in loudness at its top.
    EXPECT_NEAR(loudness_db(note), loudness_db(all.first(1764)), 1.0);
  }
}

TEST(GeneratedSounds, TheLumenLadderCutsIntoPhrasesOfThreeToEighteenNotes) {
  const Decoded d = decode("themes/lumen/audio/pop_line_ladder.wav");
  ASSERT_TRUE(d.sample);
  const double whole = sound::a_weighted_loudness_db(d.sample->data, kRate);
  // Back to back (board clears, the Lumen look), and spread as for the fastest combo pitch.
  for (int spacing : {1764, sound::line_clear_spacing(3.0)}) {
    for (int count = 3; count <= 18; ++count) {
      SCOPED_TRACE("spacing " + std::to_string(spacing) + ", " + std::to_string(count) + " notes");
      const engine::SharedSample cut = sound::cut_phrase(*d.sample, count, spacing);
      ASSERT_TRUE(cut);
      const std::vector<float>& p = cut->data;
      ASSERT_EQ(p.size(), static_cast<std::size_t>((count - 1) * spacing + 1764));
      EXPECT_EQ(p.back(), 0.0f);
      // Every seam between a note and what follows it is a zero sample: no click.
      for (int k = 1; k < count; ++k) {
        EXPECT_EQ(p[static_cast<std::size_t>(k * spacing - 1)], 0.0f);
        EXPECT_EQ(p[static_cast<std::size_t>(k * spacing)], 0.0f);
      }
      EXPECT_NEAR(sound::a_weighted_loudness_db(p, kRate), whole, 1.5);
    }
  }
}

}  // namespace
