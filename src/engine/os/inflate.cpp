/*
 * Inflates a whole compressed buffer in one zlib call and returns it only when the stream ends at
 * exactly the size the caller expected.
 */
#include "engine/os/inflate.hpp"

#include <zlib.h>

#include <limits>

namespace engine {

std::optional<std::vector<std::uint8_t>> inflate_bytes(std::span<const std::uint8_t> compressed,
                                                       std::size_t expected_size,
                                                       InflateFormat format) {
  if (compressed.size() > std::numeric_limits<uInt>::max() ||
      expected_size > std::numeric_limits<uInt>::max())
    return std::nullopt;
  z_stream stream{};
  // zlib takes a negative window size as a bare deflate stream, and 32 added to it as a request to
  // detect a zlib or gzip header.
  const int window_bits = format == InflateFormat::Raw ? -MAX_WBITS : MAX_WBITS + 32;
  if (inflateInit2(&stream, window_bits) != Z_OK) return std::nullopt;

  // One spare byte shows a stream that inflates to more than expected.
  std::vector<std::uint8_t> out(expected_size + 1);
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // With expected_size 10 the buffer holds 11, so a longer stream fills the spare byte and is
  // refused.
  if (status != Z_STREAM_END || produced != expected_size) return std::nullopt;
  out.resize(expected_size);
  return out;
}

}  // namespace engine
