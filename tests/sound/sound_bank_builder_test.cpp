// The synthesiser's build: signals and their order, event lengths, the frame slice, requests
// during a build and from inside handlers, and the regression digests of all twelve banks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "sound/sound_bank_builder.hpp"
#include "sound_testing.hpp"

namespace {

using sound::SoundBank;
using sound::SoundBankBuilder;
using sound::SoundStore;
using sound_testing::StepClock;

// What a builder said, in order: "event:name:samples" or "bank:voice".
struct SignalLog {
  // The handlers keep a pointer to this log, so it must stay at its address for as long as the
  // builder can emit. The tests declare it after the builder and run no slice once it is gone.
  explicit SignalLog(SoundBankBuilder& builder) {
    builder.event_ready.connect([this](int voice, std::string_view event, engine::SharedSample s) {
      // Only the length is kept, not the sample, so a whole build can be compared as a list of
      // short strings.
      lines.push_back(std::to_string(voice) + ":" + std::string(event) + ":" +
                      std::to_string(s->frame_count()));
    });
    builder.bank_ready.connect(
        [this](int voice, const SoundBank&) { lines.push_back("bank:" + std::to_string(voice)); });
  }
  std::vector<std::string> lines;
};

// Regression reference: any change to a single sample of any voice changes its digest. Update
// only for a deliberate change of the sound, after listening to it.
const std::array<const char*, 12> BANK_DIGESTS{
    "bf2fd93f4255063a655adc2aeed1f3bda937882a63a452a9b02624579eef77f9",  // voice 0
    "65c89bcbb0f6532efe49afc59dae6f2a376baf292dde3b0fc2e102947e5b8cf4",  // voice 1
    "e8e5f81c4f386bbc685d4947265e8ee1c5833a11d4d2ec4f8a42f8c1cafa6e05",  // voice 2
    "03f743ad7255c2835b86ccc32bac2c32c4d4d7114b0d369d244a28cbd18a6c92",  // voice 3
    "446c964c0ff3d75fa2a882991b9cfe48ff68446e64cd1880b20ce9377a463677",  // voice 4
    "9798357bec99cb9f99904f3b5d9fe7c5cc7bf019b71f2faa14a497458b41dc36",  // voice 5
    "962693ddc812edd9b9479308165e13e34c28369f434b56c993cb589d4e643cb5",  // voice 6
    "56b102603eb91012324b9f91eec35e09571dd6250b7e009f7ffd6aef061be4e5",  // voice 7
    "85ec2b698c38c91494c13ba048aead11a9d2b9af118df52fb1354bf499dc26b1",  // voice 8
    "0432df88addd47dbc82803b955735cdd7645c7cd27011e2288ae5570a1750c53",  // voice 9
    "4d7ba675f2d04c37d44d290726c9df96fbbefc111231f0589c72a595aa75ffcd",  // voice 10
    "29392b6e7e554b7fb8054075ccd2736ad02065b696845f1123c8fdf26112ae84",  // voice 11
};

// Pins the full signal sequence of one voice, from idle through request and back to idle. The job
// number is -1 whenever nothing is being built.
TEST(SoundBankBuilder, FreshVoiceSignalsEveryEventInBuildOrderThenTheBank) {
  SoundStore store;
  StepClock clock(1);
  SoundBankBuilder builder(clock, store);
  SignalLog log(builder);
  EXPECT_EQ(builder.job(), -1);
  EXPECT_FALSE(builder.is_processing());
  builder.request(3);
  EXPECT_TRUE(builder.is_processing());
  sound_testing::run_to_idle(builder);

  std::vector<std::string> expected{"3:place:2094", "3:start:10143"};
  // The ladder is announced while it grows, once for each note count from 3 to 17, and then once
  // more at its full length. With "place" and "start" before it and four events after it, that
  // makes 2 + 15 + 1 + 4 = 22 events, and the bank line is the 23rd.
  for (int notes = 3; notes <= 17; ++notes) {
    expected.push_back("3:line_ladder:" + std::to_string(notes * sound::CHUNK_SAMPLES));
  }
  for (const char* line : {"3:line_ladder:31752", "3:clear:8379", "3:combo:10143",
                           "3:all_clear:8599", "3:game_over:14112", "bank:3"}) {
    expected.emplace_back(line);
  }
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(builder.job(), -1);
  EXPECT_FALSE(builder.is_processing());
  ASSERT_NE(store.bank(3), nullptr);
  // Each slot must be filled by the time the bank is in the store, with the voice number and rate
  // stamped on the sample itself.
  for (const auto& sample : store.bank(3)->events) {
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->voice, 3);
    EXPECT_EQ(sample->sample_rate, sound::MIX_RATE);
  }
}

