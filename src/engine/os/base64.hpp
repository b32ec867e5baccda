#pragma once
// Base64 (standard alphabet, padded) encoding and decoding. Line breaks and spaces in the input are
// skipped; any other stray character makes decoding fail.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace engine
