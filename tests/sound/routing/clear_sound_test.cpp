// The clear sound on the offline mixer: the ladder's combo pitch, note counts and spacing, the
// recorded clears of Retro, the toybox and clay, a board clear that has already switched the
// look, the recorded sets' lookups, and recorded files that cannot be played.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include <unistd.h>

#include "engine/os/resource_paths.hpp"
#include "routing_rig.hpp"
#include "sound/foley/recorded_sets.hpp"
#include "sound/routing/clear_pitch.hpp"
#include "sound/sound_loudness.hpp"
#include "warning_capture.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

using namespace sound_testing;
namespace foley = sound::foley;

constexpr int PORZELLAN = 0;  // voice 1
constexpr int RETRO = themes::RetroTheme::ID;
constexpr int CLAY = themes::ClayTheme::ID;
constexpr int PENCIL = themes::PaperTheme::ID;
constexpr int GLITCH = themes::GlitchTheme::ID;
constexpr int LUMEN = themes::LumenTheme::ID;

TEST(ClearPitch, RisesAQuarterToneAComboStepThenEasesTowardsFourteenSemitones) {
  struct Case {
    int combo;
    double line;
    double board;
  };
  for (const Case c : {Case{0, 1.0, 1.35}, Case{1, 1.0, 1.35}, Case{2, 1.0293, 1.3896},
                       Case{5, 1.1225, 1.5153}, Case{9, 1.2599, 1.7009},
                       Case{10, 1.2968, 1.7507}, Case{25, 2.0, 2.7}, Case{49, 2.1515, 2.9045},
                       Case{100000, 2.2449, 3.0306}}) {
    EXPECT_NEAR(sound::clear_sound_pitch(c.combo), c.line, 1e-4) << c.combo;
    EXPECT_NEAR(sound::clear_sound_pitch(c.combo) * sound::BOARD_CLEAR_PITCH, c.board, 1e-4);
  }
  EXPECT_NEAR(sound::pencil_clear_pitch(6, 2), 1.3089, 1e-4);
  EXPECT_NEAR(sound::pencil_clear_pitch(1000, 9), 1.7311, 1e-4);
}

// A ladder clear in a synthesised look: its pitch and level on the clear player and what is
// heard: a phrase that lasts its notes' length divided by the pitch.
TEST(LadderClear, PlaysTheComboPitchAndTheTrimmedLevel) {
  build_voices(built_store(), {1});
  struct Case {
    int combo;
    int lines;
    bool board;
    float pitch;
    int notes;
  };
  for (const Case c : {Case{1, 1, false, 1.0f, 3}, Case{2, 1, false, 1.0293f, 3},
                       Case{10, 2, false, 1.2968f, 4}, Case{25, 3, false, 2.0f, 5},
                       Case{10, 2, true, 1.7507f, 7}}) {
    Rig rig(PORZELLAN);
    rig.facts.combo = c.combo;
    rig.routing->clear({c.lines, c.board, PORZELLAN, false});
    const engine::AudioPlayer& clear = *rig.routing->clear_audio();
    ASSERT_TRUE(clear.is_playing()) << c.combo;
    EXPECT_EQ(clear.mark(), c.board ? "all_clear" : "line_ladder");
    EXPECT_NEAR(clear.pitch_scale(), c.pitch, 1e-4) << c.combo;
    const double level =
        (c.board ? -9.5 : -10.5) + sound::SoundLoudness::ladder_db(1, c.pitch, c.notes);
    EXPECT_NEAR(clear.volume_db(), level, 1e-4) << c.combo;
    const std::size_t phrase = clear.sample()->frame_count();
    const std::vector<float> heard = rig.render(2000);
    EXPECT_NEAR(double(sounding_length(heard)), phrase / c.pitch, 0.02 * phrase)
        << "combo " << c.combo;
  }
}

