#pragma once
// zlib inflate with a size check, for embedded compressed assets.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

enum class InflateFormat {
  ZlibOrGzip,  // header detected automatically
  Raw,         // bare deflate stream
};

// The inflated bytes, or nothing when the stream is damaged, truncated, or does not inflate to
// exactly `expected_size` bytes (never more is produced).
std::optional<std::vector<std::uint8_t>> inflate_bytes(
    std::span<const std::uint8_t> compressed, std::size_t expected_size,
    InflateFormat format = InflateFormat::ZlibOrGzip);

}  // namespace engine
