#include "engine/os/files.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/os/base64.hpp"
#include "engine/os/inflate.hpp"
#include "engine/os/zip_writer.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

TEST(Files, FoldersListingsDeleteAndRename) {
  test::TempFolder folder;
  ASSERT_TRUE(make_folders(folder / "a/b/c").ok);
  EXPECT_TRUE(make_folders(folder / "a/b/c").ok);
  ASSERT_TRUE(write_file_atomic(folder / "a/two.json", "2").ok);
  ASSERT_TRUE(write_file_atomic(folder / "a/one.json", "1").ok);
  EXPECT_EQ(list_files(folder / "a"), (std::vector<std::string>{"one.json", "two.json"}));
  EXPECT_TRUE(list_files(folder / "missing").empty());

  ASSERT_TRUE(rename_file(folder / "a/one.json", folder / "a/two.json").ok);
  EXPECT_EQ(read_file(folder / "a/two.json"), "1");
  EXPECT_FALSE(file_exists(folder / "a/one.json"));
  EXPECT_TRUE(delete_file(folder / "a/two.json").ok);
  EXPECT_FALSE(delete_file(folder / "a/two.json").ok);
}

TEST(Files, TailReadIsBounded) {
  test::TempFolder folder;
  ASSERT_TRUE(write_file_atomic(folder / "log", "0123456789").ok);
  EXPECT_EQ(read_file_tail(folder / "log", 4), "6789");
  EXPECT_EQ(read_file_tail(folder / "log", 100), "0123456789");
  EXPECT_EQ(read_file(folder / "log", 5), std::nullopt);
  EXPECT_EQ(read_file_tail(folder / "missing", 4), std::nullopt);
}

TEST(Files, ReadWriteHandleAppendsWithoutTruncating) {
  test::TempFolder folder;
  const auto path = folder / "current.log";
  ASSERT_TRUE(write_file_atomic(path, "old\n").ok);
  FileHandle file;
  ASSERT_TRUE(file.open(path, FileOpenMode::ReadWrite));
  EXPECT_EQ(file.length(), 4u);
  ASSERT_TRUE(file.seek_end());
  EXPECT_EQ(file.position(), 4u);
  ASSERT_TRUE(file.write("new\n"));
  ASSERT_TRUE(file.flush(true));
  EXPECT_EQ(file.position(), 8u);
  EXPECT_FALSE(file.has_error());
  file.close();
  EXPECT_EQ(read_file(path), "old\nnew\n");

  FileHandle missing;
  EXPECT_FALSE(missing.open(folder / "no/such", FileOpenMode::Read));
  EXPECT_TRUE(missing.has_error());
  EXPECT_FALSE(missing.write("x"));
  FileHandle dir;
  EXPECT_FALSE(dir.open(folder.path(), FileOpenMode::Read));
}

TEST(ZipWriter, MembersKeepTheirOrder) {
  test::TempFolder folder;
  const auto path = folder / "report.zip";
  ZipWriter zip;
  ASSERT_TRUE(zip.open(path).ok);
  ASSERT_TRUE(zip.add_file("summary.txt", "hello").ok);
  ASSERT_TRUE(zip.add_file("logs/current.log", std::string(1000, 'a')).ok);
  ASSERT_TRUE(zip.add_file("a_first_by_name.json", "{}").ok);
  EXPECT_FALSE(zip.add_file("summary.txt", "again").ok);
  EXPECT_FALSE(zip.add_file("../escape", "x").ok);
  EXPECT_FALSE(zip.add_file("/abs", "x").ok);
  ASSERT_TRUE(zip.close().ok);

  // Local file headers appear in member order.
  const std::string bytes = read_file(path).value_or("");
  const auto first = bytes.find("summary.txt");
  const auto second = bytes.find("logs/current.log");
  const auto third = bytes.find("a_first_by_name.json");
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");

  ZipWriter unwritable;
  ASSERT_TRUE(unwritable.open(folder / "missing/x.zip").ok);
  ASSERT_TRUE(unwritable.add_file("a", "b").ok);
  EXPECT_FALSE(unwritable.close().ok);
}

TEST(Base64, RoundTripAndRejectsGarbage) {
  const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 255};
  const std::string text = base64_encode(bytes);
  EXPECT_EQ(text, "AAEC+v8=");
  EXPECT_EQ(base64_decode(text), bytes);
  EXPECT_EQ(base64_decode("AAEC\n+v8="), bytes);
  EXPECT_EQ(base64_decode(""), std::vector<std::uint8_t>{});
  EXPECT_EQ(base64_decode("AAEC+v8=!"), std::nullopt);
  EXPECT_EQ(base64_decode("A"), std::nullopt);
}

TEST(Inflate, ChecksTheExpectedSize) {
  const std::string plain(5000, 'z');
  std::vector<std::uint8_t> packed(compressBound(plain.size()));
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(plain.data()),
                     plain.size()),
            Z_OK);
  packed.resize(packed_size);

  const auto out = inflate_bytes(packed, plain.size());
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(std::string(out->begin(), out->end()), plain);
  EXPECT_EQ(inflate_bytes(packed, plain.size() - 1), std::nullopt);
  EXPECT_EQ(inflate_bytes(packed, plain.size() + 1), std::nullopt);
  packed.resize(packed.size() / 2);
  EXPECT_EQ(inflate_bytes(packed, plain.size()), std::nullopt);
  const std::vector<std::uint8_t> junk{1, 2, 3, 4};
  EXPECT_EQ(inflate_bytes(junk, 4), std::nullopt);
}

}  // namespace
}  // namespace engine