TEST(SoundBankBuilder, EventLengthsAndTheWaterPlacement) {
  SoundStore store;
  // Indexed by event slot, not by build order: the 2094 of "place" stands second here although it
  // is built first.
  const std::array<int, 7> lengths{10143, 2094, 8379, 10143, 8599, 14112, 31752};
  for (int voice : {0, 9}) {
    const SoundBank& bank = sound_testing::build_bank(store, voice);
    for (int e = 0; e < sound::EVENT_COUNT; ++e) {
      // Voice 9 is the exception: its placement has 3307 samples, about 150 ms at 22050 Hz,
      // against 95 ms for the usual 2094.
      const int want = voice == 9 && e == sound::EVENT_PLACE ? 3307 : lengths[static_cast<std::size_t>(e)];
      EXPECT_EQ(bank.events[static_cast<std::size_t>(e)]->frame_count(), static_cast<std::size_t>(want))
          << "voice " << voice << " " << sound::EVENTS[static_cast<std::size_t>(e)];
    }
  }
}

TEST(SoundBankBuilder, FinishedVoiceAnswersInsideRequestAndDropsABuild) {
  SoundStore store;
  sound_testing::build_bank(store, 0);
  StepClock clock(1);
  SoundBankBuilder builder(clock, store);
  builder.request(5);
  builder.run_slice();
  ASSERT_EQ(builder.job(), 5);
  // Connected only after the slice for voice 5, so the log can hold nothing but what the next
  // request causes.
  SignalLog log(builder);
  builder.request(0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"bank:0"});  // before request returned
  EXPECT_EQ(builder.job(), -1);
  EXPECT_FALSE(builder.is_processing());
  EXPECT_EQ(store.bank(5), nullptr);  // the dropped build is not kept
}

TEST(SoundBankBuilder, RequestsAreClampedToTheVoices) {
  SoundStore store;
  StepClock clock(1);
  SoundBankBuilder builder(clock, store);
  // -1 and 12 are the first numbers outside the range 0 to 11. No slice runs in this test, so no
  // voice gets finished and job() goes on showing the clamped number.
  const std::array<std::pair<int, int>, 4> cases{{{-1, 0}, {-40, 0}, {15, 11}, {12, 11}}};
  for (auto [asked, voice] : cases) {
    builder.request(asked);
    EXPECT_EQ(builder.job(), voice) << asked;
  }
}

TEST(SoundBankBuilder, SecondRequestForTheVoiceBeingBuiltGoesOn) {
  SoundStore store;
  // The second reading of the clock already shows the whole budget as spent, which ends the slice
  // after its first step.
  StepClock clock(SoundBankBuilder::SLICE_BUDGET_USEC);  // one step per slice
  SoundBankBuilder builder(clock, store);
  SignalLog log(builder);
  builder.request(7);
  // At 16 samples a step, 2094 samples need 131 steps. The other 69 slices go into the next event,
  // which is not finished yet, so exactly one line is logged.
  for (int i = 0; i < 200; ++i) builder.run_slice();  // past "place" (131 steps)
  ASSERT_EQ(log.lines.size(), 1u);
  ASSERT_TRUE(builder.working().has("place"));
  builder.request(7);
  EXPECT_EQ(builder.job(), 7);
  EXPECT_TRUE(builder.working().has("place"));  // a restart would have emptied it
  // A clock that stands still never uses up the budget, so the rest is built without slices being
  // cut short.
  clock.step = 0;
  sound_testing::run_to_idle(builder);
  EXPECT_EQ(log.lines.size(), 23u);  // still 22 events and one bank: nothing repeated
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "7:place:2094"), 1);
}

