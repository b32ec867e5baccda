/*
 * Swaps groups of unchanging sibling controls for one prerendered texture each, and swaps back as
 * soon as something about them changes. `keep` registers a group and places a hidden picture
 * beside it; from then on `sync` runs as a frame processor while the node is in the tree. It has
 * `state_of` boil the group's looks down to a list of numbers, where an empty list means the group
 * must stay live. When the list has held still long enough, `make` draws the group into a canvas
 * and `show` hides the items in favour of the picture. The same list later tells whether an
 * earlier picture fits again.
 */
#include "shell/home/home_still_pictures.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace shell {
namespace {

using engine::Transform2D;
using engine::Vector2;

// Draws what a live item last drew, with the item's own modulation and sampling: the item's
// stand-in inside the picture's canvas.
class DrawnCopy final : public engine::Node2D {
 public:
  // The properties are copied once, at construction, so a changed item needs a new copy. The
  // item's visibility is left out on purpose: the live item is hidden while its picture stands in
  // for it. The transform is the one within the parent; the content node adds the way to the
  // screen.
  explicit DrawnCopy(const engine::Control& item) : item_(&item) {
    set_name("StillCopy");
    set_transform(item.get_transform());
    set_modulate(item.get_modulate());
    set_self_modulate(item.get_self_modulate());
    set_material(item.get_material());
    set_texture_filter(item.get_effective_texture_filter());
    set_texture_repeat(item.get_effective_texture_repeat());
  }

 protected:
  // Replays the item's recorded commands, setting the transform of each one before its body. An
  // item that has gone leaves the copy blank.
  void _draw() override {
    const engine::Control* item = item_.get();
    if (item == nullptr) return;
    for (const engine::DrawCommand& command : item->draw_commands()) {
      draw_set_transform_matrix(command.transform);
      record(command.body);
    }
  }

 private:
  engine::WeakRef<const engine::Control> item_;
};

// Compares floats by bit pattern instead of by value: 1.0f becomes 0x3F800000. A NaN then equals
// itself, so it cannot make a state differ from itself for ever.
std::uint64_t bits(float v) {
  return std::bit_cast<std::uint32_t>(v);
}

void add(std::vector<std::uint64_t>& state, const Transform2D& t) {
  for (float v : {t.x.x, t.x.y, t.y.x, t.y.y, t.origin.x, t.origin.y}) state.push_back(bits(v));
}

void add(std::vector<std::uint64_t>& state, engine::Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) state.push_back(bits(v));
}

// The address tells textures apart and the version tells when the same texture object has new
// content. Null is recorded as two zeros.
void add(std::vector<std::uint64_t>& state, const engine::Texture* texture) {
  state.push_back(reinterpret_cast<std::uintptr_t>(texture));
  state.push_back(texture != nullptr ? texture->version() : 0);
}

void add(std::vector<std::uint64_t>& state, engine::Vector2 v) {
  state.push_back(bits(v.x));
  state.push_back(bits(v.y));
}

void add(std::vector<std::uint64_t>& state, const engine::Rect2& r) {
  add(state, r.position);
  add(state, r.size);
}

template <class T>
void add_all(std::vector<std::uint64_t>& state, const std::vector<T>& values) {
  // The count goes in first so that neighbouring lists cannot run into each other. Two points and
  // one colour both flatten to four numbers, so without counts "two points, no colours" could look
  // like "no points, one colour".
  state.push_back(values.size());
  for (const T& v : values) add(state, v);
}

