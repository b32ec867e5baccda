// Real GL frames through the offscreen video driver (the test runs with
// SDL_VIDEODRIVER=offscreen, Mesa's llvmpipe, no display).

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/app_runner.hpp"
#include "engine/app/frame_renderer.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/app/main_window.hpp"
#include "engine/app/window.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Four bytes per pixel, top row first and no padding between rows: pixel (x, y) starts at (y *
// width + x) * 4.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Reads in two steps with libpng's simplified API: the first call takes the header and fills in
// the size, the second decodes the pixels. Either failure gives nullopt.
std::optional<Png> read_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // The format must be set between the two calls, since PNG_IMAGE_SIZE and the decoding both
  // follow it. A 90 x 160 picture needs 90 * 160 * 4 = 57600 bytes.
  image.format = PNG_FORMAT_RGBA;
  Png png;
  png.width = int(image.width);
  png.height = int(image.height);
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows. This call also releases libpng's state when it
  // fails, so the early return needs no cleanup.
  if (png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) == 0) return std::nullopt;
  return png;
}

std::uint8_t to_byte(float channel) {
  // Rounds to the nearest byte: 0.5 becomes 127.5 and then 128, where a plain cast would give 127.
  // The channel must lie in 0 to 1, or the narrowing cast wraps.
  return std::uint8_t(std::lround(channel * 255.0f));
}

class OffscreenRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() /
             ("plinvor-offscreen-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    options.mode = RunMode::Offscreen;
    options.size = {90, 160};
    options.pace = false;  // keep the test fast; pacing is measured by the tool
    // User data goes below the test's folder too, so TearDown removes it together with the
    // screenshots.
    options.user_data_dir = folder / "user";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  AppRunOptions options;
};

TEST_F(OffscreenRunTest, WritesAnEmptyFrameOfTheRequestedSize) {
  options.max_frames = 3;
  options.screenshot_path = folder / "frame.png";
  options.screenshot_frame = 2;
  AppRunner runner(options);
  bool window_published = true;
  // The flag can only go from true to false, so a single frame without a published window fails
  // the test.
  runner.set_frame_observer([&](SceneTree&, std::uint64_t) {
    window_published = window_published && main_window() != nullptr;
  });
  const AppRunResult result = runner.run();
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.frames, 3u);
  EXPECT_TRUE(window_published);
  // The runner is still in scope here, so it is run() that withdraws the window, not the runner's
  // destructor.
  EXPECT_EQ(main_window(), nullptr);  // withdrawn with the window
  ASSERT_TRUE(result.screenshot_written) << result.screenshot_error;
  EXPECT_FALSE(result.gl_renderer.empty());

  const auto png = read_png(options.screenshot_path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 90);
  EXPECT_EQ(png->height, 160);
  // The first pixel, the last one and one inside: 4321 = 48 * 90 + 1 is column 1 of row 48.
  for (const std::size_t pixel : {std::size_t{0}, std::size_t{90 * 160 - 1}, std::size_t{4321}}) {
    const std::uint8_t* p = &png->rgba[pixel * 4];
    EXPECT_EQ(p[0], to_byte(kEmptyFrameColor[0]));
    EXPECT_EQ(p[1], to_byte(kEmptyFrameColor[1]));
    EXPECT_EQ(p[2], to_byte(kEmptyFrameColor[2]));
    EXPECT_EQ(p[3], 255);
  }
}

// Paints the top third red and the rest blue, so the capture's row order shows.
class SplitRenderer final : public FrameRenderer {
 public:
  // The vector belongs to the test, which reads it after the run; the renderer only borrows it and
  // must not outlive it.
  explicit SplitRenderer(std::vector<Vector2i>& sizes) : sizes_(sizes) {}
  void render_frame(SceneTree&, Vector2i size) override {
    sizes_.push_back(size);
    const GlFunctions& g = gl();
    g.ClearColor(0, 0, 1, 1);
    g.Clear(GL_COLOR_BUFFER_BIT);
    g.Enable(GL_SCISSOR_TEST);
    // With a height of 160 the box starts at 160 * 2 / 3 = 106 and is 160 - 106 = 54 rows high.
    // Subtracting, instead of dividing by 3 again, leaves no row uncovered when the height is not
    // a multiple of 3.
    g.Scissor(0, size.y * 2 / 3, size.x, size.y - size.y * 2 / 3);  // GL's origin is bottom-left
    g.ClearColor(1, 0, 0, 1);
    g.Clear(GL_COLOR_BUFFER_BIT);
    // Clear obeys the scissor box. Left enabled, it would limit the next frame's blue clear to the
    // top part.
    g.Disable(GL_SCISSOR_TEST);
  }

