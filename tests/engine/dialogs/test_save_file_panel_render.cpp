// The dialog drawn by the real renderer (Mesa's software GL, no display). Set
// PLINVOR_DIALOGS_SNAPSHOT=<file.png> to keep the picture for a look.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/window.hpp"
#include "engine/dialogs/in_game_save_file_dialog.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "gui_driver.hpp"
#include "temp_tree.hpp"

namespace engine {
namespace {

// Expects four bytes per pixel and a point inside the image. In an 800 pixel wide image (10, 10)
// starts at byte (10 * 800 + 10) * 4 = 32040. The stored alpha is ignored and 1 returned.
Color pixel(const Image& image, int x, int y) {
  const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
  return Color(image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f,
               1);
}

TEST(OffscreenSaveFilePanel, DrawsPanelFieldAndButtons) {
  std::string error;
  // The context must outlive the renderer and the target, so it is declared before them. Its own
  // size doesn't matter, since drawing goes to the target. A machine without GL skips the test,
  // but a renderer that can't be created fails it.
  auto window = create_offscreen_gl_context({64, 64}, &error);
  if (!window) GTEST_SKIP() << "no GL context: " << error;
  auto renderer = CanvasRenderer::create(window->shader_version_line(), &error);
  ASSERT_NE(renderer, nullptr) << error;
  constexpr int kWidth = 800, kHeight = 800;
  auto target = RenderTarget::create(kWidth, kHeight);
  ASSERT_NE(target, nullptr);

  testing::GuiDriver driver({kWidth, kHeight});
  auto* backdrop = driver.tree.get_root()->make_child<Control>();
  backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  SaveFileRequest request;
  request.title = "Diagnose-ZIP speichern";
  request.filter_description = "ZIP-Diagnose";
  request.proposed_name = "Plinvor-Diagnose.zip";
  testing::TempTree files;
  request.filters = {"*.zip"};
  request.folder = files.root;
  request.allow_folder_change = true;
  request.dialog_name = "DiagnosticSaveFile";
  InGameSaveFileDialog dialogs(backdrop);
  // Nothing here waits for an answer, so no callback is given. The panel must exist as soon as
  // this returns, as no frame is run before drawing.
  dialogs.ask(request, nullptr);
  SaveFilePanel* panel = dialogs.open_panel();
  ASSERT_NE(panel, nullptr);

  // Bound before rendering so that the drawing lands in the target that is read back.
  target->bind();
  renderer->set_clear_color(Color::hex_rgb(0x3C8DBC));
  renderer->render(*driver.tree.get_root(), kWidth, kHeight);
  const Image image = target->read_pixels();
  ASSERT_EQ(image.width, kWidth);
  if (const char* keep = std::getenv("PLINVOR_DIALOGS_SNAPSHOT")) write_png_file(keep, image);

  const Rect2 frame(panel->panel()->get_global_position(), panel->panel()->get_size());
  // Outside the panel the backdrop dims the clear colour; inside the panel is white.
  const Color outside = pixel(image, 10, 10);
  // The clear colour's blue is 0xBC, about 0.74, so a value under 0.6 proves the dimming.
  EXPECT_LT(outside.b, 0.6f);
  const Color inside = pixel(image, int(frame.position.x) + 6, int(frame.get_center().y));
  // Pure white would sum to 3.
  EXPECT_GT(inside.r + inside.g + inside.b, 2.8f);
  // The Save button is blue.
  const Control* ok = panel->ok_button();
  // The point lies 6 units in from the button's left edge at half its height, mapped from the
  // button's own coordinates to the screen.
  const Vector2 ok_centre = ok->get_global_transform().xform(Vector2(6, ok->get_size().y / 2));
  const Color blue = pixel(image, int(ok_centre.x), int(ok_centre.y));
  EXPECT_GT(blue.b, blue.r + 0.3f);
}

}  // namespace
}  // namespace engine
