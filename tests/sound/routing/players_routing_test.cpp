// The players and the routing of the move's and the interface's sounds, heard on the offline
// mixer: the tick's spacing, the queued round sounds, what mute starts, the ceramic look, a
// voice switch and the Lumen send.

#include <gtest/gtest.h>

#include "routing_rig.hpp"
#include "sound/foley/recorded_sets.hpp"
#include "sound/foley/special_voices.hpp"
#include "sound/routing/lumen_audio.hpp"
#include "sound/sound_loudness.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

using namespace sound_testing;
using sound::foley::InteractionSound;

constexpr int PORZELLAN = 0;  // voice 1
constexpr int PLUSH = themes::PlushTheme::ID;
constexpr int VEZODARER = themes::VezodarerTheme::ID;
constexpr int CERAMIC = themes::CeramicTheme::ID;
constexpr int LUMEN = themes::LumenTheme::ID;

TEST(InteractionTick, IsTheShortNoiseClickItIsDescribedAs) {
  const std::vector<std::int16_t> tick = InteractionSound::render();
  ASSERT_EQ(tick.size(), 793u);
  EXPECT_EQ(tick.front(), 0);
  EXPECT_LT(std::abs(tick.back()), 40);  // the release ends at 36 ms
  EXPECT_EQ(tick, InteractionSound::render()) << "the noise is seeded";
  const auto loudest = *std::max_element(tick.begin(), tick.end(), [](auto a, auto b) {
    return std::abs(a) < std::abs(b);
  });
  EXPECT_GT(std::abs(loudest), 3000);
}

// Presses closer than 35 ms give one tick; the second tick restarts the sample, so sound goes
// on past the first tick's end only when it played.
TEST(InteractionTick, PressesCloserThanThirtyFiveMillisecondsGiveOneTick) {
  struct Case {
    int gap_ms;
    bool second_tick;
  };
  for (const Case c : {Case{20, false}, Case{34, false}, Case{35, true}, Case{60, true}}) {
    Rig rig;
    rig.facts.now = 1000;
    rig.routing->button_tick();
    std::vector<float> heard = rig.render(c.gap_ms);
    rig.routing->button_tick();
    const std::vector<float> rest = rig.render(200);
    heard.insert(heard.end(), rest.begin(), rest.end());
    const std::size_t first_end = 793 + 64;
    EXPECT_EQ(peak(heard, first_end + 256) > 1e-3f, c.second_tick) << c.gap_ms << " ms";
    // The tick plays at -17 dB.
    EXPECT_NEAR(peak(heard, 0, 600), peak(InteractionSound::stream()) * engine::db_to_linear(-17),
                2e-3)
        << c.gap_ms;
  }
}

// A round start waits for its voice up to 1200 ms and gives way to the first pickup.
TEST(RoundSound, TheStartWaitsForItsVoiceWithinTheDeadlineAndBeforeThePickup) {
  struct Case {
    const char* what;
    std::int64_t built_after_ms;
    bool pickup_first;
    bool plays;
  };
  for (const Case c : {Case{"built in time", 900, false, true},
                       Case{"built too late", 1300, false, false},
                       Case{"picked up first", 300, true, false}}) {
    sound::SoundStore fresh;  // the voice is not built yet
    Rig rig(PORZELLAN, fresh);
    rig.routing->queue_round_start();
    EXPECT_EQ(rig.routing->pending_round_sound(), "start") << c.what;
    rig.facts.now += c.built_after_ms;
    if (c.pickup_first) {
      rig.facts.held = true;
      rig.routing->pickup();
    }
    rig.build_now();
    const engine::AudioPlayer& clear = *rig.routing->clear_audio();
    EXPECT_EQ(clear.is_playing(), c.plays) << c.what;
    if (c.plays) {
      EXPECT_EQ(clear.mark(), "start");
      EXPECT_FLOAT_EQ(clear.volume_db(), -12.0f);
      EXPECT_EQ(clear.sample(), fresh.bank(1)->get("start"));
      EXPECT_GT(peak(rig.render(100)), 0.01f);
    }
    EXPECT_TRUE(rig.routing->pending_round_sound().empty()) << c.what;
  }
}