 private:
  std::vector<Vector2i>& sizes_;
};

TEST_F(OffscreenRunTest, ARendererDrawsEveryFrameAndTheCaptureIsTopRowFirst) {
  options.max_frames = 4;
  options.screenshot_path = folder / "split.png";
  options.screenshot_frame = 4;
  std::vector<Vector2i> sizes;
  AppRunner runner(options);
  runner.set_frame_renderer_factory(
      [&](Window&) { return std::make_unique<SplitRenderer>(sizes); });
  const AppRunResult result = runner.run();
  ASSERT_TRUE(result.screenshot_written) << result.screenshot_error;
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_EQ(sizes[0], Vector2i(90, 160));

  const auto png = read_png(options.screenshot_path);
  ASSERT_TRUE(png.has_value());
  const auto at = [&](int x, int y) {
    // 90 is the width set in SetUp. In the capture the red part covers rows 0 to 53, so row 5 is
    // red and row 150 blue; a capture written bottom row first would swap the two.
    const std::uint8_t* p = &png->rgba[(std::size_t(y) * 90 + std::size_t(x)) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(45, 5), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(45, 150), (std::array<int, 3>{0, 0, 255}));
}

// Draws when told that something changed; counts what it was asked and what it drew.
class ChangeRenderer final : public FrameRenderer {
 public:
  explicit ChangeRenderer(std::vector<std::uint64_t>& drawn, const std::vector<std::uint64_t>& changes)
      : drawn_(drawn), changes_(changes) {}
  void render_frame(SceneTree& tree, Vector2i) override { drawn_.push_back(tree.get_frame_count()); }
  // The answer depends only on the frame count, so asking twice in a frame changes nothing. A
  // false answer does not rule out a draw: the first frame, input and a capture cause one too.
  bool needs_frame(SceneTree& tree, Vector2i) override {
    const std::uint64_t f = tree.get_frame_count();
    return std::find(changes_.begin(), changes_.end(), f) != changes_.end();
  }

 private:
  std::vector<std::uint64_t>& drawn_;
  const std::vector<std::uint64_t>& changes_;
};

// Records the shader clock it is handed before each frame.
class ClockRenderer final : public FrameRenderer {
 public:
  explicit ClockRenderer(std::vector<std::optional<double>>& clocks) : clocks_(clocks) {}
  void render_frame(SceneTree&, Vector2i) override { clocks_.push_back(clock_); }
  // Only stores the value; render_frame records whatever was handed over last. This shows that the
  // runner sets the clock before it draws.
  void set_shader_clock(std::optional<double> seconds) override { clock_ = seconds; }

 private:
  std::vector<std::optional<double>>& clocks_;
  std::optional<double> clock_;
};

TEST_F(OffscreenRunTest, AFixedDeltaDrivesTheShaderClockAndAMeasuredOneLeavesItToTheRenderer) {
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed delta" : "measured delta");
    options.max_frames = 3;
    // Without this the runner could skip frames in which nothing changed, and fewer than three
    // clocks would be recorded.
    options.draw_unchanged_frames = true;
    options.fixed_delta = fixed ? std::optional<double>(0.25) : std::nullopt;
    std::vector<std::optional<double>> clocks;
    AppRunner runner(options);
    runner.set_frame_renderer_factory(
        [&](Window&) { return std::make_unique<ClockRenderer>(clocks); });
    runner.run();
    ASSERT_EQ(clocks.size(), 3u);
    for (std::size_t i = 0; i < clocks.size(); ++i) {
      if (fixed) {
        ASSERT_TRUE(clocks[i].has_value());
        // The clock already includes the current frame's step: 0.25 on the first frame, then 0.5
        // and 0.75.
        EXPECT_DOUBLE_EQ(*clocks[i], 0.25 * double(i + 1));
      } else {
        EXPECT_FALSE(clocks[i].has_value());
      }
    }
  }
}

