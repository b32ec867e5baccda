#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/shader_text_scan.hpp"

namespace engine::shader_text {
namespace {

// One snippet, the text expected after stripping and the defaults expected from it. An empty map
// means no initialiser may be taken.
struct StripCase {
  const char* code;
  const char* plain;
  std::map<std::string, std::vector<float>> defaults;
};

// Initialisers come out as plain declarations and defaults; what is not one stays as it was.
TEST(ShaderTextScan, InitialisersBecomeDefaults) {
  const std::vector<StripCase> cases = {
      {"uniform highp vec2 a = vec2(0.72, 0.85);",
       "uniform highp vec2 a;",
       {{"a", {0.72f, 0.85f}}}},
      {"uniform float b=-1.5e2;x", "uniform float b;x", {{"b", {-150.0f}}}},
      {"uniform bool c = true; uniform bool d = false;",
       "uniform bool c; uniform bool d;",
       {{"c", {1.0f}}, {"d", {0.0f}}}},
      // A precision word with nothing after it that fits is read as the type.
      {"uniform highp e = .5;", "uniform highp e;", {{"e", {0.5f}}}},
      // Constructor names are left out, however many digits they hold.
      {"uniform mat2 f = mat2(vec2(1, 2.), vec2(3e1, 4));",
       "uniform mat2 f;",
       {{"f", {1.0f, 2.0f, 30.0f, 4.0f}}}},
      {"uniform vec3 g[2] = vec3[2](vec3(1), vec3(2));",
       "uniform vec3 g[2] = vec3[2](vec3(1), vec3(2));",
       {}},
      {"myuniform float h = 1.0;", "myuniform float h = 1.0;", {}},
      {"uniform float i = 1.0", "uniform float i = 1.0", {}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.code);
    // A new map for each case, since entries left from an earlier one would fail the whole-map
    // comparison below.
    std::map<std::string, std::vector<float>> defaults;
    EXPECT_EQ(strip_uniform_initialisers(c.code, defaults), c.plain);
    EXPECT_EQ(defaults, c.defaults);
  }
}

TEST(ShaderTextScan, DeclarationsAndTheirNames) {
  const auto found = uniform_declarations(
      "uniform highp vec2 offsets[ 9 ];\nuniform float a, b;\n uniform sampler2D tex : hint;\n"
      "uniform\n  lowp\tint kind;");
  // Asserted rather than expected, because the lines below index into the result.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].type, "vec2");
  EXPECT_EQ(found[1].names, "a, b");
  EXPECT_EQ(found[3].type, "int");
  std::string name;
  int size = -1;
  EXPECT_TRUE(parse_uniform_name(found[0].names, name, size));
  EXPECT_EQ(name, "offsets");
  EXPECT_EQ(size, 9);
  // size still holds 9 from the array before, so the 0 shows that a plain name resets it.
  EXPECT_TRUE(parse_uniform_name(" b ", name, size));
  EXPECT_EQ(size, 0);
  // A declaration with a hint after its name is refused, and so is an array without a size.
  EXPECT_FALSE(parse_uniform_name(found[2].names, name, size));
  EXPECT_FALSE(parse_uniform_name("x[]", name, size));
}

// A comment's "uniform" is no declaration: it neither swallows the one after it nor gives a
// default of its own.
TEST(ShaderTextScan, CommentsHoldNoDeclarations) {
  const char* code =
      "// a branch on a uniform skips\n// nothing.\nuniform int kind = 1;\n"
      "/* uniform float old = 2.0; */ uniform float a = 0.5;\n// uniform float gone = 3.0;";
  std::map<std::string, std::vector<float>> defaults;
  const std::string plain = strip_uniform_initialisers(code, defaults);
  // Comparing the whole map also proves that old and gone, which stand only in comments, left no
  // entry.
  EXPECT_EQ(defaults, (std::map<std::string, std::vector<float>>{{"kind", {1.0f}}, {"a", {0.5f}}}));
  const auto found = uniform_declarations(plain);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].type, "int");
  EXPECT_EQ(found[0].names, "kind");
  EXPECT_EQ(found[1].names, "a");
  EXPECT_EQ(replace_int_uniform("// a uniform int kind;\nuniform int kind;", "kind", "const int kind = 2;"),
            "// a uniform int kind;\nconst int kind = 2;");
}

TEST(ShaderTextScan, PragmasAndWords) {
  std::string code =
      "  #  pragma specialise(theme)  \n#pragma specialise(kind) x\nvoid f() "
      "{}\n#pragma\tspecialise(mode)";
  EXPECT_EQ(take_specialise_pragmas(code), (std::vector<std::string>{"theme", "mode"}));
  EXPECT_EQ(code, "\n#pragma specialise(kind) x\nvoid f() {}\n");
  EXPECT_TRUE(contains_word("float t = (TIME);", "TIME"));
  // A letter, an underscore or a digit touching the word makes it part of a longer one.
  EXPECT_FALSE(contains_word("TIMES + MY_TIME + TIME2", "TIME"));
  EXPECT_TRUE(contains_word("TIME", "TIME"));
  // Both declarations of kind are replaced, with or without a precision word or a space before the
  // semicolon, while kinds stays. The replacement brings its own semicolon, as the old one goes
  // with the declaration.
  EXPECT_EQ(replace_int_uniform("uniform highp int kind ;uniform int kinds; uniform int kind;",
                                "kind", "const int kind = 2;"),
            "const int kind = 2;uniform int kinds; const int kind = 2;");
}

}  // namespace
}  // namespace engine::shader_text
