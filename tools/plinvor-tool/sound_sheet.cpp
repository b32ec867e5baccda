/*
 * Lays out a page with one row for each sound in the catalogue, holding its name, its measured
 * figures and a picture of its frequencies over time. build_sound_sheet loads each file, measures
 * peak and loudness, and passes the samples to spectrogram, which colours the result of a Fourier
 * transform per pixel column through heat. The picture becomes a texture beside the labels.
 * Nothing is kept between rows except the row counter, which sets their vertical position.
 */
#include "sound_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/audio/wav_decoder.hpp"
#include "engine/render/image.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "fft.hpp"
#include "sound/loudness_meter.hpp"
#include "sound_catalog.hpp"

namespace tool {
namespace {

constexpr float MARGIN = 20.0f;
constexpr float HEADER = 84.0f;
constexpr float LABEL_WIDTH = 300.0f;
constexpr int ROW_HEIGHT = 40;
// Leaves a gap of 6 between plots that are 40 high.
constexpr int ROW_STEP = 46;
// The plot takes the width left over by both margins and the label column, 340 in all.
constexpr int PLOT_WIDTH = SOUND_SHEET_WIDTH - static_cast<int>(2 * MARGIN + LABEL_WIDTH);
constexpr double PLOT_SECONDS = 2.0;
// The range up to HIGH_HZ spans about 7.5 octaves, so with 40 pixel rows an octave is a little
// over five rows high.
constexpr double LOW_HZ = 60.0;
constexpr double HIGH_HZ = 11025.0;

// Dark blue through violet and orange to pale yellow.
std::uint32_t heat(double u) {
  static constexpr double stops[][3] = {
      {0.04, 0.04, 0.10}, {0.23, 0.07, 0.42}, {0.66, 0.13, 0.45}, {0.97, 0.47, 0.16}, {0.99, 0.94, 0.64}};
  u = std::clamp(u, 0.0, 1.0) * 4.0;
  // The limit of 3 keeps i + 1 inside the five stops. At u = 1 the scaled value is 4, which gives
  // i = 3 and w = 1, exactly the last colour. At u = 0.5 it is 2, the third stop.
  const int i = std::min(static_cast<int>(u), 3);
  const double w = u - i;
  std::uint32_t rgba = 0xFF;
  for (int c = 0; c < 3; ++c) {
    const double v = stops[i][c] + (stops[i + 1][c] - stops[i][c]) * w;
    // Puts red in the top byte, then green and blue, above the opaque alpha set at the start.
    rgba |= static_cast<std::uint32_t>(std::lround(v * 255.0)) << (24 - 8 * c);
  }
  return rgba;
}

// Returns a plot of fixed size whatever the length of the sound. Columns after its end keep the
// plain fill colour, so a short sound can be told from a quiet one.
engine::Image spectrogram(const std::vector<double>& samples, int rate) {
  constexpr int n = 1024;
  engine::Image image = engine::Image::filled(PLOT_WIDTH, ROW_HEIGHT, 0x2A2B31FFu);
  std::vector<double> window(n);
  double window_sum = 0.0;
  // Builds a Hann window, which fades each block out at its edges to limit smearing between
  // frequencies. Its sum, about 512 here, is needed below to turn bin sizes back into amplitudes.
  for (int i = 0; i < n; ++i) window_sum += window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / n);
  std::vector<std::complex<double>> bins(n);
  const double seconds = static_cast<double>(samples.size()) / rate;
  for (int x = 0; x < PLOT_WIDTH; ++x) {
    const double t = (x + 0.5) * PLOT_SECONDS / PLOT_WIDTH;
    if (t > seconds) break;
    const long centre = std::lround(t * rate);
    for (int i = 0; i < n; ++i) {
      const long at = centre - n / 2 + i;
      // Near the start and end the block reaches past the samples, and those places count as
      // silence. The bins are refilled for each column because the transform overwrites them.
      bins[i] = at >= 0 && at < static_cast<long>(samples.size()) ? samples[static_cast<std::size_t>(at)] * window[i] : 0.0;
    }
    asset_gen::fft_in_place(bins);
    for (int y = 0; y < ROW_HEIGHT; ++y) {
      // Each pixel row covers a band of the log axis; it shows the strongest bin within it.
      auto hz_at = [](double v) { return LOW_HZ * std::pow(HIGH_HZ / LOW_HZ, v); };
      const double top = hz_at(1.0 - static_cast<double>(y) / ROW_HEIGHT);
      const double bottom = hz_at(1.0 - static_cast<double>(y + 1) / ROW_HEIGHT);
      // Bin 0, the constant offset, is left out. Low rows are narrower than a bin, so last is held
      // at first or above: at 44100 Hz the bottom row, 60 to 68 Hz, lies wholly in bin 1.
      const int first = std::max(1, static_cast<int>(bottom * n / rate));
      const int last = std::clamp(static_cast<int>(top * n / rate), first, n / 2);
      double strongest = 0.0;
      for (int k = first; k <= last; ++k) strongest = std::max(strongest, std::abs(bins[k]));
      // A full-scale sine gives a bin of about half the window sum, so this scale puts it at 0 dB.
      // The lower limit keeps silence away from the logarithm of zero.
      const double db = 20.0 * std::log10(std::max(2.0 * strongest / window_sum, 1e-9));
      // Maps -90 dB to 0 and -6 dB to 1, as the heading says; -48 dB lands at 0.5. heat clamps
      // what lies outside.
      const std::uint32_t rgba = heat((db + 90.0) / 84.0);
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * PLOT_WIDTH + x) * 4];
      p[0] = rgba >> 24, p[1] = (rgba >> 16) & 0xFF, p[2] = (rgba >> 8) & 0xFF, p[3] = 0xFF;
    }
  }
  return image;
}

