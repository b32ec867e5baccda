/*
 * Lays out child controls, with minimum sizes flowing up through get_minimum_size and rects
 * flowing down through sort_children. Setters, resizes, tree entry and child signals lead to
 * queue_sort, which runs the layout at once instead of deferring it. Each sort_children reads the
 * children's combined minimum sizes and gives them rects through fit_child_in_rect or place_child.
 * When the layout is done, queue_sort emits minimum_size_changed, and an enclosing container that
 * watches this one sorts itself in turn. The scroll area uses the same path: its offset is just a
 * negative child position.
 */
#include "engine/render/containers.hpp"

#include <algorithm>
#include <numeric>

namespace engine {

Container::Container() {
  set_mouse_filter(MouseFilter::Pass);
  // Emitted for additions, removals and moves, inside a tree or not.
  child_order_changed.connect(this, [this] {
    // The handler is not told which child changed, so the whole list is offered again; watch_child
    // skips those already connected.
    for (Node* child : get_children()) watch_child(child);
    queue_sort();
  });
}
Container::Container(std::string name) : Container() {
  set_name(std::move(name));
}

void Container::watch_child(Node* child) {
  auto* control = dynamic_cast<Control*>(child);
  // The id set keeps one pair of connections per child, however often the order changes. Ids stay
  // in it when a child leaves, so a child that comes back is not connected twice.
  if (!control || !watched_.insert(control->get_instance_id()).second) return;
  // A child moved to another parent keeps its connection; the check skips it then.
  control->minimum_size_changed.connect(this, [this, control] {
    if (control->get_parent() == this) queue_sort();
  });
  control->visibility_changed.connect(this, [this, control] {
    if (control->get_parent() == this) queue_sort();
  });
}

std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  for (Node* n : get_children())
    if (auto* c = dynamic_cast<Control*>(n); c && c->is_visible()) out.push_back(c);
  return out;
}

// Placing a child can resize it, and a resized child container emits minimum_size_changed, which
// leads straight back here; sorting_ cuts that loop. The container's own signal goes out after the
// flag is cleared, so that a parent which then resizes this container gets a fresh layout rather
// than an ignored one.
void Container::queue_sort() {
  if (sorting_) return;
  sorting_ = true;
  sort_children();
  sorting_ = false;
  minimum_size_changed.emit();
  queue_redraw();
}

void Container::fit_child_in_rect(Control& child, const Rect2& rect) {
  const Vector2 min = child.get_combined_minimum_size();
  Vector2 pos = rect.position, size = rect.size;
  // Handles one axis. Fill takes the whole slot and wins over the shrink flags; otherwise the
  // child gets its minimum, cut to the slot. For a slot starting at 10 with extent 100 and a
  // minimum of 40, shrink-centre gives position 10 + (100 - 40) * 0.5 = 40, shrink-end gives 70
  // and no flag gives 10.
  auto place = [](int flags, float start, float extent, float min_extent, float& out_pos,
                  float& out_size) {
    if (flags & SIZE_FILL) {
      out_pos = start;
      out_size = extent;
      return;
    }
    out_size = std::min(min_extent, extent);
    if (flags & SIZE_SHRINK_CENTER)
      out_pos = start + (extent - out_size) * 0.5f;
    else if (flags & SIZE_SHRINK_END)
      out_pos = start + extent - out_size;
    else
      out_pos = start;
  };
  place(child.get_h_size_flags(), rect.position.x, rect.size.x, min.x, pos.x, size.x);
  place(child.get_v_size_flags(), rect.position.y, rect.size.y, min.y, pos.y, size.y);
  place_child(child, pos, size);
}

void Container::place_child(Control& child, Vector2 position, Vector2 size) {
  // With all anchors at 0 the offsets become plain parent coordinates, so a later resize of the
  // parent does not stretch or shift the child before the next sort. The size still cannot fall
  // below the child's combined minimum, because apply_anchors enforces it.
  child.anchors_ = {};
  child.set_rect_internal(position, size);
}

// --- boxes ----------------------------------------------------------------------------------

BoxContainer::BoxContainer(bool vertical) : vertical_(vertical) {}

void BoxContainer::set_vertical(bool vertical) {
  if (vertical_ == vertical) return;
  vertical_ = vertical;
  // Turning swaps the axes of the minimum size, so the box settles its own rect first and then
  // places the children in it.
  update_minimum_size();
  queue_sort();
}

void BoxContainer::set_separation(float separation) {
  separation_ = separation;
  queue_sort();
}

void BoxContainer::set_alignment(BoxAlignment alignment) {
  alignment_ = alignment;
  queue_sort();
}

