// The clay scene's pure maths: the board surface, the receiver and its photo mapping, the
// generated lumps and the layout that puts the 3D board under the 2D one.
#include <gtest/gtest.h>

#include <cmath>

#include "themes/zudev/view/clay_forms.hpp"
#include "themes/zudev/view/clay_frame.hpp"
#include "themes/zudev/view/clay_layout.hpp"
#include "themes/zudev/view/clay_surface.hpp"

namespace themes {
namespace {

using engine::Vector2;

TEST(ClayBoardSurface, WellsWallsAndRimStandAtTheirHeights) {
  EXPECT_NEAR(ClayFrame::Z_STEP, 1.04 / std::cos(0.2343), 1e-6);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const auto c = ClayFrame::cell_centre(column, row);
      EXPECT_NEAR(board_height({c.x, c.z}), 0.015f, 1e-6f) << column << "," << row;
    }
  struct Case {
    Vector2 p;
    float height;
  };
  const float edge_z = 4 * ClayFrame::Z_STEP;
  const float cx = -3.64f, cz = -3.5f * ClayFrame::Z_STEP;  // the centre of cell 0
  const Case cases[] = {
      {{0, 0}, 0.17f},                  // four cells meet
      {{4.2f, 0}, 0.17f},               // beside the board
      {{0, edge_z + 0.01f}, 0.17f},
      {{-9, 9}, 0.17f},
      {{cx + 0.349f, cz}, 0.015f},      // still on the well floor
      {{cx + 0.45f, cz}, 0.1206f},
      {{cx + 0.50f, cz}, 0.1680f},
      {{cx + 0.511f, cz}, 0.17f},
      {{cx - 0.45f, cz}, 0.1206f},      // symmetric
  };
  for (const Case& c : cases) EXPECT_NEAR(board_height(c.p), c.height, 2e-4f) << c.p.x << "," << c.p.y;
  // Continuous across the board's edge.
  EXPECT_NEAR(board_height({4.159f, cz}), board_height({4.161f, cz}), 1e-4f);
  EXPECT_NEAR(board_height({cx, -edge_z + 0.001f}), 0.17f, 1e-4f);
}

TEST(ClayBoardSurface, RoundedBoxIsASignedDistance) {
  EXPECT_NEAR(rounded_box({0, 0}, {1, 1}, 0.2f), -1.0f, 1e-6f);
  EXPECT_NEAR(rounded_box({1, 0}, {1, 1}, 0.2f), 0.0f, 1e-6f);
  EXPECT_NEAR(rounded_box({1.5f, 0}, {1, 1}, 0.2f), 0.5f, 1e-6f);
  // The corner is cut by the radius.
  EXPECT_NEAR(rounded_box({1, 1}, {1, 1}, 0.2f), 0.2f * (std::sqrt(2.0f) - 1.0f), 1e-5f);
}

TEST(ClayReceiver, GridCountsHeightsAndPhotoMapping) {
  const engine::MeshArrays arrays = receiver_arrays();
  EXPECT_EQ(arrays.validate(), "");
  ASSERT_EQ(arrays.vertex_count(), 6561u);
  EXPECT_EQ(arrays.indices.size(), 12800u * 3);
  // Corners of the grid, and the board centre on vertex (40, 40).
  EXPECT_NEAR(arrays.positions.front().x, -5.2f, 1e-5f);
  EXPECT_NEAR(arrays.positions.front().z, -5.34607f, 1e-4f);
  EXPECT_NEAR(arrays.positions.back().x, 5.2f, 1e-5f);
  const auto centre = arrays.positions[40 * 81 + 40];
  EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
  EXPECT_NEAR(centre.y, 0.17f, 1e-6f);
  for (const auto& n : arrays.normals) ASSERT_EQ(n.y, 1.0f);
  const Vector2 uv = receiver_uv(0.0f, 0.0f, 0.015f);
  EXPECT_NEAR(uv.x, 0.501991f, 1e-6f);
  EXPECT_NEAR(uv.y, 0.515564f, 1e-6f);
  // A wall vertex is mapped where the camera ray through it meets the well floors.
  const Vector2 wall = receiver_uv(0.0f, 0.0f, 0.17f);
  EXPECT_NEAR((uv.y - wall.y) * ClayFrame::Z_STEP * 1285.0f / 137.0f,
              std::tan(ClayFrame::TILT) * 0.155f, 1e-5f);
  // Every triangle faces up.
  for (std::size_t i = 0; i < arrays.indices.size(); i += 3) {
    const auto& a = arrays.positions[arrays.indices[i]];
    const auto n = (arrays.positions[arrays.indices[i + 1]] - a)
                       .cross(arrays.positions[arrays.indices[i + 2]] - a);
    ASSERT_GT(n.y, 0.0f) << "triangle " << i / 3;
  }
}

TEST(ClayForms, NineLumpsEachSitInOneWellAndFaceOutwards) {
  for (int form = 0; form < 9; ++form) {
    const engine::MeshArrays arrays = clay_form_arrays(form);
    ASSERT_EQ(arrays.validate(), "") << form;
    engine::AABB box = engine::AABB(arrays.positions.front(), {});
    for (const auto& p : arrays.positions) box = box.expand(p);
    // Inside one well's outline (0.998 x 1.026) with a little air, and standing proud of the rim.
    EXPECT_LT(box.size.x, 0.95f) << form;
    EXPECT_LT(box.size.z, 0.98f) << form;
    EXPECT_GT(box.size.x, 0.70f) << form;
    EXPECT_GT(box.size.y, 0.28f) << form;
    // Closed and wound outwards: the signed volume is positive and close to a rounded block's.
    float volume = 0.0f;
    for (std::size_t i = 0; i < arrays.indices.size(); i += 3) {
      const auto& a = arrays.positions[arrays.indices[i]];
      const auto& b = arrays.positions[arrays.indices[i + 1]];
      const auto& c = arrays.positions[arrays.indices[i + 2]];
      volume += a.dot(b.cross(c)) / 6.0f;
    }
    const float block = box.size.x * box.size.y * box.size.z;
    EXPECT_GT(volume, 0.6f * block) << form;
    EXPECT_LT(volume, block) << form;
  }
  // Seeded: the same lump twice, a different lump per form.
  EXPECT_EQ(clay_form_arrays(3).positions, clay_form_arrays(3).positions);
  EXPECT_NE(clay_form_arrays(3).positions, clay_form_arrays(4).positions);
}

TEST(ClayLayout, NominalAndScaledWindows) {
  const ClayLayoutInput nominal{.logical_size = {664, 1230},
                                .board_position = {37, 300},
                                .layout_scale = 1280.0f / 1230.0f,
                                .window_scale = 1.0f,
                                .visible_size = {720, 1280}};
  const ClayLayout layout = clay_layout(nominal);
  EXPECT_NEAR(layout.render_scale, 1.0406504f, 1e-6f);
  EXPECT_EQ(layout.display.position, Vector2(-64, -64));
  EXPECT_EQ(layout.display.size, Vector2(792, 1358));
  EXPECT_EQ(layout.viewport, engine::Vector2i(824, 1413));
  EXPECT_NEAR(layout.camera_size, 19.085405f, 1e-4f);
  EXPECT_EQ(layout.backdrop_size, Vector2(720, 1280));
  // The bottom of the centre well lands on the 2D board's centre pixel, and every cell centre
  // on its well up to the rounding of the picture's size.
  const auto view = clay_camera_view(layout);
  const Vector2 centre = view.project({0, 0.015f, 0});
  EXPECT_NEAR(centre.x, 396 * 1.0406504f, 0.01f);
  EXPECT_NEAR(centre.y, 659 * 1.0406504f, 0.01f);
  const Vector2 cell0 = view.project(ClayFrame::cell_centre(0, 0));
  EXPECT_NEAR(cell0.x, (37 + 36 + 64) * 1.0406504f, 0.5f);
  EXPECT_NEAR(cell0.y, (300 + 36 + 64) * 1.0406504f, 0.5f);
  // Laying out again from the same input gives the same camera.
  EXPECT_TRUE(clay_layout(nominal).camera.is_equal_approx(layout.camera, 1e-6f));

  struct Case {
    float window_scale;
    float render_scale;
    engine::Vector2i viewport;
  };
  const Case cases[] = {{2.0f, 2.0813008f, {1648, 2826}}, {3.0f, 2.25f, {1782, 3056}},
                        {0.3f, 0.5f, {396, 679}}};
  for (const Case& c : cases) {
    ClayLayoutInput input = nominal;
    input.window_scale = c.window_scale;
    const ClayLayout scaled = clay_layout(input);
    EXPECT_NEAR(scaled.render_scale, c.render_scale, 1e-6f) << c.window_scale;
    EXPECT_EQ(scaled.viewport, c.viewport) << c.window_scale;
    EXPECT_NEAR(scaled.camera_size, 19.085405f, 1e-4f) << c.window_scale;
  }
}

}  // namespace
}  // namespace themes
