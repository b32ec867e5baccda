/*
 * Runs one save dialog from request to answer. The constructor builds the controls, picks the
 * starting folder and fills the list; popup() then lays the panel out and shows it. Browsing goes
 * through open_folder, which reads a folder before switching to it and rebuilding the list. Saving
 * goes through accept, which has the name checked and ends in a hint, the overwrite question or
 * answer(). A non-empty done_ means the request is still open: answer() and the destructor both
 * empty it before calling it, which keeps the callback to a single call.
 */
#include "engine/dialogs/save_file_panel.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/text_translation.hpp"

namespace engine {
namespace {

// Interface texts (German source strings; controls translate them when set).
constexpr std::string_view kDefaultTitle = "Datei speichern";
constexpr std::string_view kSaveText = "Speichern";
constexpr std::string_view kCancelText = "Abbrechen";
constexpr std::string_view kNameText = "Dateiname";
constexpr std::string_view kUpText = "↑ Eine Ebene höher";
constexpr std::string_view kFileTypeText = "Dateityp";
constexpr std::string_view kEmptyNameHint = "Bitte einen Dateinamen eingeben.";
constexpr std::string_view kUnsafeNameHint =
    "Erlaubt sind nur A–Z, a–z, 0–9, Leerzeichen, - _ und Punkt.";
constexpr std::string_view kUnreadableHint = "Dieser Ordner lässt sich nicht öffnen.";
constexpr std::string_view kTruncatedHint = "Nicht alle Einträge werden angezeigt.";
constexpr std::string_view kOverwriteTitle = "Datei ersetzen?";
constexpr std::string_view kOverwriteText = "Diese Datei gibt es schon. Soll sie ersetzt werden?";
constexpr std::string_view kOverwriteOk = "Ersetzen";

constexpr Color kInk = Color::hex_rgb(0x202124);
constexpr Color kMuted = Color::hex_rgb(0x5F6368);
constexpr Color kGreyed = Color::hex_rgb(0x9AA0A6);
constexpr Color kHint = Color::hex_rgb(0xC5221F);

std::shared_ptr<StyleBoxFlat> box(Color fill, float radius, float margin_x, float margin_y) {
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = fill;
  style->set_corner_radius_all(radius);
  style->content_margin = {margin_x, margin_y, margin_x, margin_y};
  return style;
}

ButtonStyles entry_styles(Color font) {
  ButtonStyles s = default_button_styles();
  s.normal = box(Color(1, 1, 1, 0), 6, 10, 6);
  s.hover = box(Color::hex_rgb(0xF1F3F4), 6, 10, 6);
  s.pressed = box(Color::hex_rgb(0xE8EAED), 6, 10, 6);
  s.hover_pressed = s.pressed;
  s.disabled = s.normal;
  s.font_color = s.font_hover_color = s.font_pressed_color = s.font_hover_pressed_color =
      s.font_focus_color = font;
  s.font_disabled_color = kGreyed;
  return s;
}

ButtonStyles action_styles(Color fill, Color hover, Color font) {
  ButtonStyles s = default_button_styles();
  s.normal = box(fill, 8, 18, 9);
  s.hover = box(hover, 8, 18, 9);
  s.pressed = s.hover_pressed = box(hover.darkened(0.1f), 8, 18, 9);
  s.font_color = s.font_hover_color = s.font_pressed_color = s.font_hover_pressed_color =
      s.font_focus_color = font;
  return s;
}

Label* make_label(Node* parent, float size, Color color) {
  auto* label = parent->make_child<Label>();
  label->set_font_size(size);
  label->set_font_color(color);
  return label;
}

}  // namespace

// build() has to come before the list is filled, because rebuild_entries writes to the folder
// label, list box and hint made there. When folder changes are not allowed, the requested folder
// is used as it is, without an existence check.
SaveFilePanel::SaveFilePanel(SaveFileRequest request, Done done)
    : request_(std::move(request)), done_(std::move(done)) {
  set_name(request_.dialog_name.empty() ? "SaveFileDialog" : request_.dialog_name);
  set_modal(true);
  set_process_mode(ProcessMode::Always);
  set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  set_visible(false);
  build();
  // A browsing dialog opens where asked when that folder exists, else at home.
  std::filesystem::path start = request_.folder;
  // The overload with an error code returns false on failure instead of throwing, so an
  // unreachable folder also leads to the default one.
  std::error_code ec;
  if (request_.allow_folder_change && (start.empty() || !std::filesystem::is_directory(start, ec)))
    start = default_start_folder();
  folder_ = start.lexically_normal();
  rebuild_entries(list_folder(folder_, request_.filters));
}

SaveFilePanel::~SaveFilePanel() {
  // Freed without an answer (its host went away): the caller still hears "cancelled".
  if (done_) std::exchange(done_, nullptr)(SaveFileAnswer{});
}

void SaveFilePanel::build() {
  auto* backdrop = make_child<ColorRect>(Color(0, 0, 0, 0.45f));
  backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  // Mouse events pass the backdrop and reach this control, whose _gui_input swallows them.
  backdrop->set_mouse_filter(MouseFilter::Ignore);

  panel_ = make_child<PanelContainer>();
  panel_->set_name("Panel");
  auto style = box(Color::hex_rgb(0xFFFFFF), 16, 20, 20);
  style->shadow_color = Color(0, 0, 0, 0.25f);
  style->shadow_size = 12;
  style->shadow_offset = {0, 4};
  panel_->set_style(style);

  auto* column = panel_->make_child<VBoxContainer>();
  column->set_separation(10);
  auto* title = make_label(column, 22, kInk);
  title->set_name("Title");
  title->set_text(request_.title.empty() ? kDefaultTitle : std::string_view(request_.title));
  folder_label_ = make_label(column, 14, kMuted);
  folder_label_->set_name("Folder");
  folder_label_->set_clip_text(true);
  folder_label_->set_text_overrun(TextOverrun::Ellipsis);
  // Filters *.png and *.jpg read "*.png, *.jpg"; a description goes in front and puts them in
  // brackets. Without filters the line is left out altogether.
  if (!request_.filters.empty()) {
    std::string patterns;
    for (const auto& filter : request_.filters) patterns += (patterns.empty() ? "" : ", ") + filter;
    std::string line = translate_text(kFileTypeText) + ": ";
    line += request_.filter_description.empty()
                ? patterns
                : translate_text(request_.filter_description) + " (" + patterns + ")";
    auto* filter_label = make_label(column, 14, kMuted);
    filter_label->set_name("Filter");
    filter_label->set_text(line);
  }

  auto* list_frame = column->make_child<PanelContainer>();
  auto list_style = box(Color::hex_rgb(0xFFFFFF), 10, 4, 4);
  list_style->set_border_width_all(1);
  list_style->border_color = Color::hex_rgb(0xDADCE0);
  list_frame->set_style(list_style);
  list_frame->set_v_size_flags(SIZE_EXPAND_FILL);
  scroll_ = list_frame->make_child<ScrollContainer>();
  scroll_->set_name("Entries");
  scroll_->set_clip_contents(true);
  entries_box_ = scroll_->make_child<VBoxContainer>();
  entries_box_->set_separation(2);
  entries_box_->set_h_size_flags(SIZE_EXPAND_FILL);

  hint_ = make_label(column, 14, kHint);
  hint_->set_name("Hint");
  hint_->set_autowrap(true);
  hint_->hide();

  auto* name_row = column->make_child<HBoxContainer>();
  name_row->set_separation(10);
  auto* name_label = make_label(name_row, 16, kInk);
  name_label->set_text(kNameText);
  name_label->set_v_size_flags(SIZE_SHRINK_CENTER);
  name_ = name_row->make_child<LineEdit>();
  name_->set_name("FileName");
  name_->set_h_size_flags(SIZE_EXPAND_FILL);
  name_->set_max_length(200);  // the longest name the checks accept
  name_->set_text(request_.proposed_name);
  name_->text_submitted.connect(this, [this](const std::string&) { submit(); });
  name_->text_changed.connect(this, [this](const std::string&) { hint_->hide(); });

  auto* buttons = column->make_child<HBoxContainer>();
  buttons->set_separation(10);
  buttons->set_alignment(BoxAlignment::End);
  cancel_ = buttons->make_child<Button>(kCancelText);
  cancel_->set_name("Cancel");
  cancel_->set_styles(action_styles(Color::hex_rgb(0xF1F3F4), Color::hex_rgb(0xE8EAED), kInk));
  cancel_->set_focus_mode(FocusMode::All);
  cancel_->pressed.connect(this, [this] { cancel(); });
  ok_ = buttons->make_child<Button>(kSaveText);
  ok_->set_name("Ok");
  ok_->set_styles(
      action_styles(Color::hex_rgb(0x1A73E8), Color::hex_rgb(0x1967D2), Color::hex_rgb(0xFFFFFF)));
  ok_->set_focus_mode(FocusMode::All);
  ok_->pressed.connect(this, [this] { submit(); });
}

void SaveFilePanel::set_preferred_size(Vector2 size) {
  preferred_size_ = size;
  layout_panel();
}

// Centres the panel by putting all anchors at the middle and offsetting each side. In a 1000 x 600
// area the default size becomes 680 x 540, so the offsets run from -340 to 340 and from -270 to
// 270. Right and bottom take the remainder after rounding: a width of 681 gives -340 and 341. The
// panel_ check covers a size change that comes before build() has made the panel.
void SaveFilePanel::layout_panel() {
  if (!panel_) return;
  const Vector2 area = get_size();
  const Vector2 size{std::min(preferred_size_.x, std::floor(area.x * 0.9f)),
                     std::min(preferred_size_.y, std::floor(area.y * 0.9f))};
  for (const Side side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM})
    panel_->set_anchor(side, 0.5f);
  panel_->set_offset(SIDE_LEFT, -std::floor(size.x * 0.5f));
  panel_->set_offset(SIDE_TOP, -std::floor(size.y * 0.5f));
  panel_->set_offset(SIDE_RIGHT, size.x - std::floor(size.x * 0.5f));
  panel_->set_offset(SIDE_BOTTOM, size.y - std::floor(size.y * 0.5f));
}

