/*
 * Builds WAV files in memory from a short description, decodes them and checks the samples or the
 * reported failure. The put functions append little-endian fields, make_wav puts them together
 * into a file, and a log hook installed around each test counts the errors the decoder logs. Good
 * files must yield a sample without logging an error; a bad one must yield no sample and exactly
 * one error, or a reason in a string when the caller asks for it.
 */
#include "engine/audio/wav_decoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF requires: 0x1234 is stored as 0x34, 0x12.
void put_u16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put_u32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters, so a shorter tag needs its padding, as in "fmt " with the space.
void put_tag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The defaults describe 16-bit mono PCM without audio, so a case names only what differs.
// Designated initializers must follow the order of these fields.
struct WavSpec {
  unsigned format = 1;
  unsigned channels = 1;
  std::uint32_t rate = 22050;
  unsigned bits = 16;
  Bytes data{};
  bool extensible = false;
  bool with_fmt = true;
  bool with_data = true;
  int declared_data_extra = 0;  // a data chunk that claims more bytes than the file has
};

Bytes make_wav(const WavSpec& s) {
  Bytes body;
  // The form type belongs to the body because the RIFF size written at the end counts it, but not
  // the eight bytes before it.
  put_tag(body, "WAVE");
  put_tag(body, "LIST");  // an unrelated chunk of odd size, padded, must be skipped
  put_u32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});
  if (s.with_fmt) {
    put_tag(body, "fmt ");
    // The extensible layout adds a 2-byte length and 22 bytes of extension to the basic 16.
    put_u32(body, s.extensible ? 40 : 16);
    // 0xFFFE marks the extensible layout; the actual encoding then sits in the first two bytes of
    // the 16-byte subformat further down.
    put_u16(body, s.extensible ? 0xFFFE : s.format);
    put_u16(body, s.channels);
    put_u32(body, s.rate);
    put_u32(body, s.rate * s.channels * s.bits / 8);
    put_u16(body, s.channels * s.bits / 8);
    put_u16(body, s.bits);
    if (s.extensible) {
      put_u16(body, 22);
      put_u16(body, s.bits);
      put_u32(body, 0);
      put_u16(body, s.format);
      body.insert(body.end(), 14, 0);
    }
  }
  if (s.with_data) {
    put_tag(body, "data");
    // The declared size can exceed the real one: six bytes of audio with an extra of 100 are
    // announced as 106.
    put_u32(body, static_cast<std::uint32_t>(s.data.size() + s.declared_data_extra));
    body.insert(body.end(), s.data.begin(), s.data.end());
  }
  Bytes file;
  put_tag(file, "RIFF");
  put_u32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes pcm16(std::initializer_list<int> values) {
  Bytes b;
  // The cast wraps negative values to two's complement, so -32768 becomes 0x8000 and is stored as
  // 00 80.
  for (int v : values) put_u16(b, static_cast<std::uint16_t>(v));
  return b;
}

Bytes float32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t u;
    // Copies the bit pattern; a conversion would turn 0.25 into the integer 0.
    std::memcpy(&u, &v, 4);
    put_u32(b, u);
  }
  return b;
}

class ErrorCounter : public LogHook {
 public:
  void log_message(std::string_view, bool) override {}
  void log_error(const LogError& error) override {
    // Counts entries of the Error kind only, so other kinds of report do not disturb the expected
    // numbers.
    if (error.kind == LogKind::Error) ++errors;
  }
  int errors = 0;
};

class WavDecoder : public ::testing::Test {
 protected:
  void SetUp() override { log_add_hook(counter_); }
  // The log outlives the fixture, so the hook is taken out again or later tests would go on
  // feeding this counter.
  void TearDown() override { log_remove_hook(counter_); }
  int errors() const { return counter_->errors; }

 private:
  std::shared_ptr<ErrorCounter> counter_ = std::make_shared<ErrorCounter>();
};