TEST(SoundBankBuilder, SliceRendersStepsUntilTheBudgetIsUsed) {
  struct Case {
    std::uint64_t step_usec;
    int samples;  // rendered by the first slice of a fresh voice
  };
  // The clock is read at the start and before each further step.
  const std::array<Case, 3> cases{{{2100, 16}, {1000, 48}, {100, 16 * 21}}};
  // With 1000 us per reading, the checks before the second and third step see 1000 and 2000 us and
  // go on, and the one before the fourth sees 3000 and stops: 3 steps of 16 samples. With 100 us
  // the check at 2000 still passes and the one at 2100 stops, which gives 21 steps.
  for (const Case& c : cases) {
    SoundStore store;
    StepClock clock(c.step_usec);
    SoundBankBuilder builder(clock, store);
    builder.request(2);
    // "place" is 2094 samples: how many slices it takes shows how much each one rendered.
    int slices = 0;
    while (!builder.working().has("place")) {
      builder.run_slice();
      ++slices;
    }
    // Division rounded up, because the last slice may be only partly needed: 131 slices at 16
    // samples, 44 at 48 and 7 at 336.
    EXPECT_EQ(slices, (2094 + c.samples - 1) / c.samples) << c.step_usec;
  }
}

TEST(SoundBankBuilder, AnotherVoiceRestartsTheBuild) {
  SoundStore store;
  StepClock clock(SoundBankBuilder::SLICE_BUDGET_USEC);
  SoundBankBuilder builder(clock, store);
  SignalLog log(builder);
  builder.request(1);
  // More than the 131 steps of "place", so the first build has a finished event to lose when the
  // voice changes.
  for (int i = 0; i < 150; ++i) builder.run_slice();
  builder.request(2);
  EXPECT_EQ(builder.job(), 2);
  EXPECT_FALSE(builder.working().has("place"));
  clock.step = 0;
  sound_testing::run_to_idle(builder);
  // A bank enters the store only when it is complete; the events voice 1 had finished are dropped
  // with its build.
  EXPECT_EQ(store.bank(1), nullptr);
  ASSERT_NE(store.bank(2), nullptr);
  EXPECT_EQ(log.lines.back(), "bank:2");
}

TEST(SoundBankBuilder, HandlersThatRequestAnotherVoiceLeaveBothBanksWhole) {
  SoundStore reference_store;
  // The reference digests come from plain builds in a separate store, so nothing the handlers do
  // can affect them.
  const std::string four = sound_testing::bank_digest(sound_testing::build_bank(reference_store, 4));
  const std::string eight =
      sound_testing::bank_digest(sound_testing::build_bank(reference_store, 8));

  // From bank_ready, and from the last event_ready, while the slice is still running.
  for (const bool from_event : {false, true}) {
    SoundStore store;
    StepClock clock;
    SoundBankBuilder builder(clock, store);
    SignalLog log(builder);
    if (from_event) {
      // The harder case: voice 4 has its last event but its bank has not been announced. The
      // request must not throw that bank away or let samples of voice 8 into it.
      builder.event_ready.connect([&](int voice, std::string_view event, engine::SharedSample) {
        if (voice == 4 && event == "game_over") builder.request(8);
      });
    } else {
      builder.bank_ready.connect([&](int voice, const SoundBank&) {
        if (voice == 4) builder.request(8);
      });
    }
    builder.request(4);
    builder.run_slice();  // a clock that never moves: one slice builds all it is given
    ASSERT_NE(store.bank(4), nullptr) << from_event;
    ASSERT_NE(store.bank(8), nullptr) << from_event;
    EXPECT_EQ(sound_testing::bank_digest(*store.bank(4)), four) << from_event;
    EXPECT_EQ(sound_testing::bank_digest(*store.bank(8)), eight) << from_event;
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "bank:4"), 1) << from_event;
    EXPECT_EQ(log.lines.back(), "bank:8") << from_event;
    EXPECT_EQ(builder.job(), -1);
  }
}

