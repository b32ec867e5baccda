/*
 * Drives the save panel through simulated clicks, keys and typed text, and checks what each
 * request answers. The fixture builds a GUI tree with a host control, a dialog object on that host
 * and a request aimed at a temporary folder tree. Opening asks the dialog and then looks the panel
 * up under the host by its dialog name. Answers come back through a recording callback into one
 * list, so its size shows both a missing answer and a second one. The folder listing is tested by
 * itself, without a panel.
 */
#include "engine/dialogs/save_file_panel.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/dialogs/in_game_save_file_dialog.hpp"
#include "gui_driver.hpp"
#include "temp_tree.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::GuiDriver;
using testing::TempTree;

// The recorder captures this object's address, so it must neither move nor die while a callback
// may still run.
struct Answers {
  std::vector<SaveFileAnswer> seen;
  std::function<void(const SaveFileAnswer&)> recorder() {
    return [this](const SaveFileAnswer& a) { seen.push_back(a); };
  }
};

class SaveFilePanelTest : public ::testing::Test {
 protected:
  SaveFilePanelTest() {
    host = driver.tree.get_root()->make_child<Control>();
    host->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    dialogs = std::make_shared<InGameSaveFileDialog>(host);
    request.title = "Diagnose-ZIP speichern";
    request.filters = {"*.zip"};
    request.filter_description = "ZIP-Diagnose";
    request.media_type = "application/zip";
    request.proposed_name = "Plinvor-Diagnose.zip";
    request.folder = files.root;
    request.allow_folder_change = true;
    request.dialog_name = "DiagnosticSaveFile";
  }

  // Uses the request as it stands at the call, so a test changes its fields first. The tree owns
  // the returned panel, which is gone once a frame has run after its answer; don't keep the
  // pointer past that.
  SaveFilePanel* open() {
    dialogs->ask(request, answers.recorder());
    return host->get_node_as<SaveFilePanel>("DiagnosticSaveFile");
  }

  // Members are destroyed in reverse order, so the folders on disk outlast the tree and its
  // panels.
  TempTree files;
  Answers answers;  // outlives the tree: panels still open answer while it is torn down
  GuiDriver driver;
  Control* host = nullptr;
  // Released before the driver, and so normally while the host still exists;
  // FreedWithoutAnswerReportsCancelledOnce covers the reverse order.
  std::shared_ptr<InGameSaveFileDialog> dialogs;
  SaveFileRequest request;
};

TEST_F(SaveFilePanelTest, PickFolderTypeNameAndSaveWhilePaused) {
  // Pausing before the panel opens shows that it still takes clicks and typing in a paused tree.
  driver.tree.set_paused(true);
  SaveFilePanel* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->is_visible_in_tree());
  EXPECT_EQ(panel->name_field()->get_text(), "Plinvor-Diagnose.zip");
  EXPECT_EQ(panel->folder_label()->get_text(), files.root.string());
  EXPECT_NE(panel->folder_entry("Berichte"), nullptr);
  EXPECT_NE(panel->folder_entry("alt"), nullptr);
  // The leading dot keeps this folder out of the list.
  EXPECT_EQ(panel->folder_entry(".versteckt"), nullptr);
  ASSERT_NE(panel->file_entry("vorhanden.zip"), nullptr);
  EXPECT_TRUE(panel->file_entry("vorhanden.zip")->get_draw_mode() == ButtonDrawMode::Normal);
  // The only filter is "*.zip", so the text file is not offered.
  EXPECT_EQ(panel->file_entry("notiz.txt"), nullptr);

  driver.click(*panel->folder_entry("Berichte"));
  EXPECT_EQ(panel->current_folder(), files.root / "Berichte");
  EXPECT_NE(panel->up_button(), nullptr);
  ASSERT_TRUE(panel->name_field()->has_focus());  // back on the field, its text selected
  // Typing replaces the selected proposal instead of adding to it. No extension is typed; the
  // answer gains ".zip".
  driver.type("Bericht Mai");
  driver.click(*panel->ok_button());

  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_FALSE(answers.seen[0].cancelled);
  EXPECT_EQ(answers.seen[0].path, files.root / "Berichte" / "Bericht Mai.zip");
  // One frame after the answer the panel has left the host, which frees its name for the next
  // request.
  driver.tree.process_frame(0.016);
  EXPECT_EQ(host->find_child("DiagnosticSaveFile"), nullptr);
}