TEST(LadderClear, NoteCountFollowsTheLinesAndStopsAtTheNotesBuilt) {
  EXPECT_EQ(sound::ladder_note_count(0, false), 3);
  EXPECT_EQ(sound::ladder_note_count(1, false), 3);
  EXPECT_EQ(sound::ladder_note_count(16, false), 18);
  EXPECT_EQ(sound::ladder_note_count(40, false), 18);
  EXPECT_EQ(sound::ladder_note_count(2, true), 7);

  build_voices(built_store(), {1});
  struct Case {
    int lines;
    bool board;
    int notes;
  };
  for (const Case c : {Case{1, false, 3}, Case{16, false, 18}, Case{20, false, 18},
                       Case{2, true, 7}}) {
    Rig rig(PORZELLAN);
    rig.routing->clear({c.lines, c.board, PORZELLAN, false});
    EXPECT_EQ(rig.routing->clear_audio()->sample()->frame_count(),
              std::size_t(c.notes) * sound::CHUNK_SAMPLES)
        << c.lines;
  }

  // A ladder with only four notes finished plays at most four.
  auto ladder = std::make_shared<engine::AudioSample>(*built_store().bank(1)->get("line_ladder"));
  ladder->data.resize(4 * sound::CHUNK_SAMPLES);
  sound::SoundStore four;
  sound::SoundBank bank = *built_store().bank(1);
  bank.events[sound::EVENT_LINE_LADDER] = ladder;
  four.file_bank(1, bank);
  Rig four_notes(PORZELLAN, four);
  four_notes.routing->clear({6, false, PORZELLAN, false});
  EXPECT_EQ(four_notes.routing->clear_audio()->sample()->frame_count(),
            std::size_t(4) * sound::CHUNK_SAMPLES);
}

// At combo 10 (pitch 1.2968) a line clear leaves 28 silent samples after every note but the
// last, so the heard onsets stay 62.5 ms apart; a board clear keeps its notes back to back.
TEST(LadderClear, SilentGapsAtComboTenForALineClearButNotForABoardClear) {
  build_voices(built_store(), {1});
  for (const bool board : {false, true}) {
    Rig rig(PORZELLAN);
    rig.facts.combo = 10;
    rig.routing->clear({2, board, PORZELLAN, false});
    const engine::AudioSample& phrase = *rig.routing->clear_audio()->sample();
    const int notes = board ? 7 : 4;
    const int spacing = board ? 1764 : 1792;
    ASSERT_EQ(phrase.frame_count(), std::size_t((notes - 1) * spacing + 1764)) << board;
    for (int k = 0; k + 1 < notes && !board; ++k) {
      const auto gap = phrase.data.begin() + k * spacing + 1764;
      EXPECT_TRUE(std::all_of(gap, gap + 28, [](float v) { return v == 0.0f; })) << k;
    }
  }
}

// A board clear can switch the look before its sound is chosen. Glitch keeps voice 8; other
// looks take the new look's voice, which is silent while that voice is still being built.
TEST(LadderClear, ABoardClearThatSwitchedTheLookPlaysTheVoiceItCan) {
  build_voices(built_store(), {8, 4});
  {
    Rig rig(themes::ApricotTheme::ID);  // switched to Apricot (voice 4), cleared in Glitch
    rig.routing->clear({2, true, GLITCH, false});
    ASSERT_TRUE(rig.routing->clear_audio()->is_playing());
    EXPECT_EQ(rig.routing->clear_audio()->sample(),
              built_store().phrases().phrase(nullptr, 8, 7, sound::CHUNK_SAMPLES));
  }
  // Cleared in Porzellan, switched to Apricot: with voice 4 built the new voice sounds...
  Rig built(themes::ApricotTheme::ID);
  built.routing->clear({2, true, PORZELLAN, false});
  EXPECT_TRUE(built.routing->clear_audio()->is_playing());
  EXPECT_EQ(built.routing->clear_audio()->sample(),
            built_store().phrases().phrase(nullptr, 4, 7, sound::CHUNK_SAMPLES));
  // ...and with voice 4 only requested the clear is silent.
  sound::SoundStore fresh;
  Rig unbuilt(themes::ApricotTheme::ID, fresh);
  unbuilt.routing->clear({2, true, PORZELLAN, false});
  EXPECT_FALSE(unbuilt.routing->clear_audio()->is_playing());
  EXPECT_LT(peak(unbuilt.render(300)), 1e-6f);
}

TEST(RecordedClear, RetroPicksItsSampleByLinesAndPlaysAtMinusElevenDecibels) {
  struct Case {
    int lines;
    bool reward;
    const char* file;
  };
  for (const Case c : {Case{1, false, "clear.wav"}, Case{2, false, "clear-multi.wav"},
                       Case{5, false, "clear-multi.wav"}, Case{3, true, "all-clear.wav"}}) {
    Rig rig(RETRO);
    rig.routing->clear({c.lines, c.reward, RETRO, false});
    const engine::AudioPlayer& clear = *rig.routing->clear_audio();
    const engine::SharedSample expected = foley::RecordedStore::process_store().get(
        std::string(foley::RetroSound::FOLDER) + c.file);
    ASSERT_NE(expected, nullptr) << c.file;
    EXPECT_EQ(clear.sample(), expected) << c.lines;
    EXPECT_EQ(clear.mark(), c.reward ? "all_clear" : "clear");
    // Heard at -11 dB: the rendered peak against the file's own (the recording is at 22 050 Hz
    // like the mixer here, so samples map one to one).
    const std::vector<float> heard = rig.render(1500);
    EXPECT_NEAR(db(peak(heard) / peak(expected)), -11.0, 0.3) << c.file;
  }
}

