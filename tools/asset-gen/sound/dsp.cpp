/*
 * Renders, filters and mixes mono sample buffers, with one rounding helper turning seconds into
 * sample counts so that lengths and offsets agree. Generators evaluate their time functions at
 * index over kRate, and mix_into layers the results into a longer buffer. Oscillators with a
 * moving pitch accumulate phase instead of deriving it from time, which avoids jumps. Filters and
 * reverb lines carry state between samples, so each signal needs its own object, fed in order.
 */
#include "dsp.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace asset_gen::dsp {
namespace {

// Correction for a rising jump from -1 to 1 at phase 0, spread over one step on either side. With
// step 0.1, phase 0.05 gives -0.25, so a plain 1 becomes 0.75; outside both windows it is 0.
double poly_blep(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// A Schroeder-style comb with a one-pole damping filter in its loop.
class Comb {
 public:
  explicit Comb(int length) : line_(static_cast<std::size_t>(length), 0.0) {}
  double process(double x, double feedback, double damp) {
    const double out = line_[pos_];
    store_ = out * (1.0 - damp) + store_ * damp;
    line_[pos_] = x + store_ * feedback;
    pos_ = (pos_ + 1) % line_.size();
    return out;
  }

 private:
  std::vector<double> line_;
  std::size_t pos_ = 0;
  double store_ = 0.0;
};

class Allpass {
 public:
  explicit Allpass(int length) : line_(static_cast<std::size_t>(length), 0.0) {}
  double process(double x) {
    const double delayed = line_[pos_];
    const double out = delayed - x;
    // An impulse comes out as -1 at once, then 1, 0.5, 0.25 and so on, one line length apart.
    line_[pos_] = x + delayed * 0.5;
    pos_ = (pos_ + 1) % line_.size();
    return out;
  }

 private:
  std::vector<double> line_;
  std::size_t pos_ = 0;
};

}  // namespace

int samples_for(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

double seconds_of(const Buffer& buffer) {
  return static_cast<double>(buffer.size()) / kRate;
}

Buffer silence(double seconds) {
  return Buffer(static_cast<std::size_t>(samples_for(seconds)), 0.0);
}

void mix_into(Buffer& dest, const Buffer& source, double at, double gain) {
  // A part rendered shorter than its own decay would stop with a step; its last 3 ms are
  // tapered so that no part ever clicks where it ends.
  const std::size_t taper = std::min(source.size() / 4, static_cast<std::size_t>(samples_for(0.003)));
  const long offset = samples_for(at);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const long j = offset + static_cast<long>(i);
    if (j < 0 || j >= static_cast<long>(dest.size())) continue;
    const std::size_t left = source.size() - 1 - i;
    // The final sample has left 0 and is muted. Below four source samples taper is 0, so the test
    // fails and nothing is divided by zero.
    const double ramp = left < taper ? static_cast<double>(left) / static_cast<double>(taper) : 1.0;
    dest[static_cast<std::size_t>(j)] += source[i] * gain * ramp;
  }
}

Buffer render(double seconds, const TimeFunction& f) {
  Buffer out = silence(seconds);
  // f is called once per sample in rising time, so a callback may keep its own running phase.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kRate);
  return out;
}

void scale(Buffer& buffer, const TimeFunction& gain) {
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] *= gain(static_cast<double>(i) / kRate);
}

void fade_tail(Buffer& buffer, double seconds) {
  const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(samples_for(seconds)));
  for (std::size_t k = 0; k < n; ++k) {
    // k counts back from the end; with n 3 the gains from the last sample inward are about 0.15,
    // 0.5 and 0.85.
    const double u = static_cast<double>(k + 1) / static_cast<double>(n + 1);
    buffer[buffer.size() - 1 - k] *= 0.5 - 0.5 * std::cos(3.141592653589793 * u);
  }
}

// attack must be above zero, since t 0 would otherwise divide zero by zero.
double hit(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  return std::min(t / attack, 1.0) * std::exp(-decay * t);
}