// Order matters: layout_panel reads the size that the anchors give, and the field takes focus once
// it is shown. Gaining focus selects the proposed name, so typing replaces it.
void SaveFilePanel::popup() {
  apply_anchors();
  layout_panel();
  show();
  name_->grab_focus();
}

// Greying changes only the text colour; the button stays enabled, so existing files can still be
// picked.
Button* SaveFilePanel::add_entry(std::string_view text, bool greyed) {
  auto* button = entries_box_->make_child<Button>(text);
  button->set_styles(entry_styles(greyed ? kGreyed : kInk));
  button->set_alignment(HorizontalAlignment::Left);
  button->set_h_size_flags(SIZE_EXPAND_FILL);
  button->set_focus_mode(FocusMode::All);  // Tab reaches the list, Enter opens an entry
  return button;
}

void SaveFilePanel::rebuild_entries(const FolderListing& listing) {
  // Frees the list from one change earlier. The buttons now showing, one of which may be running
  // its handler, move into retired_ just after.
  retired_.clear();
  for (Node* child : entries_box_->get_children())
    if (auto node = entries_box_->remove_child(child)) retired_.push_back(std::move(node));
  entries_.clear();
  // The old button now sits in retired_, so this pointer must not be kept. It stays null at a root
  // or when folder changes are not allowed.
  up_ = nullptr;
  folder_label_->set_text(folder_.string());
  if (request_.allow_folder_change) {
    // The parent path of a root such as / is / itself, so comparing the two keeps the entry away
    // there; a bare relative name has no parent path at all.
    if (folder_.has_parent_path() && folder_.parent_path() != folder_) {
      up_ = add_entry(kUpText, false);
      up_->set_name("Up");
      up_->pressed.connect(this, [this] { open_folder(folder_.parent_path()); });
    }
    for (const auto& name : listing.folders) {
      Button* button = add_entry(name + "/", false);
      // The handler keeps its own copy of the name, since the press can come long after the
      // listing is gone.
      button->pressed.connect(this, [this, name] { open_folder(folder_ / name); });
      entries_.push_back({name, true, button});
    }
  }
  // Existing files are greyed; picking one takes its name (saving then asks before replacing).
  for (const auto& name : listing.files) {
    Button* button = add_entry(name, true);
    button->pressed.connect(this, [this, name] {
      name_->set_text(name);
      // set_text emits no text_changed, so the hint has to be hidden here directly.
      hint_->hide();
      name_->grab_focus();
    });
    entries_.push_back({name, false, button});
  }
  scroll_->scroll_to_top();
  if (listing.truncated) show_hint(kTruncatedHint);
}

