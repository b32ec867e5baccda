#pragma once
// The interface typeface, compiled into the program as zlib streams (see font_embed/).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Inflated sizes of the embedded font files, written by the build step.
extern const std::size_t FREDOKA_BYTES;
extern const std::size_t FREDOKA_EXT_BYTES;

// Inflates `packed`; nullopt unless the result is exactly `expected_size` bytes.
std::optional<std::vector<std::uint8_t>> inflate_exact(std::span<const std::uint8_t> packed,
                                                       std::size_t expected_size);

// The main (Latin) and extension (Latin Extended) font files; nullopt when damaged.
std::optional<std::vector<std::uint8_t>> embedded_fredoka_latin();
std::optional<std::vector<std::uint8_t>> embedded_fredoka_latin_ext();

}  // namespace engine
