// The threaded loader: a batch of images and meshes arrives, damaged files fail with their path,
// paths outside the install tree are refused, shutdown stops a decode in the middle, and a
// synchronous load of something still held reads no file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "engine/core/thread.hpp"
#include "engine/loader/image_decode.hpp"
#include "engine/loader/resource_loader.hpp"
#include "engine/render3d/pmesh.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counts what the loader reads, and can serve files from memory.
class SpyFiles final : public FileSource {
 public:
  // Keyed by the full path, root included, because that is the form in which the loader asks for a
  // file.
  std::map<fs::path, std::vector<std::uint8_t>> in_memory;
  // Mutable because read() is const, and atomic because worker threads may call read() at the same
  // time as one another.
  mutable std::atomic<int> reads{0};
  bool is_file(const fs::path& path) const override {
    return in_memory.count(path) || disk_files()->is_file(path);
  }
  std::optional<std::vector<std::uint8_t>> read(const fs::path& path,
                                                std::size_t max_bytes) const override {
    // Counted before the lookup, so reads served from memory and reads that fail count as well.
    // Entries in memory are returned whole, without applying max_bytes.
    ++reads;
    if (auto it = in_memory.find(path); it != in_memory.end()) return it->second;
    return disk_files()->read(path, max_bytes);
  }
};

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic pixels, so a test can call this again with the same size to get the expected
// result instead of keeping a copy. The i / 97 term keeps the bytes from simply repeating every
// 256. Byte 100, for example, is (3700 + 1) & 0xFF = 117.
Image pattern(int w, int h) {
  Image image = Image::filled(w, h, 0);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 97) & 0xFF);
  return image;
}

// Gives each test its own install tree on disk and a spy file source that is shared with the
// loader, so the test can still read the counters while the loader runs.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests apart when several run at once. Process ids get
    // reused, so leftovers under the same name are removed before the tree is built.
    root = fs::temp_directory_path() /
           ("plinvor-loader-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "runtime");
    spy = std::make_shared<SpyFiles>();
  }
  void TearDown() override { fs::remove_all(root); }
  LoaderOptions options(LoaderLimits limits = {}) {
    LoaderOptions o;
    o.root = root;
    // The user data folder is deliberately inside the root, which lets a test show that it is
    // refused even though it lies in the tree.
    o.user_data = root / "user";
    o.files = spy;
    o.limits = limits;
    return o;
  }
  // Waits until nothing is in progress any more (or a generous limit passes).
  static void settle(ResourceLoader& loader, const std::vector<std::string>& paths) {
    // One deadline is shared by the whole list, not one per path. Running out of time is not
    // reported here, so callers have to check the status afterwards.
    const auto until = std::chrono::steady_clock::now() + 20s;
    for (const std::string& p : paths)
      while (loader.status(p) == LoadStatus::InProgress && std::chrono::steady_clock::now() < until)
        thread_sleep_ms(1);
  }
  fs::path root;
  std::shared_ptr<SpyFiles> spy;
};

