#pragma once
// Cryptographically secure random bytes from the OS (libsodium).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

void secure_random_fill(std::span<std::uint8_t> out);
std::vector<std::uint8_t> secure_random_bytes(std::size_t count);
std::uint64_t secure_random_u64();
// `byte_count` random bytes as lower-case hex (2 * byte_count characters), e.g. for record ids.
std::string secure_random_hex(std::size_t byte_count);

}  // namespace engine