Vector2 BoxContainer::get_minimum_size() const {
  Vector2 out;
  const auto children = layout_children();
  for (const Control* c : children) {
    const Vector2 m = c->get_combined_minimum_size();
    if (vertical_) {
      out.y += m.y;
      out.x = std::max(out.x, m.x);
    } else {
      out.x += m.x;
      out.y = std::max(out.y, m.y);
    }
  }
  // One gap fewer than children: three children of 20 with a separation of 4 need 60 + 8 = 68. The
  // empty case is split off because size() - 1 is unsigned and would wrap to a huge number.
  const float gaps = children.empty() ? 0 : separation_ * static_cast<float>(children.size() - 1);
  (vertical_ ? out.y : out.x) += gaps;
  return out;
}

// Two passes: the first adds up the minimums, gaps and stretch ratios, the second hands out slots
// along the main axis. With extent 200, separation 4 and minimums 20, 30 and 30, total_min is 88
// and extra is 112; if the last two expand with ratios 1 and 3 they grow by 28 and 84.
void BoxContainer::sort_children() {
  const auto children = layout_children();
  if (children.empty()) return;
  const float extent = vertical_ ? get_size().y : get_size().x;
  const float cross = vertical_ ? get_size().x : get_size().y;
  float total_min = separation_ * static_cast<float>(children.size() - 1);
  float ratio_sum = 0;
  for (const Control* c : children) {
    const Vector2 m = c->get_combined_minimum_size();
    total_min += vertical_ ? m.y : m.x;
    if ((vertical_ ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND)
      ratio_sum += c->get_stretch_ratio();
  }
  // When the box is too small, extra is 0 and the children keep their minimum lengths, running
  // past the far edge instead of being squeezed.
  const float extra = std::max(0.0f, extent - total_min);
  float cursor = 0;
  // Alignment matters only when no child takes the spare room; an expanding child would leave
  // nothing to shift by.
  if (ratio_sum <= 0) {
    if (alignment_ == BoxAlignment::Center) cursor = extra * 0.5f;
    if (alignment_ == BoxAlignment::End) cursor = extra;
  }
  for (Control* c : children) {
    const Vector2 m = c->get_combined_minimum_size();
    float length = vertical_ ? m.y : m.x;
    if (ratio_sum > 0 &&
        ((vertical_ ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND))
      length += extra * c->get_stretch_ratio() / ratio_sum;
    // The slot spans the full cross extent, and the child's own flags decide how much of it is
    // used.
    const Rect2 slot =
        vertical_ ? Rect2(0, cursor, cross, length) : Rect2(cursor, 0, length, cross);
    fit_child_in_rect(*c, slot);
    cursor += length + separation_;
  }
}

// --- grid -----------------------------------------------------------------------------------

void GridContainer::set_columns(int columns) {
  // At least one column, since measure divides and takes remainders by this count.
  columns_ = std::max(1, columns);
  queue_sort();
}
void GridContainer::set_h_separation(float s) {
  h_sep_ = s;
  queue_sort();
}
void GridContainer::set_v_separation(float s) {
  v_sep_ = s;
  queue_sort();
}

void GridContainer::measure(std::vector<float>& widths, std::vector<float>& heights) const {
  const auto children = layout_children();
  const std::size_t cols = static_cast<std::size_t>(columns_);
  // Rounds up, so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const std::size_t rows = (children.size() + cols - 1) / cols;
  widths.assign(cols, 0);
  heights.assign(rows, 0);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vector2 m = children[i]->get_combined_minimum_size();
    // Children fill row by row, so with 3 columns child 4 lands in column 1, row 1. A column is as
    // wide as its widest child and a row as high as its highest.
    widths[i % cols] = std::max(widths[i % cols], m.x);
    heights[i / cols] = std::max(heights[i / cols], m.y);
  }
}

Vector2 GridContainer::get_minimum_size() const {
  std::vector<float> w, h;
  measure(w, h);
  if (h.empty()) return {};
  // Columns that no child reaches add neither width nor a gap: 2 children in a 3-column grid need
  // two widths and one separation.
  const std::size_t used_cols = std::min(w.size(), layout_children().size());
  float width =
      std::accumulate(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(used_cols), 0.0f);
  float height = std::accumulate(h.begin(), h.end(), 0.0f);
  width += h_sep_ * static_cast<float>(used_cols > 0 ? used_cols - 1 : 0);
  height += v_sep_ * static_cast<float>(h.size() - 1);
  return {width, height};
}

void GridContainer::sort_children() {
  const auto children = layout_children();
  if (children.empty()) return;
  std::vector<float> w, h;
  measure(w, h);
  const std::size_t cols = w.size();
  // Columns and rows holding an expanding child share the spare room equally.
  std::vector<bool> col_expand(cols, false), row_expand(h.size(), false);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->get_h_size_flags() & SIZE_EXPAND) col_expand[i % cols] = true;
    if (children[i]->get_v_size_flags() & SIZE_EXPAND) row_expand[i / cols] = true;
  }
  // Spare room is measured against this minimum, taken before any column or row grows. With width
  // 300, a minimum of 200 and two expanding columns, each gains 50. The counts cannot be zero
  // where they divide, because only a flagged column or row gets that far.
  const Vector2 min = get_minimum_size();
  const auto ncol = std::count(col_expand.begin(), col_expand.end(), true);
  const auto nrow = std::count(row_expand.begin(), row_expand.end(), true);
  for (std::size_t c = 0; c < cols; ++c)
    if (col_expand[c]) w[c] += std::max(0.0f, get_size().x - min.x) / static_cast<float>(ncol);
  for (std::size_t r = 0; r < h.size(); ++r)
    if (row_expand[r]) h[r] += std::max(0.0f, get_size().y - min.y) / static_cast<float>(nrow);
  float y = 0;
  for (std::size_t r = 0; r < h.size(); ++r) {
    float x = 0;
    for (std::size_t c = 0; c < cols; ++c) {
      const std::size_t i = r * cols + c;
      // The last row may be short; its missing cells end the row early.
      if (i >= children.size()) break;
      fit_child_in_rect(*children[i], {x, y, w[c], h[r]});
      x += w[c] + h_sep_;
    }
    y += h[r] + v_sep_;
  }
}

