/*
 * Exercises file access, zip writing, base64 and inflate against real temporary folders. Most file
 * tests write with the atomic writer, read back through the plain readers, and then list the
 * folder to prove that no temporary file stayed behind. The atomic writer comes in a one-call form
 * and a streamed form, where open, write and commit must follow in that order and the old content
 * stays visible until the commit. Failures are reported through return values, and several tests
 * also require the error text to name the path.
 */
#include "engine/os/files.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/os/base64.hpp"
#include "engine/os/inflate.hpp"
#include "engine/os/zip_writer.hpp"
#include "hostile_paths.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

TEST(Files, FoldersListingsDeleteAndRename) {
  plinvor::test::TempFolder folder;
  ASSERT_TRUE(make_folders(folder / "a/b/c").ok);
  // Creating folders that already exist counts as success, so callers need not check first.
  EXPECT_TRUE(make_folders(folder / "a/b/c").ok);
  ASSERT_TRUE(write_file_atomic(folder / "a/two.json", "2").ok);
  ASSERT_TRUE(write_file_atomic(folder / "a/one.json", "1").ok);
  // The files were written in the opposite order, so the listing must be sorted by name. The
  // subfolder "b" is left out.
  EXPECT_EQ(list_files(folder / "a"), (std::vector<std::string>{"one.json", "two.json"}));
  EXPECT_TRUE(list_files(folder / "missing").empty());

  // The target exists and is replaced, which is why two.json then holds "1".
  ASSERT_TRUE(rename_file(folder / "a/one.json", folder / "a/two.json").ok);
  EXPECT_EQ(read_file(folder / "a/two.json"), "1");
  EXPECT_FALSE(file_exists(folder / "a/one.json"));
  EXPECT_TRUE(delete_file(folder / "a/two.json").ok);
  // Deleting a file that is already gone is reported as a failure.
  EXPECT_FALSE(delete_file(folder / "a/two.json").ok);
}

TEST(Files, TailReadIsBounded) {
  plinvor::test::TempFolder folder;
  ASSERT_TRUE(write_file_atomic(folder / "log", "0123456789").ok);
  EXPECT_EQ(read_file_tail(folder / "log", 4), "6789");
  EXPECT_EQ(read_file_tail(folder / "log", 100), "0123456789");
  // Unlike the tail read, a full read over its limit returns nothing rather than a shortened text:
  // 10 bytes do not fit in 5.
  EXPECT_EQ(read_file(folder / "log", 5), std::nullopt);
  EXPECT_EQ(read_file_tail(folder / "missing", 4), std::nullopt);
}

TEST(Files, ReadWriteHandleAppendsWithoutTruncating) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "current.log";
  ASSERT_TRUE(write_file_atomic(path, "old\n").ok);
  FileHandle file;
  ASSERT_TRUE(file.open(path, FileOpenMode::ReadWrite));
  EXPECT_EQ(file.length(), 4u);
  // Opening for read and write keeps the four existing bytes, so the handle must be moved to the
  // end before writing or the new text would land on the old. The position then goes from 4 to 8.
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
  // A handle that failed to open refuses writes instead of crashing.
  EXPECT_FALSE(missing.write("x"));
  FileHandle dir;
  EXPECT_FALSE(dir.open(folder.path(), FileOpenMode::Read));
}

// Whatever stands where one of our files should be is never opened through, waited on,
// written, replaced or truncated, and the failure names the path.
TEST(Files, NothingButARegularFileIsOpened) {
  using plinvor::test::Hostile;
  plinvor::test::TempFolder folder;
  const auto path = folder / "owned.cfg";
  const auto decoy = folder / "decoy";
  for (Hostile kind : {Hostile::Fifo, Hostile::LinkToDecoy, Hostile::DanglingLink,
                       Hostile::Folder, Hostile::Device}) {
    SCOPED_TRACE(plinvor::test::hostile_name(kind));
    plinvor::test::put_bytes(decoy, "decoy bytes");
    if (!plinvor::test::plant(kind, path, decoy)) continue;  // no device nodes here
    // Recorded before the calls so that the end of the loop can prove the same kind of object is
    // still there.
    const auto planted = plinvor::test::kind_at(path);
    ::alarm(10);  // a blocking open would hang; the alarm ends the run instead
    const FileRead read = read_owned_file(path);
    EXPECT_EQ(read.status, ReadStatus::NotRegular);
    EXPECT_NE(read.error.find(path.string()), std::string::npos) << read.error;
    EXPECT_EQ(read_file_tail(path, 4), std::nullopt);
    for (FileOpenMode mode : {FileOpenMode::Read, FileOpenMode::Write, FileOpenMode::ReadWrite}) {
      FileHandle handle;
      EXPECT_FALSE(handle.open(path, mode));
      EXPECT_NE(handle.error().find(path.string()), std::string::npos) << handle.error();
    }
    // Writing by rename would not open the object at all but would put a regular file in its
    // place, so the atomic writers have to check the target themselves.
    const IoResult written = write_file_atomic(path, "new bytes");
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find(path.string()), std::string::npos) << written.error;
    AtomicFileWriter streamed;
    EXPECT_FALSE(streamed.open(path).ok);
    ::alarm(0);
    EXPECT_EQ(plinvor::test::kind_at(path), planted);
    // Unchanged bytes show that nothing was written through the link.
    EXPECT_EQ(plinvor::test::file_bytes(decoy), "decoy bytes");
    EXPECT_FALSE(file_exists(path));
    // The planted object shares the folder but is not listed, since the listing holds regular
    // files.
    EXPECT_EQ(list_files(folder.path()), (std::vector<std::string>{"decoy"}));
  }
}

