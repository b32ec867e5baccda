/*
 * Routes input to controls. A pointer query builds a front-to-back list of controls from the scene
 * tree and picks the first that takes pointers, contains the point and is not clipped away there;
 * the event then climbs from it through parent controls. A press stores its target as captured,
 * and later motion and the release go to that capture until the release clears it, unless a scroll
 * container takes the drag over. Hovered and captured controls are weak references, because
 * handlers may free them.
 */
#include "engine/render/gui.hpp"

#include <algorithm>

#include "engine/render/containers.hpp"
#include "engine/render/control_focus.hpp"

namespace engine {
namespace {

struct HitEntry {
  Control* control;
  int layer;
  int z;
  std::uint64_t seq;
};

void gather(Node* node, int layer, int parent_z, std::uint64_t& seq, std::vector<HitEntry>& out,
            std::vector<std::pair<CanvasLayer*, Node*>>& layers);

// One node and its subtree, in drawing order: children drawn behind it come first.
void gather_node(Node* child, int layer, int parent_z, std::uint64_t& seq,
                 std::vector<HitEntry>& out, std::vector<std::pair<CanvasLayer*, Node*>>& layers) {
  // A canvas layer is only noted here, since its contents sort by the layer's own number and start
  // again from z 0. The caller walks it later.
  if (auto* cl = dynamic_cast<CanvasLayer*>(child)) {
    layers.emplace_back(cl, child);
    return;
  }
  auto* item = dynamic_cast<CanvasItem*>(child);
  // A hidden item drops its whole subtree, canvas layers inside it included.
  if (item && !item->is_visible()) return;
  int z = parent_z;
  // With a parent at z 2, a relative index of 3 gives 5 and an absolute one gives 3.
  if (item) z = item->is_z_relative() ? parent_z + item->get_z_index() : item->get_z_index();
  std::vector<Node*> front;
  for (Node* g : child->get_children()) {
    auto* gi = dynamic_cast<CanvasItem*>(g);
    if (gi && gi->is_draw_behind_parent())
      gather_node(g, layer, z, seq, out, layers);
    else
      front.push_back(g);
  }
  // The number is taken between the children behind and those in front, so a higher seq means
  // drawn later within the same layer and z.
  if (auto* c = dynamic_cast<Control*>(child)) out.push_back({c, layer, z, seq++});
  for (Node* g : front) gather_node(g, layer, z, seq, out, layers);
}

void gather(Node* node, int layer, int parent_z, std::uint64_t& seq, std::vector<HitEntry>& out,
            std::vector<std::pair<CanvasLayer*, Node*>>& layers) {
  for (Node* child : node->get_children()) gather_node(child, layer, parent_z, seq, out, layers);
}

// Maps the space that the control's position is expressed in to the screen. Without a parent item
// this is the canvas transform followed by the screen transform.
Transform2D parent_canvas_transform(const Control& control) {
  if (const CanvasItem* parent = control.get_parent_item())
    return parent->get_global_transform_with_canvas();
  return CanvasItem::screen_transform() * control.get_canvas_transform();
}

// True if no clipping control above this one excludes the point. The walk ends at the nearest
// canvas layer, so controls beyond it do not clip.
bool inside_clipping_ancestors(const Control& control, Vector2 screen) {
  for (const Node* n = control.get_parent(); n && !dynamic_cast<const CanvasLayer*>(n);
       n = n->get_parent()) {
    const auto* c = dynamic_cast<const Control*>(n);
    if (c && c->is_clipping_contents() && !c->has_point(Gui::unscaled_local(*c, screen)))
      return false;
  }
  return true;
}

}  // namespace

Gui::Gui(SceneTree& tree) : tree_(tree) {
  tree_.set_gui_input_stage(this);
}

Gui::~Gui() {
  // Another stage may have been installed since, and that one must stay in place.
  if (tree_.get_gui_input_stage() == this) tree_.set_gui_input_stage(nullptr);
}

Vector2 Gui::unscaled_local(const Control& control, Vector2 screen) {
  // If the parent space equals the screen and the control sits at (100, 50), the screen point
  // (130, 70) becomes (30, 20).
  return parent_canvas_transform(control).xform_inv(screen) - control.get_position();
}

// Lists the controls under visible items and layers, topmost first. Hit testing, the modal search
// and focus movement all build on this order.
std::vector<Control*> Gui::hit_order() const {
  std::vector<HitEntry> entries;
  std::vector<std::pair<CanvasLayer*, Node*>> layers;
  std::uint64_t seq = 0;
  Node* root = tree_.get_root();
  if (!root) return {};
  gather(root, 0, 0, seq, entries, layers);
  // Walking a layer can append nested layers to this same vector, so the loop uses an index and
  // rereads the size; iterators would be invalidated when it grows.
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].first->is_visible()) continue;
    gather(layers[i].second, layers[i].first->get_layer(), 0, seq, entries, layers);
  }
  // Reverses drawing order: higher layer, then higher z, then the control drawn later.
  std::stable_sort(entries.begin(), entries.end(), [](const HitEntry& a, const HitEntry& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.z != b.z) return a.z > b.z;
    return a.seq > b.seq;
  });
  std::vector<Control*> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(e.control);
  return out;
}