// --- margin and centre ----------------------------------------------------------------------

void MarginContainer::set_margin(Side side, float margin) {
  margins_[side] = margin;
  queue_sort();
}
void MarginContainer::set_margin_all(float margin) {
  margins_ = {margin, margin, margin, margin};
  queue_sort();
}

// Children are laid over one another in the same inner rect, so the largest on each axis decides,
// not the sum. PanelContainer and CenterContainer measure in the same way.
Vector2 MarginContainer::get_minimum_size() const {
  Vector2 out;
  for (const Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    out = {std::max(out.x, m.x), std::max(out.y, m.y)};
  }
  return out + Vector2(margins_[SIDE_LEFT] + margins_[SIDE_RIGHT],
                       margins_[SIDE_TOP] + margins_[SIDE_BOTTOM]);
}

void MarginContainer::sort_children() {
  // Growing by negative amounts pulls each side inwards by its margin.
  const Rect2 inner = Rect2({}, get_size())
                          .grow_individual(-margins_[SIDE_LEFT], -margins_[SIDE_TOP],
                                           -margins_[SIDE_RIGHT], -margins_[SIDE_BOTTOM]);
  for (Control* c : layout_children()) fit_child_in_rect(*c, inner);
}

PanelContainer::PanelContainer() {
  set_mouse_filter(MouseFilter::Stop);
}

void PanelContainer::set_style(std::shared_ptr<StyleBox> style) {
  style_ = std::move(style);
  // A new style can change the padding without changing the panel's size, in which case no resize
  // would trigger a layout. Hence the explicit sort afterwards.
  update_minimum_size();
  queue_sort();
}

Vector2 PanelContainer::get_minimum_size() const {
  Vector2 out;
  for (const Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    out = {std::max(out.x, m.x), std::max(out.y, m.y)};
  }
  return style_ ? out + style_->get_minimum_size() : out;
}

void PanelContainer::sort_children() {
  const Rect2 rect({}, get_size());
  const Rect2 content = style_ ? style_->content_rect(rect) : rect;
  for (Control* c : layout_children()) fit_child_in_rect(*c, content);
}

void PanelContainer::_draw() {
  if (style_) draw_style_box(*style_, {{}, get_size()});
}

Vector2 CenterContainer::get_minimum_size() const {
  Vector2 out;
  for (const Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    out = {std::max(out.x, m.x), std::max(out.y, m.y)};
  }
  return out;
}

void CenterContainer::sort_children() {
  for (Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    // Rounded down to whole units: a child 41 wide in 100 starts at 29, not 29.5. A child larger
    // than the container gets a negative position and overhangs both sides. Size flags are not
    // consulted.
    place_child(*c, ((get_size() - m) * 0.5f).floor(), m);
  }
}

// --- scroll ---------------------------------------------------------------------------------

ScrollContainer::ScrollContainer() {
  set_mouse_filter(MouseFilter::Stop);
  set_clip_contents(true);
}

void ScrollContainer::set_vertical_scroll_mode(ScrollMode mode) {
  vertical_mode_ = mode;
  queue_sort();
}

Vector2 ScrollContainer::get_minimum_size() const {
  Vector2 out;
  for (const Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    // Only an axis that does not scroll passes its children's size on. A scrolling axis adds
    // nothing, which is what lets the area be smaller than its content.
    if (horizontal_mode_ == ScrollMode::Disabled) out.x = std::max(out.x, m.x);
    if (vertical_mode_ == ScrollMode::Disabled) out.y = std::max(out.y, m.y);
  }
  return out;
}