TEST_F(SaveFilePanelTest, KeyboardOnly) {
  SaveFilePanel* panel = open();
  KeyModifiers shift;
  shift.shift = true;
  // Focus starts in the name field and the list holds folders before files. Going backwards
  // therefore meets "vorhanden.zip" first and then "Berichte", which sorts after "alt".
  driver.key(Key::Tab, shift);  // from the field back into the list: the file entry...
  driver.key(Key::Tab, shift);  // ...then the last folder
  ASSERT_TRUE(panel->folder_entry("Berichte")->has_focus());
  driver.key(Key::Enter);
  EXPECT_EQ(panel->current_folder(), files.root / "Berichte");
  // Opening the folder moved the focus back to the name field, so the letter lands there.
  driver.type("x");
  driver.key(Key::Enter);
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].path, files.root / "Berichte" / "x.zip");
}

TEST_F(SaveFilePanelTest, UpEntryAndUnreadableFolder) {
  // Starting one level down gives the up entry a known parent to return to.
  request.folder = files.root / "Berichte";
  SaveFilePanel* panel = open();
  driver.click(*panel->up_button());
  EXPECT_EQ(panel->current_folder(), files.root);
  // A folder that can't be read returns false, shows the hint and leaves the current folder as it
  // was.
  EXPECT_FALSE(panel->open_folder(files.root / "fehlt"));
  EXPECT_TRUE(panel->hint_label()->is_visible());
  EXPECT_EQ(panel->current_folder(), files.root);
  // A request that may not browse shows no folders and stays where it was asked.
  request.allow_folder_change = false;
  SaveFilePanel fixed(request, nullptr);
  EXPECT_EQ(fixed.folder_entry("Berichte"), nullptr);
  EXPECT_EQ(fixed.up_button(), nullptr);
  // "alt" does exist on disk, so the refusal comes from the request's flag and not from a missing
  // folder.
  EXPECT_FALSE(fixed.open_folder(files.root / "alt"));
}

TEST_F(SaveFilePanelTest, CancelAndEscapeAnswerOnceCancelled) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    // Both rounds share the fixture's list; without clearing it the count of one would fail in the
    // second round.
    answers.seen.clear();
    SaveFilePanel* panel = open();
    if (escape)
      driver.key(Key::Escape);
    else
      driver.click(*panel->cancel_button());
    // This must come before the next frame, while the answered panel still exists.
    panel->cancel();  // a second answer is never given
    driver.tree.process_frame(0.016);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_TRUE(answers.seen[0].cancelled);
    EXPECT_EQ(host->find_child("DiagnosticSaveFile"), nullptr);
  }
}

TEST_F(SaveFilePanelTest, FreedWithoutAnswerReportsCancelledOnce) {
  SaveFilePanel* panel = open();
  // Removing the child hands its ownership to the caller, and the reset destroys the panel at
  // once. Its end is what sends the cancelled answer.
  host->remove_child(panel).reset();
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_TRUE(answers.seen[0].cancelled);
  // The host going away takes an open panel with it, answered as well.
  open();
  // The fixture's host pointer dangles from here on. Only the dialog object may still be used, and
  // it has to notice that its host is gone.
  driver.tree.get_root()->remove_child(host).reset();
  EXPECT_EQ(answers.seen.size(), 2u);
  // And a request after that is cancelled at once.
  dialogs->ask(request, answers.recorder());
  // No frame runs in between, so the answer must arrive inside the call to ask.
  EXPECT_EQ(answers.seen.size(), 3u);
  EXPECT_TRUE(answers.seen[2].cancelled);
}

