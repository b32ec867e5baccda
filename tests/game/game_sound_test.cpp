// The game's sound on the headless game node, the mixer rendering offline into the test: a
// silent launch, the round's start sound and the pickup that cuts it, and a soak of the bot
// playing in every look with the players within their polyphony and Master below clipping.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "game_harness.hpp"
#include "sound/routing/sound_routing.hpp"
#include "sound/sound_bank_builder.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game::testing {
namespace {

// What the offline mixer rendered: the loudest sample and how many reached the clamp.
struct Heard {
  float peak = 0.0f;
  long clamped = 0;
  long frames = 0;
  void take(const float* interleaved, int count) {
    for (int i = 0; i < 2 * count; ++i) {
      const float v = std::fabs(interleaved[i]);
      peak = std::max(peak, v);
      clamped += v >= 1.0f ? 1 : 0;
    }
    frames += count;
  }
};

struct SoundHarness {
  explicit SoundHarness(const std::filesystem::path& folder)
      : harness(folder, {720, 1280}, {}, {}, [this](engine::LaunchSettings& launch) {
          launch.audio_capture = [this](const float* data, int frames) {
            heard.take(data, frames);
            if (on_block) on_block();
          };
        }) {}

  sound::SoundRouting& routing() {
    auto* routing = dynamic_cast<sound::SoundRouting*>(&harness.game().components().sound.get());
    EXPECT_NE(routing, nullptr);
    return *routing;
  }

  Heard heard;
  std::function<void()> on_block;
  GameHarness harness;
};

// Frames until `done`; a deal on its worker thread gets a moment of real time between them.
bool wait_frames(GameHarness& h, const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    h.frames(1);
    if (h.game().diagnostic_game_state().generating_pieces) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return done();
}

bool start_round(GameHarness& h) {
  h.game()._request_start();
  return wait_frames(h, [&] { return h.game().shell_mode() == "play"; }, 1200);
}

// Every voice built into the process's store before the game starts, so what a test hears does
// not hang on how fast a loaded machine synthesises (the wait itself is tested on the routing).
void build_every_voice() {
  struct NeverEnds final : sound::SliceClock {
    std::uint64_t now_usec() override { return 0; }
  } clock;
  sound::SoundBankBuilder builder(clock);
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    builder.request(voice);
    while (builder.job() >= 0) builder.run_slice();
  }
}

TEST(GameSound, LaunchIsSilentAndTheRoundStartSoundsUntilTheFirstPickup) {
  build_every_voice();
  TempFolder folder;
  SoundHarness s(folder.path());
  GameHarness& h = s.harness;
  sound::SoundRouting& routing = s.routing();
  EXPECT_TRUE(routing.pending_round_sound().empty());
  h.frames(30);
  EXPECT_EQ(s.heard.peak, 0.0f) << "nothing sounds at launch";
  EXPECT_GT(s.heard.frames, 20000);

  const auto start_playing = [&] {
    const engine::AudioPlayer* clear = routing.clear_audio();
    return clear != nullptr && clear->is_playing() && clear->mark() == "start";
  };
  ASSERT_TRUE(start_round(h));
  ASSERT_TRUE(wait_frames(h, start_playing, 72));
  h.frames(3);
  EXPECT_GT(s.heard.peak, 0.01f);

  // The first pickup cuts it.
  ASSERT_NE(h.game().tray_piece(0), nullptr);
  ASSERT_TRUE(start_playing());
  h.mouse_button(h.slot_point(0), true);
  h.frames(1);
  EXPECT_FALSE(routing.clear_audio()->is_playing());
}

// The bot plays rounds in every look (PLINVOR_SOUND_SOAK_ROUNDS per look, 1 by default; the
// full soak is 20). Board clears switch the look mid-round, so some clears find their voice
// still being built: those are counted and printed, not failed.
TEST(GameSound, SoakInEveryLookKeepsThePlayersWithinPolyphonyAndMasterBelowClipping) {
  const char* env = std::getenv("PLINVOR_SOUND_SOAK_ROUNDS");
  const int rounds = env != nullptr ? std::max(1, std::atoi(env)) : 1;
  TempFolder folder;
  SoundHarness s(folder.path());
  GameHarness& h = s.harness;
  Game& g = h.game();
  sound::SoundRouting& routing = s.routing();
  int over_polyphony = 0;
  s.on_block = [&] {
    for (const engine::AudioPlayer* p :
         {routing.ui_audio(), routing.pickup_audio(), routing.placement_audio(),
          routing.clear_audio(), routing.toybox_score_audio(), routing.home_impact_audio()}) {
      if (p != nullptr && p->active_voices() > p->polyphony()) ++over_polyphony;
    }
    if (const sound::LumenAudio* send = routing.lumen_reverb()) {
      if (send->player().active_voices() > send->player().polyphony()) ++over_polyphony;
    }
  };
  int moves = 0;
  int clears = 0;
  for (const int look : themes::LOOK_IDS) {
    for (int round = 0; round < rounds; ++round) {
      ASSERT_TRUE(start_round(h)) << look;
      g._set_board_look(look, false, false);
      for (int move = 0; move < 80 && !g.is_game_over(); ++move) {
        const std::optional<Move> next = first_fit(g);
        if (!next) break;
        const int before = std::popcount(g.board_mask());
        const int cells = int(g.tray_piece(next->slot)->shape().size());
        h.drag_piece(next->slot, next->target);
        ASSERT_TRUE(wait_frames(
            h,
            [&] {
              return g.is_game_over() || (!g.is_placement_animating() &&
                                          !g.diagnostic_game_state().generating_pieces);
            },
            3000));
        ++moves;
        clears += std::popcount(g.board_mask()) < before + cells ? 1 : 0;
      }
      if (!g.is_game_over()) g._show_home();
      h.frames(10);
    }
  }
  EXPECT_EQ(over_polyphony, 0);
  EXPECT_EQ(s.heard.clamped, 0) << "peak " << s.heard.peak;
  EXPECT_GT(clears, 0);
  std::printf("sound soak: %d rounds per look, %d moves, %d clears, %d silent clears, "
              "Master peak %.3f (%.1f dBFS) over %.0f s\n",
              rounds, moves, clears, routing.silent_clears(), s.heard.peak,
              20.0 * std::log10(std::max(s.heard.peak, 1e-9f)), s.heard.frames / 48000.0);
  RecordProperty("silent_clears", routing.silent_clears());
}

}  // namespace
}  // namespace game::testing