TEST(Files, ReadsAreBoundedAndPermissionsCount) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "big";
  ASSERT_TRUE(write_file_atomic(path, std::string(100, 'x')).ok);
  // The limit is inclusive: 100 bytes pass with a limit of 100 and fail with 99.
  EXPECT_EQ(read_owned_file(path, 100).bytes.size(), 100u);
  EXPECT_EQ(read_owned_file(path, 99).status, ReadStatus::TooLarge);
  EXPECT_EQ(read_owned_file(folder / "missing").status, ReadStatus::Missing);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  // Permission bits do not stop root, so the read is made without privileges. Otherwise the test
  // would fail wherever it runs as root.
  EXPECT_TRUE(plinvor::test::run_unprivileged(folder.path(), [&path] {
    return read_owned_file(path).status == ReadStatus::Unreadable;
  }));
}

// Each atomic write makes a temporary file of its own under a name no one can guess, so nothing
// planted in advance under that name is written through.
TEST(Files, AtomicWritesUseFreshUnguessableNames) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "records.cfg";
  std::vector<std::filesystem::path> temps;
  AtomicWriteOptions options;
  // The hook runs while the temporary file still has its own name, which is the moment to record
  // it. Returning true lets the rename go ahead.
  options.before_rename = [&temps](const std::filesystem::path& temp) {
    temps.push_back(temp);
    return true;
  };
  ASSERT_TRUE(write_file_atomic(path, "1", options).ok);
  ASSERT_TRUE(write_file_atomic(path, "2", options).ok);
  ASSERT_EQ(temps.size(), 2u);
  EXPECT_NE(temps[0], temps[1]);
  for (const auto& temp : temps) {
    // The temporary file is made in the target's own folder, because a rename cannot cross file
    // systems.
    EXPECT_EQ(temp.parent_path(), folder.path());
    EXPECT_TRUE(is_temp_name_for(temp.filename().string(), "records.cfg")) << temp;
  }
  // Near misses of the pattern: a short numeric suffix, 31 letters, and 32 capitals. Each must be
  // rejected, so that similarly named files are not mistaken for temporary ones.
  EXPECT_FALSE(is_temp_name_for("records.cfg.tmp-1234-0", "records.cfg"));
  EXPECT_FALSE(is_temp_name_for("records.cfg.tmp-" + std::string(31, 'a'), "records.cfg"));
  EXPECT_FALSE(is_temp_name_for("records.cfg.tmp-" + std::string(32, 'A'), "records.cfg"));
  EXPECT_EQ(read_file(path), "2");
  EXPECT_EQ(list_files(folder.path()), (std::vector<std::string>{"records.cfg"}));
}

// A file written in parts reaches its place whole or not at all: the old content stands until
// the commit, and a writer dropped or failed half-way leaves it and no temporary file behind.
TEST(Files, StreamedReplacementLandsOnlyOnCommit) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "copy.zip";
  ASSERT_TRUE(write_file_atomic(path, "old").ok);
  {
    AtomicFileWriter file;
    ASSERT_TRUE(file.open(path).ok);
    ASSERT_TRUE(file.write("new ").ok);
    ASSERT_TRUE(file.write("bytes").ok);
    EXPECT_EQ(read_file(path), "old");
    // The target and the writer's temporary file exist side by side until the commit.
    EXPECT_EQ(list_files(folder.path()).size(), 2u);
    ASSERT_TRUE(file.commit().ok);
    EXPECT_FALSE(file.commit().ok);  // once only
  }
  EXPECT_EQ(read_file(path), "new bytes");
  {
    // Goes out of scope without a commit, so its destructor has to clean up.
    AtomicFileWriter dropped;
    ASSERT_TRUE(dropped.open(path).ok);
    ASSERT_TRUE(dropped.write("half").ok);
  }
  AtomicFileWriter aborted;
  ASSERT_TRUE(aborted.open(path).ok);
  ASSERT_TRUE(aborted.write("half").ok);
  // The callback vetoes the commit just before the file would be put in place. The writer is
  // finished after that and accepts no more data.
  const IoResult refused = aborted.commit([](const std::filesystem::path&) { return false; });
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(aborted.write("more").ok);
  EXPECT_EQ(read_file(path), "new bytes");
  EXPECT_EQ(list_files(folder.path()), (std::vector<std::string>{"copy.zip"}));

  AtomicFileWriter nowhere;
  const IoResult missing = nowhere.open(folder / "missing/copy.zip");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("missing/copy.zip"), std::string::npos) << missing.error;
}