// What the commands draw, value for value; false for text, whose shaping is not compared.
bool add_commands(std::vector<std::uint64_t>& state,
                  const std::vector<engine::DrawCommand>& commands) {
  state.push_back(commands.size());
  for (const engine::DrawCommand& command : commands) {
    add(state, command.transform);
    // The kind of command is recorded too, as two kinds may carry the same numbers.
    state.push_back(command.body.index());
    bool known = true;
    std::visit(
        [&](const auto& body) {
          using Body = std::decay_t<decltype(body)>;
          if constexpr (std::is_same_v<Body, engine::PolygonCommand>) {
            add_all(state, body.points);
            add_all(state, body.colors);
            add_all(state, body.uvs);
            add(state, body.texture.get());
            state.push_back(body.antialiased);
          } else if constexpr (std::is_same_v<Body, engine::PolylineCommand>) {
            add_all(state, body.points);
            add_all(state, body.colors);
            state.insert(state.end(), {bits(body.width), std::uint64_t(body.closed),
                                       std::uint64_t(body.antialiased)});
          } else if constexpr (std::is_same_v<Body, engine::TextureRectCommand>) {
            add(state, body.texture.get());
            add(state, body.rect);
            add(state, body.source);
            add(state, body.modulate);
            state.insert(state.end(), {std::uint64_t(body.tile), std::uint64_t(body.clip_uv),
                                       std::uint64_t(body.transpose)});
          } else if constexpr (std::is_same_v<Body, engine::MeshCommand>) {
            add_all(state, body.points);
            add_all(state, body.uvs);
            add_all(state, body.colors);
            state.push_back(body.indices.size());
            for (int i : body.indices) state.push_back(std::uint64_t(std::uint32_t(i)));
            add(state, body.texture.get());
          } else if constexpr (std::is_same_v<Body, engine::SoftSpotCommand>) {
            add(state, body.center);
            state.push_back(bits(body.radius));
            add(state, body.color);
          } else if constexpr (std::is_same_v<Body, engine::RoundedRectCommand>) {
            add(state, body.rect);
            for (float v : body.radii) state.push_back(bits(v));
            add(state, body.color);
            add(state, body.inner_color);
            for (float v : body.border) state.push_back(bits(v));
            state.insert(state.end(),
                         {bits(body.feather), std::uint64_t(body.antialiased),
                          std::uint64_t(std::uint32_t(body.corner_detail)), bits(body.aa_width),
                          std::uint64_t(body.core_covered), std::uint64_t(body.edge_covered)});
            add(state, body.covered_inside);
            for (float v : body.covered_inside_radii) state.push_back(bits(v));
          } else {
            // Text and any command type not listed above end up here and keep the item live. A new
            // command type must be added above, with all the fields that affect its drawing,
            // before items using it can become pictures.
            known = false;
          }
        },
        command.body);
    // `state` is left half filled here; the caller throws it away and returns an empty one.
    if (!known) return false;
  }
  return true;
}

bool untinted(engine::Color c) {
  return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}

// A copy replays the item's own commands and not those of its children, so an item with a drawable
// child, even a hidden one, cannot be replaced. Looking at direct children is enough to decide
// that.
bool has_drawn_children(const engine::Node& item) {
  for (engine::Node* child : item.get_children())
    if (dynamic_cast<engine::CanvasItem*>(child) != nullptr) return true;
  return false;
}

engine::CanvasItem* parent_item(const engine::Control& item) {
  return dynamic_cast<engine::CanvasItem*>(item.get_parent());
}

}  // namespace

HomeStillPictures::HomeStillPictures() : engine::Node("HomeStillPictures") {}

HomeStillPictures::~HomeStillPictures() {
  // Taken out alone, the page lives on and gets its live parts back. Destroyed with the page
  // (the parent still set), the page is half torn down and none of it may be touched.
  if (get_parent() != nullptr) return;
  for (auto& part : parts_) show(*part, false);
}

void HomeStillPictures::_enter_tree() {
  if (has_processor_) return;
  // After the tweens: a press squash or a pulse started this frame is already seen.
  processor_ = get_tree()->add_frame_processor([this](double, bool) { sync(); });
  has_processor_ = true;
}

void HomeStillPictures::_exit_tree() {
  if (!has_processor_) return;
  get_tree()->remove_frame_processor(processor_);
  has_processor_ = false;
}

// Does nothing if no item is left after dropping nulls, if the first has no parent, or if the
// items have different parents. One picture replaces the whole group, so it needs one parent, one
// coordinate system and one place in the drawing order. List the items from back to front, since
// `make` adds their copies in that order.
void HomeStillPictures::keep(std::vector<engine::Control*> items, engine::Control* focus_owner,
                             bool unscaled_only) {
  std::erase(items, nullptr);
  if (items.empty() || items.front()->get_parent() == nullptr) return;
  engine::Node& parent = *items.front()->get_parent();
  for (engine::Control* item : items)
    if (item->get_parent() != &parent) return;
  auto part = std::make_unique<Part>();
  for (engine::Control* item : items) part->items.emplace_back(item);
  part->focus_owner = focus_owner;
  part->unscaled_only = unscaled_only;
  // What is drawn into the picture takes its place from the content's transform alone.
  const engine::PictureCanvas canvas = engine::add_picture_canvas(*this, "StillPicture");
  part->canvas = canvas.canvas;
  part->content = canvas.content;
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name("StillPicture");
  // `make` sizes the picture to match its pixels, so the texture's own size must have no say in
  // it.
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  // Texel for pixel.
  picture->set_texture_filter(engine::TextureFilter::Nearest);
  picture->set_draw_behind_parent(items.front()->is_draw_behind_parent());
  picture->set_z_index(items.front()->get_z_index());
  picture->hide();
  engine::TextureRect* placed = parent.add_child(std::move(picture));
  // Right after the first item, the picture takes over the group's place among the siblings:
  // surface 0 and glyph 1 become surface 0, picture 1, glyph 2. A sibling between two of the items
  // would be drawn above the whole picture.
  parent.move_child(placed, items.front()->get_index() + 1);
  part->picture = placed;
  parts_.push_back(std::move(part));
}