TEST(RecordedClear, ClayAlternatesItsEraserMotionsAndTheToyboxPicksByLines) {
  Rig clay(CLAY);
  for (const char* event : {"linie_radieren_02_parallel", "linie_radieren_03_bogen",
                            "linie_radieren_02_parallel"}) {
    clay.routing->clear({1, false, CLAY, false});
    EXPECT_EQ(clay.routing->clear_audio()->sample(), foley::ThemeFoley::stream(true, event));
    EXPECT_FLOAT_EQ(clay.routing->clear_audio()->pitch_scale(), 1.0f);
    EXPECT_FLOAT_EQ(clay.routing->clear_audio()->volume_db(), -10.5f);
  }
  clay.routing->clear({2, true, CLAY, false});
  EXPECT_EQ(clay.routing->clear_audio()->sample(),
            foley::ThemeFoley::stream(true, "brett_radieren_03_bogen"));
  EXPECT_FLOAT_EQ(clay.routing->clear_audio()->volume_db(), -8.5f);

  // The pencil eraser sounds the stroke the pencil view drew, whatever came before.
  Rig pencil(PENCIL);
  pencil.facts.combo = 6;
  for (const auto& [stroke, event] : {std::pair{2, "linie_radieren_03_bogen"},
                                      std::pair{2, "linie_radieren_03_bogen"},
                                      std::pair{1, "linie_radieren_02_parallel"}}) {
    pencil.facts.pencil_stroke = stroke;
    pencil.routing->clear({2, false, PENCIL, false});
    EXPECT_EQ(pencil.routing->clear_audio()->sample(), foley::ThemeFoley::stream(false, event));
  }
  EXPECT_NEAR(pencil.routing->clear_audio()->pitch_scale(), 1.3089, 1e-4);

  Rig toybox(-1);
  toybox.facts.toybox = true;
  toybox.routing->clear({5, false, -1, true});
  EXPECT_EQ(toybox.routing->clear_audio()->sample(), foley::ToyboxFoley::clear_stream(3, false));
  EXPECT_FLOAT_EQ(toybox.routing->clear_audio()->volume_db(), -12.0f);
  toybox.routing->clear({2, true, -1, true});
  EXPECT_EQ(toybox.routing->clear_audio()->sample(), foley::ToyboxFoley::stream("ganzes_brett"));
  EXPECT_FLOAT_EQ(toybox.routing->clear_audio()->volume_db(), -10.5f);
}

TEST(RecordedSets, LookupsGiveTheLooksOwnSamplesAndNoneWhereASetLacksTheEvent) {
  EXPECT_EQ(foley::ToyboxFoley::clear_path(5, false),
            std::string(foley::ToyboxFoley::FOLDER) + "clear_3.wav");
  EXPECT_EQ(foley::ToyboxFoley::clear_path(0, false),
            std::string(foley::ToyboxFoley::FOLDER) + "clear_1.wav");
  EXPECT_EQ(foley::RetroSound::foley("punkte"), nullptr);
  EXPECT_EQ(foley::RetroSound::foley("linie_radieren_02_parallel"), nullptr);
  EXPECT_EQ(foley::ThemeFoley::stream(false, "block_zurueck"), nullptr);
  EXPECT_EQ(foley::ThemeFoley::stream(true, "punkte"), nullptr);
  EXPECT_EQ(sound::LumenAudio::voice("tick"), nullptr);

  struct Case {
    int theme;
    int current;
    bool toybox;
    const char* event;
    bool found;
  };
  const Case cases[] = {
      {RETRO, RETRO, false, "menue_anklicken", true},
      {RETRO, RETRO, false, "startknopf_antippen", true},
      {RETRO, RETRO, false, "linie_radieren_02_parallel", false},
      {PENCIL, PENCIL, false, "linie_radieren_03_bogen", true},
      {PENCIL, PENCIL, false, "block_zurueck", false},
      {CLAY, CLAY, false, "rundenstart", true},
      {-1, -1, true, "block_platzieren", true},
      {-1, -1, true, "linie_radieren_02_parallel", false},
      {-1, 0, false, "block_platzieren", false},  // the toybox look has already changed
      {-1, -1, false, "block_platzieren", false},  // the dark edition of the default look
      {PORZELLAN, PORZELLAN, false, "block_platzieren", false},
      {LUMEN, LUMEN, false, "block_platzieren", false},
  };
  for (const Case& c : cases) {
    Rig rig(c.current);
    rig.facts.toybox = c.toybox;
    EXPECT_EQ(rig.routing->theme_foley(c.theme, c.event) != nullptr, c.found)
        << c.theme << " " << c.event;
  }
  Rig retro(RETRO);
  EXPECT_EQ(retro.routing->theme_foley(RETRO, "menue_anklicken"),
            retro.routing->theme_foley(RETRO, "startknopf_antippen"));
  // A look id from a stored file outside the catalog reads no table out of range.
  for (const int look : {-100, -2, 16, 999}) {
    Rig odd(look);
    EXPECT_EQ(odd.routing->sound_choice(), 0);
    EXPECT_EQ(odd.routing->theme_foley(look, "block_platzieren"), nullptr);
  }
}