// How far the tallest child's minimum height exceeds the view: 500 in a view of 200 gives 300, and
// content that fits gives 0.
float ScrollContainer::get_max_scroll() const {
  float content = 0;
  for (const Control* c : layout_children())
    content = std::max(content, c->get_combined_minimum_size().y);
  return std::max(0.0f, content - get_size().y);
}

void ScrollContainer::set_scroll_vertical(float offset) {
  const float clamped =
      vertical_mode_ == ScrollMode::Disabled ? 0 : std::clamp(offset, 0.0f, get_max_scroll());
  // Compared after clamping, so pushing past either end changes nothing and causes no layout; the
  // wheel code relies on this to tell whether it moved.
  if (clamped == scroll_) return;
  scroll_ = clamped;
  queue_sort();
}

void ScrollContainer::sort_children() {
  // The content may have shrunk or the view grown since the offset was set, so it is brought back
  // into range before children are placed by it.
  scroll_ = std::clamp(scroll_, 0.0f, get_max_scroll());
  for (Control* c : layout_children()) {
    const Vector2 m = c->get_combined_minimum_size();
    const float width =
        horizontal_mode_ == ScrollMode::Disabled ? get_size().x : std::max(m.x, get_size().x);
    // Content shorter than the view is stretched to fill it.
    const float height = std::max(m.y, get_size().y);
    place_child(*c, {0, -scroll_}, {width, height});
  }
}

void ScrollContainer::_draw() {
  const float max = get_max_scroll();
  // Auto shows no bar for a range below half a unit (a page that only rounds over the edge).
  const bool show = vertical_mode_ == ScrollMode::AlwaysShow ||
                    (vertical_mode_ == ScrollMode::Auto && max >= 0.5f);
  if (!show || get_size().y <= 0) return;
  const float h = get_size().y, content = h + max;
  // The bar is to the view as the view is to the content, but at least 16 long. With h = 200 and
  // max = 300 it is 200 * 200 / 500 = 80, leaving 120 of travel, so a scroll of 150 puts it at y =
  // 60.
  const float bar = std::max(16.0f, h * h / content);
  // AlwaysShow gets here with nothing to scroll; the test avoids dividing by zero and the bar then
  // starts at the top.
  const float y = max > 0 ? (h - bar) * scroll_ / max : 0;
  draw_rounded_rect({get_size().x - 5, y, 4, bar}, {2, 2, 2, 2}, Color(0, 0, 0, 0.3f));
}

void ScrollContainer::_gui_input(InputEvent& event) {
  if (auto* mb = event.as<InputEventMouseButton>(); mb && mb->pressed) {
    if (mb->button_index == MouseButton::WheelUp || mb->button_index == MouseButton::WheelDown) {
      const float dir = mb->button_index == MouseButton::WheelUp ? -1.0f : 1.0f;
      const float before = scroll_;
      set_scroll_vertical(scroll_ + dir * wheel_step_ * mb->factor);
      // At the end of the range the event stays unaccepted, since this area made no use of it.
      if (scroll_ != before) accept_event();
      return;
    }
  }
  // Events delivered to the area itself run through the same drag tracking as those aimed at a
  // control inside; the answer is not needed here.
  intercept_pointer(event);
}

bool ScrollContainer::intercept_pointer(const InputEvent& event) {
  if (vertical_mode_ == ScrollMode::Disabled) return false;
  if (const auto* mb = event.as<InputEventMouseButton>();
      mb && mb->button_index == MouseButton::Left) {
    if (mb->pressed) {
      // A press is only remembered, not taken over, so a button underneath still receives it.
      pressed_ = true;
      dragging_ = false;
      press_position_ = mb->position;
      press_scroll_ = scroll_;
      return false;
    }
    // The release is claimed only if it ends a drag; after a plain tap it goes on to the control
    // inside. The flag must be read before both are cleared.
    const bool was_dragging = dragging_;
    pressed_ = dragging_ = false;
    if (was_dragging) scroll_ended.emit();
    return was_dragging;
  }
  if (const auto* mm = event.as<InputEventMouseMotion>(); mm && pressed_) {
    const float dy = mm->position.y - press_position_.y;
    // A drag becomes a scroll only where there is something to scroll.
    if (!dragging_ && std::fabs(dy) > deadzone_ && get_max_scroll() > 0) {
      dragging_ = true;
      scroll_started.emit();
    }
    // Measured from the press rather than the previous event, so clamped steps do not add up to an
    // error: moving from y = 100 to 80 scrolls 20 beyond the starting offset. Once dragging, the
    // dead zone no longer applies, even if the pointer returns to it.
    if (dragging_) set_scroll_vertical(press_scroll_ - dy);
    return dragging_;
  }
  return false;
}

}  // namespace engine