// An empty result means "draw live". It cannot be mistaken for a real state, because a group that
// passes the first checks always records at least the six numbers of its screen transform.
std::vector<std::uint64_t> HomeStillPictures::state_of(const Part& part) {
  std::vector<std::uint64_t> state;
  engine::TextureRect* picture = part.picture.get();
  if (picture == nullptr || part.items.empty()) return {};
  const engine::Control* first = part.items.front().get();
  engine::CanvasItem* parent = first != nullptr ? parent_item(*first) : nullptr;
  if (parent == nullptr || !parent->is_visible_in_tree()) return {};
  // A picture shown tinted would darken its see-through texels.
  if (!untinted(picture->get_global_modulate()) || !untinted(picture->get_self_modulate()))
    return {};
  if (const engine::Control* focus = part.focus_owner.get(); focus != nullptr && focus->has_focus())
    return {};
  // Upright on screen, so the picture can lie texel for pixel.
  const Transform2D to_screen = parent->get_global_transform_with_canvas();
  // Rejects rotation, skew, mirroring and zero scale. Writing the test as `!(scale > 0)` also
  // rejects NaN, which `scale <= 0` would let through.
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || !(to_screen.x.x > 0.0f) ||
      !(to_screen.y.y > 0.0f))
    return {};
  if (part.unscaled_only && (to_screen.x.x != 1.0f || to_screen.y.y != 1.0f)) return {};
  // With the screen transform in the state, moving or scaling the parent counts as a change, so a
  // button being squashed goes live.
  add(state, to_screen);
  for (const auto& ref : part.items) {
    engine::Control* item = ref.get();
    // An item that was freed or moved to another parent makes the group unfit for a picture, since
    // the picture stays with the first parent.
    if (item == nullptr || item->get_parent() != first->get_parent()) return {};
    // The items are hidden while their picture shows them.
    if (!part.showing && !item->is_visible()) return {};
    if (has_drawn_children(*item)) return {};
    add(state, item->get_transform());
    state.push_back(bits(item->get_size().x));
    state.push_back(bits(item->get_size().y));
    add(state, item->get_modulate());
    add(state, item->get_self_modulate());
    state.push_back(std::uint64_t(item->get_effective_texture_filter()));
    state.push_back(std::uint64_t(item->get_effective_texture_repeat()));
    state.push_back(std::uint64_t(item->get_z_index()));
    const auto* shaded = dynamic_cast<const engine::ShaderMaterial*>(item->get_material().get());
    // The changes of a material that is not a `ShaderMaterial` could not be noticed here, so such
    // an item stays live.
    if (item->get_material() != nullptr && shaded == nullptr) return {};
    if (shaded != nullptr) {
      // A shader that reads the time changes its output while all the numbers recorded here stay
      // the same, so a picture of it would freeze the effect.
      if (shaded->get_shader() == nullptr || shaded->get_shader()->reads_time()) return {};
      state.push_back(reinterpret_cast<std::uintptr_t>(shaded));
      state.push_back(shaded->version());
      // Textures among the shader parameters are recorded on their own, so that new content in one
      // counts even if the material's version stays put.
      for (const auto& [name, value] : shaded->parameters())
        if (const auto* t = std::get_if<engine::ShaderTexture>(&value); t && t->texture)
          add(state, t->texture.get());
    }
    // Hidden items are not drawn, so what they would draw is recorded here.
    if (item->is_redraw_queued()) item->update_draw_commands();
    if (!add_commands(state, item->draw_commands())) return {};
  }
  return state;
}

