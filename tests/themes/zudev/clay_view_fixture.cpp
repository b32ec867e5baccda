/*
 * Puts a clay view straight into a known picture and gives tests private copies of files they may
 * spoil. The scene builder writes into the view's own world, stain image and stain instances, so
 * the view must be set up first. The two folder types work by lifetime: the constructor fills a
 * temporary folder, the test damages it before the view loads from it, and the destructor deletes
 * it. The shader folder also swaps the process-wide resource roots while it lives.
 */
#include "clay_view_fixture.hpp"

#include <unistd.h>

#include <algorithm>

#include "engine/os/resource_paths.hpp"
#include "engine/render/image.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace themes::testing {
namespace {

const engine::Color kTints[] = {engine::Color::html("#2456AA"), engine::Color::html("#C94568"),
                                engine::Color::html("#4C8526"), engine::Color::html("#E3A33B")};

}  // namespace

void force_clay_scene(ClayView& view, int bodies, int stains) {
  // Nine forms spread over the board, or the board filled row by row.
  const int spread[] = {9, 12, 14, 19, 27, 36, 42, 45, 53};
  for (int k = 0; k < bodies; ++k) {
    // Ten or more bodies fill cells in order, so cell 10 gets form 1; up to nine, body k is form
    // k, and k = 4 stands in cell 27.
    const int cell = bodies <= 9 ? spread[k] : k % 64;
    const int form = bodies <= 9 ? k : cell % 9;
    auto* body = view.world->make_child<engine::MeshNode3D>("Tile_" + std::to_string(cell));
    body->set_mesh(view.forms[static_cast<std::size_t>(form)]);
    // The tint moves on by one per column and per row, so side-by-side tiles differ: cell 9 gives
    // 46 % 4 = 2, cell 10 gives 51 % 4 = 3.
    body->set_material(view.paint(form, kTints[(cell * 5 + cell / 8) % 4]));
    engine::Vector3 at = ClayView::cell_centre(cell % 8, cell / 8);
    // Lifts the body by its mesh's lowest point, so that it rests on the cell centre's height
    // whatever the form's origin.
    at.y -= view.bounds[static_cast<std::size_t>(form)].position.y;
    body->set_transform(engine::Transform3D(engine::Basis::from_scale({1, 1, 1.06f}), at));
  }
  // Stains: colour, then centre, radius and growth, then form and mixing; the tiles of their
  // 3 x 3 neighbourhoods (every tile of the board and its rim for a full set).
  engine::Image& image = view.stain_image();
  std::vector<int> cells;
  const int stain_cells[] = {0, 10, 21, 31, 40, 50, 58, 63};
  for (int k = 0; k < stains && k < 64; ++k) cells.push_back(stains <= 8 ? stain_cells[k] : k);
  std::vector<int> tiles;
  for (int cell : cells) {
    const int column = cell % 8, row = cell / 8;
    const engine::Color tint = kTints[cell % 4];
    const engine::Vector3 centre = ClayView::cell_centre(column, row);
    image.set_float_pixel(column, row,
                          {engine::Color::srgb_to_linear(tint.r), engine::Color::srgb_to_linear(tint.g),
                           engine::Color::srgb_to_linear(tint.b), 1.0f});
    image.set_float_pixel(column, row + 8,
                          {centre.x + 0.06f, centre.z - 0.04f, 0.76f + 0.045f * static_cast<float>(cell % 5), 1.0f});
    image.set_float_pixel(column, row + 16, {static_cast<float>(cell % 9), 0.15f * (cell % 3), 0, 0});
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Tiles form a 10 x 10 grid with a one-tile rim, hence the + 1: cell 0 itself is tile 11
        // and its neighbourhood starts at tile 0. Neighbourhoods overlap, so each tile is added
        // once.
        const int tile = (row + dy + 1) * 10 + (column + dx + 1);
        if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
      }
  }
  if (stains > 64) {  // every tile, as a fully stained board lays them out
    tiles.clear();
    for (int tile = 0; tile < 100; ++tile) tiles.push_back(tile);
  }
  for (std::size_t j = 0; j < tiles.size(); ++j) {
    // Undoes the rim offset: tile 0 becomes (-1, -1) and tile 99 becomes (8, 8).
    const int x = tiles[j] % 10 - 1, y = tiles[j] / 10 - 1;
    const engine::Vector3 centre = ClayView::cell_centre(x, y);
    view.stain_node->set_instance_transform(static_cast<int>(j),
                                            engine::Transform3D::from_translation({centre.x, 0, centre.z}));
    view.stain_node->set_instance_custom_data(static_cast<int>(j), {centre.x, centre.z, 0, 0});
  }
  view.stain_node->set_visible_instance_count(static_cast<int>(tiles.size()));
  view.stain_node->set_visible(!tiles.empty());
  // Set-up leaves the view and backdrop hidden and the viewport disabled, so all three are
  // switched on here.
  view.show();
  view.backdrop->show();
  view.vp->set_update_mode(engine::Viewport3DUpdate::Always);
}

ClayInstallCopy::ClayInstallCopy() {
  // The process id keeps test processes running side by side apart; one process should hold one
  // copy at a time.
  root = std::filesystem::temp_directory_path() / ("plinvor-clay-install-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(runtime());
  std::filesystem::copy(std::filesystem::path(PLINVOR_GENERATED_RES_DIR) / "themes/zudev/assets/runtime",
                        runtime(), std::filesystem::copy_options::recursive);
}

ClayInstallCopy::~ClayInstallCopy() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which would end the program from a
  // destructor.
  std::filesystem::remove_all(root, ignored);
}

ClayShaderFolder::ClayShaderFolder() : before(engine::resource_roots()) {
  root = std::filesystem::temp_directory_path() / ("plinvor-clay-shaders-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(zudev());
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PLINVOR_SOURCE_DIR) / "res/themes/zudev"))
    if (entry.path().extension() == ".glsl") std::filesystem::copy(entry.path(), zudev() / entry.path().filename());
  // Only this folder and the generated art: the source tree's copies are not found.
  std::vector<std::string> roots = {root.string(), PLINVOR_GENERATED_RES_DIR};
  engine::set_resource_roots(roots);
}

ClayShaderFolder::~ClayShaderFolder() {
  // The roots go back before the folder is deleted, so lookups don't point at a removed folder.
  engine::set_resource_roots(before);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace themes::testing
