#pragma once
// Our software mixer: sample players summed into buses, buses (optionally with a reverb) summed
// into Master, Master into interleaved float stereo. The main thread changes things through the
// methods below; they reach the audio thread as queued commands, applied at the start of the
// next block. mix() runs on the audio thread (or in a test) and never allocates or waits.
// Commands wait until mix() or advance() runs, so a run without a device calls advance()
// (AudioDevice::update does). Players must be destroyed before their mixer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/mixer_command.hpp"
#include "engine/audio/retire_ring.hpp"
#include "engine/audio/reverb.hpp"

namespace engine {

constexpr BusId kMasterBus = 0;
constexpr BusId kNoBus = -1;

class Mixer {
 public:
  static constexpr int kDefaultRate = 48000;
  static constexpr int kMaxPlayers = 64;
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxBuses = 16;
  static constexpr int kBlockFrames = 1024;  // longer requests are mixed in blocks of this size
  static constexpr int kRampFrames = 64;     // gain changes glide over this many frames

  explicit Mixer(int output_rate = kDefaultRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int output_rate() const { return output_rate_; }

  // --- Main thread ---
  // A detached player when all kMaxPlayers are in use (with a warning).
  AudioPlayer create_player();

  // Adds a bus after the existing ones that sends to `send_to` (an existing bus). A name that
  // is already taken returns that bus unchanged; kNoBus when there is no room.
  BusId add_bus(std::string name, BusId send_to = kMasterBus);
  BusId find_bus(std::string_view name) const;
  int bus_count() const { return static_cast<int>(buses_.size()); }
  const std::string& bus_name(BusId bus) const;
  BusId bus_send(BusId bus) const;
  void set_bus_volume(BusId bus, float linear);
  float bus_volume(BusId bus) const;
  void set_bus_mute(BusId bus, bool muted);
  bool is_bus_muted(BusId bus) const;
  // Puts a reverb on the bus, or retunes the one it has.
  void set_bus_reverb(BusId bus, const ReverbSettings& settings);
  std::optional<ReverbSettings> bus_reverb(BusId bus) const;
  void clear_bus_effect(BusId bus);

  // Players that do not run while paused hold their place until the tree resumes.
  void set_tree_paused(bool paused);
  bool tree_paused() const { return tree_paused_; }

  // Frees buffers the audio thread has finished with; every main-thread call does it too.
  void collect_garbage() { retired_.drain(); }

  // --- Audio thread (or a test, or a silent run on the main thread) ---
  // Renders `frames` frames of interleaved stereo into `out`.
  void mix(float* out, int frames);
  // Without an output device: applies commands and moves playback on by `frames` without
  // rendering, so players still end on time.
  void advance(int frames);

 private:
  friend class AudioPlayer;

  struct PlayerState {
    bool alive = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    int polyphony = 1;
    bool runs_while_paused = false;
    int bus = kMasterBus;
  };
  struct PlayerStatus {
    std::atomic<std::uint64_t> applied_serial{0};
    std::atomic<int> active_voices{0};
  };
  struct Voice {
    bool active = false;
    bool releasing = false;
    int player = -1;
    SharedSample sample;
    double position = 0.0;
    double rate_ratio = 1.0;  // sample frames per output frame at pitch 1
    float gain = 0.0f;
    float gain_target = 0.0f;
    float gain_step = 0.0f;
    int ramp_left = 0;
    float pause_fade = 1.0f;  // 0 while held by a paused tree
    std::uint64_t age = 0;
  };
  struct BusState {
    bool alive = false;
    int send = kMasterBus;
    float gain_target = 1.0f;
    float gain = 1.0f;
    float gain_step = 0.0f;
    int ramp_left = 0;
    std::shared_ptr<Reverb> effect;
  };
  struct BusInfo {  // the main thread's view
    std::string name;
    BusId send = kMasterBus;
    float volume = 1.0f;
    bool muted = false;
    std::optional<ReverbSettings> reverb{};
  };

  // Main thread.
  void post(MixerCommand command);
  void send_bus_params(BusId bus);
  bool valid_bus(BusId bus) const { return bus >= 0 && bus < bus_count(); }
  bool player_busy(int slot, std::uint64_t last_serial) const;
  void free_player_slot(int slot);
  std::uint64_t next_serial() { return ++serial_counter_; }

  // Audio thread.
  void apply_commands();
  void apply(MixerCommand& command);
  void start_voice(MixerCommand& command);
  void release_voice(Voice& voice);
  void end_voice(Voice& voice);
  void render_block(float* out, int frames);
  void render_voice(Voice& voice, float* bus_buffer, int frames, bool held);
  bool voice_held(const Voice& voice) const;
  void set_voice_target(Voice& voice, float target);

  const int output_rate_;

  // Main thread state.
  std::vector<BusInfo> buses_;
  std::vector<int> free_slots_;
  std::uint64_t serial_counter_ = 0;
  bool tree_paused_ = false;

  // Shared: the command queue and what flows back.
  std::mutex pending_mutex_;
  std::vector<MixerCommand> pending_;
  RetireRing<1024> retired_;
  std::unique_ptr<PlayerStatus[]> status_;

  // Audio thread state, sized once here so mixing never allocates.
  std::vector<MixerCommand> batch_;
  std::vector<PlayerState> players_;
  std::vector<Voice> voices_;
  std::vector<BusState> bus_states_;
  std::vector<float> bus_buffers_;  // kMaxBuses blocks of interleaved stereo
  bool audio_paused_ = false;
  std::uint64_t voice_age_ = 0;
};

}  // namespace engine
