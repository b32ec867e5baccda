#pragma once
// Synthesises the seven events of a voice over frames instead of on a thread: each frame, while
// it is drawn, renders 16-sample steps until 2100 µs have passed, publishes every event the
// moment it is finished (the line ladder note by note from its third note on) and keeps
// finished banks for the whole process. One voice is built at a time; asking for another restarts
// the build, asking for a finished one answers at once.
//
// Handlers may call request() from inside either signal. The builder settles its own state
// before every emit and looks at its job again afterwards, so such a request never files a
// half-built bank or loses the bank just finished.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/audio/audio_sample.hpp"
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "sound/event_render.hpp"
#include "sound/phrase_cache.hpp"
#include "sound/slice_clock.hpp"
#include "sound/sound_bank.hpp"
#include "sound/sound_store.hpp"

namespace sound {

class SoundBankBuilder : public engine::Node {
 public:
  static constexpr std::uint64_t SLICE_BUDGET_USEC = 2100;
  static constexpr int STEP_SAMPLES = 16;
  static constexpr int FIRST_PREFIX_NOTES = 3;

  explicit SoundBankBuilder(SliceClock& clock = system_slice_clock(),
                            SoundStore& store = SoundStore::process_store());

  // One event of voice `index` is finished, or a longer prefix of its "line_ladder".
  engine::Signal<int, std::string_view, engine::SharedSample> event_ready;
  // The whole bank of voice `index` exists (it stays in the store).
  engine::Signal<int, const SoundBank&> bank_ready;

  // Asks for the bank of a voice number (clamped to 0..11); the answer comes by signal, for a
  // finished voice before this returns.
  void request(int index);

  // The voice being built, -1 when idle.
  int job() const { return job_; }
  // The bank in progress: the events of `job()` finished so far.
  const SoundBank& working() const { return working_; }
  // The finished bank of a voice, or null.
  const SoundBank* bank(int voice) const { return store_.bank(voice); }

  // One frame's share of synthesis; does nothing while idle.
  void run_slice();

  // Class-wide phrase cutting on the process store's cache.
  static engine::SharedSample phrase(const engine::SharedSample& ladder, int concept_id,
                                     int count_notes, int spacing = CHUNK_SAMPLES);

 protected:
  void _process(double delta) override;

 private:
  void start_build(int voice);
  void start_event(int event);
  void publish();
  void finish_event();

  SliceClock& clock_;
  SoundStore& store_;
  int job_ = -1;
  SoundBank working_;
  int build_position_ = 0;  // into BUILD_ORDER
  int published_notes_ = 0;
  std::optional<EventRender> render_;
  std::array<std::uint64_t, VOICE_COUNT> bank_answers_{};  // bank_ready emits per voice
};

}  // namespace sound