// Runs once a frame over the groups. A new state resets the count and the same state raises it:
// were `QUIET_FRAMES` 3, the picture would be made on the fourth frame in a row with equal values.
// Whether items or picture are showing is not part of the state; otherwise showing the picture
// would itself count as a change and undo it.
void HomeStillPictures::sync() {
  // One picture a frame: the page's first frames also link the effects' programs.
  bool made = false;
  for (auto& owned : parts_) {
    Part& part = *owned;
    std::vector<std::uint64_t> state = state_of(part);
    if (state.empty()) {
      // The count starts afresh, but `made_state` is kept, so a group that was live just for a
      // while, for instance through focus, gets its old picture back without a new drawing.
      show(part, false);
      part.state.clear();
      part.quiet = 0;
      continue;
    }
    // Back to what the picture shows (a press released, a pulse ended): it stands at once.
    if (part.made && state == part.made_state) {
      show(part, true);
      continue;
    }
    // The picture no longer matches, so the live items come back at once and stay for as long as
    // the new state is being watched.
    show(part, false);
    if (state != part.state) {
      part.state = std::move(state);
      part.quiet = 0;
      continue;
    }
    if (part.quiet < QUIET_FRAMES) ++part.quiet;
    // A group that is ready while another was made this frame keeps its full count and tries again
    // on the next frame.
    if (part.quiet < QUIET_FRAMES || made) continue;
    made = true;
    make(part);
    part.made_state = part.state;
    show(part, true);
  }
}

// Call it right after `state_of` gave a non-empty state: that has checked the picture, the parent
// and each item, which are used here without null checks.
void HomeStillPictures::make(Part& part) {
  engine::Control* first = part.items.front().get();
  engine::CanvasItem* parent = parent_item(*first);
  const Transform2D to_screen = parent->get_global_transform_with_canvas();
  // The bounds start inside out, so the first item sets both corners.
  Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  for (const auto& ref : part.items) {
    const engine::Control* item = ref.get();
    const engine::Rect2 on_screen =
        to_screen.xform(item->get_transform().xform(engine::Rect2({}, item->get_size())));
    low = {std::min(low.x, on_screen.position.x), std::min(low.y, on_screen.position.y)};
    high = {std::max(high.x, on_screen.end().x), std::max(high.y, on_screen.end().y)};
  }
  // Every pixel the items touch but none they reach only by the last bits of a sum, from an
  // even pixel, so that the rasteriser's 2 x 2 blocks fall as they do on screen.
  constexpr float kGrid = 1.0f / 1024.0f;
  // The small tolerance swallows rounding noise: a left edge at 12.9995 counts as 13, not 12, and
  // a right edge at 50.0004 as 50, not 51.
  Vector2 from{std::floor(low.x + kGrid), std::floor(low.y + kGrid)};
  // Steps odd starts down to even, here 13 to 12, for a width of 50 - 12 = 38. It also steps down
  // for negative numbers, as -3 & 1 is 1 and gives -4.
  from = {from.x - float(int(from.x) & 1), from.y - float(int(from.y) & 1)};
  const Vector2 to{std::ceil(high.x - kGrid), std::ceil(high.y - kGrid)};
  // Items without any extent would give a size of zero, so the canvas gets at least one pixel each
  // way.
  part.canvas->set_size(std::max(1, int(to.x - from.x)), std::max(1, int(to.y - from.y)));
  // Blending onto a clear canvas leaves colours already multiplied by their alpha; the mark keeps
  // them from being multiplied a second time when the picture is drawn.
  part.canvas->texture()->set_premultiplied(true);
  for (engine::Node* old : part.content->get_children()) part.content->remove_child(old);
  // Maps the parent's coordinates to the screen and then shifts them so that `from` falls on the
  // canvas's top left pixel.
  part.content->set_transform(to_screen.translated(-from));
  for (const auto& ref : part.items)
    part.content->add_child(std::make_unique<DrawnCopy>(*ref.get()));
  part.canvas->request_update();
  engine::TextureRect* picture = part.picture.get();
  picture->set_texture(part.canvas->texture());
  // The picture sits inside the parent, so its screen corners are taken back into the parent's
  // coordinates. At scale 2 and origin 10, pixels 12 to 50 become 1 to 20; drawn again, those 19
  // units cover 38 pixels, one for each texel.
  const Vector2 start = to_screen.xform_inv(from), end = to_screen.xform_inv(to);
  picture->set_position(start);
  picture->set_size(end - start);
  part.made = true;
  ++made_;
}

// Items and picture swap visibility together, so the group is not drawn twice. Setting the items
// visible on the way back is right because `state_of` accepts a live group only if its items were
// visible. While the picture shows, their visibility belongs to this class.
void HomeStillPictures::show(Part& part, bool picture) {
  if (part.showing == picture) return;
  part.showing = picture;
  for (const auto& ref : part.items)
    if (engine::Control* item = ref.get()) item->set_visible(!picture);
  if (engine::TextureRect* shown = part.picture.get()) shown->set_visible(picture);
}

int HomeStillPictures::showing() const {
  return int(std::count_if(parts_.begin(), parts_.end(), [](const auto& p) { return p->showing; }));
}

}  // namespace shell
