/*
 * Fills buffers, vectors, integers and hex strings with random bytes, all through
 * secure_random_fill, which makes sure libsodium is initialised first.
 */
#include "engine/os/secure_random.hpp"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>

#include "engine/os/sodium_init.hpp"

namespace engine {

namespace detail {
void ensure_sodium() {
  // sodium_init is itself thread-safe and idempotent; a failure means no entropy source at all.
  static const bool ready = sodium_init() >= 0;
  // Callers get no error to check: when initialisation fails, the process ends here.
  if (!ready) {
    std::fputs("libsodium could not be initialised\n", stderr);
    std::abort();
  }
}
}  // namespace detail

void secure_random_fill(std::span<std::uint8_t> out) {
  detail::ensure_sodium();
  randombytes_buf(out.data(), out.size());
}

std::vector<std::uint8_t> secure_random_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  secure_random_fill(bytes);
  return bytes;
}

std::uint64_t secure_random_u64() {
  std::uint64_t value = 0;
  secure_random_fill({reinterpret_cast<std::uint8_t*>(&value), sizeof value});
  return value;
}

std::string secure_random_hex(std::size_t byte_count) {
  const std::vector<std::uint8_t> bytes = secure_random_bytes(byte_count);
  // sodium_bin2hex also writes a terminating zero, so the buffer is one longer: 3 bytes need 7
  // characters, and pop_back leaves 6.
  std::string hex(byte_count * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

}  // namespace engine