// Files that cannot be played count as missing: one warning each, and the look falls back.
class BadFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("plinvor-bad-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string wav(int channels, int frames, std::size_t cut = 0) {
    const std::uint32_t data = std::uint32_t(frames * channels * 2);
    std::string out = "RIFF";
    const auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint16_t v) {
      out.push_back(char(v & 0xFF));
      out.push_back(char(v >> 8));
    };
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(std::uint16_t(channels));
    u32(22050);
    u32(22050u * 2u * std::uint32_t(channels));
    u16(std::uint16_t(2 * channels));
    u16(16);
    out += "data";
    u32(data);
    for (std::uint32_t i = 0; i < data / 2; ++i) u16(std::uint16_t((i * 37) % 4000));
    if (cut > 0) out.resize(out.size() - cut);
    return out;
  }

  void write(const std::string& resource, const std::string& bytes) {
    const auto path = folder_ / resource;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  foley::RecordedStore store() {
    return foley::RecordedStore([this](std::string_view resource) {
      const auto own = folder_ / std::string(resource);
      if (std::filesystem::exists(own)) return own.string();
      return engine::resolve_resource_path(resource);
    });
  }

  std::filesystem::path folder_;
};

TEST_F(BadFiles, ATruncatedStereoOrShortFileLoadsAsMissingWithOneWarningAndTheLookFallsBack) {
  build_voices(built_store(), {0, 2});
  const std::string ladder = "themes/lumen/audio/pop_line_ladder.wav";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a stereo ladder", wav(2, 3 * 1764)},
      {"a ladder of 1000 bytes", wav(1, (1000 - 44) / 2)},
      {"a truncated ladder", wav(1, 5 * 1764, 3000)},
  };
  for (const Case& c : cases) {
    write(ladder, c.bytes);
    foley::RecordedStore recorded = store();
    plinvor::test::WarningCapture warnings;
    Rig rig(LUMEN, built_store(), &recorded);
    rig.routing->clear({1, false, LUMEN, false});
    rig.routing->clear({2, false, LUMEN, false});
    ASSERT_EQ(warnings.warnings().size(), 1u) << c.what;
    EXPECT_NE(warnings.warnings()[0].rationale.find("pop_line_ladder.wav"), std::string::npos);
    // The fallback: voice 0's own clear event, at the combo pitch and -10.5 dB.
    const engine::AudioPlayer& clear = *rig.routing->clear_audio();
    EXPECT_EQ(clear.sample(), built_store().bank(0)->get("clear")) << c.what;
    EXPECT_FLOAT_EQ(clear.volume_db(), -10.5f);
  }

  // A truncated placement file of the Retro look: its placement falls back to the voice's.
  write("themes/retro-handheld/audio/place.wav", wav(1, 2000, 1500));
  foley::RecordedStore recorded = store();
  plinvor::test::WarningCapture warnings;
  Rig rig(RETRO, built_store(), &recorded);
  rig.routing->placement({RETRO});
  rig.routing->placement({RETRO});
  EXPECT_EQ(warnings.warnings().size(), 1u);
  EXPECT_EQ(rig.routing->placement_audio()->sample(), built_store().bank(0)->get("place"));
  EXPECT_GT(peak(rig.render(200)), 0.01f);
}

}  // namespace
