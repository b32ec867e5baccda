/*
 * Turns the bytes of a RIFF/WAVE file into float samples kept in their stored order. load_wav_file
 * checks the size, reads the whole file and hands it to decode_wav, which walks the chunks until
 * it holds both a format and audio data. The format must pass check_format before any value is
 * read, because decode_value and the frame count rely on the combinations it lets through. Each
 * value then goes through decode_value and sanitise. Every failure leaves through fail, so callers
 * get a null sample and one reason.
 */
#include "engine/audio/wav_decoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kMaxDataBytes = std::size_t{256} << 20;  // far above any game sound
// Leaves 1 MiB beyond the largest accepted data chunk for headers and other chunks, so the limit
// is 257 MiB.
constexpr std::uintmax_t kMaxFileBytes = kMaxDataBytes + (std::uintmax_t{1} << 20);

// Assembles the little-endian value byte by byte, so neither the alignment of `p` nor the host's
// byte order matters: 34 12 gives 0x1234.
std::uint16_t read_u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The format chunk's fields widened to int; block_align is the size in bytes of one frame, that
// is, one value for each channel.
struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sample_rate = 0;
  int block_align = 0;
  int bits = 0;
};

// Converts one stored value to float; `p` points at its first byte.
float decode_value(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      std::uint32_t u = read_u32(p);
      float v;
      std::memcpy(&v, &u, sizeof v);
      return static_cast<float>(v);
    }
    // check_format admits only 32 and 64 bits for float, so this is the 64-bit case, built from
    // two halves with the low one first.
    std::uint64_t u = read_u32(p) | (static_cast<std::uint64_t>(read_u32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return static_cast<float>(v);
  }
  switch (f.bits) {
    case 8:
      // 8-bit PCM is unsigned with silence at 128: 0 gives -1.0, 128 gives 0.0 and 255 gives about
      // 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(read_u16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down by 8 extends the
      // sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
      std::int32_t w = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                 (static_cast<std::uint32_t>(p[1]) << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24)) >>
                       8;
      return static_cast<float>(w) / 8388608.0f;
    }
    default:
      // Divides as double because a float cannot hold every 32-bit integer; rounding happens once,
      // in the final cast.
      return static_cast<float>(static_cast<std::int32_t>(read_u32(p)) / 2147483648.0);
  }
}

// Float files may hold anything; keep NaN and runaway values out of the mixer and its reverb.
float sanitise(float v) {
  // Must come before the clamp, which would let NaN through. Infinities also become silence here
  // instead of a full 8.0.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, -8.0f, 8.0f);
}

// Returns the reason for refusal, or nothing when the format is accepted. Passing means
// block_align is at least 1, so decode_wav can divide by it.
std::optional<std::string> check_format(const Format& f) {
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    return "unsupported encoding (not PCM or float)";
  if (f.channels < 1 || f.channels > 2) return "unsupported channel count";
  if (f.sample_rate < 1000 || f.sample_rate > 384000) return "unsupported sample rate";
  const bool pcm_ok =
      f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool float_ok = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm_ok && !float_ok) return "unsupported bits per sample";
  // Values are later located by bits / 8 alone, so padded layouts must be refused. 16-bit stereo
  // has to give 2 * 16 / 8 = 4.
  if (f.block_align != f.channels * f.bits / 8) return "inconsistent block alignment";
  return std::nullopt;
}

// Returns null so that callers can write `return fail(...)`. The reason goes either to `problem`
// or to the engine log, never to both.
SharedSample fail(std::string_view name, std::string_view reason, std::string* problem = nullptr) {
  if (problem != nullptr) {
    *problem = reason;
  } else {
    push_error("Cannot decode WAV audio", std::string(name) + ": " + std::string(reason));
  }
  return nullptr;
}

}  // namespace

SharedSample decode_wav(std::span<const std::uint8_t> bytes, std::string_view name,
                        WavFormat* format_out, std::string* problem) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail(name, "not a RIFF/WAVE file", problem);
  }
  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  std::size_t data_size = 0;
  bool data_cut_off = false;
  std::size_t pos = 12;
  // Each chunk starts with a four-byte id and a four-byte size; fewer than 8 bytes left over end
  // the walk.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t declared = read_u32(chunk + 4);
    const std::size_t available = bytes.size() - pos - 8;
    // Limits the chunk to the bytes really present, so the reads below stay inside the span
    // whatever size the file declares.
    const std::size_t size = std::min(declared, available);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail(name, "format chunk too short", problem);
      Format f;
      f.tag = read_u16(chunk + 8);
      f.channels = read_u16(chunk + 10);
      // The cap makes the value fit an int; a capped rate is still far above 384000, so
      // check_format rejects it.
      f.sample_rate = static_cast<int>(std::min<std::uint32_t>(read_u32(chunk + 12), 1u << 30));
      f.block_align = read_u16(chunk + 20);
      f.bits = read_u16(chunk + 22);
      if (f.tag == kFormatExtensible) {
        // The sub-format starts 24 bytes into the chunk body, and its first two bytes are needed,
        // hence 26. The tag read there replaces the extensible one, so later code sees plain PCM
        // or float.
        if (size < 26) return fail(name, "extensible format chunk too short", problem);
        f.tag = read_u16(chunk + 32);  // first two bytes of the sub-format GUID
      }
      format = f;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      data_size = size;
      // A file cut off inside its audio would play as a sound that stops short.
      data_cut_off = declared > available;
    }
    // Either chunk may come first; the walk stops once both are known and ignores whatever
    // follows.
    if (format && data) break;
    // A chunk of 5 bytes advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) return fail(name, "no format chunk", problem);
  if (auto wrong = check_format(*format)) return fail(name, *wrong, problem);
  if (!data) return fail(name, "no data chunk", problem);
  if (data_cut_off) return fail(name, "audio data cut off (truncated file)", problem);
  if (data_size > kMaxDataBytes) return fail(name, "audio data too large", problem);
  // Integer division drops an incomplete last frame: 10 bytes at 4 bytes a frame give 2 frames.
  const std::size_t frames = data_size / static_cast<std::size_t>(format->block_align);
  if (frames == 0) return fail(name, "no audio frames", problem);

  auto sample = std::make_shared<AudioSample>();
  sample->sample_rate = format->sample_rate;
  sample->channels = format->channels;
  // Sized in values, not frames. 8-bit audio grows fourfold here, so 256 MiB of data needs 1 GiB
  // of floats.
  sample->data.resize(frames * format->channels);
  const int bytes_per_value = format->bits / 8;
  for (std::size_t i = 0; i < sample->data.size(); ++i) {
    sample->data[i] = sanitise(decode_value(data + i * bytes_per_value, *format));
  }
  // Reached only on success, so a failed decode leaves the caller's struct untouched.
  if (format_out) {
    *format_out = {.floating_point = format->tag == kFormatFloat,
                   .bits_per_sample = format->bits,
                   .channels = format->channels,
                   .sample_rate = format->sample_rate};
  }
  return sample;
}

SharedSample load_wav_file(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload reports a missing or unreadable path through `ec` instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail(path.string(), "cannot read file");
  if (size > kMaxFileBytes) return fail(path.string(), "file too large");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank since its size was taken fails here, as read() must deliver every byte
  // asked for. An empty file passes and is then refused by decode_wav's header check.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return fail(path.string(), "cannot read file");
  }
  return decode_wav(bytes, path.string());
}

}  // namespace engine
