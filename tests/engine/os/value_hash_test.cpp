/*
 * Checks that equal values hash alike however they are supplied: as Json, as a SettingValue or
 * piece by piece through ValueHasher. It also checks that values which differ slightly in content,
 * type or nesting hash apart, and that text keys hash to fixed numbers.
 */
#include "engine/os/value_hash.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ValueHash, EqualValuesHashAlikeAndShapesDiffer) {
  const Json plan =
      json_parse(R"([{"shape":[1,2,3],"color":"red"},{"shape":[],"x":1.5}])").value.value();
  EXPECT_EQ(hash_value(plan), hash_value(Json(plan)));

  // Near misses of the plan and of [1]: the same numbers grouped differently, or 1 as text, real
  // and flag.
  const char* different[] = {
      R"([{"shape":[1,2,4],"color":"red"},{"shape":[],"x":1.5}])",
      R"([{"shape":[1,2,3],"color":"red"},{"shape":[],"x":1.25}])",
      R"([{"shape":[1,2,3],"color":"red"}])",
      R"([[1,2],[3]])",
      R"([[1],[2,3]])",
      R"([[12]])",
      R"(["1"])",
      R"([1.0])",
      R"([true])",
      R"({"1":2})",
  };
  std::vector<std::uint64_t> hashes{hash_value(plan), hash_value(Json::array({1}))};
  for (const char* text : different) hashes.push_back(hash_value(json_parse(text).value.value()));
  // Sorting brings equal hashes together, so one pass over neighbours compares all twelve with
  // each other.
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(std::adjacent_find(hashes.begin(), hashes.end()), hashes.end());
}

TEST(ValueHash, StreamedRecordsMatchTheirJson) {
  // The record announces its two pairs first; each key is then followed by its value.
  const std::uint64_t streamed = ValueHasher()
                                     .begin_record(2)
                                     .add_text("score")
                                     .add_integer(5)
                                     .add_text("ok")
                                     .add_flag(true)
                                     .value();
  EXPECT_EQ(streamed, hash_value(Json{{"score", 5}, {"ok", true}}));
  // The two zeros compare equal but differ in their bits, so hashing the raw bits would separate
  // them.
  EXPECT_EQ(ValueHasher().add_real(0.0).value(), ValueHasher().add_real(-0.0).value());
  EXPECT_EQ(hash_value(SettingValue(SettingList{1, "a"})), hash_value(Json::array({1, "a"})));
}

TEST(ValueHash, StableKeyHashIsFixed) {
  // Literal results catch a change of algorithm, which comparing two calls with each other would
  // miss.
  EXPECT_EQ(stable_key_hash(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(stable_key_hash("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_NE(stable_key_hash("ab"), stable_key_hash("ba"));
}

}  // namespace
}  // namespace engine
