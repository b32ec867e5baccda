#pragma once
// Building blocks of the sound recipes: buffers at the game's rate, a seeded noise source,
// biquad filters, decaying partials, gliding and band-limited pulse oscillators, and a small
// room reverb for airy tails. Everything is plain double arithmetic with fixed seeds, so a
// recipe renders the same samples on every run.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace asset_gen::dsp {

inline constexpr int kRate = 22050;
inline constexpr double kTwoPi = 6.283185307179586;
using Buffer = std::vector<double>;
using TimeFunction = std::function<double(double t)>;

int samples_for(double seconds);
double seconds_of(const Buffer& buffer);
Buffer silence(double seconds);
// Adds `source` times `gain` into `dest` starting at `at` seconds, its last 3 ms tapered to
// nothing; what falls past the end of `dest` is dropped.
void mix_into(Buffer& dest, const Buffer& source, double at, double gain = 1.0);
// One value per sample of f(t).
Buffer render(double seconds, const TimeFunction& f);
void scale(Buffer& buffer, const TimeFunction& gain);
// Lets the last `seconds` of the buffer die away smoothly (a raised-cosine release).
void fade_tail(Buffer& buffer, double seconds);

// Attack-then-exponential-decay envelope: min(t / attack, 1) * e^(-decay t).
double hit(double t, double attack, double decay);
// Smooth 0..1 rise between a and b.
double smoothstep(double a, double b, double x);

// xorshift64*: a tiny generator whose sequence is fixed by its seed on every platform.
class Noise {
 public:
  explicit Noise(std::uint64_t seed);
  double uniform();  // in [-1, 1)
 private:
  std::uint64_t state_;
};
Buffer white_noise(double seconds, Noise& noise);

class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double hz, double q);
  void tune(double hz, double q);
  double process(double x);

 private:
  Kind kind_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
// The buffer through a filter whose centre (and Q) may move over time.
Buffer filtered(const Buffer& input, Biquad::Kind kind, const TimeFunction& hz, double q);

// One decaying sine partial of a struck body: frequency ratio, amplitude, decay per second.
struct Partial {
  double ratio;
  double amplitude;
  double decay;
};
// A struck or plucked tone: the partials above a fundamental, each with its own decay, a soft
// attack of `attack` seconds. Partials at or above 10 kHz are left out.
Buffer struck(double hz, std::initializer_list<Partial> partials, double seconds,
              double attack = 0.0015);

// Sine whose frequency glides exponentially from `from_hz` to `to_hz` at `rate` per second,
// with the envelope `amp`. `harmonic2` and `harmonic3` add the second and third partials.
Buffer glide(double from_hz, double to_hz, double rate, double seconds, const TimeFunction& amp,
             double harmonic2 = 0.0, double harmonic3 = 0.0);

// Band-limited pulse (polyBLEP) with moving frequency, duty cycle and amplitude.
Buffer pulse(double seconds, const TimeFunction& hz, const TimeFunction& duty,
             const TimeFunction& amp);

// Adds a mono room reverb tail: the dry signal plus `wet` of the reverberated copy, the buffer
// lengthened by `tail` seconds. `room` (0..1) sets the decay, `damp` (0..1) its darkening.
Buffer with_reverb(const Buffer& dry, double room, double damp, double wet, double tail);

// Semitone arithmetic of the recipes' tunings.
double note_hz(double midi_note);

}  // namespace asset_gen::dsp
