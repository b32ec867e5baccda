/*
 * Turns anchors and offsets into a control's rect and keeps the state around it: minimum size,
 * transform, focus, event acceptance and fonts. Rect changes end in apply_anchors, which stores
 * the new rect before it tells listeners and child controls, so a resize travels down the tree.
 * Code that starts from a wanted rect goes the other way through offsets_from_rect first. Focus
 * and event acceptance are file-wide state, shared by all controls.
 */
#include "engine/render/control.hpp"

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control_focus.hpp"
#include "engine/render/text_translation.hpp"

namespace engine {
namespace {
WeakRef<Control> g_focus_owner;
Control* g_accepting = nullptr;  // control whose event is being delivered
bool g_accepted = false;
}  // namespace

Control* focus_owner() {
  return g_focus_owner.get();
}
void begin_event_delivery(Control* control) {
  g_accepting = control;
  g_accepted = false;
}
bool end_event_delivery() {
  g_accepting = nullptr;
  // Reads the answer and clears it in one step, so acceptance cannot leak into the next delivery.
  return std::exchange(g_accepted, false);
}

Control::Control() = default;
Control::Control(std::string name) : CanvasItem(std::move(name)) {}
Control::~Control() = default;

void Control::set_anchor(Side side, float anchor) {
  anchors_[side] = anchor;
  apply_anchors();
}

void Control::set_offset(Side side, float offset) {
  offsets_[side] = offset;
  apply_anchors();
}

namespace {
// Values are in the order left, top, right, bottom, as fractions of the parent's area. Equal
// values on an axis pin the control to a point, different ones stretch it.
std::array<float, 4> preset_anchors(LayoutPreset p) {
  switch (p) {
    case LayoutPreset::TopLeft:
      return {0, 0, 0, 0};
    case LayoutPreset::TopRight:
      return {1, 0, 1, 0};
    case LayoutPreset::BottomLeft:
      return {0, 1, 0, 1};
    case LayoutPreset::BottomRight:
      return {1, 1, 1, 1};
    case LayoutPreset::CenterLeft:
      return {0, 0.5f, 0, 0.5f};
    case LayoutPreset::CenterTop:
      return {0.5f, 0, 0.5f, 0};
    case LayoutPreset::CenterRight:
      return {1, 0.5f, 1, 0.5f};
    case LayoutPreset::CenterBottom:
      return {0.5f, 1, 0.5f, 1};
    case LayoutPreset::Center:
      return {0.5f, 0.5f, 0.5f, 0.5f};
    case LayoutPreset::LeftWide:
      return {0, 0, 0, 1};
    case LayoutPreset::TopWide:
      return {0, 0, 1, 0};
    case LayoutPreset::RightWide:
      return {1, 0, 1, 1};
    case LayoutPreset::BottomWide:
      return {0, 1, 1, 1};
    case LayoutPreset::VCenterWide:
      return {0.5f, 0, 0.5f, 1};
    case LayoutPreset::HCenterWide:
      return {0, 0.5f, 1, 0.5f};
    case LayoutPreset::FullRect:
      return {0, 0, 1, 1};
  }
  return {};
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset) {
  anchors_ = preset_anchors(preset);
  // The anchors change but the rect stays: for x = 10, width 50 and a parent 200 wide, FullRect
  // yields a left offset of 10 and a right offset of 60 - 200 = -140.
  offsets_from_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset) {
  anchors_ = preset_anchors(preset);
  const Vector2 min = get_combined_minimum_size();
  const Vector2 size(std::max(size_.x, min.x), std::max(size_.y, min.y));
  // Wide axes stretch (offsets 0); point anchors keep the size, centred on the anchor.
  for (int axis = 0; axis < 2; ++axis) {
    const float begin = anchors_[axis], end = anchors_[axis + 2];
    const float extent = axis == 0 ? size.x : size.y;
    if (begin != end) {
      offsets_[axis] = 0;
      offsets_[axis + 2] = 0;
    } else {
      // Shifts back by the anchor's share of the extent, which keeps the control inside its parent
      // at the edges. A width of 80 gives offsets -40 and 40 at anchor 0.5, and -80 and 0 at
      // anchor 1.
      const float start = -extent * begin;
      offsets_[axis] = start;
      offsets_[axis + 2] = start + extent;
    }
  }
  apply_anchors();
}

// The area that anchors are fractions of: the parent control, else the viewport, else, outside a
// tree, the control's own size. A viewport 1280 pixels wide under a screen scale of 2 counts as
// 640 units; the small floor keeps a zero scale from dividing by zero.
Vector2 Control::parent_area_size() const {
  if (const auto* parent = dynamic_cast<const Control*>(get_parent())) return parent->size_;
  if (const SceneTree* tree = get_tree()) {
    const Vector2i vp = tree->get_viewport_size();
    // Viewport pixels into canvas units of the screen transform.
    const Vector2 scale = CanvasItem::screen_transform().get_scale();
    return {static_cast<float>(vp.x) / std::max(1e-6f, std::fabs(scale.x)),
            static_cast<float>(vp.y) / std::max(1e-6f, std::fabs(scale.y))};
  }
  return size_;
}

// The one place where the rect is derived. Anchors 0 and 1 with offsets 10 and -10 in a parent 200
// wide give 10 to 190, a width of 180. If the minimum is larger, the begin edge stays and the
// control grows right and down.
void Control::apply_anchors() {
  const Vector2 area = parent_area_size();
  const Vector2 begin(anchors_[SIDE_LEFT] * area.x + offsets_[SIDE_LEFT],
                      anchors_[SIDE_TOP] * area.y + offsets_[SIDE_TOP]);
  const Vector2 end(anchors_[SIDE_RIGHT] * area.x + offsets_[SIDE_RIGHT],
                    anchors_[SIDE_BOTTOM] * area.y + offsets_[SIDE_BOTTOM]);
  const Vector2 min = get_combined_minimum_size();
  const Vector2 size(std::max(end.x - begin.x, min.x), std::max(end.y - begin.y, min.y));
  const bool size_changed = size != size_;
  const bool moved = begin != position_;
  // Stored before anything is emitted, so handlers and children that read the rect see the new
  // one.
  position_ = begin;
  size_ = size;
  if (size_changed) {
    queue_redraw();
    resized.emit();
    _size_changed();
    // Children re-anchor against the new size, each passing it on only if its own size changes,
    // which is where the walk down ends.
    for (Node* child : get_children())
      if (auto* c = dynamic_cast<Control*>(child)) c->on_parent_resized();
  }
  // Layout code sets the same rect again and again; only a real change is news.
  if (moved || size_changed) notify_transform_changed();
}

void Control::on_parent_resized() {
  apply_anchors();
}

// The inverse of apply_anchors: for the same parent area, applying these offsets gives back the
// current rect, unless the minimum size enlarges it.
void Control::offsets_from_rect() {
  const Vector2 area = parent_area_size();
  offsets_[SIDE_LEFT] = position_.x - anchors_[SIDE_LEFT] * area.x;
  offsets_[SIDE_TOP] = position_.y - anchors_[SIDE_TOP] * area.y;
  offsets_[SIDE_RIGHT] = position_.x + size_.x - anchors_[SIDE_RIGHT] * area.x;
  offsets_[SIDE_BOTTOM] = position_.y + size_.y - anchors_[SIDE_BOTTOM] * area.y;
}

void Control::set_rect_internal(Vector2 position, Vector2 size) {
  const Vector2 old_position = position_, old_size = size_;
  position_ = position;
  size_ = size;
  // The offsets hold the requested size even when the minimum enforces a larger one, so the
  // control can shrink back to it once the minimum drops.
  offsets_from_rect();
  // So apply_anchors sees the change: it emits `resized` and tells of the move.
  position_ = old_position;
  size_ = old_size;
  apply_anchors();
}

void Control::set_position(Vector2 position) {
  set_rect_internal(position, size_);
}
void Control::set_size(Vector2 size) {
  set_rect_internal(position_, size);
}

void Control::set_global_position(Vector2 position) {
  const CanvasItem* parent = get_parent_item();
  // Only the position is mapped into the parent's space; this control's own rotation, scale and
  // pivot play no part.
  set_position(parent ? parent->get_global_transform().xform_inv(position) : position);
}

void Control::set_rotation(float radians) {
  if (rotation_ == radians) return;
  rotation_ = radians;
  notify_transform_changed();
}
void Control::set_scale(Vector2 scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  notify_transform_changed();
}
void Control::set_pivot_offset(Vector2 pivot) {
  if (pivot_ == pivot) return;
  pivot_ = pivot;
  notify_transform_changed();
}

Transform2D Control::get_transform() const {
  // Translate to the pivot, rotate and scale there, then move back.
  const Transform2D around = Transform2D::from_components(rotation_, scale_, position_ + pivot_);
  return around * Transform2D::from_translation(-pivot_);
}

void Control::set_custom_minimum_size(Vector2 size) {
  custom_minimum_size_ = size;
  update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
  const Vector2 own = get_minimum_size();
  // Each axis takes the larger value, so a custom size can raise the minimum but not lower it
  // below what the control itself needs.
  return {std::max(own.x, custom_minimum_size_.x), std::max(own.y, custom_minimum_size_.y)};
}

void Control::update_minimum_size() {
  // Handlers of the signal below, such as a parent's sort, may lead back here; the flag makes that
  // inner call do nothing. The rect is updated before the signal, so listeners find a size that
  // already meets the new minimum.
  if (in_layout_) return;
  in_layout_ = true;
  apply_anchors();
  minimum_size_changed.emit();
  queue_redraw();
  in_layout_ = false;
}

void Control::set_h_size_flags(int flags) {
  h_flags_ = flags;
  // Flags and the stretch ratio do not alter this control's own minimum; the signal is simply what
  // a parent container listens to for a new layout.
  minimum_size_changed.emit();
}
void Control::set_v_size_flags(int flags) {
  v_flags_ = flags;
  minimum_size_changed.emit();
}
void Control::set_stretch_ratio(float ratio) {
  stretch_ratio_ = ratio;
  minimum_size_changed.emit();
}

void Control::set_focus_mode(FocusMode mode) {
  focus_mode_ = mode;
  if (mode == FocusMode::None && has_focus()) release_focus();
}

void Control::grab_focus() {
  if (focus_mode_ == FocusMode::None || has_focus()) return;
  if (Control* old = g_focus_owner.get()) {
    // Cleared before the callbacks, so has_focus() is already false while the old owner is told of
    // its loss. The new owner is set only after that.
    g_focus_owner.reset();
    old->_focus_changed(false);
    old->queue_redraw();
    old->focus_exited.emit();
  }
  g_focus_owner = WeakRef<Control>(this);
  _focus_changed(true);
  queue_redraw();
  focus_entered.emit();
}

void Control::release_focus() {
  if (!has_focus()) return;
  g_focus_owner.reset();
  _focus_changed(false);
  queue_redraw();
  focus_exited.emit();
}

bool Control::has_focus() const {
  return g_focus_owner.get() == this;
}

void Control::set_tooltip_text(std::string_view text) {
  tooltip_ = translate_text(text);
}

void Control::accept_event() {
  // A call outside a delivery has no effect.
  if (g_accepting) g_accepted = true;
}

void Control::set_font_override(std::shared_ptr<Font> font) {
  font_override_ = std::move(font);
  update_minimum_size();
}

void Control::set_theme_default_font(std::shared_ptr<Font> font) {
  theme_default_font_ = std::move(font);
  update_minimum_size();
  // Every control below picks the new default up on its next layout and redraw.
  std::vector<Node*> stack = get_children();
  // Walks through plain nodes as well, so controls nested beneath them are reached too.
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (auto* c = dynamic_cast<Control*>(n)) c->update_minimum_size();
    for (Node* child : n->get_children()) stack.push_back(child);
  }
}

std::shared_ptr<Font> Control::get_theme_font() const {
  // The override counts for this control alone, whereas a theme default is inherited from the
  // nearest control at or above this one. The global default comes last.
  if (font_override_) return font_override_;
  for (const Node* n = this; n; n = n->get_parent())
    if (const auto* c = dynamic_cast<const Control*>(n); c && c->theme_default_font_)
      return c->theme_default_font_;
  return default_font();
}

void Control::_enter_tree() {
  CanvasItem::_enter_tree();
  // Anchors applied outside the tree may have had only the control's own size to work from; the
  // real area is known now.
  apply_anchors();
}

void Control::_notification(int what) {
  // Top-level controls follow the viewport.
  if (what == NOTIFICATION_WM_SIZE_CHANGED && !dynamic_cast<Control*>(get_parent()))
    apply_anchors();
}

}  // namespace engine
