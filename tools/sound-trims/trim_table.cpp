#include "trim_table.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fixed_trims.hpp"
#include "sound/event_render.hpp"
#include "sound/sound_store.hpp"
#include "trim_measure.hpp"

namespace sound_trims {
namespace {

using sound::SoundLoudness;

constexpr int COLUMNS = SoundLoudness::TRIM_COLUMNS;
// The reference of a phrase is the same phrase at its own pitch, which needs no trim (the row of
// pitch 1.0 is 0). It counts at most six notes: the ladder gains bring the loudest notes to one
// level by the sixth, and what a later note adds at pitch 1.0 is the meter's scatter between
// those equal notes (up to 0.02 dB), which would otherwise make long phrases' trims wander.
constexpr int REFERENCE_NOTES = 6;
constexpr double LOWEST_TRIM = -4.722302;
constexpr double HIGHEST_TRIM = 0.558873;
constexpr double BOUND_SLACK = 1e-9;
constexpr double SIX_NOTE_SPREAD = 0.0019;
// Voice 1 at pitch 1.8 is the one row whose 6-note trim stands apart from the rest.
constexpr int SIX_NOTE_EXCEPTION_VOICE = 1;
constexpr int SIX_NOTE_EXCEPTION_POINT = 3;

engine::SharedSample ladder_of(int voice) {
  sound::SoundStore store;  // a fresh store: each voice's tones from nothing
  sound::EventRender render(store, voice, sound::EVENT_LINE_LADDER);
  render.render(render.length());
  return engine::make_pcm16_sample(render.rendered(), voice);
}

std::string format_value(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string out = text;
  if (out == "-0.000000") out = "0.000000";
  return out;
}

}  // namespace

MeasuredTable measure_table() {
  MeasuredTable table;
  TrimMeter meter;
  for (int v = 0; v < sound::VOICE_COUNT; ++v) {
    const engine::SharedSample ladder = ladder_of(v);
    auto& rows = table.measured[static_cast<std::size_t>(v)];
    for (int c = 0; c < COLUMNS; ++c) {
      const int notes = c + SoundLoudness::MIN_TRIM_NOTES;
      const engine::SharedSample phrase = sound::cut_phrase(*ladder, notes);
      const double reference =
          meter.loudness_db(sound::cut_phrase(*ladder, std::min(notes, REFERENCE_NOTES)), 1.0);
      for (int p = 1; p < SoundLoudness::PITCH_POINT_COUNT; ++p) {
        const double pitch = SoundLoudness::PITCH_POINTS[static_cast<std::size_t>(p)];
        rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] =
            reference - meter.loudness_db(phrase, pitch);
      }
    }
  }
  table.committed = table.measured;
  for (const FixedVoice& fixed : FIXED_VOICES) {
    auto& rows = table.committed[static_cast<std::size_t>(fixed.voice)];
    for (int p = 0; p < SoundLoudness::PITCH_POINT_COUNT; ++p) {
      for (int c = 0; c < COLUMNS; ++c) {
        const double hand = fixed_trim(fixed.rows, p, c + SoundLoudness::MIN_TRIM_NOTES);
        const double read = table.measured[static_cast<std::size_t>(fixed.voice)]
                                          [static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
        double& largest = table.fixed_difference[static_cast<std::size_t>(fixed.voice)];
        largest = std::max(largest, std::abs(hand - read));
        table.largest_fixed_difference = std::max(table.largest_fixed_difference, largest);
        rows[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = hand;
      }
    }
  }
  table.adjustments = keep_form(table.committed);
  return table;
}

std::vector<std::string> keep_form(TrimTable& table) {
  std::vector<std::string> moved;
  auto note = [&](int v, int p, int notes, double from, double to) {
    char text[128];
    std::snprintf(text, sizeof text, "voice %d, pitch %.2f, %d notes: %.6f -> %.6f", v,
                  SoundLoudness::PITCH_POINTS[static_cast<std::size_t>(p)], notes, from, to);
    moved.emplace_back(text);
  };
  for (int v = 0; v < sound::VOICE_COUNT; ++v) {
    for (int p = 1; p < SoundLoudness::PITCH_POINT_COUNT; ++p) {
      auto& row = table[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
      for (int c = 0; c < COLUMNS; ++c) {
        double& value = row[static_cast<std::size_t>(c)];
        const double kept = std::clamp(value, LOWEST_TRIM, HIGHEST_TRIM);
        if (kept != value) note(v, p, c + SoundLoudness::MIN_TRIM_NOTES, value, kept);
        value = kept;
      }
      const bool exception = v == SIX_NOTE_EXCEPTION_VOICE && p == SIX_NOTE_EXCEPTION_POINT;
      double& six = row[6 - SoundLoudness::MIN_TRIM_NOTES];
      const double seven = row[7 - SoundLoudness::MIN_TRIM_NOTES];
      const double kept = exception ? six : seven + std::clamp(six - seven, -SIX_NOTE_SPREAD,
                                                               SIX_NOTE_SPREAD);
      if (kept != six) note(v, p, 6, six, kept);
      six = kept;
    }
  }
  return moved;
}

std::vector<std::string> form_problems(const TrimTable& table) {
  std::vector<std::string> problems;
  auto where = [](int v, int p, int notes) {
    char text[64];
    std::snprintf(text, sizeof text, "voice %d, pitch %.2f, %d notes",
                  v, SoundLoudness::PITCH_POINTS[static_cast<std::size_t>(p)], notes);
    return std::string(text);
  };
  for (int v = 0; v < sound::VOICE_COUNT; ++v) {
    for (int p = 0; p < SoundLoudness::PITCH_POINT_COUNT; ++p) {
      const auto& row = table[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
      const double seven = row[7 - SoundLoudness::MIN_TRIM_NOTES];
      for (int c = 0; c < COLUMNS; ++c) {
        const int notes = c + SoundLoudness::MIN_TRIM_NOTES;
        const double value = row[static_cast<std::size_t>(c)];
        if (p == 0 && std::abs(value) > 0.003) problems.push_back(where(v, p, notes) + ": not near 0");
        if (value < LOWEST_TRIM - BOUND_SLACK || value > HIGHEST_TRIM + BOUND_SLACK) {
          problems.push_back(where(v, p, notes) + ": outside the trim range");
        }
        if (p > 0 && v != 1 && value >= 0) problems.push_back(where(v, p, notes) + ": not negative");
        if (notes > 7 && std::abs(value - seven) > 0.0002) {
          problems.push_back(where(v, p, notes) + ": differs from 7 notes");
        }
        const bool exception = v == SIX_NOTE_EXCEPTION_VOICE && p == SIX_NOTE_EXCEPTION_POINT;
        if (notes == 6 && !exception && std::abs(value - seven) > 0.002 + BOUND_SLACK) {
          problems.push_back(where(v, p, notes) + ": 6 notes differ from 7");
        }
      }
    }
  }
  return problems;
}

std::string table_source(const TrimTable& table) {
  std::string out =
      "// Generated by tools/sound-trims from the synthesised ladders; do not edit by hand.\n"
      "// Rerun it after any change to the voices, the ladder or the meter.\n"
      "#include \"sound/sound_loudness.hpp\"\n"
      "\n"
      "namespace sound {\n"
      "\n"
      "// clang-format off\n"
      "const std::array<SoundLoudness::VoiceTrims, VOICE_COUNT> SoundLoudness::PITCH_TRIMS{{\n";
  for (int v = 0; v < sound::VOICE_COUNT; ++v) {
    out += "    {{  // voice " + std::to_string(v) + "\n";
    for (int p = 0; p < SoundLoudness::PITCH_POINT_COUNT; ++p) {
      out += "        {";
      const auto& row = table[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
      for (int c = 0; c < COLUMNS; ++c) {
        out += (c == 0 ? "" : ", ") + format_value(row[static_cast<std::size_t>(c)]);
      }
      out += "},\n";
    }
    out += "    }},\n";
  }
  out +=
      "}};\n"
      "// clang-format on\n"
      "\n"
      "}  // namespace sound\n";
  return out;
}

}  // namespace sound_trims