TEST(ZipWriter, MembersKeepTheirOrder) {
  plinvor::test::TempFolder folder;
  const auto path = folder / "report.zip";
  ZipWriter zip;
  ASSERT_TRUE(zip.open(path).ok);
  ASSERT_TRUE(zip.add_file("summary.txt", "hello").ok);
  ASSERT_TRUE(zip.add_file("logs/current.log", std::string(1000, 'a')).ok);
  ASSERT_TRUE(zip.add_file("a_first_by_name.json", "{}").ok);
  // Duplicate names, names that climb out with "..", and absolute names are refused. A refusal
  // does not spoil the archive, which still closes successfully.
  EXPECT_FALSE(zip.add_file("summary.txt", "again").ok);
  EXPECT_FALSE(zip.add_file("../escape", "x").ok);
  EXPECT_FALSE(zip.add_file("/abs", "x").ok);
  ASSERT_TRUE(zip.close().ok);

  // Local file headers appear in member order.
  const std::string bytes = read_file(path).value_or("");
  // A zip stores names twice, first in the local headers and again in the central directory at the
  // end. Since find() returns the first match, these are local header positions.
  const auto first = bytes.find("summary.txt");
  const auto second = bytes.find("logs/current.log");
  const auto third = bytes.find("a_first_by_name.json");
  // Checking the third position is enough: npos is the largest value, so the two comparisons below
  // would fail if an earlier name were missing.
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");

  ZipWriter unwritable;
  // Opening succeeds although the folder does not exist; the error surfaces at close(), so callers
  // have to check that result.
  ASSERT_TRUE(unwritable.open(folder / "missing/x.zip").ok);
  ASSERT_TRUE(unwritable.add_file("a", "b").ok);
  EXPECT_FALSE(unwritable.close().ok);
}

TEST(Base64, RoundTripAndRejectsGarbage) {
  const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 255};
  const std::string text = base64_encode(bytes);
  // Five bytes leave a final group of two, which takes three characters and one "=" of padding.
  EXPECT_EQ(text, "AAEC+v8=");
  EXPECT_EQ(base64_decode(text), bytes);
  // Line breaks inside the text are skipped, while other foreign characters make the whole text
  // invalid.
  EXPECT_EQ(base64_decode("AAEC\n+v8="), bytes);
  EXPECT_EQ(base64_decode(""), std::vector<std::uint8_t>{});
  EXPECT_EQ(base64_decode("AAEC+v8=!"), std::nullopt);
  // One character carries 6 bits, which is less than a byte.
  EXPECT_EQ(base64_decode("A"), std::nullopt);
}

TEST(Inflate, ChecksTheExpectedSize) {
  const std::string plain(5000, 'z');
  std::vector<std::uint8_t> packed(compressBound(plain.size()));
  // zlib uses this in both directions: it goes in as the buffer's capacity and comes back as the
  // number of bytes written, hence the resize below.
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(plain.data()),
                     plain.size()),
            Z_OK);
  packed.resize(packed_size);

  const auto out = inflate_bytes(packed, plain.size());
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(std::string(out->begin(), out->end()), plain);
  // The expected size must match exactly. One byte too few or too many is an error, not a
  // shortened or padded result.
  EXPECT_EQ(inflate_bytes(packed, plain.size() - 1), std::nullopt);
  EXPECT_EQ(inflate_bytes(packed, plain.size() + 1), std::nullopt);
  packed.resize(packed.size() / 2);
  EXPECT_EQ(inflate_bytes(packed, plain.size()), std::nullopt);
  const std::vector<std::uint8_t> junk{1, 2, 3, 4};
  // A zlib stream has 8 in the low four bits of its first byte, so this fails at the header.
  EXPECT_EQ(inflate_bytes(junk, 4), std::nullopt);
}

}  // namespace
}  // namespace engine