TEST_F(LoaderTest, EighteenRequestsArriveWithTheirMipsAndMeshes) {
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {
    // Widths differ from 40 to 46, so a result delivered under the wrong name would be noticed.
    write_file(root / "runtime" / ("map-" + std::to_string(i) + ".png"),
               encode_png(pattern(40 + i, 24)));
    names.push_back("runtime/map-" + std::to_string(i));  // found as .png
  }
  for (int i = 0; i < 11; ++i) {
    write_file(root / "runtime" / ("form-" + std::to_string(i) + ".pmesh"),
               encode_pmesh(make_sphere_mesh(0.5f, 1.0f, 8 + i, 4)->arrays()));
    names.push_back("runtime/form-" + std::to_string(i) + ".pmesh");
  }
  ResourceLoader loader(options());
  ASSERT_TRUE(loader.has_workers());
  for (const std::string& name : names) {
    EXPECT_TRUE(loader.exists(name)) << name;
    EXPECT_TRUE(loader.request(name)) << name;
  }
  settle(loader, names);
  // Indices 0 to 6 are the images and 7 to 17 the meshes, in the order in which the names were
  // added.
  for (int i = 0; i < 18; ++i) {
    ASSERT_EQ(loader.status(names[i]), LoadStatus::Loaded) << names[i] << ": " << loader.error(names[i]);
    auto resource = loader.take(names[i]);
    ASSERT_TRUE(resource);
    if (i < 7) {
      // The pointer is moved out of the variant rather than copied. A copy left behind in the
      // variant would be a second holder, and the hand-over of the pixels below depends on there
      // being one.
      auto image = std::get<std::shared_ptr<LoadedImage>>(std::move(*resource));
      EXPECT_EQ(image->base.width, 40 + i);
      EXPECT_EQ(image->base.pixels, pattern(40 + i, 24).pixels);
      ASSERT_FALSE(image->mips.empty());
      // Halving rounds down: the 43-pixel image starts its chain at 21. The chain runs on until
      // both sides are 1, even though the images are not square.
      EXPECT_EQ(image->mips.front().width, (40 + i) / 2);
      EXPECT_EQ(image->mips.back().width, 1);
      EXPECT_EQ(image->mips.back().height, 1);
      // Saved first, because the pointer is null once the texture has been made from it.
      const std::size_t levels = image->mips.size();
      const auto texture = texture_from_loaded(image);  // the only holder: pixels move over
      EXPECT_FALSE(image);
      EXPECT_TRUE(texture->mipmaps());
      EXPECT_EQ(texture->width(), 40 + i);
      EXPECT_EQ(texture->mip_levels().size(), levels);
    } else {
      const auto& mesh = std::get<std::shared_ptr<Mesh>>(*resource);
      // A sphere with s segments and 4 rings has (s + 1) * 5 vertices, since the seam column and
      // both end rows are stored. The first mesh has 8 segments and 45 vertices, the last 18
      // segments and 95.
      EXPECT_EQ(mesh->vertex_count(), static_cast<std::size_t>(5 * (9 + (i - 7))));
    }
    // Taking a resource hands it out once and forgets the request, so a second take yields
    // nothing.
    EXPECT_EQ(loader.status(names[i]), LoadStatus::NotRequested);
    EXPECT_FALSE(loader.take(names[i]));
  }
  // One read per resource: neither exists() nor the status polling may open a file through the
  // source.
  EXPECT_EQ(spy->reads.load(), 18);
}

