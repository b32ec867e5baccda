#include "themes/retro-handheld/home/console_face_layers.hpp"

#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include "engine/os/resource_paths.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/home/home_band_free_rows.hpp"
#include "themes/art/opaque_picture.hpp"
#include "themes/retro-handheld/home/home_stage_windows.hpp"
#include "themes/retro-handheld/home/retro_home.hpp"
#include "themes/retro-handheld/home/still_console_face.hpp"
#include "themes/retro-handheld/home/texel_parts_rect.hpp"

namespace themes::retro {

namespace {

struct Layer {
  std::string_view key;
  engine::Rect2 design;
};
// Back to front; the face and its lit pixels first.
constexpr std::array<Layer, 5> kLayers{{
    {FACE_KEY, {0, 0, 941, 1672}},
    {LIT_PIXELS_KEY, {0, 0, 941, 1672}},
    {"01_logo__cropped", {126, 143, 694, 273}},
    {"07_three_gems__cropped", {266, 428, 411, 319}},
    {"08_score_crown__cropped", {291, 742, 114, 84}},
}};

std::string layer_path(std::string_view key) {
  return std::string(HOME_DIRECTORY) + std::string(key) + ".png";
}

// The layers' pictures, each read and decoded on a thread of its own; nothing when one is
// missing or no picture.
std::optional<std::vector<engine::Image>> decode_layers() {
  std::vector<std::future<std::optional<engine::Image>>> pending;
  for (const Layer& layer : kLayers) {
    pending.push_back(std::async(std::launch::async, [path = layer_path(layer.key)] {
      const auto bytes = engine::read_file_bytes(engine::resolve_resource_path(path));
      return bytes ? engine::decode_image(*bytes) : std::nullopt;
    }));
  }
  std::vector<engine::Image> images;
  bool all = true;
  for (auto& decoding : pending) {
    std::optional<engine::Image> image = decoding.get();
    all = all && image.has_value();
    images.push_back(image ? std::move(*image) : engine::Image{});
  }
  if (!all) return std::nullopt;
  return images;
}

// The still face of the layers' pictures, or nothing when they do not allow one: each must
// hold one texel a design pixel.
std::optional<StillConsoleFace> compose() {
  std::optional<std::vector<engine::Image>> art = decode_layers();
  if (!art) return std::nullopt;
  std::vector<FaceLayer> over;
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    const engine::Image& image = (*art)[i];
    const engine::Rect2& design = kLayers[i].design;
    if (float(image.width) != design.size.x || float(image.height) != design.size.y)
      return std::nullopt;
    if (i >= 2) over.push_back({&image, int(design.position.x), int(design.position.y)});
  }
  return still_console_face(std::move((*art)[0]), std::move((*art)[1]), over);
}

// A picture whose pixels are `image` at its first upload, made again from the files should
// they be read after they went.
std::shared_ptr<engine::Texture> still_texture(engine::Image image, bool lit) {
  const int width = image.width, height = image.height;
  auto held = std::make_shared<std::optional<engine::Image>>(std::move(image));
  return engine::Texture::on_first_use(width, height, false, [held, lit, width, height] {
    if (*held) {
      engine::Image first = std::move(**held);
      held->reset();
      return first;
    }
    std::optional<StillConsoleFace> again = compose();
    if (!again) return engine::Image::filled(width, height, 0x00000000u);
    return std::move(lit ? again->lit : again->face);
  });
}

TexelPartsRect* add_parts(RetroHome& home, std::string_view name,
                          std::shared_ptr<engine::Texture> texture,
                          std::vector<engine::Rect2> parts) {
  auto made = std::make_unique<TexelPartsRect>();
  made->set_name(std::string(name));
  made->set_texture(std::move(texture));
  made->set_parts(std::move(parts));
  made->set_expand_mode(engine::ExpandMode::IgnoreSize);
  made->set_stretch_mode(engine::StretchMode::Scale);
  made->set_mouse_filter(engine::MouseFilter::Ignore);
  made->set_texture_filter(engine::TextureFilter::Nearest);
  const engine::Rect2 rect = home_rect(0, 0, 941, 1672);
  made->set_position(rect.position);
  made->set_size(rect.size);
  made->hide();
  return home.add_child(std::move(made));
}

bool upright(const engine::Transform2D& t) {
  return t.x.y == 0.0f && t.y.x == 0.0f && t.x.x > 0.0f && t.y.y > 0.0f;
}

// What of `area` none of `covers` holds, as rectangles on the grid of their edges.
std::vector<engine::Rect2> uncovered(const engine::Rect2& area,
                                     const std::vector<engine::Rect2>& covers) {
  std::vector<float> xs{area.position.x, area.end().x}, ys{area.position.y, area.end().y};
  for (const engine::Rect2& c : covers) {
    for (float x : {c.position.x, c.end().x})
      if (x > area.position.x && x < area.end().x) xs.push_back(x);
    for (float y : {c.position.y, c.end().y})
      if (y > area.position.y && y < area.end().y) ys.push_back(y);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<engine::Rect2> out;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    const float cy = 0.5f * (ys[j] + ys[j + 1]);
    std::size_t run = xs.size();  // the first cell of the open run
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const engine::Vector2 centre(0.5f * (xs[i] + xs[i + 1]), cy);
      const bool held = std::any_of(covers.begin(), covers.end(),
                                    [&](const engine::Rect2& c) { return c.has_point(centre); });
      if (!held && run == xs.size()) run = i;
      if (held && run != xs.size()) {
        out.emplace_back(xs[run], ys[j], xs[i] - xs[run], ys[j + 1] - ys[j]);
        run = xs.size();
      }
    }
    if (run != xs.size()) out.emplace_back(xs[run], ys[j], xs.back() - xs[run], ys[j + 1] - ys[j]);
  }
  return out;
}