Control* Gui::modal_root() const {
  for (Control* c : hit_order())
    if (c->is_modal() && c->is_visible_in_tree()) return c;
  return nullptr;
}

// Finds the topmost modal first, because it decides which of the other controls may be hit at all.
Control* Gui::find_control_at(Vector2 screen) const {
  const auto order = hit_order();
  Control* modal = nullptr;
  for (Control* c : order)
    if (c->is_modal() && c->is_visible_in_tree()) {
      modal = c;
      break;
    }
  for (Control* c : order) {
    if (c->get_mouse_filter() == MouseFilter::Ignore || !c->can_process()) continue;
    if (modal && c != modal && !modal->is_ancestor_of(c)) continue;
    if (!c->has_point(unscaled_local(*c, screen))) continue;
    if (!inside_clipping_ancestors(*c, screen)) continue;
    return c;
  }
  // With a modal open, a point that hits nothing inside it still yields the modal, so the controls
  // beneath receive nothing. Otherwise this is null.
  return modal;
}

void Gui::move_focus(int direction) {
  // Tree order (the reverse of hit order), confined to an open modal.
  auto order = hit_order();
  std::reverse(order.begin(), order.end());
  Control* modal = modal_root();
  std::vector<Control*> focusable;
  for (Control* c : order)
    if (c->get_focus_mode() == FocusMode::All && c->is_visible_in_tree() && c->can_process() &&
        (!modal || modal == c || modal->is_ancestor_of(c)))
      focusable.push_back(c);
  if (focusable.empty()) return;
  const auto it = std::find(focusable.begin(), focusable.end(), focus_owner());
  // Without a current entry, forward starts at -1 so that the step lands on 0, and backward starts
  // at 0 so that it wraps to the last.
  std::ptrdiff_t index = it == focusable.end() ? (direction > 0 ? -1 : 0) : it - focusable.begin();
  const auto n = static_cast<std::ptrdiff_t>(focusable.size());
  // The added n makes the remainder non-negative: going back from 0 among 3 controls gives (-1 +
  // 3) % 3 = 2.
  index = ((index + direction) % n + n) % n;
  focusable[static_cast<std::size_t>(index)]->grab_focus();
}

std::string Gui::get_tooltip_at(Vector2 screen) const {
  for (Control* c = find_control_at(screen); c; c = dynamic_cast<Control*>(c->get_parent()))
    if (!c->get_tooltip_text().empty()) return c->get_tooltip_text();
  return {};
}

CursorShape Gui::get_cursor_shape() const {
  const Control* c = hovered_.get();
  return c ? c->get_default_cursor_shape() : CursorShape::Arrow;
}

// Sends the event to one control in its unscaled local space and returns what end_event_delivery
// reports. The handler and the signal both run between the begin and end calls, the handler first.
bool Gui::deliver(Control* control, const InputEvent& screen_event) {
  if (!control->can_process()) return false;
  const Transform2D to_local = Transform2D::from_translation(-control->get_position()) *
                               parent_canvas_transform(*control).affine_inverse();
  auto local = screen_event.xformed_by(to_local);
  begin_event_delivery(control);
  control->_gui_input(*local);
  control->gui_input.emit(*local);
  return end_event_delivery();
}

// Climbs from the target until a control accepts the event, has the Stop filter or is freed. It
// ends at the first parent that is not a control. True means the event is used up.
bool Gui::deliver_chain(Control* target, const InputEvent& screen_event) {
  for (Control* c = target; c; c = dynamic_cast<Control*>(c->get_parent())) {
    if (c->get_mouse_filter() == MouseFilter::Ignore) continue;
    // The handler may delete this control, so the weak reference is checked before its filter or
    // parent is read.
    WeakRef<Control> alive(c);
    const bool accepted = deliver(c, screen_event);
    if (!alive.get()) return true;  // freed by its own handler
    if (accepted || c->get_mouse_filter() == MouseFilter::Stop) return true;
  }
  return false;
}

// Lets the scroll containers above a control, nearest first, claim the pointer. The walk passes
// through nodes that are not controls. A claim moves the capture to the container and tells the
// previously captured control that its pointer was cancelled.
bool Gui::offer_to_scrollers(Control* from, const InputEvent& screen_event) {
  for (Node* n = from ? from->get_parent() : nullptr; n; n = n->get_parent()) {
    auto* scroll = dynamic_cast<ScrollContainer*>(n);
    if (!scroll || !scroll->can_process()) continue;
    const Transform2D to_local = Transform2D::from_translation(-scroll->get_position()) *
                                 parent_canvas_transform(*scroll).affine_inverse();
    if (scroll->intercept_pointer(*screen_event.xformed_by(to_local))) {
      if (Control* captured = captured_.get(); captured && captured != scroll)
        captured->_pointer_cancelled();
      captured_ = WeakRef<Control>(scroll);
      return true;
    }
  }
  return false;
}