TEST_F(LoaderTest, DamagedFilesFailWithTheirPathAndNothingCrashes) {
  std::vector<std::uint8_t> corrupt = encode_png(pattern(32, 32));
  // Starting at byte 40 leaves the 8-byte PNG signature and the 25-byte IHDR chunk intact, so the
  // file still begins like a proper image and the damage shows up further in.
  for (std::size_t i = 40; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
  write_file(root / "bad/corrupt.png", corrupt);
  write_file(root / "bad/not-a-png.png", std::vector<std::uint8_t>(300, 7));
  write_file(root / "bad/too-wide.png", encode_png(pattern(4097, 1)));
  const MeshArrays arrays = make_sphere_mesh(0.5f, 1.0f, 8, 4)->arrays();
  std::vector<std::uint8_t> mesh = encode_pmesh(arrays);
  // Losing the last 5 bytes leaves the beginning of the file unchanged, so the missing data has to
  // be noticed by length.
  write_file(root / "bad/truncated.pmesh", std::vector<std::uint8_t>(mesh.begin(), mesh.end() - 5));
  std::vector<std::uint8_t> bad_index = mesh;
  const std::uint32_t past = static_cast<std::uint32_t>(arrays.vertex_count());
  // Replaces the last index with the vertex count. This mesh has 45 vertices, so valid indices end
  // at 44 and 45 is the first one out of range.
  std::memcpy(bad_index.data() + bad_index.size() - 4, &past, 4);
  write_file(root / "bad/bad-index.pmesh", bad_index);
  std::vector<std::uint8_t> nan = mesh;
  const float not_a_number = std::numeric_limits<float>::quiet_NaN();
  // Writes over four bytes in place. The file keeps its length, so the mesh can be rejected only
  // by looking at the value itself.
  std::memcpy(nan.data() + 20 + 4, &not_a_number, 4);
  write_file(root / "bad/nan.pmesh", nan);
  write_file(root / "bad/too-many.pmesh", encode_pmesh(make_sphere_mesh(0.5f, 1, 64, 32)->arrays()));
  write_file(root / "bad/too-large.pmesh", std::vector<std::uint8_t>(5000, 0));
  write_file(root / "bad/empty.png", {});
  write_file(root / "bad/notes.txt", {'h', 'i'});

  LoaderLimits limits;
  limits.max_vertices = 1000;
  // The 5000-byte file is over this limit.
  limits.max_file_bytes = 4096;
  ResourceLoader loader(options(limits));
  const std::vector<std::string> bad = {
      "bad/corrupt.png",   "bad/not-a-png.png", "bad/too-wide.png",  "bad/truncated.pmesh",
      "bad/bad-index.pmesh", "bad/nan.pmesh",   "bad/too-many.pmesh", "bad/too-large.pmesh",
      "bad/empty.png",     "bad/notes.txt"};
  // A request is accepted as soon as the file is found, even for damaged content or an unsupported
  // type. The failure appears later, through status() and error().
  for (const std::string& path : bad) ASSERT_TRUE(loader.request(path)) << path;
  settle(loader, bad);
  for (const std::string& path : bad) {
    EXPECT_EQ(loader.status(path), LoadStatus::Failed) << path;
    EXPECT_NE(loader.error(path).find(path), std::string::npos) << loader.error(path);
    EXPECT_FALSE(loader.take(path)) << path;
  }
  // The synchronous path reports the same damage by returning null.
  EXPECT_EQ(loader.load_mesh("bad/nan.pmesh"), nullptr);
}

TEST_F(LoaderTest, PathsOutsideTheInstallTreeAreRefused) {
  write_file(root / "runtime/ok.png", encode_png(pattern(4, 4)));
  write_file(root / "user/records.png", encode_png(pattern(4, 4)));
  // This file exists right beside the root, so the "../" paths below lead to something real and
  // cannot be refused merely for being missing.
  const fs::path outside = root.parent_path() / (root.filename().string() + "-outside.png");
  write_file(outside, encode_png(pattern(4, 4)));
  // The link's own path is inside the tree and contains no "..", so comparing path text would let
  // it through. The target has to be resolved.
  fs::create_symlink(outside, root / "runtime/escape.png");
  ResourceLoader loader(options());
  // Covers climbing out, an absolute path even though it points into the tree, the user folder
  // under both spellings, the link, a backslash separator, a missing file and an empty name.
  const std::string refused[] = {"../" + outside.filename().string(),
                                 "runtime/../../" + outside.filename().string(),
                                 (root / "runtime/ok.png").string(),
                                 "user://records.png",
                                 "user/records.png",
                                 "runtime/escape.png",
                                 "runtime\\ok.png",
                                 "runtime/missing.png",
                                 ""};
  for (const std::string& path : refused) {
    EXPECT_FALSE(loader.exists(path)) << path;
    EXPECT_FALSE(loader.request(path)) << path;
    EXPECT_EQ(loader.status(path), LoadStatus::NotRequested) << path;
  }
  for (const std::string path : {"runtime/ok.png", "./runtime/ok.png", "res://runtime/ok"}) {
    EXPECT_TRUE(loader.exists(path)) << path;
    EXPECT_TRUE(loader.request(path)) << path;
  }
  settle(loader, {"runtime/ok.png"});
  // The file is a sibling of the root, so TearDown would not remove it.
  fs::remove(outside);
}

TEST_F(LoaderTest, ShutdownInTheMiddleOfADecodeJoinsQuickly) {
  // Large images decode for a good while; they are served from memory so the disk adds nothing.
  Image big = Image::filled(4096, 2048, 0);
  // Each image is 4096 * 2048 * 4 bytes, or 32 MiB of pixels, once decoded.
  for (std::size_t i = 0; i < big.pixels.size(); ++i)
    big.pixels[i] = static_cast<std::uint8_t>((i >> 6) ^ (i >> 13));
  const std::vector<std::uint8_t> bytes = encode_png(big);
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "big/" + std::to_string(i) + ".png";
    spy->in_memory[root / name] = bytes;
    names.push_back(name);
  }
  auto loader = std::make_unique<ResourceLoader>(options());
  for (const std::string& name : names) ASSERT_TRUE(loader->request(name));
  thread_sleep_ms(20);
  // Confirms that work is still under way; without this the shutdown below might have nothing to
  // interrupt.
  EXPECT_EQ(loader->status(names[0]), LoadStatus::InProgress);
  const auto start = std::chrono::steady_clock::now();
  loader->shutdown();
  const auto joined = std::chrono::steady_clock::now() - start;
  // Finishing the two running decodes and the four queued ones would take far longer. How fast
  // the join is (its 100 ms target) is measured by bench_engine_loader; this bound only leaves
  // room for a loaded host and for ThreadSanitizer, which slows every row about tenfold.
  EXPECT_LT(joined, 1500ms);
  // No request may be left in progress after the workers have gone, or a caller polling its status
  // would wait forever. New requests are turned away as well.
  for (const std::string& name : names) EXPECT_NE(loader->status(name), LoadStatus::InProgress);
  EXPECT_FALSE(loader->request(names[0]));
  loader.reset();  // a second, empty shutdown
}