// The page's own opacity, every modulation above it included.
float shown_alpha(const engine::CanvasItem& item) {
  float alpha = item.get_self_modulate().a;
  for (const engine::CanvasItem* at = &item; at != nullptr; at = at->get_parent_item())
    alpha *= at->get_modulate().a;
  return alpha;
}

}  // namespace

std::optional<StillFaceNodes> add_console_face(RetroHome& home, bool still) {
  StillFaceNodes nodes;
  for (const Layer& layer : kLayers) nodes.plain.push_back(home.picture(layer.key, layer.design));
  std::optional<StillConsoleFace> face = still ? compose() : std::nullopt;
  if (!face) return std::nullopt;
  const std::shared_ptr<engine::Texture> picture = still_texture(std::move(face->face), false);
  nodes.body_texels = face->body;
  // Over the whole screen and opaque: whatever was drawn before it is left out.
  nodes.body = add_parts(home, STILL_FACE_NAME, picture, {});
  nodes.body->set_material(opaque_picture_material());
  nodes.windows = home.add_child(std::make_unique<HomeStageWindows>());
  nodes.windows->hide();
  nodes.full_windows = home.add_child(std::make_unique<HomeStageWindows>());
  nodes.full_windows->set_name(std::string(FULL_WINDOWS_NAME));
  nodes.full_windows->hide();
  nodes.corners = add_parts(home, FACE_CORNERS_NAME, picture, std::move(face->corners));
  nodes.lit = add_parts(home, STILL_LIT_NAME, still_texture(std::move(face->lit), true),
                        std::move(face->lit_parts));
  return nodes;
}

bool show_still_face(StillFaceNodes& nodes, const shell::HomeAtmosphere* stage,
                     engine::Vector2 viewport) {
  const auto shows = [&] {
    if (stage == nullptr || !stage->is_visible_in_tree() || !stage->material() ||
        stage->get_material() != stage->material() || shown_alpha(*nodes.body) < 1.0f)
      return false;
    const engine::Transform2D to_screen = nodes.body->get_global_transform_with_canvas();
    const engine::Transform2D stage_to_screen = stage->get_global_transform_with_canvas();
    const engine::Transform2D home_to_screen =
        nodes.windows->get_parent_item()->get_global_transform_with_canvas();
    if (!upright(to_screen) || !upright(stage_to_screen) || !upright(home_to_screen)) return false;
    const engine::Rect2 screen({}, viewport);
    if (!stage_to_screen.xform(engine::Rect2({}, stage->get_size())).grow(0.5f).encloses(screen))
      return false;
    const std::shared_ptr<engine::Texture>& texture = nodes.body->get_texture();
    const engine::Vector2 per_texel =
        nodes.body->get_size() / engine::Vector2(float(texture->width()), float(texture->height()));
    const engine::Rect2 local = to_screen.affine_inverse().xform(screen);
    const std::vector<engine::Rect2> body{{local.position / per_texel, local.size / per_texel}};
    if (nodes.body->parts() != body) nodes.body->set_parts(body);
    // The backdrop shows where the face is not opaque through and through, on its own
    // coordinates: the windows stand where the backdrop stands.
    std::vector<engine::Rect2> covers;
    for (const engine::Rect2& texels : nodes.body_texels)
      covers.push_back(
          to_screen.xform(engine::Rect2(texels.position * per_texel, texels.size * per_texel)));
    // Each window row in the program the backdrop draws it in: its band-free rows down to
    // their end, its own program below them, and all of it when its copy of the stage kept
    // what no band-free program leaves out (the Chrome mirror's strength from a round).
    const shell::HomeBandFreeRows& rows = stage->band_free_rows();
    const float band_free_end =
        rows.end() && rows.band_free_material() ? std::min(*rows.end(), stage->get_size().y) : 0.0f;
    const engine::Transform2D to_stage = stage_to_screen.affine_inverse();
    std::vector<engine::Rect2> band_free, in_full;
    for (const engine::Rect2& screen_window : uncovered(screen, covers)) {
      const engine::Rect2 window = to_stage.xform(screen_window);
      const float top = window.position.y, bottom = window.end().y;
      if (top < band_free_end)
        band_free.emplace_back(window.position.x, top, window.size.x,
                               std::min(bottom, band_free_end) - top);
      if (bottom > band_free_end) {
        const float from = std::max(top, band_free_end);
        in_full.emplace_back(window.position.x, from, window.size.x, bottom - from);
      }
    }
    const engine::Transform2D placed = home_to_screen.affine_inverse() * stage_to_screen;
    for (HomeStageWindows* windows : {nodes.windows, nodes.full_windows}) {
      windows->set_position(placed.origin);
      windows->set_scale({placed.x.x, placed.y.y});
      windows->set_size(stage->get_size());
    }
    nodes.windows->show_through(rows.band_free_material(), stage->get_color(),
                                std::move(band_free));
    nodes.full_windows->show_through(stage->material(), stage->get_color(), std::move(in_full));
    return true;
  }();
  for (engine::TextureRect* picture : nodes.plain) picture->set_visible(!shows);
  for (engine::CanvasItem* item :
       std::initializer_list<engine::CanvasItem*>{nodes.body, nodes.corners, nodes.lit})
    item->set_visible(shows);
  // A set of windows with none to draw stays out of the frame.
  for (HomeStageWindows* windows : {nodes.windows, nodes.full_windows})
    windows->set_visible(shows && !windows->windows().empty());
  return shows;
}

}  // namespace themes::retro