TEST(RoundSound, APickupCutsTheStartSoundAndAClearEmptiesTheQueue) {
  build_voices(built_store(), {1});
  Rig rig(PORZELLAN);
  rig.routing->queue_round_start();
  ASSERT_TRUE(rig.routing->clear_audio()->is_playing());
  rig.render(50);
  rig.facts.held = true;
  rig.routing->pickup();
  EXPECT_FALSE(rig.routing->clear_audio()->is_playing());
  rig.render(10);  // the cut's fade
  EXPECT_LT(peak(rig.render(100)), 0.2f * peak(built_store().bank(1)->get("start")));

  sound::SoundStore fresh;
  Rig waiting(PORZELLAN, fresh);
  waiting.routing->queue_game_over();
  waiting.routing->clear({1, false, PORZELLAN, false});
  EXPECT_TRUE(waiting.routing->pending_round_sound().empty());
}

// The game-over sound waits like the start; leaving the result drops it before it can play.
TEST(RoundSound, TheGameOverSoundPlaysWhenItsVoiceIsReadyUnlessTheResultWasLeft) {
  for (const bool left : {false, true}) {
    sound::SoundStore fresh;
    Rig rig(PORZELLAN, fresh);
    rig.facts.over = true;
    rig.facts.moves = 30;
    rig.routing->queue_game_over();
    if (left) rig.routing->drop_queued_round_sound();  // the home page
    rig.build_now();
    const engine::AudioPlayer& clear = *rig.routing->clear_audio();
    EXPECT_EQ(clear.is_playing(), !left);
    if (!left) {
      EXPECT_EQ(clear.mark(), "game_over");
    }
  }
}

// Mute stops the sounds the player causes; the round and most clear sounds still start into the
// muted master bus so what is timed by them stays in step.
TEST(Mute, SuppressesThePlayersSoundsAndLetsTheTimedOnesRun) {
  build_voices(built_store(), {0, 1});
  struct Case {
    const char* what;
    int look;
    bool toybox;
    std::function<void(sound::SoundRouting&)> act;
    std::function<const engine::AudioPlayer*(const sound::SoundRouting&)> player;
    bool starts_muted;
  };
  const auto clear_player = [](const sound::SoundRouting& r) { return r.clear_audio(); };
  const std::vector<Case> cases{
      {"tick", PORZELLAN, false, [](auto& r) { r.button_tick(); },
       [](const auto& r) { return r.ui_audio(); }, false},
      {"pickup", PORZELLAN, false, [](auto& r) { r.pickup(); },
       [](const auto& r) { return r.pickup_audio(); }, false},
      {"placement", PORZELLAN, false, [](auto& r) { r.placement({PORZELLAN}); },
       [](const auto& r) { return r.placement_audio(); }, false},
      {"put-back", -1, true, [](auto& r) { r.put_back(-1); },
       [](const auto& r) { return r.placement_audio(); }, false},
      {"home start", PORZELLAN, false, [](auto& r) { r.home_impact(); },
       [](const auto& r) { return r.home_impact_audio(); }, false},
      {"toybox points", -1, true, [](auto& r) { r.score_points(); },
       [](const auto& r) { return r.toybox_score_audio(); }, false},
      {"retro clear", themes::RetroTheme::ID, false,
       [](auto& r) { r.clear({2, false, themes::RetroTheme::ID, false}); }, clear_player, false},
      {"toybox clear", -1, true, [](auto& r) { r.clear({1, false, -1, true}); }, clear_player,
       false},
      {"round start", PORZELLAN, false, [](auto& r) { r.queue_round_start(); }, clear_player,
       true},
      {"ladder clear", PORZELLAN, false, [](auto& r) { r.clear({1, false, PORZELLAN, false}); },
       clear_player, true},
      {"clay clear", themes::ClayTheme::ID, false,
       [](auto& r) { r.clear({1, false, themes::ClayTheme::ID, false}); }, clear_player, true},
      {"ceramic clear", CERAMIC, false, [](auto& r) { r.clear({1, false, CERAMIC, false}); },
       clear_player, true},
  };
  for (const Case& c : cases) {
    for (const bool muted : {false, true}) {
      Rig rig(c.look);
      rig.facts.toybox = c.toybox;
      rig.facts.mute = muted;
      c.act(*rig.routing);
      const engine::AudioPlayer* player = c.player(*rig.routing);
      const bool started = player != nullptr && player->is_playing();
      EXPECT_EQ(started, !muted || c.starts_muted) << c.what << (muted ? " muted" : " heard");
    }
  }
}