// Reads the target before touching any state, so an unreadable folder leaves folder_ and the
// current list in place.
bool SaveFilePanel::open_folder(const std::filesystem::path& folder) {
  if (!request_.allow_folder_change) return false;
  const std::filesystem::path target = folder.lexically_normal();
  FolderListing listing = list_folder(target, request_.filters);
  if (!listing.readable) {
    show_hint(kUnreadableHint);
    return false;
  }
  folder_ = target;
  // Hidden before the rebuild, which may show the truncation hint; the other way round that hint
  // would vanish at once.
  hint_->hide();
  rebuild_entries(listing);
  // The press on the entry took focus off the field; give it back so typing goes on there.
  if (is_visible_in_tree()) name_->grab_focus();
  return true;
}

// Matches the bare name: the button reads "saves/" but the entry is found as "saves".
Button* SaveFilePanel::folder_entry(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.folder && entry.name == name) return entry.button;
  return nullptr;
}

Button* SaveFilePanel::file_entry(std::string_view name) const {
  for (const auto& entry : entries_)
    if (!entry.folder && entry.name == name) return entry.button;
  return nullptr;
}

void SaveFilePanel::show_hint(std::string_view text) {
  hint_->set_text(text);
  hint_->show();
}

void SaveFilePanel::submit() {
  accept(false);
}

