/*
 * Computes SHA-256 digests with libsodium, whose state sits behind a pointer so that the header
 * needs no sodium.h; the one-call functions feed a temporary hasher once and finish it.
 */
#include "engine/os/sha256.hpp"

#include <sodium.h>

#include "engine/os/sodium_init.hpp"

namespace engine {

struct Sha256::State {
  crypto_hash_sha256_state sodium;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  detail::ensure_sodium();
  crypto_hash_sha256_init(&state_->sodium);
}

Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::uint8_t> bytes) {
  crypto_hash_sha256_update(&state_->sodium, bytes.data(), bytes.size());
}

void Sha256::update(std::string_view bytes) {
  update({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  crypto_hash_sha256_final(&state_->sodium, digest.data());
  // A libsodium state cannot be fed again after final, so it is set up anew.
  crypto_hash_sha256_init(&state_->sodium);
  return digest;
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finish();
}

Sha256Digest sha256(std::string_view bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finish();
}

std::string digest_hex(const Sha256Digest& digest) {
  // 32 bytes give 64 digits; the extra character is for the NUL that sodium_bin2hex writes, which
  // pop_back() then drops.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

std::string sha256_hex(std::string_view bytes) {
  return digest_hex(sha256(bytes));
}

}  // namespace engine
