/*
 * Checks write_diagnostic_copy against two file systems: an in-memory one that can be told to fail
 * at a chosen step, and the local disk. The table test arranges files and faults, runs one copy
 * per case and compares the result code, the destination, the source and the warnings. The rule
 * behind the failure rows is that a failed copy leaves the destination as it was, whether absent
 * or holding an earlier copy. The disk tests add real links, missing folders and leftover
 * temporary files.
 */
#include "diagnostics/export/diagnostic_copy.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/os/files.hpp"
#include "fakes.hpp"
#include "hostile_paths.hpp"
#include "warning_capture.hpp"

namespace diagnostics {
namespace {

using testing::MemoryFileSystem;
namespace fs = std::filesystem;

const std::string kSource = "/data/marlune-diagnostics/Plinvor-Diagnose.zip";
const std::string kDestination = "/home/spieler/Downloads/Plinvor-Diagnose.zip";

// Bytes that differ from position to position, so a copy cut or shifted anywhere shows.
std::string archive_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  // Multiplying by 131 alone would repeat every 256 bytes and hide a shift of that length; i / 977
  // adds a slow drift that breaks the repeat. Byte 1 is 131, byte 2 is 262 & 0xFF = 6.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + i / 977) & 0xFF);
  return bytes;
}

// One row of the table: arrange fills a fresh file system and plants the fault, and
// destination_after is called once the copy has run.
struct CopyCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> arrange;
  DiagnosticCopyResult expected;
  // What stands under the chosen name afterwards; nullopt: nothing.
  std::function<std::optional<std::string>()> destination_after;
};

TEST(DiagnosticCopy, CasesOverTheFiles) {
  // Longer than both planted fault offsets, 100000 for reads and 70000 for writes, so each fault
  // is reached before the copy is complete.
  const std::string archive = archive_bytes(200000);
  const auto source = [&archive](MemoryFileSystem& files) { files.put(kSource, archive); };
  const auto old_copy = [](MemoryFileSystem& files) { files.put(kDestination, "alte Kopie"); };
  const auto nothing = [] { return std::optional<std::string>(); };
  const auto old_content = [] { return std::optional<std::string>("alte Kopie"); };
  const auto whole = [&archive] { return std::optional<std::string>(archive); };
  const CopyCase cases[] = {
      {"an empty source gives an empty copy",
       [](MemoryFileSystem& files) { files.put(kSource, ""); }, DiagnosticCopyResult::Copied,
       [] { return std::optional<std::string>(""); }},
      {"an existing copy is replaced whole",
       [&](MemoryFileSystem& files) { source(files), old_copy(files); },
       DiagnosticCopyResult::Copied, whole},
      {"no source", [](MemoryFileSystem&) {}, DiagnosticCopyResult::SourceMissing, nothing},
      {"a source that cannot be opened leaves the destination alone",
       [&](MemoryFileSystem& files) {
         source(files), old_copy(files);
         files.refuse_read.insert(kSource);
       },
       DiagnosticCopyResult::SourceUnreadable, old_content},
      {"a read error half-way leaves the destination alone",
       [&](MemoryFileSystem& files) {
         source(files), old_copy(files);
         // The source still opens; it is the read that would cross byte 100000 that fails.
         files.read_error_at[kSource] = 100000;
       },
       DiagnosticCopyResult::SourceUnreadable, old_content},
      {"a destination that cannot be opened",
       [&](MemoryFileSystem& files) {
         source(files);
         files.refuse_open.insert(kDestination);
       },
       DiagnosticCopyResult::DestinationUnopenable, nothing},
      {"a write error leaves no file under the chosen name",
       [&](MemoryFileSystem& files) {
         source(files);
         // The fake counts the bytes gathered so far: the write that would take them past 70000
         // fails, and with 200000 to copy one must.
         files.write_error_at[kDestination] = 70000;
       },
       DiagnosticCopyResult::DestinationFailed, nothing},
      {"a write error keeps an earlier copy whole",
       [&](MemoryFileSystem& files) {
         source(files), old_copy(files);
         files.write_error_at[kDestination] = 70000;
       },
       DiagnosticCopyResult::DestinationFailed, old_content},
      {"a failed rename keeps an earlier copy whole",
       [&](MemoryFileSystem& files) {
         source(files), old_copy(files);
         // Every write succeeds here and only the last step is refused, so the earlier copy has to
         // survive right up to the commit.
         files.refuse_commit.insert(kDestination);
       },
       DiagnosticCopyResult::DestinationFailed, old_content},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    // The fake opens a replacement only in a known folder; without this the empty-source row would
    // find its destination unopenable.
    files.create_folders("/home/spieler/Downloads");
    c.arrange(files);
    const plinvor::test::WarningCapture warnings;
    EXPECT_EQ(write_diagnostic_copy(files, kSource, kDestination), c.expected);
    EXPECT_EQ(files.get(kDestination), c.destination_after());
    // This warning is due exactly when the copy fails, so a missing source must raise it too and a
    // success must not.
    EXPECT_EQ(warnings.has(kCopyFailed, kDestination), c.expected != DiagnosticCopyResult::Copied);
    EXPECT_EQ(files.get(kSource).has_value(), c.expected != DiagnosticCopyResult::SourceMissing);
  }
}

