/*
 * Holds the state of drawable items and works out their effective values by walking up the tree. A
 * setter stores its value and calls queue_redraw(), which flags the item, moves the canvas
 * revision and marks cached pictures above it dirty; update_draw_commands() later does the
 * recording. Moving an item takes a shorter path through notify_transform_changed(), as recorded
 * commands are in local space and stay valid. The screen transform, the revisions and the count of
 * cached items are shared by all items and are not synchronised between threads.
 */
#include "engine/render/canvas_item.hpp"

#include <algorithm>

#include "engine/render/picture_cache.hpp"

namespace engine {
namespace {
Transform2D g_screen_transform;
std::uint64_t g_canvas_revision = 1;
std::uint64_t g_content_revision = 1;
int g_cached_items = 0;  // while none exist, a change needs no walk up the tree
}  // namespace

std::uint64_t CanvasItem::canvas_revision() {
  return g_canvas_revision;
}

std::uint64_t CanvasItem::content_revision() {
  return g_content_revision;
}

// There is no item to walk up from here, so no picture is marked dirty. The content revision is
// what carries the news.
void CanvasItem::note_canvas_change() {
  ++g_canvas_revision;
  ++g_content_revision;
}

void CanvasItem::note_change_from(Node* start) {
  ++g_canvas_revision;
  if (g_cached_items == 0) return;
  // The walk does not stop at the first cached item, because an outer picture also contains what
  // the inner one shows.
  for (Node* n = start; n != nullptr; n = n->get_parent()) {
    auto* item = node_cast<CanvasItem>(n);
    if (item != nullptr && item->picture_) item->picture_->dirty = true;
  }
}

void CanvasItem::set_cached(bool cached) {
  // The early return keeps g_cached_items equal to the number of items holding a picture. Counting
  // the same item twice would leave the tree walk switched on for good.
  if (cached == is_cached()) return;
  if (cached) {
    picture_ = std::make_shared<PictureCache>();
    ++g_cached_items;
  } else {
    picture_.reset();
    --g_cached_items;
  }
  queue_redraw();
}

CanvasItem::~CanvasItem() {
  // An item destroyed while cached has to give back its count.
  if (picture_) --g_cached_items;
}

void CanvasItem::_exit_tree() {
  // Starts at the parent: the pictures above lose this item, while its own picture still shows the
  // same content.
  note_change_from(get_parent());
}

void CanvasItem::_child_order_changed() {
  note_change_from(this);
}

void CanvasItem::set_screen_transform(const Transform2D& transform) {
  if (g_screen_transform == transform) return;
  g_screen_transform = transform;
  note_canvas_change();
}
const Transform2D& CanvasItem::screen_transform() {
  return g_screen_transform;
}

void CanvasItem::set_visible(bool visible) {
  if (visible_ == visible) return;
  // Stored before the propagation, so code reached by it already reads the new visibility.
  visible_ = visible;
  queue_redraw();
  propagate_visibility_changed();
}

bool CanvasItem::is_visible_in_tree() const {
  if (!visible_ || !is_inside_tree()) return false;
  const Node* parent = get_parent();
  return parent == nullptr || parent->is_visible_in_tree();
}

void CanvasItem::set_modulate(Color color) {
  if (modulate_ == color) return;
  modulate_ = color;
  queue_redraw();
}

void CanvasItem::set_self_modulate(Color color) {
  if (self_modulate_ == color) return;
  self_modulate_ = color;
  queue_redraw();
}

Color CanvasItem::get_global_modulate() const {
  Color c = modulate_;
  for (const CanvasItem* p = get_parent_item(); p; p = p->get_parent_item()) c = c * p->modulate_;
  return c;
}

void CanvasItem::set_z_index(int z) {
  // Clamped before the comparison, so asking for 5000 when the index is already 4096 is no change.
  z = std::clamp(z, kCanvasItemZMin, kCanvasItemZMax);
  if (z_index_ == z) return;
  z_index_ = z;
  queue_redraw();
}

void CanvasItem::set_z_as_relative(bool relative) {
  z_relative_ = relative;
  queue_redraw();
}

// Adds ancestors until it has passed an absolute item, whose own index still counts. An item at 2
// under a relative parent at 3 under an absolute grandparent at 10 gets 15, and nothing higher up
// is added. Only the final sum is clamped, so partial sums may leave the range.
int CanvasItem::get_effective_z_index() const {
  int z = z_index_;
  const CanvasItem* item = this;
  while (item->z_relative_) {
    item = item->get_parent_item();
    if (!item) break;
    z += item->z_index_;
  }
  return std::clamp(z, kCanvasItemZMin, kCanvasItemZMax);
}

void CanvasItem::set_draw_behind_parent(bool behind) {
  behind_parent_ = behind;
  queue_redraw();
}

void CanvasItem::set_texture_filter(TextureFilter filter) {
  texture_filter_ = filter;
  queue_redraw();
}

TextureFilter CanvasItem::get_effective_texture_filter() const {
  for (const CanvasItem* item = this; item; item = item->get_parent_item())
    if (item->texture_filter_ != TextureFilter::Inherit) return item->texture_filter_;
  return TextureFilter::Linear;
}

void CanvasItem::set_texture_repeat(TextureRepeat repeat) {
  texture_repeat_ = repeat;
  queue_redraw();
}

TextureRepeat CanvasItem::get_effective_texture_repeat() const {
  for (const CanvasItem* item = this; item; item = item->get_parent_item())
    if (item->texture_repeat_ != TextureRepeat::Inherit) return item->texture_repeat_;
  return TextureRepeat::Clamp;
}

void CanvasItem::set_material(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  queue_redraw();
}

// An item's own material wins even when use_parent_material is set. The walk ends at the first
// item that has a material or does not defer to its parent, so the result can be null. The pointer
// is not owning and lasts only as long as the material it came from.
Material* CanvasItem::get_effective_material() const {
  const CanvasItem* item = this;
  while (item && item->use_parent_material_ && !item->material_) item = item->get_parent_item();
  return item ? item->material_.get() : nullptr;
}

void CanvasItem::set_clip_children(ClipChildren mode) {
  clip_children_ = mode;
  queue_redraw();
}

void CanvasItem::set_clip_corner_radii(const std::array<float, 4>& radii) {
  clip_radii_ = radii;
  queue_redraw();
}

void CanvasItem::set_clip_rect(const Rect2& rect) {
  clip_rect_ = rect;
  queue_redraw();
}

// Looks at the direct parent only. A plain node there gives nullptr, which ends the walks for
// modulation, z index, filter, repeat and material.
CanvasItem* CanvasItem::get_parent_item() const {
  return node_cast<CanvasItem>(get_parent());
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
  for (Node* n = get_parent(); n; n = n->get_parent())
    if (auto* layer = node_cast<CanvasLayer>(n)) return layer;
  return nullptr;
}

Transform2D CanvasItem::get_global_transform() const {
  // Each ancestor is multiplied on the left, so the item's own transform applies first. A child at
  // x 5 under a parent at x 10 with scale 2 ends up at 10 + 2 * 5 = 20.
  Transform2D t = get_transform();
  // Plain nodes between items pass the transform through; a canvas layer starts a new one.
  for (Node* n = get_parent(); n && !node_cast<CanvasLayer>(n); n = n->get_parent())
    if (auto* item = node_cast<CanvasItem>(n)) t = item->get_transform() * t;
  return t;
}

Transform2D CanvasItem::get_canvas_transform() const {
  const CanvasLayer* layer = get_canvas_layer();
  return layer ? layer->get_transform() : Transform2D();
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
  // Reads from right to left: local to canvas, canvas through its layer, then the window's
  // stretch.
  return g_screen_transform * get_canvas_transform() * get_global_transform();
}

Vector2 CanvasItem::make_screen_position_local(Vector2 screen) const {
  return get_global_transform_with_canvas().xform_inv(screen);
}

void CanvasItem::queue_redraw() {
  redraw_queued_ = true;
  note_change_from(this);
}

void CanvasItem::update_draw_commands() {
  // Cleared before drawing, so a redraw asked for while drawing stays queued for another pass.
  redraw_queued_ = false;
  clear_draw_commands();
  _draw();
  draw.emit();
  if (draw_delegate_) draw_delegate_(*this);
}

void CanvasItem::set_draw_delegate(std::function<void(CanvasItem&)> delegate) {
  draw_delegate_ = std::move(delegate);
  queue_redraw();
}

void CanvasItem::notify_transform_changed() {
  note_change_from(this);
  // Sent after the new values are stored, so listeners read the item's new transform.
  item_rect_changed.emit();
}

// --- Node2D ---------------------------------------------------------------------------------

// Setting what is already set is no change (animation code does it every frame).
void Node2D::set_position(Vector2 position) {
  if (position_ == position) return;
  position_ = position;
  notify_transform_changed();
}
void Node2D::set_rotation(float radians) {
  if (rotation_ == radians) return;
  rotation_ = radians;
  notify_transform_changed();
}
void Node2D::set_scale(Vector2 scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  notify_transform_changed();
}
void Node2D::set_skew(float radians) {
  if (skew_ == radians) return;
  skew_ = radians;
  notify_transform_changed();
}

Transform2D Node2D::get_transform() const {
  // Skew turns only the y axis. With rotation 0, a skew of 30 degrees and a y scale of 2, that
  // axis points at 120 degrees and is about (-1, 1.73).
  Transform2D t = Transform2D::from_components(rotation_, scale_, position_);
  if (skew_ != 0) {
    // Skew tilts the y axis away from perpendicular, keeping its length.
    t.y = Vector2::from_angle(rotation_ + 0.5f * kPi + skew_) * scale_.y;
  }
  return t;
}

void Node2D::set_transform(const Transform2D& transform) {
  // The fields are written directly instead of through the setters, so a change of several parts
  // sends one notification. There is no check for an equal value, so it is sent on every call.
  position_ = transform.origin;
  rotation_ = transform.get_rotation();
  scale_ = transform.get_scale();
  skew_ = 0;
  notify_transform_changed();
}

void Node2D::set_global_position(Vector2 position) {
  const CanvasItem* parent = get_parent_item();
  // The inverse of the parent's global transform turns the position into the parent's space, where
  // position_ lives.
  set_position(parent ? parent->get_global_transform().xform_inv(position) : position);
}

// --- CanvasLayer ----------------------------------------------------------------------------

void CanvasLayer::set_visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // A layer is not a CanvasItem, so it reports its change through the static call.
  CanvasItem::note_canvas_change();
  propagate_visibility_changed();
}

// Visibility still depends on the ancestors above the layer, although the transform walk of the
// items below stops at it.
bool CanvasLayer::is_visible_in_tree() const {
  if (!visible_ || !is_inside_tree()) return false;
  const Node* parent = get_parent();
  return parent == nullptr || parent->is_visible_in_tree();
}

}  // namespace engine