TEST_F(SaveFilePanelTest, UnsafeOrEmptyNamesAreRefusedWithAHint) {
  SaveFilePanel* panel = open();
  for (const char* name : {"", "../Plinvor", "a/b", ".versteckt", "Bericht?", "Mär z"}) {
    SCOPED_TRACE(name);
    // Hidden again for each name, or a hint left by the previous refusal would satisfy the check
    // below.
    panel->hint_label()->hide();
    panel->name_field()->set_text(name);
    driver.click(*panel->ok_button());
    EXPECT_TRUE(answers.seen.empty());
    EXPECT_TRUE(panel->hint_label()->is_visible());
  }
  // The same panel is used after all the refusals, which shows that a refused name neither closes
  // nor answers it.
  panel->name_field()->set_text("gut");
  driver.key(Key::Enter);  // Enter in the field saves too
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0].path, files.root / "gut.zip");
}

TEST_F(SaveFilePanelTest, ExistingFileAsksBeforeOverwriting) {
  SaveFilePanel* panel = open();
  driver.click(*panel->file_entry("vorhanden.zip"));  // greyed entry takes its name
  EXPECT_EQ(panel->name_field()->get_text(), "vorhanden.zip");
  driver.click(*panel->ok_button());
  // The pointer is kept for the second attempt below, so the same dialog has to be shown again
  // rather than replaced by a new one.
  MessageDialog* confirm = panel->overwrite_dialog();
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->is_visible());
  EXPECT_TRUE(answers.seen.empty());
  // Declining the overwrite closes just the question; the save panel stays open and unanswered.
  driver.click(*confirm->cancel_button());
  EXPECT_FALSE(confirm->is_visible());
  EXPECT_TRUE(answers.seen.empty());
  panel->name_field()->set_text("vorhanden");  // the extension is added, so it exists too
  driver.click(*panel->ok_button());
  ASSERT_TRUE(confirm->is_visible());
  driver.click(*confirm->ok_button());
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_FALSE(answers.seen[0].cancelled);
  EXPECT_EQ(answers.seen[0].path, files.root / "vorhanden.zip");
}

TEST_F(SaveFilePanelTest, CentredAtPreferredSizeWithinNinetyPercent) {
  struct Case {
    Vector2i viewport;
    Vector2 size;
  };
  // The preferred size is 680 by 700, and each side is capped at 90% of the viewport by itself. A
  // width of 720 gives 648 while the height keeps 700; 600 by 700 caps both, to 540 and 630.
  for (const Case& c : {Case{{1920, 1080}, {680, 700}}, Case{{720, 1280}, {648, 700}},
                        Case{{600, 700}, {540, 630}}}) {
    driver.tree.set_viewport_size(c.viewport);
    SaveFilePanel* panel = open();
    const Rect2 rect(panel->panel()->get_global_position(), panel->panel()->get_size());
    EXPECT_EQ(rect.size, c.size);
    EXPECT_NEAR(rect.position.x + rect.size.x / 2, float(c.viewport.x) / 2, 1);
    EXPECT_NEAR(rect.position.y + rect.size.y / 2, float(c.viewport.y) / 2, 1);
    // Cancelling and running a frame removes this panel, so the next lookup by name finds the new
    // one.
    panel->cancel();
    driver.tree.process_frame(0.016);
  }
}

TEST(FolderListingTest, SortedFilteredAndBounded) {
  TempTree files;
  // The upper-case extension checks that the filter ignores case.
  std::ofstream(files.root / "B.ZIP") << "x";
  const FolderListing listing = list_folder(files.root, {"*.zip"});
  EXPECT_TRUE(listing.readable);
  // Sorting ignores case too: in plain byte order "Berichte" would come before "alt".
  EXPECT_EQ(listing.folders, (std::vector<std::string>{"alt", "Berichte"}));
  EXPECT_EQ(listing.files, (std::vector<std::string>{"B.ZIP", "vorhanden.zip"}));
  // The limit counts folders and files together: four entries match here and two are kept.
  const FolderListing small = list_folder(files.root, {"*.zip"}, 2);
  EXPECT_TRUE(small.truncated);
  EXPECT_EQ(small.folders.size() + small.files.size(), 2u);
  // A missing folder is reported as unreadable, which keeps it apart from an empty one.
  EXPECT_FALSE(list_folder(files.root / "fehlt", {}).readable);
}

}  // namespace
}  // namespace engine