engine::Label* add_label(engine::Node& parent, const std::string& text, float size, std::uint32_t rgb, engine::Vector2 at,
                         float width) {
  auto* label = parent.make_child<engine::Label>(text);
  label->set_font_size(size);
  label->set_font_color(engine::Color::hex_rgb(rgb));
  label->set_position(at);
  label->set_size({width, size + 6});
  // Clipping keeps a long file name from running into the plot beside it.
  label->set_clip_text(true);
  return label;
}

}  // namespace

void build_sound_sheet(engine::Node& root, const std::filesystem::path& resource_root) {
  auto* background = root.make_child<engine::ColorRect>(engine::Color::hex_rgb(0x1E1F24));
  background->set_name("SoundSheetBackground");
  background->set_size({SOUND_SHEET_WIDTH, SOUND_SHEET_HEIGHT});
  add_label(root, "Plinvor · Recorded sounds", 30, 0xF4F4F6, {MARGIN, 12}, SOUND_SHEET_WIDTH - 2 * MARGIN);
  add_label(root,
            "Spektrogramm je Datei: 0 bis 2 s, 60 Hz bis 11 kHz logarithmisch, -90 bis -6 dBFS; "
            "Länge, Spitze und A-bewertete Lautheit (Ziel des Satzes)",
            15, 0xA9ABB3, {MARGIN, 50}, SOUND_SHEET_WIDTH - 2 * MARGIN);

  int row = 0;
  for (const asset_gen::SoundEntry& entry : asset_gen::sound_catalog()) {
    // The row is counted before the file is loaded, so an unreadable sound keeps its place with a
    // message and the others do not move. The third entry sits at 84 + 2 * 46 = 176.
    const float y = HEADER + static_cast<float>(row++ * ROW_STEP);
    const std::string path = entry.path();
    const engine::SharedSample sample = engine::load_wav_file(resource_root / path);
    add_label(root, std::string(entry.set->name) + " · " + std::string(entry.recipe.file), 14, 0xF4F4F6, {MARGIN, y},
              LABEL_WIDTH - 8);
    if (!sample) {
      add_label(root, "missing or unreadable", 12, 0xFF7A6B, {MARGIN, y + 20}, LABEL_WIDTH - 8);
      continue;
    }
    const std::vector<double> values(sample->data.begin(), sample->data.end());
    double peak = 0.0;
    for (double v : values) peak = std::max(peak, std::abs(v));
    char stats[128];
    // A peak of 0.5 reads -6.0 dB, and a silent file stops at -180 dB instead of minus infinity.
    // The figure in brackets is the target of the entry's set, to compare with the loudness before
    // it.
    std::snprintf(stats, sizeof stats, "%.0f ms · Spitze %.1f dB · %.1f dB (%.1f)", sample->duration_seconds() * 1000.0,
                  20.0 * std::log10(std::max(peak, 1e-9)), sound::a_weighted_loudness_db(sample->data, sample->sample_rate),
                  asset_gen::set_target_db(*entry.set));
    add_label(root, stats, 12, 0xA9ABB3, {MARGIN, y + 20}, LABEL_WIDTH - 8);
    auto* plot = root.make_child<engine::TextureRect>();
    plot->set_texture(engine::Texture::from_image(spectrogram(values, sample->sample_rate)));
    plot->set_position({MARGIN + LABEL_WIDTH, y});
    // The same size as the image, so its pixels are not stretched.
    plot->set_size({static_cast<float>(PLOT_WIDTH), static_cast<float>(ROW_HEIGHT)});
  }
}

}  // namespace tool