TEST_F(OffscreenRunTest, OnlyFramesThatChangeInputOrCaptureAreDrawn) {
  options.max_frames = 30;
  options.screenshot_path = folder / "still.png";
  options.screenshot_frame = 25;
  auto press = std::make_shared<InputEventMouseButton>();
  press->pressed = true;
  options.input.push_back({12, ScriptedInput::Kind::Input, press, 0, {}});
  const std::vector<std::uint64_t> changes{5, 6, 20};
  std::vector<std::uint64_t> drawn;
  std::uint64_t waited_on = 0;  // frames whose "frame drawn" came, drawn or not
  AppRunner runner(options);
  runner.set_frame_renderer_factory(
      [&](Window&) { return std::make_unique<ChangeRenderer>(drawn, changes); });
  runner.set_frame_observer([&](SceneTree& tree, std::uint64_t) {
    // The observer first runs after frame 1 has been drawn, so the signal is first counted in
    // frame 2. That raises waited_on above 0 and stops a second connection, which would count each
    // later frame twice.
    if (waited_on == 0) tree.frame_post_draw.connect([&] { ++waited_on; });
  });
  const AppRunResult result = runner.run();
  // The first frame, the changes, the input's frame and the capture; nothing else.
  EXPECT_EQ(drawn, (std::vector<std::uint64_t>{1, 5, 6, 12, 20, 25}));
  EXPECT_EQ(result.frames_drawn, 6u);
  EXPECT_TRUE(result.screenshot_written) << result.screenshot_error;
  EXPECT_EQ(waited_on, 29u);  // connected after the first frame
  // Asked to, it draws them all.
  drawn.clear();
  // needs_frame still says yes for just three frames, yet all 30 are drawn: the option overrides
  // it. The second runner is built after the option is set.
  options.draw_unchanged_frames = true;
  AppRunner always(options);
  always.set_frame_renderer_factory(
      [&](Window&) { return std::make_unique<ChangeRenderer>(drawn, changes); });
  EXPECT_EQ(always.run().frames_drawn, 30u);
}

TEST_F(OffscreenRunTest, AScreenshotFrameAfterTheRunIsReported) {
  options.max_frames = 2;
  options.screenshot_path = folder / "late.png";
  options.screenshot_frame = 9;
  AppRunner runner(options);
  const AppRunResult result = runner.run();
  EXPECT_FALSE(result.screenshot_written);
  // Looks only for the frame number, so the rest of the message can be reworded freely.
  EXPECT_NE(result.screenshot_error.find("frame 9"), std::string::npos);
}

TEST_F(OffscreenRunTest, TheOffscreenSurfaceRefusesToResize) {
  // Its pbuffer cannot grow, so a resize would leave the viewport larger than the pixels.
  InputScript script = parse_input_script("frame 2 resize 200 300\n");
  ASSERT_TRUE(script.ok());
  options.input = std::move(script.events);
  options.max_frames = 3;
  options.screenshot_path = folder / "after-resize.png";
  // The capture comes one frame after the resize request, when a wrongly accepted size would show.
  options.screenshot_frame = 3;
  std::vector<Vector2i> viewports;
  AppRunner runner(options);
  runner.set_frame_observer(
      [&](SceneTree& tree, std::uint64_t) { viewports.push_back(tree.get_viewport_size()); });
  const AppRunResult result = runner.run();
  ASSERT_TRUE(result.screenshot_written) << result.screenshot_error;
  // Frame 1 runs before the request, frames 2 and 3 with it and after it; the three sizes must be
  // equal.
  EXPECT_EQ(viewports, (std::vector<Vector2i>(3, Vector2i(90, 160))));
  const auto png = read_png(options.screenshot_path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 90);
  EXPECT_EQ(png->height, 160);
}

TEST(OffscreenContext, EsFirstAndDesktopCoreAsFallback) {
  for (const bool try_gles : {true, false}) {
    WindowOptions window;
    window.size = {32, 16};
    window.hidden = true;
    window.resizable = false;
    window.high_dpi = false;
    window.vsync = false;
    window.try_gles = try_gles;
    std::string error;
    auto context = Window::open(window, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_EQ(context->is_gles(), try_gles);
    EXPECT_STREQ(context->shader_version_line(),
                 try_gles ? "#version 300 es" : "#version 330 core");
    EXPECT_EQ(context->framebuffer_size(), Vector2i(32, 16));
    EXPECT_TRUE(has_current_gl_functions());
    gl().ClearColor(0, 1, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    // Starts as zeros, so a read that wrote nothing fails the check for 255 in the green channel.
    std::uint8_t pixel[4] = {};
    gl().ReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL keeps an error until it is asked for, so one check after the read covers the clear as
    // well.
    EXPECT_EQ(gl_take_error(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
    // Destroying the window must drop the function table too; gl() may be used only while a
    // context lives. The second pass then starts without a table from the first.
    context.reset();
    EXPECT_FALSE(has_current_gl_functions());  // no dangling table after the context is gone
  }
}

TEST(OffscreenContext, HelperGivesAContextOfTheAskedSize) {
  std::string error;
  auto context = create_offscreen_gl_context({48, 24}, &error);
  ASSERT_NE(context, nullptr) << error;
  EXPECT_EQ(context->framebuffer_size(), Vector2i(48, 24));
  // The context has to stay in scope up to this call, because the table behind gl() goes away with
  // it.
  EXPECT_NE(gl().GetString(GL_VERSION), nullptr);
}

}  // namespace
}  // namespace engine
