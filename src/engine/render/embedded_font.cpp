/*
 * Unpacks the two zlib streams compiled into the program into font file bytes. Both go through one
 * routine, which accepts a stream only if its inflated length matches the recorded size.
 */
#include "engine/render/embedded_font.hpp"

#include <zlib.h>

namespace engine {

extern const unsigned char FREDOKA_DATA[];
extern const std::size_t FREDOKA_DATA_SIZE;
extern const unsigned char FREDOKA_EXT_DATA[];
extern const std::size_t FREDOKA_EXT_DATA_SIZE;

std::optional<std::vector<std::uint8_t>> inflate_exact(std::span<const std::uint8_t> packed,
                                                       std::size_t expected_size) {
  // One spare byte lets us notice a stream that inflates to more than expected.
  std::vector<std::uint8_t> out(expected_size + 1);
  uLongf out_size = static_cast<uLongf>(out.size());
  const int rc =
      uncompress(out.data(), &out_size, packed.data(), static_cast<uLong>(packed.size()));
  // zlib writes the produced length back into out_size. With 100 bytes expected, a stream of 101
  // still fits and fails on its length, while a longer one ends in Z_BUF_ERROR.
  if ((rc != Z_OK && rc != Z_BUF_ERROR) || out_size != expected_size) return std::nullopt;
  if (rc == Z_BUF_ERROR) return std::nullopt;
  out.resize(out_size);
  return out;
}

std::optional<std::vector<std::uint8_t>> embedded_fredoka_latin() {
  return inflate_exact({FREDOKA_DATA, FREDOKA_DATA_SIZE}, FREDOKA_BYTES);
}

std::optional<std::vector<std::uint8_t>> embedded_fredoka_latin_ext() {
  return inflate_exact({FREDOKA_EXT_DATA, FREDOKA_EXT_DATA_SIZE}, FREDOKA_EXT_BYTES);
}

}  // namespace engine