// By the last event the bank is complete, so both the repeated request and the normal end of the
// build could announce it. Only one of them may.
TEST(SoundBankBuilder, AskingForTheSameVoiceFromItsLastEventAnswersOnce) {
  SoundStore store;
  StepClock clock;
  SoundBankBuilder builder(clock, store);
  SignalLog log(builder);
  builder.event_ready.connect([&](int voice, std::string_view event, engine::SharedSample) {
    if (event == "game_over") builder.request(voice);
  });
  builder.request(6);
  builder.run_slice();
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "bank:6"), 1);
}

TEST(SoundBankBuilder, SamplesAreBoundedAndLadderChunksEndOnZero) {
  SoundStore store;
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    const SoundBank& bank = sound_testing::build_bank(store, voice);
    for (const auto& sample : bank.events) {
      const auto values = sound_testing::pcm(sample);
      // Compared by magnitude, so a deep negative swing counts as much as a positive one.
      const auto peak = std::max_element(values.begin(), values.end(), [](auto a, auto b) {
        return std::abs(a) < std::abs(b);
      });
      EXPECT_LE(std::abs(*peak), 24000) << "voice " << voice;
    }
    const auto ladder = sound_testing::pcm(bank.get("line_ladder"));
    // Chunk k runs from k * CHUNK_SAMPLES to (k + 1) * CHUNK_SAMPLES - 1. With zero at both ends,
    // the ladder can stop after any note without a jump in level, as the shorter ladders sent
    // during the build do.
    for (int k = 0; k < sound::LADDER_NOTE_COUNT; ++k) {
      EXPECT_EQ(ladder[static_cast<std::size_t>(k * sound::CHUNK_SAMPLES)], 0) << voice << " " << k;
      EXPECT_EQ(ladder[static_cast<std::size_t>((k + 1) * sound::CHUNK_SAMPLES - 1)], 0)
          << voice << " " << k;
    }
  }
}

TEST(SoundBankBuilder, BuildsRepeatAndVoicesNeverShareTones) {
  // Voice 0 and voice 10 share a root, so a tone cache keyed without the voice would mix them.
  SoundStore alone_0, alone_10, zero_first, ten_first;
  const std::string zero = sound_testing::bank_digest(sound_testing::build_bank(alone_0, 0));
  const std::string ten = sound_testing::bank_digest(sound_testing::build_bank(alone_10, 10));
  // The two stores get the voices in opposite order, so a tone wrongly taken over from the first
  // voice would change the digest of the second, whichever came first.
  sound_testing::build_bank(zero_first, 0);
  sound_testing::build_bank(ten_first, 10);
  EXPECT_EQ(sound_testing::bank_digest(sound_testing::build_bank(zero_first, 10)), ten);
  EXPECT_EQ(sound_testing::bank_digest(sound_testing::build_bank(ten_first, 0)), zero);

  // A build dropped half-way leaves its tones cached; the next full build is the same.
  SoundStore dropped;
  StepClock clock(SoundBankBuilder::SLICE_BUDGET_USEC);
  SoundBankBuilder builder(clock, dropped);
  builder.request(0);
  for (int i = 0; i < 1000; ++i) builder.run_slice();
  builder.request(10);
  clock.step = 0;
  sound_testing::run_to_idle(builder);
  EXPECT_EQ(sound_testing::bank_digest(*dropped.bank(10)), ten);
  // Voice 0 starts again on the tones its dropped build left behind; a half-rendered tone kept as
  // finished would show up here.
  EXPECT_EQ(sound_testing::bank_digest(sound_testing::build_bank(dropped, 0)), zero);
}

TEST(SoundBankBuilder, EveryVoiceMatchesItsDigest) {
  SoundStore store;
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names each voice
    // whose sound has changed.
    EXPECT_EQ(sound_testing::bank_digest(sound_testing::build_bank(store, voice)),
              BANK_DIGESTS[static_cast<std::size_t>(voice)])
        << "voice " << voice;
  }
}

}  // namespace
