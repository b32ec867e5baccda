#include "sound/sound_bank_builder.hpp"

#include <vector>

#include "sound/voice_constants.hpp"

namespace sound {

SoundBankBuilder::SoundBankBuilder(SliceClock& clock, SoundStore& store)
    : engine::Node("SoundBankBuilder"), clock_(clock), store_(store) {
  // Banks keep coming while the game is paused.
  set_process_mode(engine::ProcessMode::Always);
  // Its slices change nothing a frame draws: run while the frame is drawn, they take none of
  // the frame's time wherever the drawing takes longer.
  set_process_while_drawing(true);
  set_process(false);
}

void SoundBankBuilder::request(int index) {
  const int voice = clamp_voice(index);
  if (const SoundBank* finished = store_.bank(voice)) {
    job_ = -1;
    render_.reset();
    working_ = {};
    set_process(false);
    ++bank_answers_[static_cast<std::size_t>(voice)];
    bank_ready.emit(voice, *finished);
    return;
  }
  if (job_ != voice) start_build(voice);
  set_process(true);
}

void SoundBankBuilder::start_build(int voice) {
  job_ = voice;
  working_ = {};
  build_position_ = 0;
  start_event(BUILD_ORDER[0]);
}

void SoundBankBuilder::start_event(int event) {
  render_.emplace(store_, job_, event);
  published_notes_ = 0;
}

void SoundBankBuilder::_process(double) { run_slice(); }

void SoundBankBuilder::run_slice() {
  if (job_ < 0 || !render_) {
    set_process(false);
    return;
  }
  const std::uint64_t start = clock_.now_usec();
  do {
    render_->render(STEP_SAMPLES);
    publish();  // may emit, and a handler may change the job
  } while (job_ >= 0 && clock_.now_usec() - start < SLICE_BUDGET_USEC);
}

void SoundBankBuilder::publish() {
  if (render_->done()) {
    finish_event();
    return;
  }
  if (render_->event() != EVENT_LINE_LADDER) return;
  const int notes = render_->cursor() / CHUNK_SAMPLES;
  if (notes < FIRST_PREFIX_NOTES || notes <= published_notes_) return;
  const auto prefix = engine::make_pcm16_sample(
      render_->rendered().first(static_cast<std::size_t>(notes) * CHUNK_SAMPLES), job_);
  working_.events[EVENT_LINE_LADDER] = prefix;
  published_notes_ = notes;
  event_ready.emit(job_, EVENTS[EVENT_LINE_LADDER], prefix);
}

void SoundBankBuilder::finish_event() {
  const int voice = job_;
  const int event = render_->event();
  const auto sample = engine::make_pcm16_sample(render_->rendered(), voice);
  working_.events[static_cast<std::size_t>(event)] = sample;
  const std::string_view name = EVENTS[static_cast<std::size_t>(event)];
  if (++build_position_ < EVENT_COUNT) {
    start_event(BUILD_ORDER[static_cast<std::size_t>(build_position_)]);
    event_ready.emit(voice, name, sample);
    return;
  }
  // The bank is filed and the builder idle before anyone hears of it: a handler that asks for
  // another voice then starts a clean build and cannot take this bank with it.
  store_.file_bank(voice, std::move(working_));
  working_ = {};
  job_ = -1;
  render_.reset();
  set_process(false);
  std::uint64_t& answers = bank_answers_[static_cast<std::size_t>(voice)];
  const std::uint64_t answered = answers;
  event_ready.emit(voice, name, sample);
  // A handler that asked for this very voice has had its bank_ready already.
  if (answers != answered) return;
  ++answers;
  bank_ready.emit(voice, *store_.bank(voice));
}

engine::SharedSample SoundBankBuilder::phrase(const engine::SharedSample& ladder, int concept_id,
                                              int count_notes, int spacing) {
  return SoundStore::process_store().phrases().phrase(ladder, concept_id, count_notes, spacing);
}

}  // namespace sound
