/*
 * Pins down how JSON text is parsed and written: member order, integer precision, bad input,
 * nesting limits, broken UTF-8 and non-finite numbers. Parsing reports through a result holding
 * either a value or an error text, so tests check ok() before they dereference the value. Several
 * tests send text through both json_parse and json_write to cover the pair together.
 */
#include "engine/os/json.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(Json, KeepsInsertionOrderAndSortsOnRequest) {
  const JsonParseResult parsed = json_parse(R"({"b":1,"a":{"d":2,"c":3},"c":[true,null]})");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(json_write(*parsed.value), R"({"b":1,"a":{"d":2,"c":3},"c":[true,null]})");
  // Sorting reaches nested objects, so d,c becomes c,d, while array elements keep their places.
  EXPECT_EQ(json_write(*parsed.value, JsonLayout::Compact, true),
            R"({"a":{"c":3,"d":2},"b":1,"c":[true,null]})");
  EXPECT_EQ(json_write(Json{{"k", Json::array({1})}}, JsonLayout::Indented),
            "{\n  \"k\": [\n    1\n  ]\n}");
}

TEST(Json, SixtyFourBitIntegersSurvive) {
  // A double holds integers exactly only up to 2^53. Going through one would turn
  // 9223372036854775807 into 9223372036854775808.
  const std::int64_t big = std::numeric_limits<std::int64_t>::max();
  const std::int64_t small = std::numeric_limits<std::int64_t>::min();
  const JsonParseResult parsed = json_parse(json_write(Json{{"big", big}, {"small", small}}));
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ((*parsed.value)["big"].get<std::int64_t>(), big);
  EXPECT_EQ((*parsed.value)["small"].get<std::int64_t>(), small);
}

TEST(Json, BadInputGivesAnErrorNotAnException) {
  // The last cases start with a complete value: "1 2" and the extra closing brace must fail
  // because of what follows it.
  for (const char* text :
       {"", "{", "[1,]", "{\"a\":}", "nul", "1 2", "\"unterminated", "{\"a\":1}}"}) {
    const JsonParseResult parsed = json_parse(text);
    EXPECT_FALSE(parsed.ok()) << text;
    EXPECT_FALSE(parsed.error.empty()) << text;
  }
}

TEST(Json, DeepNestingIsRefusedWithoutCrashing) {
  const std::string deep = std::string(10'000, '[') + std::string(10'000, ']');
  EXPECT_FALSE(json_parse(deep).ok());
  // Objects nest through their values, so the limit must count braces as well as brackets.
  const std::string deep_objects = [] {
    std::string text;
    for (int i = 0; i < 10'000; ++i) text += "{\"a\":";
    return text + "1" + std::string(10'000, '}');
  }();
  EXPECT_FALSE(json_parse(deep_objects).ok());
  EXPECT_TRUE(json_parse(std::string(100, '[') + std::string(100, ']')).ok());
  // Brackets inside texts do not count as nesting.
  EXPECT_TRUE(json_parse("\"" + std::string(10'000, '[') + "\"").ok());
  // The second argument is the depth limit: three nested arrays exceed 2.
  EXPECT_FALSE(json_parse("[[[]]]", 2).ok());
}

TEST(Json, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape takes every hex digit after it, and b is one. The
  // bytes are a lone 0xFF, a lead byte without its continuation, and an encoded surrogate in a
  // key.
  const std::string bad =
      "{\"m\":\"a\xff"
      "b\xc3\" ,\"\xed\xa0\x80\":1}";
  const JsonParseResult parsed = json_parse(bad);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ((*parsed.value)["m"].get<std::string>(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // The writer never throws on a bad text built in code.
  EXPECT_EQ(json_write(Json("x\xfe")), "\"x\xEF\xBF\xBD\"");
}

TEST(Json, Utf8SanitizeKeepsValidText) {
  const std::string valid = "Grüße \xF0\x9F\x8E\xB2 ok";
  EXPECT_EQ(utf8_sanitize(valid), valid);
  // Neither byte can start a valid sequence, so each gets its own replacement, while the cut-off
  // prefix below yields a single one.
  EXPECT_EQ(utf8_sanitize("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
  EXPECT_EQ(utf8_sanitize("\xF0\x9F\x8E"), "\xEF\xBF\xBD");          // truncated
}

TEST(Json, NonFiniteRealsAreWrittenAsNull) {
  // JSON has no notation for infinity; the finite neighbour must stay intact.
  EXPECT_EQ(json_write(Json::array({std::numeric_limits<double>::infinity(), 0.5})), "[null,0.5]");
}

}  // namespace
}  // namespace engine