// The ceramic look taps a little differently every time and picks up with voice 1's "place".
TEST(CeramicLook, PlacementTapsAtAVaryingPitchAndThePickupIsVoiceOnesPlaceSlowed) {
  build_voices(built_store(), {1});
  Rig rig(CERAMIC);
  ASSERT_EQ(rig.routing->sound_choice(), 1);
  std::vector<float> pitches;
  for (int i = 0; i < 12; ++i) {
    rig.routing->placement({CERAMIC});
    const engine::AudioPlayer& place = *rig.routing->placement_audio();
    EXPECT_EQ(place.sample(), sound::foley::CeramicVoice::stream(false));
    EXPECT_FLOAT_EQ(place.volume_db(), -12.0f);
    pitches.push_back(place.pitch_scale());
    rig.render(20);
  }
  for (float p : pitches) {
    EXPECT_GE(p, 0.93f);
    EXPECT_LE(p, 1.07f);
  }
  EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()) -
                *std::min_element(pitches.begin(), pitches.end()),
            0.02f);

  rig.routing->pickup();
  const engine::AudioPlayer& pickup = *rig.routing->pickup_audio();
  EXPECT_EQ(pickup.sample(), built_store().bank(1)->get("place"));
  EXPECT_FLOAT_EQ(pickup.pitch_scale(), 0.68f);
  EXPECT_NEAR(pickup.volume_db(), -15.0 + sound::SoundLoudness::pickup_db(1), 1e-4);
  // Heard at 0.68 the 95 ms placement lasts about 140 ms.
  const std::vector<float> heard = rig.render(300);
  EXPECT_NEAR(sounding_length(heard) / 22050.0, 0.095 / 0.68, 0.012);
}

// The tap and the chime as synthesised: lengths, the silent first sample and the release.
TEST(CeramicLook, TapAndChimeStartSilentAndFadeOut) {
  for (const bool chime : {false, true}) {
    const std::vector<std::int16_t> pcm = sound::foley::CeramicVoice::render(chime);
    EXPECT_EQ(pcm.size(), chime ? 6615u : 3087u);
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_LE(std::abs(pcm.back()), 32767 * 0.95 / 250 + 1);
    const auto loudest = *std::max_element(pcm.begin(), pcm.end());
    EXPECT_GT(loudest, 8000) << chime;
  }
}

TEST(Placement, IsQuieterWhileAClearSoundsAndSilentInTheWindowAfterAVoiceChange) {
  build_voices(built_store(), {1});
  Rig rig(PORZELLAN);
  rig.routing->placement({PORZELLAN});
  EXPECT_FLOAT_EQ(rig.routing->placement_audio()->volume_db(), -12.0f);
  rig.routing->clear({1, false, PORZELLAN, false});
  rig.routing->placement({PORZELLAN});
  EXPECT_FLOAT_EQ(rig.routing->placement_audio()->volume_db(), -19.0f);

  // Voice 8 (Glitch) is not built in this store: until its "place" is ready a placement is
  // silent, then it plays at once.
  sound::SoundStore fresh;
  Rig switching(PORZELLAN, fresh);
  switching.routing->follow_voice(8);
  switching.routing->placement({themes::GlitchTheme::ID});
  EXPECT_FALSE(switching.routing->placement_audio()->is_playing());
  EXPECT_LT(peak(switching.render(100)), 1e-6f);
  switching.builder.run_slice();  // "place" is the first event built
  ASSERT_NE(switching.routing->placement_audio()->sample(), nullptr);
  switching.routing->placement({themes::GlitchTheme::ID});
  EXPECT_TRUE(switching.routing->placement_audio()->is_playing());
}

