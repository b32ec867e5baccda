/*
 * Runs sample playback and bus mixing on the audio thread while the main thread steers it through
 * a queue of commands. Main-thread methods update their own view (buses_, free_slots_) and post()
 * a command; apply_commands() takes the whole queue at the start of a block and apply() changes
 * the audio thread's players, voices and buses. Voices are then added into bus buffers, which are
 * folded down into Master and written out clamped. Used samples and effects travel back through
 * retired_, and play progress through the atomics in status_. Neither side touches the other's
 * state directly, except in the constructor.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/decibels.hpp"
#include "engine/core/log.hpp"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace engine {
namespace {

// Decaying reverb tails and fades would otherwise fall into denormal floats, which are slow on
// x86. Set for the duration of one mix call and restored after.
class FlushDenormals {
 public:
#if defined(__SSE__) || defined(__x86_64__)
  // Or-ing leaves the thread's other control bits alone, and the destructor writes the saved word
  // back.
  FlushDenormals() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | 0x8040u);
  }
  ~FlushDenormals() {
    _mm_setcsr(saved_);
  }

 private:
  unsigned saved_;
#endif
};

// Four-point Catmull-Rom interpolation between x0 and x1.
inline float cubic(float xm1, float x0, float x1, float x2, float t) {
  // Gives exactly x0 at t = 0 and x1 at t = 1. In between it can overshoot: the points 0, 1, 1, 0
  // give 1.125 at t = 0.5.
  return x0 +
         0.5f * t *
             (x1 - xm1 +
              t * (2.0f * xm1 - 5.0f * x0 + 4.0f * x1 - x2 + t * (3.0f * (x0 - x1) + x2 - xm1)));
}

float sanitise_gain(float linear) {
  // NaN, infinity and negative values all become silence, so they cannot spread through the bus
  // sums; 16 is about +24 dB.
  if (!std::isfinite(linear) || linear < 0.0f) return 0.0f;
  return std::min(linear, 16.0f);
}

// bus_name() returns a reference, so its answer for an invalid id must outlive the call.
const std::string kNoName;

}  // namespace

Mixer::Mixer(int output_rate)
    : output_rate_(std::max(output_rate, 8000)),
      status_(std::make_unique<PlayerStatus[]>(kMaxPlayers)),
      players_(kMaxPlayers),
      voices_(kMaxVoices),
      bus_states_(kMaxBuses),
      bus_buffers_(static_cast<std::size_t>(kMaxBuses) * kBlockFrames * 2, 0.0f) {
  buses_.push_back(BusInfo{"Master"});
  bus_states_[kMasterBus].alive = true;
  // Pushed from high to low because create_player() takes from the back: slot 0 is handed out
  // first.
  for (int slot = kMaxPlayers - 1; slot >= 0; --slot) free_slots_.push_back(slot);
  // Both vectors get the room because apply_commands() swaps them. A longer queue grows in post(),
  // on the main thread.
  pending_.reserve(256);
  batch_.reserve(256);
}

Mixer::~Mixer() = default;

// ---------------------------------------------------------------- main thread

void Mixer::post(MixerCommand command) {
  // Freeing comes before the lock, which keeps short the time in which apply_commands() can find
  // the mutex taken.
  collect_garbage();
  std::lock_guard lock(pending_mutex_);
  pending_.push_back(std::move(command));
}

AudioPlayer Mixer::create_player() {
  if (free_slots_.empty()) {
    push_warning("Audio player limit reached", "the new player stays silent");
    return AudioPlayer{};
  }
  const int slot = free_slots_.back();
  free_slots_.pop_back();
  // The command's default values (gain 1, pitch 1, one voice, Master) also wipe what an earlier
  // player left in this slot.
  MixerCommand command;
  command.type = MixerCommand::Type::PlayerCreate;
  command.index = slot;
  post(std::move(command));
  return AudioPlayer(this, slot);
}

void Mixer::free_player_slot(int slot) {
  MixerCommand command;
  command.type = MixerCommand::Type::PlayerRemove;
  command.index = slot;
  post(std::move(command));
  // The slot can be reused at once: commands run in order, so the removal is applied before any
  // later PlayerCreate for the same slot.
  free_slots_.push_back(slot);
}

bool Mixer::player_busy(int slot, std::uint64_t last_serial) const {
  // Read the serial first: once the play is seen as applied, the voice count includes it.
  if (status_[slot].applied_serial.load(std::memory_order_acquire) < last_serial) return true;
  // Fading voices are not counted, so a stopped player stops being busy as soon as the stop is
  // applied, not when the fade ends.
  return status_[slot].active_voices.load(std::memory_order_acquire) > 0;
}

BusId Mixer::add_bus(std::string name, BusId send_to) {
  if (const BusId existing = find_bus(name); existing != kNoBus) return existing;
  if (bus_count() >= kMaxBuses) {
    push_warning("Audio bus limit reached", "bus \"" + name + "\" is not created");
    return kNoBus;
  }
  // Checked before the new bus is appended, so a bus can only send to a lower id. render_block()
  // depends on this order, and it also rules out send loops.
  if (!valid_bus(send_to)) send_to = kMasterBus;
  const BusId bus = bus_count();
  buses_.push_back(BusInfo{std::move(name), send_to});
  MixerCommand command;
  command.type = MixerCommand::Type::BusCreate;
  command.index = bus;
  command.send = send_to;
  post(std::move(command));
  return bus;
}

BusId Mixer::find_bus(std::string_view name) const {
  for (BusId bus = 0; bus < bus_count(); ++bus) {
    if (buses_[bus].name == name) return bus;
  }
  return kNoBus;
}

const std::string& Mixer::bus_name(BusId bus) const {
  return valid_bus(bus) ? buses_[bus].name : kNoName;
}

BusId Mixer::bus_send(BusId bus) const {
  return valid_bus(bus) && bus != kMasterBus ? buses_[bus].send : kNoBus;
}

// Volume and mute travel together, and apply() turns a mute into a target gain of 0. The stored
// volume survives, so unmuting glides back to it.
void Mixer::send_bus_params(BusId bus) {
  MixerCommand command;
  command.type = MixerCommand::Type::BusParams;
  command.index = bus;
  command.gain = buses_[bus].volume;
  command.flag = buses_[bus].muted;
  post(std::move(command));
}

void Mixer::set_bus_volume(BusId bus, float linear) {
  if (!valid_bus(bus)) return;
  buses_[bus].volume = sanitise_gain(linear);
  send_bus_params(bus);
}

float Mixer::bus_volume(BusId bus) const {
  return valid_bus(bus) ? buses_[bus].volume : 0.0f;
}

void Mixer::set_bus_mute(BusId bus, bool muted) {
  if (!valid_bus(bus)) return;
  buses_[bus].muted = muted;
  send_bus_params(bus);
}

bool Mixer::is_bus_muted(BusId bus) const {
  return valid_bus(bus) && buses_[bus].muted;
}

void Mixer::set_bus_reverb(BusId bus, const ReverbSettings& settings) {
  if (!valid_bus(bus)) return;
  MixerCommand command;
  command.index = bus;
  // The effect itself belongs to the audio thread, so the main thread's own record decides. Since
  // commands keep their order, new settings arrive after the reverb they are meant for.
  if (buses_[bus].reverb) {
    command.type = MixerCommand::Type::BusReverbSettings;
    command.reverb = settings;
  } else {
    command.type = MixerCommand::Type::BusEffect;
    command.effect = std::make_shared<Reverb>(output_rate_, settings);  // allocates here, not there
  }
  // Kept as given: bus_reverb() returns these values, not the clamped ones that Reverb works with.
  buses_[bus].reverb = settings;
  post(std::move(command));
}

std::optional<ReverbSettings> Mixer::bus_reverb(BusId bus) const {
  return valid_bus(bus) ? buses_[bus].reverb : std::nullopt;
}

void Mixer::clear_bus_effect(BusId bus) {
  if (!valid_bus(bus) || !buses_[bus].reverb) return;
  buses_[bus].reverb.reset();
  MixerCommand command;
  command.type = MixerCommand::Type::BusEffect;
  // The command's effect stays empty, so apply() swaps in nothing and retires the old reverb.
  command.index = bus;
  post(std::move(command));
}

void Mixer::set_tree_paused(bool paused) {
  if (paused == tree_paused_) return;
  tree_paused_ = paused;
  MixerCommand command;
  command.type = MixerCommand::Type::TreePaused;
  command.flag = paused;
  post(std::move(command));
}

// ---------------------------------------------------------------- audio thread

void Mixer::apply_commands() {
  // Never wait for the main thread: if it is mid-post, its commands come one block later.
  if (!pending_mutex_.try_lock()) return;
  // batch_ is empty here but keeps its capacity, so the swap is brief, allocates nothing and gives
  // post() an empty queue with room in it.
  batch_.swap(pending_);
  pending_mutex_.unlock();
  for (MixerCommand& command : batch_) apply(command);
  batch_.clear();  // every buffer was moved out by apply(), so nothing is freed here
}

void Mixer::apply(MixerCommand& command) {
  using Type = MixerCommand::Type;
  switch (command.type) {
    case Type::PlayerCreate:
    case Type::PlayerParams: {
      PlayerState& player = players_[command.index];
      player.alive = true;
      player.gain = command.gain;
      player.pitch = command.pitch;
      player.polyphony = command.polyphony;
      player.runs_while_paused = command.runs_while_paused;
      player.bus = command.bus;
      // Sounding voices glide to the new gain; pitch and bus need no such step, as rendering reads
      // them from the player in each block. Releasing voices are skipped, or their fade to 0 would
      // be turned back up.
      for (Voice& voice : voices_) {
        if (voice.active && !voice.releasing && voice.player == command.index) {
          set_voice_target(voice, player.gain);
        }
      }
      break;
    }
    case Type::PlayerRemove:
      // Cut without a fade, because voices look up their player by slot and the next command may
      // give the slot to a new one.
      for (Voice& voice : voices_) {
        if (voice.active && voice.player == command.index) end_voice(voice);
      }
      players_[command.index].alive = false;
      break;
    case Type::PlayerPlay:
      start_voice(command);
      // Stored after start_voice() has raised the voice count, which is the order player_busy()
      // relies on. It is stored for a refused play too, or that player would stay busy.
      status_[command.index].applied_serial.store(command.serial, std::memory_order_release);
      break;
    case Type::PlayerStop:
      for (Voice& voice : voices_) {
        if (voice.active && voice.player == command.index) release_voice(voice);
      }
      break;
    case Type::BusCreate: {
      BusState& bus = bus_states_[command.index];
      bus.alive = true;
      bus.send = command.send;
      bus.gain = bus.gain_target = 1.0f;
      bus.ramp_left = 0;
      break;
    }
    case Type::BusParams: {
      BusState& bus = bus_states_[command.index];
      const float target = command.flag ? 0.0f : command.gain;
      // Compared with the target, not the current gain, so repeating a command does not restart a
      // glide. A new target starts from wherever the gain is: muting at gain 1 steps by -1/64 per
      // frame, and unmuting halfway steps by +0.5/64.
      if (target != bus.gain_target) {
        bus.gain_target = target;
        bus.gain_step = (target - bus.gain) / kRampFrames;
        bus.ramp_left = kRampFrames;
      }
      break;
    }
    case Type::BusEffect:
      std::swap(bus_states_[command.index].effect, command.effect);  // the old one is retired
      break;
    case Type::BusReverbSettings:
      if (auto& effect = bus_states_[command.index].effect) effect->configure(command.reverb);
      break;
    case Type::TreePaused:
      audio_paused_ = command.flag;
      break;
  }
  // An accepted play has already moved its sample into a voice, so this hands back the sample of a
  // refused one. Empty pointers are ignored by push().
  retired_.push(std::move(command.sample));
  retired_.push(std::move(command.effect));
}

void Mixer::set_voice_target(Voice& voice, float target) {
  if (target == voice.gain_target) return;
  voice.gain_target = target;
  voice.gain_step = (target - voice.gain) / kRampFrames;
  voice.ramp_left = kRampFrames;
}

void Mixer::start_voice(MixerCommand& command) {
  const PlayerState& player = players_[command.index];
  if (!player.alive || !command.sample) return;
  const AudioSample& sample = *command.sample;
  const bool playable = sample.sample_rate > 0 && (sample.channels == 1 || sample.channels == 2) &&
                        sample.frame_count() > 0;
  if (!playable) return;
  // Half a second into a 22 050 Hz sample is frame 11 025. A start at or past the end is refused
  // here, before any stealing, so it leaves the player's other voices alone.
  const double position = command.from_seconds * sample.sample_rate;
  if (position >= static_cast<double>(sample.frame_count())) return;

  // Steal this player's oldest voices down to its polyphony.
  for (;;) {
    Voice* oldest = nullptr;
    int sounding = 0;
    for (Voice& voice : voices_) {
      if (voice.active && !voice.releasing && voice.player == command.index) {
        ++sounding;
        if (!oldest || voice.age < oldest->age) oldest = &voice;
      }
    }
    // Stops one below the limit to leave room for the new voice: with polyphony 2 and three
    // sounding, two are released. The check on oldest ends the loop when the polyphony is 0 or
    // less and nothing is left to steal.
    if (sounding < player.polyphony || !oldest) break;
    release_voice(*oldest);
  }

  // A free voice, else the oldest fading one, else the oldest of all.
  Voice* slot = nullptr;
  for (Voice& voice : voices_) {
    if (!voice.active) {
      slot = &voice;
      break;
    }
    if (!slot || (voice.releasing && !slot->releasing) ||
        (voice.releasing == slot->releasing && voice.age < slot->age)) {
      slot = &voice;
    }
  }
  // Reached only with every voice in use. Ending the old one first corrects its owner's count and
  // retires its sample before the fields are overwritten.
  if (slot->active) end_voice(*slot);

  Voice& voice = *slot;
  voice.active = true;
  voice.releasing = false;
  voice.player = command.index;
  voice.position = position;
  // A 22 050 Hz sample at 48 000 Hz output advances 0.459375 sample frames per output frame.
  voice.rate_ratio = static_cast<double>(sample.sample_rate) / output_rate_;
  voice.age = ++voice_age_;
  // Needs voice.player, set above. A voice started under a pause waits silently at its start
  // position and fades in on resume.
  voice.pause_fade = voice_held(voice) ? 0.0f : 1.0f;
  // From the top the sample begins at its own first value; cut in mid-way it fades in.
  voice.gain = position > 0.0 ? 0.0f : player.gain;
  // Clears the slot's previous ramp, so the next call starts a glide only when the gain differs
  // from the player's: never from the top, over 64 frames when cut in mid-way.
  voice.gain_target = voice.gain;
  voice.ramp_left = 0;
  set_voice_target(voice, player.gain);
  voice.sample = std::move(command.sample);
  status_[command.index].active_voices.fetch_add(1, std::memory_order_release);
}

bool Mixer::voice_held(const Voice& voice) const {
  return audio_paused_ && !players_[voice.player].runs_while_paused;
}

void Mixer::release_voice(Voice& voice) {
  if (!voice.active || voice.releasing) return;
  if (voice_held(voice)) {
    end_voice(voice);  // a held voice would only fade once the tree resumes
    return;
  }
  voice.releasing = true;
  // The count drops when the fade starts; the releasing flag tells end_voice() not to lower it a
  // second time.
  status_[voice.player].active_voices.fetch_sub(1, std::memory_order_release);
  // If the target was already 0 no ramp starts, and render_voice() ends the voice after one frame.
  set_voice_target(voice, 0.0f);
}

void Mixer::end_voice(Voice& voice) {
  if (!voice.active) return;
  if (!voice.releasing) {
    status_[voice.player].active_voices.fetch_sub(1, std::memory_order_release);
  }
  voice.active = false;
  voice.releasing = false;
  // Handed to the main thread through the ring, since dropping the last reference here could free
  // memory during mixing.
  retired_.push(std::move(voice.sample));
}

void Mixer::render_voice(Voice& voice, float* buffer, int frames, bool held) {
  const AudioSample& sample = *voice.sample;
  const float* data = sample.data.data();
  const long length = static_cast<long>(sample.frame_count());
  const int channels = sample.channels;
  const double step = voice.rate_ratio * players_[voice.player].pitch;
  // Frames outside the sample read as silence, which gives the interpolation its missing
  // neighbours at both ends.
  auto at = [&](long frame, int channel) {
    return frame >= 0 && frame < length ? data[frame * channels + channel] : 0.0f;
  };

  double position = voice.position;
  for (int f = 0; f < frames; ++f) {
    const long i = static_cast<long>(position);
    if (i >= length) {
      end_voice(voice);
      return;
    }
    const float t = static_cast<float>(position - static_cast<double>(i));
    float left;
    float right;
    // All four neighbours exist, so the bounds checks can be skipped: with 10 frames this holds
    // for i from 1 to 7.
    if (i >= 1 && i + 2 < length) {
      const float* p = data + (i - 1) * channels;
      if (channels == 1) {
        left = right = cubic(p[0], p[1], p[2], p[3], t);
      } else {
        left = cubic(p[0], p[2], p[4], p[6], t);
        right = cubic(p[1], p[3], p[5], p[7], t);
      }
    } else {
      left = cubic(at(i - 1, 0), at(i, 0), at(i + 1, 0), at(i + 2, 0), t);
      right = channels == 1 ? left : cubic(at(i - 1, 1), at(i, 1), at(i + 1, 1), at(i + 2, 1), t);
    }
    if (voice.ramp_left > 0) {
      // The last step assigns the target itself, so rounding errors from the additions do not
      // remain.
      voice.gain = --voice.ramp_left == 0 ? voice.gain_target : voice.gain + voice.gain_step;
    }
    // A paused tree fades held voices out and back in instead of cutting them.
    if (held) {
      voice.pause_fade = std::max(voice.pause_fade - 1.0f / kRampFrames, 0.0f);
    } else if (voice.pause_fade < 1.0f) {
      voice.pause_fade = std::min(voice.pause_fade + 1.0f / kRampFrames, 1.0f);
    }
    const float gain = voice.gain * voice.pause_fade;
    buffer[2 * f] += left * gain;
    buffer[2 * f + 1] += right * gain;
    position += step;
    if (voice.releasing && voice.ramp_left == 0) {
      end_voice(voice);
      return;
    }
    // Once silent, the voice stops moving; the position saved below is where it resumes.
    if (held && voice.pause_fade == 0.0f) break;
  }
  voice.position = position;
}

void Mixer::render_block(float* out, int frames) {
  apply_commands();
  const std::size_t stride = static_cast<std::size_t>(kBlockFrames) * 2;
  for (int bus = 0; bus < kMaxBuses; ++bus) {
    if (bus_states_[bus].alive) {
      // Only the part used by this block is cleared, as nothing below reads further.
      std::fill_n(bus_buffers_.begin() + bus * stride, frames * 2, 0.0f);
    }
  }
  for (Voice& voice : voices_) {
    if (!voice.active) continue;
    const bool held = voice_held(voice);
    if (held && voice.pause_fade == 0.0f) continue;
    int bus = players_[voice.player].bus;
    // A player whose bus does not exist is heard on Master instead of being lost.
    if (bus < 0 || bus >= kMaxBuses || !bus_states_[bus].alive) bus = kMasterBus;
    render_voice(voice, bus_buffers_.data() + bus * stride, frames, held);
  }
  // Sends always point at an older bus, so one pass from the newest bus down sums everything.
  for (int index = kMaxBuses - 1; index >= 0; --index) {
    BusState& bus = bus_states_[index];
    if (!bus.alive) continue;
    float* buffer = bus_buffers_.data() + index * stride;
    // Runs before the bus gain, so a mute silences the reverb tail as well, and runs even without
    // voices so that the tail can ring out.
    if (bus.effect) bus.effect->process(buffer, frames);
    float* target = index == kMasterBus ? out : bus_buffers_.data() + bus.send * stride;
    for (int f = 0; f < frames; ++f) {
      if (bus.ramp_left > 0) {
        bus.gain = --bus.ramp_left == 0 ? bus.gain_target : bus.gain + bus.gain_step;
      }
      if (index == kMasterBus) {
        // Master overwrites the output, so the caller need not clear it. Only this last stage
        // clamps: a sum of 1.5 at Master gain 0.5 leaves as 0.75, undistorted.
        target[2 * f] = std::clamp(buffer[2 * f] * bus.gain, -1.0f, 1.0f);
        target[2 * f + 1] = std::clamp(buffer[2 * f + 1] * bus.gain, -1.0f, 1.0f);
      } else {
        target[2 * f] += buffer[2 * f] * bus.gain;
        target[2 * f + 1] += buffer[2 * f + 1] * bus.gain;
      }
    }
  }
}

void Mixer::mix(float* out, int frames) {
  FlushDenormals flush;
  while (frames > 0) {
    // 2500 frames become blocks of 1024, 1024 and 452, each picking up newly posted commands.
    const int block = std::min(frames, kBlockFrames);
    render_block(out, block);
    out += 2 * block;
    frames -= block;
  }
}

void Mixer::advance(int frames) {
  apply_commands();
  for (Voice& voice : voices_) {
    if (!voice.active) continue;
    if (voice_held(voice)) {
      voice.pause_fade = 0.0f;
      continue;
    }
    voice.pause_fade = 1.0f;
    // Nothing is heard here, so fades are skipped: a releasing voice ends at once and pause fades
    // jump to their end value.
    if (voice.releasing) {
      end_voice(voice);
      continue;
    }
    // Same rate as in render_voice(): 1024 frames at ratio 0.459375 and pitch 1 move the voice by
    // 470.4 sample frames.
    voice.position += voice.rate_ratio * players_[voice.player].pitch * std::max(frames, 0);
    if (voice.position >= static_cast<double>(voice.sample->frame_count())) end_voice(voice);
  }
}

}  // namespace engine
