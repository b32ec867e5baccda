// libFuzzer target: the WAV decoder survives any bytes. A file it rejects is exactly one error
// report and no sample; a file it accepts has a sane format and bounded, finite values; and a
// 16-bit mono file written back out by the asset generator's encoder decodes to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/wav_decoder.hpp"
#include "engine/core/log.hpp"
#include "wav_writer.hpp"

namespace {
int g_errors = 0;
}

// The decoder's only log call; counted here instead of printed, so the run stays quiet and
// the count can be checked.
void engine::push_error(std::string_view, std::string_view, SourceLocation) {
  ++g_errors;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_errors = 0;
  engine::WavFormat format;
  const engine::SharedSample sample = engine::decode_wav({data, size}, "fuzz", &format);
  if (!sample) {
    if (g_errors != 1) std::abort();
    return 0;
  }
  if (g_errors != 0) std::abort();
  if (format.channels != sample->channels || format.sample_rate != sample->sample_rate) std::abort();
  if (sample->channels < 1 || sample->channels > 2 || sample->frame_count() == 0) std::abort();
  if (sample->data.size() != sample->frame_count() * static_cast<std::size_t>(sample->channels)) std::abort();
  for (float v : sample->data) {
    if (!std::isfinite(v) || std::abs(v) > 8.0f) std::abort();
  }
  if (!format.floating_point && format.bits_per_sample == 16 && format.channels == 1) {
    std::vector<std::int16_t> pcm;
    for (float v : sample->data) pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32768.0f)));
    const std::string rewritten = asset_gen::encode_wav_pcm16_mono(pcm, sample->sample_rate);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rewritten.data());
    const engine::SharedSample again = engine::decode_wav({bytes, rewritten.size()}, "rewritten");
    if (!again || again->data != sample->data || again->sample_rate != sample->sample_rate) std::abort();
  }
  return 0;
}