double smoothstep(double a, double b, double x) {
  const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

// Adding 1 keeps seed 0 from giving an all-zero state, which the shifts could never leave.
Noise::Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

double Noise::uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  const std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
  // The top 53 bits fit a double exactly; scaling maps them to 0..2 before 1 is taken off.
  return static_cast<double>(v >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

Buffer white_noise(double seconds, Noise& noise) {
  Buffer out = silence(seconds);
  for (double& v : out) v = noise.uniform();
  return out;
}

Biquad::Biquad(Kind kind, double hz, double q) : kind_(kind) { tune(hz, q); }

// Replaces only the coefficients and leaves the sample history alone, so filtered can retune
// mid-signal without restarting the filter. q must be above zero.
void Biquad::tune(double hz, double q) {
  // Audio EQ cookbook forms; the band-pass has 0 dB at its centre.
  const double w = kTwoPi * std::clamp(hz, 10.0, 0.49 * kRate) / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  const double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind_) {
    case Kind::LowPass:
      b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
      break;
    case Kind::HighPass:
      b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
      break;
    case Kind::BandPass:
      b0 = alpha, b1 = 0.0, b2 = -alpha;
      break;
  }
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2.0 * c / a0, a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

Buffer filtered(const Buffer& input, Biquad::Kind kind, const TimeFunction& hz, double q) {
  Biquad filter(kind, hz(0.0), q);
  Buffer out(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Retuning every 16 samples, about 0.73 ms, spares the trigonometry on the others.
    if (i % 16 == 0) filter.tune(hz(static_cast<double>(i) / kRate), q);
    out[i] = filter.process(input[i]);
  }
  return out;
}

Buffer struck(double hz, std::initializer_list<Partial> partials, double seconds, double attack) {
  Buffer out = silence(seconds);
  for (const Partial& p : partials) {
    const double f = hz * p.ratio;
    if (f >= 10000.0) continue;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      out[i] += p.amplitude * hit(t, attack, p.decay) * std::sin(kTwoPi * f * t);
    }
  }
  return out;
}

Buffer glide(double from_hz, double to_hz, double rate, double seconds, const TimeFunction& amp,
             double harmonic2, double harmonic3) {
  Buffer out = silence(seconds);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = to_hz + (from_hz - to_hz) * std::exp(-rate * t);
    // The comparisons act as 0 or 1: at f 4000 the second partial at 8000 sounds and the third at
    // 12000 is muted.
    const double v = std::sin(phase) + harmonic2 * std::sin(2.0 * phase) * (2.0 * f < 10000.0) +
                     harmonic3 * std::sin(3.0 * phase) * (3.0 * f < 10000.0);
    out[i] = amp(t) * v;
    phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
  }
  return out;
}

Buffer pulse(double seconds, const TimeFunction& hz, const TimeFunction& duty,
             const TimeFunction& amp) {
  Buffer out = silence(seconds);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The upper bound keeps the two poly_blep windows of an edge apart and lets one subtraction
    // wrap the phase.
    const double step = std::clamp(hz(t) / kRate, 1e-6, 0.45);
    const double d = std::clamp(duty(t), 0.05, 0.95);
    double v = phase < d ? 1.0 : -1.0;
    v += poly_blep(phase, step);
    // Shifts the phase so the falling edge at d lands on 0, where the subtracted correction
    // applies.
    v -= poly_blep(std::fmod(phase + 1.0 - d, 1.0), step);
    out[i] = amp(t) * (v - (2.0 * d - 1.0));  // centred: a pulse of any duty has no DC
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
  return out;
}

Buffer with_reverb(const Buffer& dry, double room, double damp, double wet, double tail) {
  // Delay lengths of a classic small-room design, halved for 22 050 Hz.
  static constexpr std::array<int, 4> kCombs = {558, 594, 638, 678};
  static constexpr std::array<int, 2> kAllpasses = {278, 112};
  std::vector<Comb> combs;
  for (int length : kCombs) combs.emplace_back(length);
  std::vector<Allpass> allpasses;
  for (int length : kAllpasses) allpasses.emplace_back(length);
  // room 0.5 gives 0.84 and room 1 gives 0.98; the loops die away only while this stays below 1.
  const double feedback = 0.70 + 0.28 * room;
  Buffer out = dry;
  out.resize(dry.size() + static_cast<std::size_t>(samples_for(tail)), 0.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Past the dry signal the combs get zeros and ring on into the added tail.
    const double x = i < dry.size() ? dry[i] : 0.0;
    double sum = 0.0;
    for (Comb& comb : combs) sum += comb.process(x * 0.25, feedback, damp);
    for (Allpass& allpass : allpasses) sum = allpass.process(sum);
    out[i] += wet * sum;
  }
  return out;
}

double note_hz(double midi_note) {
  // Note 69 is 440 Hz and 12 more doubles it, so 81 gives 880; fractions are allowed.
  return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0);
}

}  // namespace asset_gen::dsp