TEST(LoaderDecode, ACancelledDecodeStopsBeforeItsRows) {
  const std::vector<std::uint8_t> bytes = encode_png(pattern(64, 64));
  // The flag is set before the decode begins, so the outcome does not depend on timing. The
  // decoder gets its address, which lets the same flag be flipped between the calls below.
  std::atomic<bool> cancel{true};
  const DecodedImage stopped = decode_png_rows(bytes, {4096, &cancel});
  EXPECT_FALSE(stopped.image);
  EXPECT_EQ(stopped.error, "cancelled");
  cancel = false;
  const DecodedImage whole = decode_png_rows(bytes, {4096, &cancel});
  ASSERT_TRUE(whole.image);
  // Decoding the same bytes again succeeds once the flag is cleared, so the cancellation left
  // nothing behind.
  EXPECT_EQ(whole.image->pixels, pattern(64, 64).pixels);
  cancel = true;
  // Building mips obeys the flag too and returns an empty chain. Without a flag the chain runs to
  // the end.
  EXPECT_TRUE(make_mip_chain(*whole.image, &cancel).empty());
  EXPECT_EQ(make_mip_chain(*whole.image).size(), 6u);  // 32, 16, 8, 4, 2, 1
}

TEST_F(LoaderTest, ALaterSynchronousLoadOfAHeldResourceReadsNoFile) {
  write_file(root / "runtime/receiver.pmesh", encode_pmesh(make_plane_mesh({2, 2}, 3, 3)->arrays()));
  write_file(root / "runtime/tray.png", encode_png(pattern(16, 8)));
  ResourceLoader loader(options());
  ASSERT_TRUE(loader.request("runtime/receiver"));
  ASSERT_TRUE(loader.request("runtime/tray"));
  settle(loader, {"runtime/receiver", "runtime/tray"});
  // These two pointers keep the resources alive. The loader recognises them later although take()
  // has already removed the requests.
  auto held_mesh = std::get<std::shared_ptr<Mesh>>(*loader.take("runtime/receiver"));
  auto held_image = std::get<std::shared_ptr<LoadedImage>>(*loader.take("runtime/tray"));
  // The baseline is taken after the background loads, so what follows measures the synchronous
  // calls alone.
  const int reads = spy->reads.load();
  // Compares pointers, not contents: the caller must get the very object already held, not an
  // equal copy.
  EXPECT_EQ(loader.load_mesh("runtime/receiver"), held_mesh);
  EXPECT_EQ(loader.load_image("runtime/tray"), held_image);
  EXPECT_EQ(spy->reads.load(), reads);
  // Once nobody holds it, the file is read again.
  held_mesh.reset();
  // A fresh read here shows that the loader itself does not keep the mesh alive. Holding the new
  // mesh in "again" makes the next load share it without another read.
  auto again = loader.load_mesh("runtime/receiver");
  ASSERT_TRUE(again);
  EXPECT_EQ(spy->reads.load(), reads + 1);
  EXPECT_EQ(loader.load_mesh("runtime/receiver"), again);
  EXPECT_EQ(spy->reads.load(), reads + 1);
}

TEST_F(LoaderTest, WithoutWorkerThreadsRequestsLoadAtOnce) {
  write_file(root / "runtime/floor.pmesh", encode_pmesh(make_plane_mesh({1, 1})->arrays()));
  // Workers are started by the constructor, so the forced failure has to surround it. It is
  // switched off straight afterwards because the setting would otherwise outlast this loader.
  testing::force_thread_start_failure(true);
  ResourceLoader loader(options());
  testing::force_thread_start_failure(false);
  EXPECT_FALSE(loader.has_workers());
  ASSERT_TRUE(loader.request("runtime/floor"));
  // No settle() is needed: without workers the load has finished by the time request() returns.
  EXPECT_EQ(loader.status("runtime/floor"), LoadStatus::Loaded);
  EXPECT_TRUE(loader.take("runtime/floor"));
}

}  // namespace
}  // namespace engine
