/*
 * Walks UTF-8 text one character at a time to count, cut or repair it. Every walk steps with
 * char_end, which moves at least one byte forward, so the loops end on any input and agree on
 * where characters end. Only sanitized_utf8 also decodes what it steps over; the cuts pass damaged
 * bytes through unchanged.
 */
#include "diagnostics/utf8_text.hpp"

#include <cstdint>

namespace diagnostics {
namespace {

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Stray continuation bytes and leads no valid sequence starts with (C0, C1, F5 to FF) step as
  // one byte; decode then rejects them for not being below 0x80.
  return 1;
}

// End of the character starting at `at`: the lead byte and as many of its continuation bytes as
// are actually there.
std::size_t char_end(std::string_view text, std::size_t at) {
  const std::size_t expected = sequence_length(static_cast<unsigned char>(text[at]));
  std::size_t end = at + 1;
  while (end < text.size() && end - at < expected &&
         is_continuation(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  return end;
}

// Decodes one well-formed sequence, or returns false (overlong, surrogate, truncated).
bool decode(std::string_view text, std::size_t at, std::size_t end, std::uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = end - at;
  if (length != sequence_length(lead)) return false;
  if (length == 1) {
    code = lead;
    return lead < 0x80;
  }
  // Keeps the lead's payload bits: for length 3 the mask is 0x0F, so E2 82 AC goes 0x2, 0x82,
  // 0x20AC.
  code = lead & (0xFF >> (length + 1));
  for (std::size_t i = at + 1; i < end; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  // Indexed by length; E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = char_end(text, at)) ++count;
  return count;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size() && count > 0; --count) at = char_end(text, at);
  return text.substr(0, at);
}

std::string_view last_chars(std::string_view text, std::size_t count) {
  const std::size_t total = char_count(text);
  if (total <= count) return text;
  std::size_t at = 0;
  // Here total exceeds count, so the walk stays within the text; a count of 0 ends exactly at its
  // end.
  for (std::size_t skip = total - count; skip > 0; --skip) at = char_end(text, at);
  return text.substr(at);
}

std::string limited(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t fits = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = char_end(text, at);
    // With limit 4, two 3-byte characters keep only the first, 3 bytes.
    if (end > limit) break;
    fits = at = end;
  }
  return std::string(text.substr(0, fits));
}

std::string sanitized_utf8(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = char_end(text, at);
    std::uint32_t code = 0;
    if (decode(text, at, end, code)) {
      clean.append(text.substr(at, end - at));
    } else {
      // A single bad byte grows to three here, so the result can outgrow the reserved size.
      clean.append("\xEF\xBF\xBD");
    }
    at = end;
  }
  return clean;
}

}  // namespace diagnostics