TEST_F(WavDecoder, DecodesTheSupportedEncodings) {
  struct Case {
    std::string name;
    WavSpec spec;
    int channels;
    std::size_t frames;
    float first;
    float last;
  };
  // Integer samples are scaled by half their range. 8-bit data is unsigned around 128, so 0 gives
  // -1 and 255 gives 127/128; the 24-bit bytes 00 00 80 are -8388608, again -1.
  const Case cases[] = {
      {"8-bit mono", {.rate = 11025, .bits = 8, .data = {0, 128, 255}}, 1, 3, -1.0f, 127 / 128.0f},
      {"16-bit stereo",
       {.channels = 2, .rate = 44100, .data = pcm16({-32768, 16384, 0, 32767})},
       2,
       2,
       -1.0f,
       32767 / 32768.0f},
      {"24-bit mono",
       {.bits = 24, .data = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x3F}},
       1,
       2,
       -1.0f,
       (0x3FFFFF) / 8388608.0f},
      {"float mono, NaN silenced",
       {.format = 3, .rate = 48000, .bits = 32, .data = float32({0.25f, std::nanf(""), -0.5f})},
       1,
       3,
       0.25f,
       -0.5f},
      {"extensible 16-bit",
       {.data = pcm16({100, 200}), .extensible = true},
       1,
       2,
       100 / 32768.0f,
       200 / 32768.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavFormat format;
    const SharedSample sample = decode_wav(make_wav(c.spec), c.name, &format);
    ASSERT_TRUE(sample);
    EXPECT_EQ(format.floating_point, c.spec.format == 3);
    EXPECT_EQ(format.bits_per_sample, static_cast<int>(c.spec.bits));
    EXPECT_EQ(format.channels, c.channels);
    EXPECT_EQ(format.sample_rate, static_cast<int>(c.spec.rate));
    EXPECT_EQ(sample->sample_rate, static_cast<int>(c.spec.rate));
    EXPECT_EQ(sample->channels, c.channels);
    // Frames, not single values: the four stereo numbers make two frames.
    EXPECT_EQ(sample->frame_count(), c.frames);
    EXPECT_FLOAT_EQ(sample->data.front(), c.first);
    EXPECT_FLOAT_EQ(sample->data.back(), c.last);
    EXPECT_FALSE(sample->voice);
  }
  const SharedSample with_nan =
      decode_wav(make_wav({.format = 3, .bits = 32, .data = float32({0.25f, std::nanf("")})}), "");
  // The table compares only the first and last values, so the NaN is placed last here to see that
  // it became 0.
  EXPECT_EQ(with_nan->data[1], 0.0f);
  EXPECT_EQ(errors(), 0);
}

TEST_F(WavDecoder, EachBadFileIsOneErrorAndNoSample) {
  struct Case {
    std::string name;
    Bytes bytes;
  };
  Bytes truncated_header = make_wav({.data = pcm16({1, 2})});
  // Thirty bytes end inside the size field of the format chunk: 12 for the RIFF header, 12 for the
  // LIST chunk, 4 for the tag and 2 of the size.
  truncated_header.resize(30);
  Bytes truncated_audio = make_wav({.data = pcm16({1, 2, 3, 4})});
  // Drops three of the eight audio bytes while the header still announces all eight.
  truncated_audio.resize(truncated_audio.size() - 3);
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", Bytes(64, 'x')},
      {"no format chunk", make_wav({.data = pcm16({1}), .with_fmt = false})},
      {"no data chunk", make_wav({.with_data = false})},
      {"empty data", make_wav({})},
      {"ADPCM", make_wav({.format = 2, .bits = 4, .data = {1, 2, 3, 4}})},
      {"mu-law", make_wav({.format = 7, .bits = 8, .data = {1, 2}})},
      {"extensible ADPCM", make_wav({.format = 2, .bits = 4, .data = {1, 2}, .extensible = true})},
      {"data chunk claims more than the file holds",
       make_wav({.data = pcm16({1, 2, 3}), .declared_data_extra = 100})},
      {"file cut off inside its audio", truncated_audio},
      {"three channels", make_wav({.channels = 3, .data = pcm16({1, 2, 3})})},
      {"12-bit PCM", make_wav({.bits = 12, .data = {1, 2}})},
      {"zero sample rate", make_wav({.rate = 0, .data = pcm16({1})})},
      {"truncated header", truncated_header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on through the cases, so each one is judged by the increase.
    const int before = errors();
    EXPECT_FALSE(decode_wav(c.bytes, c.name));
    EXPECT_EQ(errors(), before + 1);
    // A caller that reports on its own gets the reason and no engine error.
    std::string problem;
    EXPECT_FALSE(decode_wav(c.bytes, c.name, nullptr, &problem));
    EXPECT_EQ(errors(), before + 1);
    EXPECT_FALSE(problem.empty());
  }
  const int before = errors();
  EXPECT_FALSE(load_wav_file("/nonexistent/sound.wav"));
  EXPECT_EQ(errors(), before + 1);
}

}  // namespace
}  // namespace engine
