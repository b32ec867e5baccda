#pragma once
// Shared set-up of the uploader tests: a user-data folder of its own, a hand-driven clock, a
// scene tree to host the uploader and the loopback HTTPS server to send to.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/clock.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/core/scene_tree.hpp"
#include "loopback_https_server.hpp"
#include "temp_folder.hpp"
#include "warning_capture.hpp"

namespace diagnostics::uploads::testing {

class ManualClock final : public Clock {
 public:
  std::int64_t now_ms() const override { return ms.load(); }
  LocalDateTime local_now() const override { return {}; }
  std::atomic<std::int64_t> ms{1000};
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets or clears the immutable flag, which makes a file undeletable even for root. False where
// the file system or the user cannot do it.
inline bool make_immutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

// Ids that sort in a known order, so listing order is the order they are named in.
inline std::string id_of(char digit) {
  return std::string(32, digit);
}

class UploadFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_folder_ = std::make_unique<plinvor::test::TempFolder>();
    server_ = std::make_unique<engine::test::LoopbackHttpsServer>(server_folder_->path());
  }
  static void TearDownTestSuite() {
    server_.reset();
    server_folder_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(server_->ok());
    // Confirms every record by the id found in its body.
    server_->set_responder([](const engine::test::ReceivedRequest& request) {
      const auto parsed = engine::json_parse(request.body);
      engine::test::ScriptedReply reply;
      if (parsed.ok() && parsed.value->is_object() && parsed.value->contains("id"))
        reply.body = engine::json_write(engine::Json{{"id", (*parsed.value)["id"]}});
      return reply;
    });
    first_request_ = server_->requests().size();
  }

  std::filesystem::path user() const { return user_.path(); }
  std::filesystem::path outbox() const { return user_.path() / RoundUpload::QUEUE_PATH; }
  std::filesystem::path record(const std::string& id) const { return outbox() / (id + ".json"); }
  std::string endpoint() const { return server_->url("/plinvor-rounds.php"); }

  // A record as an earlier launch left it.
  std::string put_record(const std::string& id, const std::string& extra = {}) {
    const std::string text = R"({"id":")" + id + R"(","moves":3)" + extra + "}";
    write_bytes(record(id), text);
    return text;
  }

  UploadServices services(bool trusted = true) const {
    UploadServices s;
    s.user_data_folder = user_.path();
    s.clock = clock_;
    s.app_version = "9.8.7";
    if (trusted) s.trusted_certificates = server_->certificate_file().string();
    return s;
  }

  // A fresh uploader, like the one a launch makes, already inside the tree.
  RoundUpload* launch(bool trusted = true, std::string url = {}) {
    auto node = std::make_unique<RoundUpload>(services(trusted));
    node->set_endpoint(url.empty() ? endpoint() : std::move(url));
    return tree_.get_root()->add_child(std::move(node));
  }
  void quit(RoundUpload* uploader) { tree_.get_root()->remove_child(uploader); }

  void frame() { tree_.process_frame(1.0 / 60.0); }
  // Runs frames (real time passing, the uploader's clock standing still) until `done` holds.
  bool frames_until(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames until the request under way has been answered (or the window closed).
  bool settle(RoundUpload* uploader) {
    return frames_until([uploader] { return uploader->in_flight().empty(); });
  }
  // Sends everything the window allows, stepping the clock over each gap (and only over the
  // gaps, so that a slow run never walks the clock out of the window).
  bool drain(RoundUpload* uploader) {
    return frames_until([&] {
      if (uploader->in_flight().empty() && clock_->ms < uploader->next_attempt_ms())
        clock_->ms = uploader->next_attempt_ms();
      return uploader->pending().empty() && uploader->in_flight().empty();
    });
  }

  std::vector<engine::test::ReceivedRequest> requests_since_setup() const {
    const auto all = server_->requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(first_request_), all.end()};
  }

  std::vector<std::string> outbox_names() const { return Outbox(outbox()).list(); }

  static inline std::unique_ptr<plinvor::test::TempFolder> server_folder_;
  static inline std::unique_ptr<engine::test::LoopbackHttpsServer> server_;
  plinvor::test::TempFolder user_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  engine::SceneTree tree_;
  std::size_t first_request_ = 0;
};

}  // namespace diagnostics::uploads::testing
