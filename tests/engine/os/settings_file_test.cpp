/*
 * Builds settings in memory, sends them through text or disk and checks what comes back. The tests
 * that touch the disk work in a TempFolder of their own, and no state passes from one test to the
 * next. Failures are read from the returned results: a status and message for a load, an ok flag
 * and error for a save. Several tests seed an object or a file first, so that they can tell
 * whether a failed operation cleared it or left it alone.
 */
#include "engine/os/settings_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/os/files.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

// Each entry is a value that a careless writer or reader would change: a key holding quotes, a
// section name with a space, empty maps and lists, and a list of mixed types.
SettingsFile every_type() {
  SettingsFile file;
  file.set_value("app", "has_launched", true);
  file.set_value("app", "name", "true");  // a text that looks like a flag stays a text
  file.set_value("app", "recent_themes", SettingList{3, 7, -1});
  // This is 2^53 + 1, which a double cannot hold: a detour through one would give 9007199254740992
  // and fail the comparison.
  file.set_value("records", "high_score", std::int64_t{9'007'199'254'740'993});
  file.set_value("records", "min", std::numeric_limits<std::int64_t>::min());
  file.set_value("records", "volume", 0.1);
  // A whole real has to be written so that it reads back as a real; a bare 2 would return as an
  // integer.
  file.set_value("records", "whole_real", 2.0);
  file.set_value(
      "records", "runs",
      SettingList{SettingMap{{"score", 500}, {"combo", 3}}, SettingMap{}, SettingList{}});
  file.set_value("records", "levels", SettingMap{{"0", 2}, {"weird key \"x\"", "ä\n\t\\"}});
  file.set_value("privacy", "round_upload_v2", "");
  file.set_value("zeta section", "mixed", SettingList{true, 1.5, "x", std::int64_t{2}});
  return file;
}

TEST(SettingsFile, SaveAndLoadKeepEveryTypeAndOrder) {
  plinvor::test::TempFolder folder;
  const SettingsFile original = every_type();
  ASSERT_TRUE(original.save(folder / "records.cfg").ok);

  SettingsFile loaded;
  const SettingsLoadResult result = loaded.load(folder / "records.cfg");
  ASSERT_EQ(result.status, SettingsLoadStatus::Parsed) << result.message;
  EXPECT_EQ(loaded.get_sections(), original.get_sections());
  for (const std::string& section : original.get_sections()) {
    // Asserting equal key lists first matters for the loop below: a key missing from the loaded
    // file would otherwise show up just as an empty default value.
    ASSERT_EQ(loaded.get_section_keys(section), original.get_section_keys(section)) << section;
    for (const std::string& key : original.get_section_keys(section))
      EXPECT_EQ(loaded.get_value(section, key, {}), original.get_value(section, key, {}))
          << section << "/" << key;
  }
  // The pointers are used without a null check because the assertions above have already matched
  // the keys. The stored type is checked on its own, apart from equality of the values.
  EXPECT_TRUE(loaded.find_value("app", "name")->is_text());
  EXPECT_TRUE(loaded.find_value("records", "whole_real")->is_real());
  EXPECT_TRUE(loaded.find_value("records", "high_score")->is_integer());
}

// NaN is unequal even to itself, so it would fail the equality check of the round trip above and
// needs isnan here.
TEST(SettingsFile, NonFiniteRealsRoundTrip) {
  SettingsFile file;
  file.set_value("s", "inf", std::numeric_limits<double>::infinity());
  file.set_value("s", "nan", std::nan(""));
  SettingsFile loaded;
  ASSERT_TRUE(loaded.load_from_text(file.to_text()).parsed());
  EXPECT_TRUE(std::isinf(loaded.get_real("s", "inf", 0)));
  EXPECT_TRUE(std::isnan(loaded.get_real("s", "nan", 0)));
}

TEST(SettingsFile, KeepsFileOrderNotNameOrder) {
  SettingsFile file;
  // Both levels are in reverse alphabetical order, so a container sorted by name would return
  // alpha before zulu and a before b.
  ASSERT_TRUE(file.load_from_text("[zulu]\nb = 1\na = 2\n[alpha]\nz = true\n").parsed());
  EXPECT_EQ(file.get_sections(), (std::vector<std::string>{"zulu", "alpha"}));
  EXPECT_EQ(file.get_section_keys("zulu"), (std::vector<std::string>{"b", "a"}));
}

// Conversion goes one way: the integer 5 is read as the real 5.0, but the real 0.5 is not cut down
// to an integer and gives the default, -1.
TEST(SettingsFile, TypedGettersFallBackOnOtherTypes) {
  SettingsFile file;
  ASSERT_TRUE(file.load_from_text("[s]\nflag_text = \"true\"\nint = 5\nreal = 0.5\n").parsed());
  // The default is the opposite of what the text spells, so a getter that converted "true" would
  // be caught.
  EXPECT_FALSE(file.get_flag("s", "flag_text", false));
  EXPECT_EQ(file.get_text("s", "flag_text", ""), "true");
  EXPECT_EQ(file.get_integer("s", "real", -1), -1);
  EXPECT_DOUBLE_EQ(file.get_real("s", "int", 0), 5.0);
  EXPECT_EQ(file.get_integer("missing", "int", 7), 7);
  EXPECT_EQ(file.get_value("s", "missing", "d"), SettingValue("d"));
}

TEST(SettingsFile, EditsSectionsAndKeys) {
  SettingsFile file;
  file.set_value("a", "x", 1);
  file.set_value("a", "y", 2);
  // Replacing a value keeps the key's place, even when the type changes from integer to text: x
  // still comes before y.
  file.set_value("a", "x", "replaced");
  EXPECT_EQ(file.get_section_keys("a"), (std::vector<std::string>{"x", "y"}));
  file.erase_section_key("a", "x");
  EXPECT_FALSE(file.has_section_key("a", "x"));
  // Erasing the last key removes its section too, so no empty section stays behind.
  file.erase_section_key("a", "y");
  EXPECT_FALSE(file.has_section("a"));
  // Erasing from a section that does not exist must do nothing, without an error.
  file.erase_section_key("nothing", "here");
}

TEST(SettingsFile, LoadStatuses) {
  plinvor::test::TempFolder folder;
  SettingsFile file;
  // The stale entry shows that a load which finds no file still empties the object instead of
  // leaving old settings in it.
  file.set_value("stale", "key", 1);
  EXPECT_EQ(file.load(folder / "missing.cfg").status, SettingsLoadStatus::Missing);
  EXPECT_TRUE(file.get_sections().empty());

  ASSERT_TRUE(write_file_atomic(folder / "bad.cfg", "[app\nx = = 1").ok);
  // Seeded again because the load above emptied the object; a parse error must clear it too.
  file.set_value("stale", "key", 1);
  const SettingsLoadResult bad = file.load(folder / "bad.cfg");
  EXPECT_EQ(bad.status, SettingsLoadStatus::ParseError);
  EXPECT_FALSE(bad.message.empty());
  EXPECT_TRUE(file.get_sections().empty());

  // A folder exists but cannot be read as a file, so it has to be told apart from a missing one.
  EXPECT_EQ(file.load(folder.path()).status, SettingsLoadStatus::ReadError);
  // Invalid UTF-8 and duplicate keys are parse errors, not crashes.
  EXPECT_EQ(file.load_from_text("[a]\nx = \"\xff\"\n").status, SettingsLoadStatus::ParseError);
  EXPECT_EQ(file.load_from_text("[a]\nx = 1\nx = 2\n").status, SettingsLoadStatus::ParseError);
}

TEST(SettingsFile, NonAsciiOnlyInsideStringsAndComments) {
  SettingsFile file;
  // Characters that trip the TOML library's whitespace test are refused outside strings.
  for (const char* text :
       {"\xef\xba\xbf\x01", "1=-3[\"\"\"M\x01\xc3\xa2M\x01", "B=8e.'4.@\xcc\x9a.'4",
        "rg=+$rg'i8\xef\xbb\x9f"
        "4",
        "[a]\nm = \"\"\"\\\xc3\xa4\"\"\"", "[a]\nx = 1\xc2\xa1\n", "[a\xc3\xa4]\n",
        "[a]\nx = \"\"\"a\\\n  \xc3\xa4\"\"\"\n"}) {
    const SettingsLoadResult result = file.load_from_text(text);
    EXPECT_EQ(result.status, SettingsLoadStatus::ParseError) << text;
  }
  // Valid counterpart of the texts above: a byte order mark, then non-ASCII in a comment, in
  // quoted keys and in each kind of string. The literal is broken before the e because a hex
  // escape takes every hex digit that follows, so \x9f and e would run together.
  const char* valid =
      "\xef\xbb\xbf# Gr\xc3\xbc\xc3\x9f\xc3\xa9\n[a]\n\"k\xc3\xa4\" = 'Gr\xc3\xbc\xc3\x9f"
      "e'\n"
      "m = \"\"\"x\"\"\"\"\"\nl = '''\xc3\xa4'''\ne = \"\"\n"
      "[b.\"\xc3\xa4\"]\nq.'\xc3\xa4' = ['\xc3\xa4',\n  \"\xc3\xb6\"]\n";
  const SettingsLoadResult result = file.load_from_text(valid);
  ASSERT_TRUE(result.parsed()) << result.message;
  EXPECT_EQ(file.get_text("a", "k\xc3\xa4", ""),
            "Gr\xc3\xbc\xc3\x9f"
            "e");
  // Five quotes follow the x in the file: the last three close the string and the first two belong
  // to it.
  EXPECT_EQ(file.get_text("a", "m", ""), "x\"\"");
  EXPECT_EQ(file.get_text("a", "l", ""), "\xc3\xa4");
  const SettingValue* dotted = file.find_value("b.\xc3\xa4", "q");
  EXPECT_EQ(dotted, nullptr);  // a sub-table header is a map inside its section
  ASSERT_TRUE(file.find_value("b", "\xc3\xa4") != nullptr);
}

TEST(SettingsFile, NestingDeeperThanSavedFilesCanHoldIsRefused) {
  // Dotted headers nest without limit in the parser, but saved values are written inline.
  std::string header = "[a";
  // Gives a header 301 names deep. The loader has to refuse it at this point, since a value nested
  // that far could not be saved again.
  for (int i = 0; i < 300; ++i) header += ".b";
  SettingsFile file;
  EXPECT_EQ(file.load_from_text(header + "]\nx = 1\n").status, SettingsLoadStatus::ParseError);

  SettingValue deep = 1;
  // Wraps the number in 300 lists, a depth that can be built in memory without any parser seeing
  // it, so save has to make the check itself.
  for (int i = 0; i < 300; ++i) deep = SettingList{deep};
  file.set_value("a", "deep", deep);
  plinvor::test::TempFolder folder;
  EXPECT_FALSE(file.save(folder / "deep.cfg").ok);
  // The refusal must come without leaving a file under the target name.
  EXPECT_FALSE(file_exists(folder / "deep.cfg"));
}

TEST(SettingsFile, SaveInterruptedBeforeRenameKeepsTheOldFile) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "records.cfg";
  SettingsFile old_file;
  old_file.set_value("records", "high_score", 100);
  ASSERT_TRUE(old_file.save(path).ok);

  SettingsFile new_file;
  new_file.set_value("records", "high_score", 200);
  AtomicWriteOptions crash;
  std::filesystem::path seen_temp;
  // The hook runs once the temporary file is written; returning false stops the save before the
  // rename. It stores the path by reference, so that the test can look for the file afterwards.
  crash.before_rename = [&seen_temp](const std::filesystem::path& temp) {
    seen_temp = temp;
    return false;
  };
  const IoResult result = new_file.save(path, crash);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());

  SettingsFile reread;
  ASSERT_TRUE(reread.load(path).parsed());
  // Still 100, not 200: the target changes at the rename and not before.
  EXPECT_EQ(reread.get_integer("records", "high_score", 0), 100);
  // A path was recorded, which proves that the hook ran; otherwise the next check would mean
  // nothing.
  EXPECT_FALSE(seen_temp.empty());
  EXPECT_FALSE(std::filesystem::exists(seen_temp));
  EXPECT_EQ(list_files(folder.path()), (std::vector<std::string>{"records.cfg"}));
}

TEST(SettingsFile, FailedSaveIsReported) {
  plinvor::test::TempFolder folder;
  SettingsFile file;
  file.set_value("a", "b", 1);
  // Save does not create missing parent folders.
  EXPECT_FALSE(file.save(folder / "no-such-folder" / "x.cfg").ok);
  // The target is a folder: the rename fails even though the write succeeded.
  std::filesystem::create_directories(folder / "taken" / "inside");
  EXPECT_FALSE(file.save(folder / "taken").ok);
  if (::geteuid() != 0) {  // root ignores folder permissions
    // Mode 0500 lets the owner list and enter the folder but not create files in it. Write
    // permission is given back afterwards so that the folder can be cleared away.
    std::filesystem::create_directories(folder / "locked");
    ::chmod((folder / "locked").c_str(), 0500);
    EXPECT_FALSE(file.save(folder / "locked" / "x.cfg").ok);
    ::chmod((folder / "locked").c_str(), 0700);
  }
}

}  // namespace
}  // namespace engine
