#pragma once
// A stereo room reverb: a pre-delay line with feedback feeding eight parallel low-pass comb
// filters per channel, then four series all-pass filters. All memory is taken when the reverb
// is made, so process() and configure() never allocate and may run on the audio thread.

#include <vector>

namespace engine {

struct ReverbSettings {
  float dry = 1.0f;                // level of the unprocessed input, 0..1
  float wet = 0.5f;                // level of the reverberated signal, 0..1
  float room_size = 0.8f;          // 0..1, longer decay towards 1
  float damping = 0.5f;            // 0..1, faster loss of highs towards 1
  float predelay_ms = 150.0f;      // 0..kMaxPredelayMs
  float predelay_feedback = 0.4f;  // 0..0.98, echoes of the pre-delay line
  float spread = 1.0f;             // stereo width of the wet signal, 0..1
};

class Reverb {
 public:
  static constexpr float kMaxPredelayMs = 500.0f;

  explicit Reverb(int sample_rate, const ReverbSettings& settings = {});

  // Out-of-range values are clamped; the delay memory keeps its contents.
  void configure(const ReverbSettings& settings);
  const ReverbSettings& settings() const { return settings_; }

  // Processes interleaved stereo in place.
  void process(float* interleaved, int frames);
  void clear();

 private:
  struct Comb {
    std::vector<float> buffer;
    int index = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> buffer;
    int index = 0;
  };
  static constexpr int kCombs = 8;
  static constexpr int kAllPasses = 4;

  float process_channel(float input, Comb* combs, AllPass* allpasses);

  int sample_rate_;
  ReverbSettings settings_;
  float feedback_ = 0.0f;
  float damp_ = 0.0f;
  float wet_same_ = 0.0f;
  float wet_cross_ = 0.0f;
  float dry_ = 0.0f;
  std::vector<float> predelay_;
  int predelay_length_ = 0;
  int predelay_index_ = 0;
  Comb combs_[2][kCombs];
  AllPass allpasses_[2][kAllPasses];
};

}  // namespace engine
