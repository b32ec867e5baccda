/*
 * Adds a reverb to interleaved stereo in place. Both inputs are summed to one signal, which passes
 * the optional pre-delay and then runs through a separate set of comb and all-pass filters for
 * each side; the two results are blended with the dry input. The constructor sizes every delay
 * line for the sample rate, and configure() only derives coefficients and the used pre-delay
 * length, so settings can change between process() calls while the tail rings on.
 */
#include "engine/audio/reverb.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not line up; the
// right channel is detuned by kStereoOffset samples for width.
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoOffset = 23;
constexpr double kTuningRate = 44100.0;

constexpr float kInputGain = 0.015f;  // eight combs summed: keep the loop far from clipping
constexpr float kWetScale = 3.0f;
constexpr float kAllPassFeedback = 0.5f;
constexpr float kRoomScale = 0.28f;
constexpr float kRoomOffset = 0.7f;
constexpr float kDampScale = 0.4f;

int scaled_length(int length, int sample_rate) {
  // 1116 samples become 1215 at 48 000 Hz. At least one is kept because process_channel() reads a
  // buffer before checking its index.
  return std::max(1, static_cast<int>(std::lround(length * sample_rate / kTuningRate)));
}

float clamp01(float v) {
  // Infinity gives 0 like NaN, not 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

Reverb::Reverb(int sample_rate, const ReverbSettings& settings)
    : sample_rate_(std::max(sample_rate, 8000)) {
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kCombs; ++i) {
      combs_[c][i].buffer.assign(scaled_length(kCombLengths[i] + c * kStereoOffset, sample_rate_),
                                 0.0f);
    }
    for (int i = 0; i < kAllPasses; ++i) {
      allpasses_[c][i].buffer.assign(
          scaled_length(kAllPassLengths[i] + c * kStereoOffset, sample_rate_), 0.0f);
    }
  }
  // Sized for the longest pre-delay, 24 001 samples at 48 000 Hz, and before configure(), which
  // limits the used length by this size.
  predelay_.assign(static_cast<std::size_t>(sample_rate_ * kMaxPredelayMs / 1000.0f) + 1, 0.0f);
  configure(settings);
}

void Reverb::configure(const ReverbSettings& s) {
  settings_.dry = clamp01(s.dry);
  settings_.wet = clamp01(s.wet);
  settings_.room_size = clamp01(s.room_size);
  settings_.damping = clamp01(s.damping);
  settings_.predelay_ms =
      std::isfinite(s.predelay_ms) ? std::clamp(s.predelay_ms, 0.0f, kMaxPredelayMs) : 0.0f;
  // Held below 1 so that the echoes of the pre-delay line die away.
  settings_.predelay_feedback = std::min(clamp01(s.predelay_feedback), 0.98f);
  settings_.spread = clamp01(s.spread);

  // Lies between 0.7 and 0.98, so the combs always decay; a room size of 0.8 gives 0.924.
  feedback_ = settings_.room_size * kRoomScale + kRoomOffset;
  damp_ = settings_.damping * kDampScale;
  const float wet = settings_.wet * kWetScale;
  // The two shares add up to wet. Spread 1 keeps each side to itself (1 and 0), while spread 0
  // gives both outputs the same half-and-half mix.
  wet_same_ = wet * (settings_.spread / 2.0f + 0.5f);
  wet_cross_ = wet * ((1.0f - settings_.spread) / 2.0f);
  dry_ = settings_.dry;
  predelay_length_ =
      std::clamp(static_cast<int>(std::lround(settings_.predelay_ms * sample_rate_ / 1000.0f)), 0,
                 static_cast<int>(predelay_.size()) - 1);
  // A shorter line may leave the index past its end: 7000 wraps to 2200 for a length of 4800. The
  // max() avoids a modulo by zero when the pre-delay is off.
  predelay_index_ %= std::max(predelay_length_, 1);
}

// The indices can stay where they are, since in a silent line every position is alike.
void Reverb::clear() {
  for (auto& channel : combs_) {
    for (auto& comb : channel) {
      std::fill(comb.buffer.begin(), comb.buffer.end(), 0.0f);
      comb.store = 0.0f;
    }
  }
  for (auto& channel : allpasses_) {
    for (auto& allpass : channel) std::fill(allpass.buffer.begin(), allpass.buffer.end(), 0.0f);
  }
  std::fill(predelay_.begin(), predelay_.end(), 0.0f);
}

float Reverb::process_channel(float input, Comb* combs, AllPass* allpasses) {
  float sum = 0.0f;
  for (int i = 0; i < kCombs; ++i) {
    Comb& comb = combs[i];
    // Read before it is overwritten, so the delay equals the buffer's length.
    const float out = comb.buffer[comb.index];
    // One-pole low-pass inside the feedback loop: each round loses more highs. Damping 0.5 makes
    // damp_ 0.2, mixing 0.8 of the output with 0.2 of the previous store.
    comb.store = out * (1.0f - damp_) + comb.store * damp_;
    comb.buffer[comb.index] = input + comb.store * feedback_;
    if (++comb.index == static_cast<int>(comb.buffer.size())) comb.index = 0;
    sum += out;
  }
  for (int i = 0; i < kAllPasses; ++i) {
    AllPass& allpass = allpasses[i];
    const float delayed = allpass.buffer[allpass.index];
    allpass.buffer[allpass.index] = sum + delayed * kAllPassFeedback;
    if (++allpass.index == static_cast<int>(allpass.buffer.size())) allpass.index = 0;
    // The stage's input is subtracted from its delayed signal, and the result feeds the next
    // stage.
    sum = delayed - sum;
  }
  return sum;
}

void Reverb::process(float* io, int frames) {
  const float pd_feedback = settings_.predelay_feedback;
  for (int f = 0; f < frames; ++f) {
    // Both inputs are copied first because the outputs overwrite them and each still needs its dry
    // share.
    const float in_left = io[2 * f];
    const float in_right = io[2 * f + 1];
    float input = (in_left + in_right) * kInputGain;
    if (predelay_length_ > 0) {
      const float delayed = predelay_[predelay_index_];
      predelay_[predelay_index_] = input + delayed * pd_feedback;
      if (++predelay_index_ >= predelay_length_) predelay_index_ = 0;
      // Only the delayed signal goes on, so the reverb starts one pre-delay late; with feedback
      // 0.4 its echoes follow at 0.4, then 0.16.
      input = delayed;
    }
    const float left = process_channel(input, combs_[0], allpasses_[0]);
    const float right = process_channel(input, combs_[1], allpasses_[1]);
    io[2 * f] = left * wet_same_ + right * wet_cross_ + in_left * dry_;
    io[2 * f + 1] = right * wet_same_ + left * wet_cross_ + in_right * dry_;
  }
}

}  // namespace engine
