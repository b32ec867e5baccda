#include "diagnostics/utf8_text.hpp"

#include <gtest/gtest.h>

namespace diagnostics {
namespace {

struct LimitCase {
  std::string text;
  std::size_t limit;
  std::string expected;
};

TEST(Utf8Text, LimitedNeverSplitsACharacter) {
  const std::vector<LimitCase> cases = {
      {"abcde", 5, "abcde"},                                // exactly the limit: unchanged
      {"abcdef", 5, "abcde"},                               // ASCII cut
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 5, "\xC3\xA4\xC3\xB6"},  // limit inside a two-byte character
      {"\xF0\x9F\x98\x80", 3, ""},                          // one four-byte character, limit 3
      {"\xE2\x82", 1, ""},  // a truncated sequence is still one character
  };
  for (const auto& c : cases) EXPECT_EQ(limited(c.text, c.limit), c.expected) << c.text;
}

TEST(Utf8Text, CountsAndCutsByCharacters) {
  const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a ä € 😀 z
  EXPECT_EQ(char_count(text), 5u);
  EXPECT_EQ(first_chars(text, 2), "a\xC3\xA4");
  EXPECT_EQ(last_chars(text, 2), "\xF0\x9F\x98\x80z");
  EXPECT_EQ(last_chars(text, 9), text);
  // Stray continuation bytes and a lone lead byte each count once and never loop.
  EXPECT_EQ(char_count("\x80\x80\xC3"), 3u);
}

TEST(Utf8Text, SanitizingReplacesEveryInvalidSequence) {
  EXPECT_EQ(sanitized_utf8("ok\xC3\xA4"), "ok\xC3\xA4");
  EXPECT_EQ(sanitized_utf8("a\xFF"
                           "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(sanitized_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong '/'
  EXPECT_EQ(sanitized_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD");          // surrogate
}

}  // namespace
}  // namespace diagnostics
