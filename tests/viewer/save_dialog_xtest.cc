/*
 * save_dialog_xtest.cc: the save and open dialogs in the viewer started
 * inside the test process, where their buttons and the names they take
 * can be read back: the buttons offered each time the dialog opens, names
 * typed without a directory, and the answers to unusable names.
 */
#include "support/xserver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "settings/session.h"
#include "viewer/misc.h"
#include "settings/resource.h"
#include "support/viewer_support.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/note.h"
#include "viewer/save.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"
#include "widgets/FileSel.h"

ZQ_XAW_BEGIN
#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>
#include <X11/keysym.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::pump;

class SaveDialogTest : public viewer_support::DirTest {
 protected:
  SaveDialogTest() : DirTest("savedialog") {}

  void SetUp() override {
    DirTest::SetUp();
    out = dir + "/out/";
    elsewhere = dir + "/elsewhere";
    mkdir(out.c_str(), 0700);
    mkdir(elsewhere.c_str(), 0700);
  }
  void TearDown() override {
    if (chdir("/") != 0) ADD_FAILURE() << "chdir";
    DirTest::TearDown();
  }

  // Starts the viewer on `file` (once per process) with saving going to
  // out/ and the process in another directory.
  bool start(const std::string &file) {
    static bool started = false;
    if (started) return false;
    started = true;
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ.defaultSaveDir: " + out + "\n");
    if (chdir(elsewhere.c_str()) != 0) return false;
    return viewer_start::start({"--ad=" + ad, file}, home, viewer_start::countMainPages) &&
           viewer_start::waitDrawn();
  }

  void settle() { pump([] { return false; }, 100); }

  static bool poppedUp(Widget shell) {
    return shell && reinterpret_cast<ShellWidget>(shell)->shell.popped_up;
  }

  // The live children of the file selection named `name`.
  static std::vector<Widget> buttonsNamed(const char *name) {
    std::vector<Widget> found;
    CompositeWidget c = reinterpret_cast<CompositeWidget>(FileSel);
    for (Cardinal i = 0; i < c->composite.num_children; ++i) {
      Widget w = c->composite.children[i];
      if (!w->core.being_destroyed && !strcmp(XtName(w), name)) found.push_back(w);
    }
    return found;
  }

  void press(const char *button) {
    Widget b = XtNameToWidget(FileSel, button);
    ASSERT_TRUE(b) << button;
    XtCallCallbacks(b, XtNcallback, nullptr);
    settle();
  }

  // The save dialog for the whole document, opened as the key "S" of the
  // main window opens it: from within the toolkit's event dispatch, where
  // a widget destroyed is only gone at the end.
  void saveDialogByKey() {
    Widget control = XtNameToWidget(toplevel, "control");
    ASSERT_TRUE(control && XtIsRealized(control));
    XKeyEvent ev = viewer_launch::keyEvent(zq_display, XtWindow(control), XK_S, ShiftMask);
    XSendEvent(zq_display, ev.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&ev));
    XFlush(zq_display);
    ASSERT_TRUE(pump([] { return poppedUp(FileSel_popup); }, 5000));
    settle();
  }

  void closeDialogs() {
    XtPopdown(FileSel_popup);
    cb_popdownNotePopup(nullptr, nullptr, nullptr);
    settle();
  }

  std::string out, elsewhere;
};