// A source above the bound a tail read would have used (2 MiB) is still copied whole, in chunks.
TEST(DiagnosticCopy, LargeSourceIsCopiedWholeInChunks) {
  // The size is odd, so any power-of-two chunk above one byte leaves a short last chunk to get
  // right.
  const std::string archive = archive_bytes(3 * 1048576 + 17);
  MemoryFileSystem files;
  files.create_folders("/home/spieler/Downloads");
  files.put(kSource, archive);
  ASSERT_EQ(write_diagnostic_copy(files, kSource, kDestination), DiagnosticCopyResult::Copied);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 3 MiB strings on a mismatch.
  EXPECT_TRUE(files.get(kDestination) == archive);
  EXPECT_LE(files.largest_read, kCopyChunkBytes);
}

class LocalCopy : public ::testing::Test {
 protected:
  LocalCopy() {
    std::string pattern = (fs::temp_directory_path() / "plinvor-copy-XXXXXX").string();
    // mkdtemp writes the unique name over the XXXXXX in place, so it needs the string's own
    // writable buffer.
    if (const char* made = ::mkdtemp(pattern.data())) folder = made;
    fs::create_directory(folder / "Downloads");
    source = (folder / "Plinvor-Diagnose.zip").string();
  }
  ~LocalCopy() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  FileSystem& files() { return *local_file_system(); }

  fs::path folder;
  std::string source;
};

TEST_F(LocalCopy, ByteIdenticalCopyReplacesAnEarlierOneAndLeavesNoTemporaryFile) {
  const std::string archive = archive_bytes(3 * 1048576);
  plinvor::test::put_bytes(source, archive);
  const fs::path destination = folder / "Downloads" / "Plinvor-Diagnose.zip";
  plinvor::test::put_bytes(destination, "alte Kopie");
  ASSERT_EQ(write_diagnostic_copy(files(), source, destination.string()),
            DiagnosticCopyResult::Copied);
  EXPECT_TRUE(plinvor::test::file_bytes(destination) == archive);
  // A temporary file left beside the copy would show up as a second entry.
  EXPECT_EQ(engine::list_files(folder / "Downloads"),
            (std::vector<std::string>{"Plinvor-Diagnose.zip"}));
  // Saving onto the archive itself keeps it whole.
  ASSERT_EQ(write_diagnostic_copy(files(), source, source), DiagnosticCopyResult::Copied);
  EXPECT_TRUE(plinvor::test::file_bytes(source) == archive);
}

TEST_F(LocalCopy, NoCopyThroughALinkOrIntoAMissingFolder) {
  plinvor::test::put_bytes(source, "PK archive");
  const fs::path decoy = folder / "decoy";
  plinvor::test::put_bytes(decoy, "decoy bytes");
  const fs::path link = folder / "Downloads" / "link.zip";
  ASSERT_TRUE(plinvor::test::plant(plinvor::test::Hostile::LinkToDecoy, link, decoy));
  EXPECT_EQ(write_diagnostic_copy(files(), source, link.string()),
            DiagnosticCopyResult::DestinationUnopenable);
  // Both checks are needed: the link must not have been replaced by a file, and the bytes behind
  // it must not have been overwritten.
  EXPECT_EQ(plinvor::test::kind_at(link), fs::file_type::symlink);
  EXPECT_EQ(plinvor::test::file_bytes(decoy), "decoy bytes");
  EXPECT_EQ(write_diagnostic_copy(files(), source, (folder / "weg" / "x.zip").string()),
            DiagnosticCopyResult::DestinationUnopenable);
  // A folder given as the source counts as missing, and the attempt must not leave an empty
  // destination behind.
  EXPECT_EQ(
      write_diagnostic_copy(files(), (folder / "Downloads").string(), (folder / "y.zip").string()),
      DiagnosticCopyResult::SourceMissing);
  EXPECT_FALSE(fs::exists(folder / "y.zip"));
}

}  // namespace
}  // namespace diagnostics