void Gui::set_hovered(Control* control) {
  Control* old = hovered_.get();
  if (old == control) return;
  // The new value is stored before any callback runs, so handlers that ask for the hovered control
  // already see it.
  hovered_ = WeakRef<Control>(control);
  if (old) {
    old->_mouse_exit();
    old->mouse_exited.emit();
  }
  if (control) {
    control->_mouse_enter();
    control->mouse_entered.emit();
  }
}

void Gui::gui_input(InputEvent& event) {
  if (auto* mb = event.as<InputEventMouseButton>()) {
    const bool wheel = mb->button_index >= MouseButton::WheelUp;
    // A wheel event goes this way even when it is not a press, so it never touches the capture.
    if (mb->pressed || wheel) {
      Control* target = find_control_at(mb->position);
      set_hovered(target);
      if (!target) return;
      if (mb->pressed && !wheel) {
        // Clicking gives focus to the first focusable control up the chain, or drops it.
        Control* focusable = target;
        while (focusable && focusable->get_focus_mode() == FocusMode::None)
          focusable = dynamic_cast<Control*>(focusable->get_parent());
        if (focusable)
          focusable->grab_focus();
        else if (Control* owner = focus_owner())
          owner->release_focus();
        // The scrollers see the press before the target does, but the capture goes to the target
        // whatever they answer. They can still claim the pointer on later motion.
        offer_to_scrollers(target, *mb);
        captured_ = WeakRef<Control>(target);
      }
      if (wheel) {
        // Wheel steps bubble up until someone (usually a scroll area) takes them.
        for (Control* c = target; c; c = dynamic_cast<Control*>(c->get_parent())) {
          // Unlike the ordinary chain, a Stop filter does not end the climb here; only acceptance
          // does. A button inside a scroll area therefore does not block scrolling.
          if (c->get_mouse_filter() != MouseFilter::Ignore && deliver(c, *mb)) {
            event.set_handled();
            return;
          }
        }
        return;
      }
      if (deliver_chain(target, *mb)) event.set_handled();
      return;
    }
    // Release: the control that took the press gets it, wherever the pointer is now.
    Control* captured = captured_.get();
    // Cleared before delivery, so the handlers of the release already see no capture.
    captured_.reset();
    if (captured) {
      if (!dynamic_cast<ScrollContainer*>(captured)) {
        if (offer_to_scrollers(captured, *mb)) {
          // The scroller that took the release has just made itself the capture, which must not
          // outlive the release.
          captured_.reset();
          event.set_handled();
          return;
        }
      }
      if (auto* scroll = dynamic_cast<ScrollContainer*>(captured)) {
        const Transform2D to_local = Transform2D::from_translation(-scroll->get_position()) *
                                     parent_canvas_transform(*scroll).affine_inverse();
        scroll->intercept_pointer(*mb->xformed_by(to_local));
      } else {
        deliver(captured, *mb);
      }
      event.set_handled();
      // Hover is worked out again after the release, because its handlers may have moved, hidden
      // or freed controls.
      set_hovered(find_control_at(mb->position));
      return;
    }
    if (Control* target = find_control_at(mb->position); target && deliver_chain(target, *mb))
      event.set_handled();
    return;
  }
  if (auto* mm = event.as<InputEventMouseMotion>()) {
    // Hover follows the pointer during a drag too, although the motion itself goes to the captured
    // control.
    set_hovered(find_control_at(mm->position));
    if (Control* captured = captured_.get()) {
      if (auto* scroll = dynamic_cast<ScrollContainer*>(captured)) {
        const Transform2D to_local = Transform2D::from_translation(-scroll->get_position()) *
                                     parent_canvas_transform(*scroll).affine_inverse();
        scroll->intercept_pointer(*mm->xformed_by(to_local));
        event.set_handled();
        return;
      }
      // Each motion is offered to the scrollers before the captured control gets it, which is how
      // a press on a child can turn into a scroll.
      if (offer_to_scrollers(captured, *mm)) {
        event.set_handled();
        return;
      }
      deliver(captured, *mm);
      event.set_handled();
      return;
    }
    // Read again through the weak reference, since an enter or exit handler may have freed the
    // control.
    if (Control* target = hovered_.get(); target && deliver_chain(target, *mm)) event.set_handled();
    return;
  }
  if (auto* key = event.as<InputEventKey>()) {
    Control* modal = modal_root();
    Control* owner = focus_owner();
    // Tab is taken before the focused control sees it, and counts as handled even if there is
    // nothing to focus.
    if (key->pressed && key->keycode == Key::Tab) {
      move_focus(key->modifiers.shift ? -1 : 1);
      event.set_handled();
      return;
    }
    // A focused control outside the open modal gets no keys.
    if (owner && owner->is_visible_in_tree() &&
        (!modal || modal == owner || modal->is_ancestor_of(owner))) {
      if (deliver(owner, *key)) {
        event.set_handled();
        return;
      }
    }
    if (modal && deliver(modal, *key)) event.set_handled();
  }
}

}  // namespace engine