// "Save as PDF" stays a button of the row however often the dialog opens,
// also after the open dialog took it away, and saves the PDF itself.
TEST_F(SaveDialogTest, SaveAsPdfIsOfferedEveryTime) {
  std::string ps = dir + "/src.ps", pdf = dir + "/talk.pdf";
  writeFile(ps, viewer_docs::makeDocument(2));
  CommandResult r = runCommand({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                "-sDEVICE=pdfwrite", "-o", pdf, ps});
  ASSERT_EQ(r.status, 0) << r.err;
  if (!start(pdf)) GTEST_SKIP() << "viewer already started in this process";
  ASSERT_NE(zq_filename_dsc, nullptr);

  for (const char *before : {"save", "save", "open", "save"}) {
    if (!strcmp(before, "open")) {
      cb_openFile(nullptr, nullptr, nullptr);
      settle();
      EXPECT_TRUE(buttonsNamed("button3").empty()) << "the open dialog saves nothing";
      closeDialogs();
    }
    saveDialogByKey();
    std::vector<Widget> b3 = buttonsNamed("button3");
    ASSERT_EQ(b3.size(), 1u) << "after " << before;
    EXPECT_EQ(labelOf(b3[0]), saveAsPDFLabel) << "after " << before;
    EXPECT_EQ(labelOf(FileSel, "button2"), saveDocumentLabel);
    // In the row of the other buttons, not over the path field.
    Widget b2 = XtNameToWidget(FileSel, "button2");
    EXPECT_EQ(b3[0]->core.y, b2->core.y) << "after " << before;
    EXPECT_GT(b3[0]->core.width, 1) << "after " << before;
    closeDialogs();
  }

  // Its button copies the PDF file byte for byte.
  saveDialogByKey();
  press("button3");
  EXPECT_EQ(readFile(out + "talk.pdf"), readFile(pdf));
  EXPECT_FALSE(poppedUp(FileSel_popup));

  // The current page alone has no PDF form.
  cb_save(nullptr, reinterpret_cast<XtPointer>(6L), nullptr);
  settle();
  EXPECT_TRUE(buttonsNamed("button3").empty());
  closeDialogs();
}

// A name without a directory is saved in the directory the dialog shows;
// the open dialog says why it opens nothing.
TEST_F(SaveDialogTest, NamesAreTakenInTheDirectoryShown) {
  std::string text = viewer_docs::makeDocument(2);
  std::string file = dir + "/doc.ps";
  writeFile(file, text);
  if (!start(file)) GTEST_SKIP() << "viewer already started in this process";

  cb_save(nullptr, reinterpret_cast<XtPointer>(1L), nullptr);
  settle();
  EXPECT_EQ(std::string(XawFileSelectionGetDirectory(FileSel)), out);
  XawFileSelectionSetPath(FileSel, const_cast<char *>("bare.ps"));
  press("button2");
  EXPECT_EQ(readFile(out + "bare.ps"), text);
  EXPECT_FALSE(viewer_support::exists(elsewhere + "/bare.ps")) << "saved where zq was started";
  EXPECT_FALSE(poppedUp(FileSel_popup));

  struct Case {
    const char *name;
    bool said;
  } cases[] = {
      {"", true},
      {"missing.ps", true},
      {"/nonexistent-dir/x.ps", true},
      {".", false},  // a directory is entered
  };
  for (const Case &c : cases) {
    cb_openFile(nullptr, nullptr, nullptr);
    settle();
    XawFileSelectionSetPath(FileSel, const_cast<char *>(c.name));
    press("button2");
    EXPECT_EQ(note_isVisible(), c.said) << "\"" << c.name << "\"";
    EXPECT_TRUE(poppedUp(FileSel_popup)) << "the dialog stays for another name";
    closeDialogs();
  }
  EXPECT_STREQ(zq_filename, file.c_str()) << "the document was replaced";

  // Open takes a bare name in the directory shown too.
  cb_openFile(nullptr, nullptr, nullptr);
  settle();
  XawFileSelectionSetPath(FileSel, const_cast<char *>(out.c_str()));
  XawFileSelectionScan(FileSel, 1);
  XawFileSelectionSetPath(FileSel, const_cast<char *>("bare.ps"));
  press("button2");
  EXPECT_FALSE(note_isVisible()) << "bare.ps was looked for where zq was started";
  EXPECT_STREQ(zq_filename, (out + "bare.ps").c_str());
  closeDialogs();
}

}  // namespace
