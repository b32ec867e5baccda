/*
 * Collects the build's generated pictures and lays one page of them out as a labelled grid. The
 * first step scans the resource folder, sorts the paths and groups them by folder prefix into
 * titled pages that hold loaded textures. The second step takes those pages, reads no files itself
 * and adds nodes below a given root. The cell sizes follow from the sheet size, and a page of 30
 * pictures fills the grid.
 */
#include "dev/asset_contact_sheet.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/home/butter_wordmark.hpp"
#include "themes/zudev/clay_relief.hpp"

namespace dev {
namespace {

constexpr float MARGIN = 12.0f;
constexpr float HEADER = 64.0f;
// The width is (720 - 24) / 5 = 139.2 and the height (1280 - 64 - 12) / 6, about 200.7. Each cell
// draws 6 less both ways, which leaves the gap to its neighbours.
constexpr float CELL_W = (ASSET_SHEET_WIDTH - 2 * MARGIN) / ASSET_SHEET_COLUMNS;
constexpr float CELL_H = (ASSET_SHEET_HEIGHT - HEADER - MARGIN) / ASSET_SHEET_ROWS;
constexpr float LABEL_H = 34.0f;

struct Family {
  const char* title;
  const char* folder;  // resource folder prefix; empty for the compiled-in pictures
};

// The order here is the page order. A file belongs to a family when its path starts with the
// folder, so a picture outside these prefixes lands on no page. The trailing slash keeps a folder
// with a longer name from matching.
constexpr Family kFamilies[] = {
    {"Toybox", "themes/graphit/toybox/"},        {"Plüsch", "themes/pluesch/"},
    {"Retro", "themes/retro-handheld/art/"},     {"Retro-Startseite", "themes/retro-handheld/home/"},
    {"Eingebettet", ""},                         {"Bleistift", "themes/bleistift/"},
    {"Schriftzüge", "feedback/"},                {"Zudev", "themes/zudev/"},
};

bool is_picture(const std::filesystem::path& path) {
  return path.extension() == ".png" || path.extension() == ".webp";
}

// A small grey checkerboard, so transparent parts of a picture show as such.
std::shared_ptr<engine::Texture> checker() {
  engine::Image image = engine::Image::filled(16, 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Integer division makes squares of 8 pixels: x 3 and y 9 give 0 + 1, which is odd and takes
      // the lighter grey.
      const std::uint8_t v = ((x / 8 + y / 8) % 2) ? 0x5A : 0x48;
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 16 + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return engine::Texture::from_image(std::move(image));
}

std::string size_text(const engine::Texture& texture) {
  return std::to_string(texture.width()) + "×" + std::to_string(texture.height());
}

}  // namespace

std::vector<AssetSheetPage> asset_sheet_pages(const std::string& generated_res) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  // The error code ends the walk when the folder can't be opened, so a missing folder yields no
  // files and the compiled-in pictures still get their page.
  for (auto it = fs::recursive_directory_iterator(generated_res, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && is_picture(it->path()))
      files.push_back(fs::relative(it->path(), generated_res).generic_string());
  }
  // Directory order is unspecified; sorting keeps the sheet the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<AssetSheetPage> pages;
  const std::size_t per_page = ASSET_SHEET_COLUMNS * ASSET_SHEET_ROWS;
  for (const Family& family : kFamilies) {
    std::vector<AssetSheetItem> items;
    if (family.folder[0] == '\0') {
      items.push_back({"BUTTER_WORDMARK_PNG", engine::texture_from_base64_png(shell::BUTTER_WORDMARK_PNG)});
      items.push_back({"CLAY_RELIEF_PNG", engine::texture_from_base64_png(themes::CLAY_RELIEF_PNG)});
    } else {
      for (const std::string& file : files)
        if (file.starts_with(family.folder)) items.push_back({file, engine::load_texture(file)});
    }
    if (items.empty()) continue;
    // A page holds 30: with 20 on it, a family of 10 still joins, while one of 11 opens a new
    // page.
    if (pages.empty() || pages.back().items.size() + items.size() > per_page) pages.push_back({});
    AssetSheetPage& page = pages.back();
    page.title += (page.title.empty() ? "" : " · ") + std::string(family.title);
    for (AssetSheetItem& item : items) {
      if (page.items.size() == per_page) {
        pages.push_back({family.title, {}});
      }
      pages.back().items.push_back(std::move(item));
    }
  }
  return pages;
}

void build_asset_contact_sheet(engine::Node& root, const std::vector<AssetSheetPage>& pages, int page) {
  auto* background = root.make_child<engine::ColorRect>(engine::Color::hex_rgb(0x1E1F24));
  background->set_name("AssetSheetBackground");
  background->set_size({ASSET_SHEET_WIDTH, ASSET_SHEET_HEIGHT});
  const int count = static_cast<int>(pages.size());
  // The upper bound is kept at 1 or more because std::clamp needs it not below the lower one. Of 3
  // pages, page 9 gives index 2 and page 0 gives index 0.
  const int index = std::clamp(page, 1, std::max(count, 1)) - 1;
  auto* title = root.make_child<engine::Label>(
      count == 0 ? std::string("Keine erzeugten Bilder gefunden")
                 : "Plinvor · Erzeugte Bilder " + std::to_string(index + 1) + "/" + std::to_string(count));
  title->set_name("AssetSheetTitle");
  title->set_font_size(24);
  title->set_font_color(engine::Color::hex_rgb(0xF4F4F6));
  title->set_position({MARGIN, 8});
  title->set_size({ASSET_SHEET_WIDTH - 2 * MARGIN, 30});
  // With no pages, index 0 would already reach past the end of the list.
  if (count == 0) return;
  auto* families = root.make_child<engine::Label>(pages[static_cast<std::size_t>(index)].title);
  families->set_name("AssetSheetFamilies");
  families->set_font_size(15);
  families->set_font_color(engine::Color::hex_rgb(0xA9ABB3));
  families->set_position({MARGIN, 38});
  families->set_size({ASSET_SHEET_WIDTH - 2 * MARGIN, 22});

  const auto squares = checker();
  auto* cells = root.make_child<engine::Control>("AssetCells");
  cells->set_position({MARGIN, HEADER});
  int i = 0;
  for (const AssetSheetItem& item : pages[static_cast<std::size_t>(index)].items) {
    auto* cell = cells->make_child<engine::Control>("AssetCell " + item.path);
    // Item 7 goes to column 2, row 1, so x is 278.4 and y about 200.7, counted from the cells'
    // container.
    cell->set_position({(i % ASSET_SHEET_COLUMNS) * CELL_W, static_cast<float>(i / ASSET_SHEET_COLUMNS) * CELL_H});
    cell->set_size({CELL_W - 6, CELL_H - 6});
    auto* back = cell->make_child<engine::TextureRect>();
    back->set_texture(squares);
    back->set_stretch_mode(engine::StretchMode::Tile);
    back->set_expand_mode(engine::ExpandMode::IgnoreSize);
    back->set_size({CELL_W - 6, CELL_H - 6 - LABEL_H});
    auto* picture = cell->make_child<engine::TextureRect>();
    picture->set_name("AssetPicture");
    picture->set_texture(item.texture);
    picture->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
    picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
    picture->set_position({3, 3});
    // At least three units of checkerboard stay visible on each side.
    picture->set_size({CELL_W - 12, CELL_H - 12 - LABEL_H});
    const std::string name = std::filesystem::path(item.path).filename().string();
    auto* label = cell->make_child<engine::Label>(name);
    label->set_font_size(11);
    label->set_font_color(engine::Color::hex_rgb(0xE6E6EA));
    label->set_text_overrun(engine::TextOverrun::Ellipsis);
    label->set_clip_text(true);
    // The name takes 15 of the 34 units under the picture, starting 2 down, and the size line
    // follows right below it at 17.
    label->set_position({0, CELL_H - 6 - LABEL_H + 2});
    label->set_size({CELL_W - 6, 15});
    auto* size = cell->make_child<engine::Label>(size_text(*item.texture));
    size->set_font_size(10);
    size->set_font_color(engine::Color::hex_rgb(0x9A9CA5));
    size->set_position({0, CELL_H - 6 - LABEL_H + 17});
    size->set_size({CELL_W - 6, 14});
    ++i;
  }
}

}  // namespace dev
