// contact-sheet OUT.png [--size WxH] [--columns N] TILE.png...: lays the tiles, all of one size,
// out on one sheet in the order given and writes it as a PNG.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contact_sheet.hpp"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "contact-sheet: %s\n", message.c_str());
  return 1;
}

// Accepts 1 to 8192 per side. The numbers go straight into the caller's variables, even when the
// result is false, so the caller must give up then.
bool parse_size(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0 &&
         width <= 8192 && height <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: contact-sheet OUT.png [--size WxH] [--columns N] TILE.png...");
  const std::string out = argv[1];
  contact_sheet::SheetLayout layout;
  std::vector<engine::Image> tiles;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (!parse_size(argv[++i], layout.width, layout.height)) return fail("bad --size");
    } else if (arg == "--columns" && i + 1 < argc) {
      // atoi yields 0 for text that is no number, which the range check below refuses.
      layout.columns = std::atoi(argv[++i]);
      if (layout.columns <= 0 || layout.columns > 16) return fail("bad --columns");
    } else {
      // Anything not taken as an option is a tile path. Options may stand between tiles, because
      // the layout is used only after the loop.
      const auto bytes = engine::read_file_bytes(arg);
      std::optional<engine::Image> image =
          bytes ? engine::decode_png(*bytes) : std::optional<engine::Image>();
      if (!image) return fail("cannot read the picture " + arg);
      tiles.push_back(std::move(*image));
    }
  }
  std::string error;
  // A command line with options but no tiles gets this far and ends with compose's "no tiles"
  // message.
  const std::optional<engine::Image> sheet = contact_sheet::compose(layout, tiles, error);
  if (!sheet) return fail(error);
  if (!engine::write_png_file(out, *sheet)) return fail("cannot write " + out);
  return 0;
}