// Handles both a plain save and one confirmed in the overwrite dialog. The confirmed call reads
// the field and runs the check again rather than reusing the earlier result. Once the panel has
// answered it does nothing, so a second Enter or press is ignored.
void SaveFilePanel::accept(bool overwrite_confirmed) {
  if (!done_) return;
  SaveFileRequest in_folder = request_;
  in_folder.folder = folder_;
  const SaveFileChoice choice =
      check_save_choice(in_folder, name_->get_text(), overwrite_confirmed);
  switch (choice.check) {
    case SaveFileCheck::Ok:
      answer(SaveFileAnswer{false, choice.path});
      return;
    case SaveFileCheck::EmptyName:
      show_hint(kEmptyNameHint);
      break;
    case SaveFileCheck::UnsafeName:
    case SaveFileCheck::OutsideFolder:
      show_hint(kUnsafeNameHint);
      break;
    case SaveFileCheck::NeedsConfirmation:
      ask_overwrite();
      return;
  }
  // Only the hint cases get here; the overwrite question must not lose focus to the field.
  name_->grab_focus();
}

void SaveFilePanel::ask_overwrite() {
  if (!confirm_) {
    confirm_ = make_child<MessageDialog>();
    confirm_->set_name("ConfirmOverwrite");
    confirm_->set_title(kOverwriteTitle);
    confirm_->set_ok_text(kOverwriteOk);
    confirm_->set_cancel_text(kCancelText);
    confirm_->set_text(kOverwriteText);
    confirm_->confirmed.connect(this, [this] { accept(true); });
    confirm_->canceled.connect(this, [this] { name_->grab_focus(); });
  }
  confirm_->popup();
}

void SaveFilePanel::cancel() {
  if (done_) answer(SaveFileAnswer{});
}

// The order allows for a callback that does more work, such as opening another dialog. done_ is
// emptied first, so a repeated cancel or the destructor finds nothing to call, and the callback
// runs last, from locals, with the panel already hidden. A panel without a parent is not queued
// for freeing.
void SaveFilePanel::answer(SaveFileAnswer result) {
  Done done = std::exchange(done_, nullptr);
  hide();
  if (get_parent() != nullptr) queue_free();
  if (done) done(result);
}

void SaveFilePanel::_gui_input(InputEvent& event) {
  // Everything outside the panel is swallowed; Escape cancels.
  if (auto* key = event.as<InputEventKey>(); key && key->is_key_press(Key::Escape)) cancel();
  accept_event();
}

}  // namespace engine
