#pragma once
// Cuts by characters (code points) and by UTF-8 bytes that never split a character. Input may be
// any bytes: a stray or truncated sequence counts as one character of its own, so damaged text
// is cut consistently instead of crashing or looping.

#include <cstddef>
#include <string>
#include <string_view>

namespace diagnostics {

std::size_t char_count(std::string_view text);
// The first `count` characters.
std::string_view first_chars(std::string_view text, std::size_t count);
// The last `count` characters.
std::string_view last_chars(std::string_view text, std::size_t count);
// The longest prefix of whole characters that takes at most `limit` bytes.
std::string limited(std::string_view text, std::size_t limit);
// Valid UTF-8 with every invalid sequence replaced by U+FFFD.
std::string sanitized_utf8(std::string_view text);

}  // namespace diagnostics