// Plush and Vezodarer share voice 2: once it is built, a switch gives the placement player its
// sound in the same call.
TEST(VoiceSwitch, TwoLooksSharingABuiltVoiceKeepThePlacementSound) {
  build_voices(built_store(), {2});
  Rig rig(PLUSH);
  ASSERT_EQ(rig.routing->placement_audio()->sample(), built_store().bank(2)->get("place"));
  rig.facts.look = VEZODARER;
  rig.routing->follow_voice(themes::look_voice(VEZODARER));
  EXPECT_EQ(rig.routing->placement_audio()->sample(), built_store().bank(2)->get("place"));
  rig.routing->placement({VEZODARER});
  EXPECT_TRUE(rig.routing->placement_audio()->is_playing());
}

TEST(VoiceSwitch, AReportForAVoiceLeftBehindChangesNothing) {
  sound::SoundStore fresh;
  Rig rig(PORZELLAN, fresh);  // voice 1 building
  rig.builder.run_slice();
  ASSERT_NE(rig.routing->placement_audio()->sample(), nullptr);
  rig.routing->follow_voice(4);  // another look; voice 1's reports are now stale
  ASSERT_EQ(rig.routing->placement_audio()->sample(), nullptr);
  rig.builder.event_ready.emit(1, "place", InteractionSound::stream());
  EXPECT_EQ(rig.routing->placement_audio()->sample(), nullptr);
}

TEST(LumenAudio, IntensityFollowsTheComboAndTheSendSitsBelowItsSource) {
  struct Case {
    int combo;
    double amount;
  };
  for (const Case c : {Case{0, 0.0}, Case{1, 0.0}, Case{2, 0.022}, Case{10, 0.116},
                       Case{20, 0.204}, Case{50, 0.42}, Case{200, 0.42}}) {
    EXPECT_NEAR(sound::LumenAudio::intensity(c.combo), c.amount, 0.0015) << c.combo;
  }
  build_voices(built_store(), {0});
  for (const int combo : {1, 50}) {
    Rig rig(LUMEN);
    rig.facts.combo = combo;
    rig.routing->placement({LUMEN});
    const sound::LumenAudio* send = rig.routing->lumen_reverb();
    if (combo <= 1) {
      EXPECT_EQ(send, nullptr);
      continue;
    }
    ASSERT_NE(send, nullptr);
    EXPECT_NEAR(send->player().volume_db() - rig.routing->placement_audio()->volume_db(), -7.535,
                0.01);
    EXPECT_EQ(send->player().sample(), rig.routing->placement_audio()->sample());
    // The wet copy reaches Master through the reverb: the mix rings on after the dry sound.
    const std::vector<float> heard = rig.render(600);
    const std::size_t dry_end = rig.routing->placement_audio()->sample()->frame_count() + 200;
    EXPECT_GT(peak(heard, dry_end), 1e-4f);
  }
}

TEST(LumenAudio, ASecondPlayerAddsNoSecondBus) {
  engine::Mixer mixer(engine::kPcmSampleRate);
  sound::LumenAudio first(mixer);
  const int buses = mixer.bus_count();
  sound::LumenAudio second(mixer);
  EXPECT_EQ(mixer.bus_count(), buses);
  const engine::BusId bus = mixer.find_bus(sound::LumenAudio::BUS);
  ASSERT_NE(bus, engine::kNoBus);
  EXPECT_EQ(mixer.bus_send(bus), engine::kMasterBus);
  const auto reverb = mixer.bus_reverb(bus);
  ASSERT_TRUE(reverb.has_value());
  EXPECT_FLOAT_EQ(reverb->dry, 0.0f);
  EXPECT_FLOAT_EQ(reverb->wet, 1.0f);
  EXPECT_FLOAT_EQ(reverb->room_size, 0.43f);
  EXPECT_FLOAT_EQ(reverb->predelay_ms, 19.0f);
  EXPECT_EQ(second.player().bus(), bus);
}

}  // namespace
