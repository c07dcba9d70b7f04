/*
 * dialogs_xtest.cc: the info window, the note popup, the dialog, the
 * confirmation and the closing actions, in the viewer started inside the
 * test process the way zq's main() starts it, with the real interpreter.
 *
 * Keys are sent to the popups' windows as the server would deliver them
 * to a focused window; there is no window manager, so the delete-window
 * protocol is exercised with the client message a window manager sends.
 */
#include "support/xserver.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/ps.h"
#include "support/viewer_support.h"
#include "viewer/confirm.h"
#include "viewer/dialog.h"
#include "viewer/info.h"
#include "viewer/note.h"
#include "viewer/popup.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"
#include "widgets/widgets_misc.h"

ZQ_XAW_BEGIN
#include <X11/ShellP.h>
#include <X11/Xaw3d/Simple.h>
#include <X11/Xaw3d/Xaw3dP.h>
#include <X11/keysym.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::pages_drawn;
using viewer_start::pump;

// Button callbacks of the dialog and the confirmation, counted.
int done_calls = 0, cancel_calls = 0;
void onDone(Widget, XtPointer, XtPointer) { ++done_calls; }
void onCancel(Widget, XtPointer, XtPointer) { ++cancel_calls; }

bool started = false;

class DialogsTest : public viewer_support::DirTest {
 protected:
  DialogsTest() : DirTest("dialogs") {}

  void SetUp() override {
    DirTest::SetUp();
    start();
    done_calls = cancel_calls = 0;
  }

  // Starts the viewer without a document, once per process.
  void start() {
    if (started) return;
    started = true;
    viewer_start::start({}, viewer_start::processHome(), viewer_start::countMainPages);
  }

  void settle() { pump([] { return false; }, 100); }

  static bool poppedUp(Widget shell) {
    return shell && reinterpret_cast<ShellWidget>(shell)->shell.popped_up;
  }

  // A key as the server delivers it to the focused window `w`.
  void key(Widget w, KeySym keysym, unsigned state = 0) {
    ASSERT_TRUE(w && XtIsRealized(w));
    XKeyEvent ev = viewer_launch::keyEvent(zq_display, XtWindow(w), keysym, state);
    XSendEvent(zq_display, ev.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&ev));
    ev.type = KeyRelease;
    XSendEvent(zq_display, ev.window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&ev));
    XFlush(zq_display);
    settle();
  }
  void type(Widget w, const std::string &text) {
    for (char c : text) {
      KeySym ks = static_cast<KeySym>(static_cast<unsigned char>(c));
      key(w, ks, (c >= 'A' && c <= 'Z') ? ShiftMask : 0);
    }
  }

  void deleteWindow(Widget shell) {
    viewer_support::sendDeleteWindow(zq_display, XtWindow(shell));
    settle();
  }

  static Widget dialogField() { return XtNameToWidget(dialogpopup, "*dialog_text"); }
  static std::string infoText() {
    if (!infopopup) return "";
    const char *s = widgets_getText(XtNameToWidget(infopopup, "*text"));
    return s ? s : "";
  }
  void resetInfo() {
    cb_popdownInfoPopup(nullptr, nullptr, nullptr);
    cb_resetInfoPopup(nullptr, nullptr, nullptr);
    zq_infoSkipErrors = 0;
    settle();
  }
};

TEST_F(DialogsTest, InfoWindowCollectsOutputAndOpensByVerbosity) {
  struct Case {
    int verbose;
    const char *first;  // shown first
    bool opens_first;
    const char *second;
    bool opens_second;
  } cases[] = {
      {0, "Loading font\n", false, "Error: /undefined in nosuch\n", false},
      {1, "Loading font\n", false, "Error: /undefined in nosuch\n", true},
      {2, "Loading font\n", true, nullptr, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.verbose);
    resetInfo();
    zq_infoVerbose = c.verbose;
    cb_appendInfoPopup(page, nullptr, const_cast<char *>(c.first));
    EXPECT_EQ(poppedUp(infopopup), c.opens_first);
    if (c.second) {
      cb_appendInfoPopup(page, nullptr, const_cast<char *>(c.second));
      EXPECT_EQ(poppedUp(infopopup), c.opens_second);
    }
    // Everything is collected, in order, whether the window opened or not.
    std::string want = std::string(c.first) + (c.second ? c.second : "");
    EXPECT_EQ(infoText(), want);
  }

  // A password request expects one error: it is collected silently.
  resetInfo();
  zq_infoVerbose = 1;
  zq_infoSkipErrors = 1;
  cb_appendInfoPopup(page, nullptr, const_cast<char *>("Error: /invalidfileaccess\n"));
  EXPECT_FALSE(poppedUp(infopopup));
  EXPECT_EQ(zq_infoSkipErrors, 0);
  cb_appendInfoPopup(page, nullptr, const_cast<char *>("Error: /undefined\n"));
  EXPECT_TRUE(poppedUp(infopopup));

  // The page widget's failure reports go through the same window.
  resetInfo();
  cb_message(page, page, const_cast<char *>("Failed"));
  EXPECT_EQ(infoText(), "\nError: PostScript interpreter failed in main window.\n\n");
  EXPECT_TRUE(poppedUp(infopopup));
  cb_message(page, nullptr, const_cast<char *>("BadAlloc"));
  EXPECT_NE(infoText().find("Could not allocate backing pixmap in zoom window."),
            std::string::npos);

  // Window title and place come from the resources; Escape closes it.
  settle();
  char *title = nullptr;
  ASSERT_TRUE(XFetchName(zq_display, XtWindow(infopopup), &title));
  EXPECT_STREQ(title, "Ghostscript Messages");
  XFree(title);
  key(XtNameToWidget(infopopup, "*text"), XK_Escape);
  EXPECT_FALSE(poppedUp(infopopup));
  EXPECT_NE(infoText(), "");  // kept until the next document set-up
}

TEST_F(DialogsTest, InterpreterErrorOpensInfoWindowAtErrorsNotAtSilent) {
  // Two documents that raise a PostScript error on their page.
  auto bad = [&](const std::string &name, const std::string &op) {
    std::string path = dir + "/" + name;
    writeFile(path, "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 200\n%%Pages: 1\n"
                    "%%EndComments\n%%EndProlog\n%%Page: 1 1\n" +
                        op + "\nshowpage\n%%EOF\n");
    return path;
  };
  std::string silent = bad("silent.ps", "zqnosuchoperator");
  std::string errors = bad("errors.ps", "zqnosuchoperatortoo");

  resetInfo();
  zq_infoVerbose = 0;
  show_page(SHOW_NEW_FILE, const_cast<char *>(silent.c_str()));
  EXPECT_TRUE(pump([] { return infoText().find("zqnosuchoperator") != std::string::npos; }))
      << infoText();
  settle();
  EXPECT_FALSE(poppedUp(infopopup));

  zq_infoVerbose = 1;
  show_page(SHOW_NEW_FILE, const_cast<char *>(errors.c_str()));
  EXPECT_TRUE(pump([] { return poppedUp(infopopup); })) << infoText();
  EXPECT_NE(infoText().find("zqnosuchoperatortoo"), std::string::npos);
  // The new document started with an empty window.
  EXPECT_EQ(infoText().find("zqnosuchoperator\n"), std::string::npos) << infoText();
}

TEST_F(DialogsTest, NoteShowsMessagesInPlace) {
  show_page(SHOW_NEW_FILE, const_cast<char *>("/nonexistent/zq-missing.ps"));
  ASSERT_TRUE(pump([] { return poppedUp(notepopup); }, 3000));
  settle();
  char *title = nullptr;
  ASSERT_TRUE(XFetchName(zq_display, XtWindow(notepopup), &title));
  EXPECT_STREQ(title, "Message");
  XFree(title);
  Widget message = XtNameToWidget(notepopup, "*message");
  EXPECT_NE(labelOf(message).find("zq-missing.ps"), std::string::npos) << labelOf(message);

  // Centred over the main window, kept there when the text changes.
  Position tx, ty, nx, ny;
  XtTranslateCoords(toplevel, 0, 0, &tx, &ty);
  XtVaGetValues(notepopup, XtNx, &nx, XtNy, &ny, nullptr);
  EXPECT_NEAR(nx + XtWidth(notepopup) / 2, tx + XtWidth(toplevel) / 2, 2);
  NotePopupShowMessage("A second message");
  settle();
  Position nx2, ny2;
  XtVaGetValues(notepopup, XtNx, &nx2, XtNy, &ny2, nullptr);
  EXPECT_EQ(labelOf(message), "A second message");
  EXPECT_EQ(nx2, nx);
  EXPECT_EQ(ny2, ny);

  // Return (the focus is on "done") and the window manager close it.
  key(XtNameToWidget(notepopup, "*noteAaa"), XK_Return);
  EXPECT_FALSE(poppedUp(notepopup));
  NotePopupShowMessage("Third");
  EXPECT_TRUE(poppedUp(notepopup));
  deleteWindow(notepopup);
  EXPECT_FALSE(poppedUp(notepopup));
  NotePopupShowMessage(nullptr);
  EXPECT_FALSE(poppedUp(notepopup));
}

TEST_F(DialogsTest, DialogKeysActivateThePreferredButton) {
  auto show = [] {
    DialogPopupSetMessage("Print");
    DialogPopupSetPrompt("Command:");
    DialogPopupSetButton(1, "Print", onDone);
    DialogPopupSetButton(2, nullptr, onCancel);
    DialogPopupSetText("lpr");
    cb_popupDialogPopup(nullptr, nullptr, nullptr);
  };
  show();
  settle();
  ASSERT_TRUE(poppedUp(dialogpopup));
  Widget field = dialogField();
  EXPECT_EQ(labelOf(XtNameToWidget(dialogpopup, "*done")), "Print");

  // 4 pixels inside the page view's frame.
  Position fx, fy, dx, dy;
  XtTranslateCoords(viewFrame, 0, 0, &fx, &fy);
  XtVaGetValues(dialogpopup, XtNx, &dx, XtNy, &dy, nullptr);
  EXPECT_EQ(dx, fx + 4);
  EXPECT_EQ(dy, fy + 4);

  // Typing edits the text; Return activates button 1.
  type(field, " -Pfoo");
  EXPECT_STREQ(DialogPopupGetText(), "lpr -Pfoo");
  key(field, XK_Return);
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(cancel_calls, 0);
  cb_popdownDialogPopup(nullptr, nullptr, nullptr);

  // Tab makes "cancel" the preferred button; each new pop-up starts at 1.
  show();
  key(field, XK_Tab);
  key(field, XK_Return);
  EXPECT_EQ(cancel_calls, 1);
  EXPECT_EQ(done_calls, 1);
  cb_popdownDialogPopup(nullptr, nullptr, nullptr);
  show();
  key(field, XK_Return);
  EXPECT_EQ(done_calls, 2);

  // Escape always cancels, also after Tab went round twice.
  key(field, XK_Tab);
  key(field, XK_Tab);
  key(field, XK_Escape);
  EXPECT_EQ(cancel_calls, 2);
  // "Q" is text here, not a dismiss key.
  type(field, "Q");
  EXPECT_TRUE(poppedUp(dialogpopup));
  EXPECT_STREQ(DialogPopupGetText(), "lprQ");

  // ZQ_DismissPopup and the window manager close it, the note with it.
  NotePopupShowMessage("note over the dialog");
  deleteWindow(dialogpopup);
  EXPECT_FALSE(poppedUp(dialogpopup));
  EXPECT_FALSE(poppedUp(notepopup));
}

TEST_F(DialogsTest, DialogFieldWidthAndLongTexts) {
  DialogPopupSetText("x");
  Widget field = dialogField();
  const Dimension w0 = XtWidth(field);
  EXPECT_GE(w0, 100);
  std::string long_text(1000, 'm');
  DialogPopupSetText(long_text.c_str());
  const Dimension w1 = XtWidth(field);
  EXPECT_GT(w1, w0 + 1000);
  DialogPopupSetText("short");
  EXPECT_EQ(XtWidth(field), w1);  // never narrower

  // What does not fit the returned buffer is refused with a message.
  DialogPopupSetText(long_text.c_str());
  EXPECT_EQ(DialogPopupGetText(), nullptr);
  EXPECT_TRUE(poppedUp(notepopup));
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  std::string fits(DIALOG_TEXT_SIZE - 1, 'a');
  DialogPopupSetText(fits.c_str());
  ASSERT_NE(DialogPopupGetText(), nullptr);
  EXPECT_EQ(std::string(DialogPopupGetText()), fits);
  DialogPopupClearText();
  EXPECT_STREQ(DialogPopupGetText(), "");
}

TEST_F(DialogsTest, PasswordIsTypedMaskedAndWiped) {
  // An encrypted PDF: the scan asks for its password.
  std::string ps = dir + "/plain.ps", pdf = dir + "/locked.pdf";
  writeFile(ps, viewer_docs::makeDocument(1));
  CommandResult r = runCommand({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                "-sDEVICE=pdfwrite", "-sOwnerPassword=owner",
                                "-sUserPassword=open sesame", "-dEncryptionR=3",
                                "-dKeyLength=128", "-o", pdf, ps});
  ASSERT_EQ(r.status, 0) << r.err;

  DialogPopupSetButton(1, "Print", nullptr);  // a caller before renamed it
  zq_infoVerbose = 1;
  show_page(SHOW_NEW_FILE, const_cast<char *>(pdf.c_str()));
  ASSERT_TRUE(pump([] { return dialog_isVisible(); }, 15000));
  EXPECT_TRUE(dialog_asksPassword());
  // The interpreter's one complaint about the password is collected quietly.
  EXPECT_TRUE(pump([] { return zq_infoSkipErrors == 0; }, 10000));
  settle();
  EXPECT_FALSE(poppedUp(infopopup)) << infoText();
  EXPECT_EQ(labelOf(XtNameToWidget(dialogpopup, "*message")), "Password required");
  EXPECT_EQ(labelOf(XtNameToWidget(dialogpopup, "*dialog_textLabel")), "Password:");
  EXPECT_EQ(labelOf(XtNameToWidget(dialogpopup, "*done")), "Okay");

  Widget field = dialogField();
  type(field, "open sesamX");
  key(field, XK_BackSpace);
  type(field, "e");
  EXPECT_STREQ(widgets_getText(field), "***********");  // 11 masks, no character
  EXPECT_STREQ(DialogPopupGetText(), "***********");
  // Selecting or pasting with the pointer cannot put text under the mask.
  key(field, XK_a, ControlMask);
  EXPECT_STREQ(widgets_getText(field), "***********");

  // Return takes the password and opens the document again with it.
  const int before = pages_drawn;
  key(field, XK_Return);
  ASSERT_NE(zq_pdf_password, nullptr);
  EXPECT_STREQ(zq_pdf_password, "open sesame");
  EXPECT_STREQ(widgets_getText(field), "");
  EXPECT_TRUE(pump([&] { return pages_drawn > before; }, 15000));
  EXPECT_FALSE(dialog_isVisible());
  EXPECT_EQ(doc ? doc->numpages : 0, 1u);

  // The next user of the dialog gets plain text again.
  DialogPopupSetText("lpr");
  cb_popupDialogPopup(nullptr, nullptr, nullptr);
  type(field, "x");
  EXPECT_STREQ(widgets_getText(field), "lprx");
  cb_popdownDialogPopup(nullptr, nullptr, nullptr);

  // Cancel leaves the password as it was.
  cb_askPassword(nullptr, nullptr, nullptr);
  type(field, "other");
  key(field, XK_Escape);
  EXPECT_FALSE(dialog_isVisible());
  EXPECT_STREQ(zq_pdf_password, "open sesame");
}

TEST_F(DialogsTest, ConfirmationLinesButtonsAndLifetime) {
  ConfirmPopupSetMessage("2", "gzip -dc big.ps.gz");
  ConfirmPopupSetMessage("3", "Do you really want to quit ?");
  ConfirmPopupSetMessage("4", "ignored");
  ConfirmPopupSetButton(1, onDone);
  ConfirmPopupSetButton(2, onCancel);
  ConfirmPopupSetInitialButton(2);
  Widget aaa = XtNameToWidget(confirmpopup, "confirmAaa");
  ASSERT_NE(aaa, nullptr);
  EXPECT_EQ(XtNameToWidget(aaa, "message4"), nullptr);
  ASSERT_NE(XtNameToWidget(aaa, "message2"), nullptr);
  ConfirmPopupSetMessage("2", nullptr);
  EXPECT_EQ(XtNameToWidget(aaa, "message2"), nullptr);
  ConfirmPopupSetMessage("2", "again");
  ASSERT_NE(XtNameToWidget(aaa, "message2"), nullptr);
  EXPECT_EQ(labelOf(XtNameToWidget(aaa, "message2")), "again");
  EXPECT_EQ(labelOf(XtNameToWidget(aaa, "done")), "Quit");

  cb_popupConfirmPopup(nullptr, nullptr, nullptr);
  settle();
  ASSERT_TRUE(confirm_isVisible());
  // "Q" and the window manager leave it alone.
  type(aaa, "Q");
  deleteWindow(confirmpopup);
  EXPECT_TRUE(confirm_isVisible());
  // The initial button is preferred; Tab switches.
  key(aaa, XK_Tab);
  key(aaa, XK_Return);
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(cancel_calls, 0);

  // Going down destroys it; the next use builds a fresh one.
  cb_popdownConfirmPopup(nullptr, nullptr, nullptr);
  settle();
  EXPECT_EQ(confirmpopup, nullptr);
  ConfirmPopupSetButton(2, onCancel);
  aaa = XtNameToWidget(confirmpopup, "confirmAaa");
  EXPECT_EQ(XtNameToWidget(aaa, "message2"), nullptr);
  cb_popupConfirmPopup(nullptr, nullptr, nullptr);
  settle();
  key(aaa, XK_Escape);
  EXPECT_EQ(cancel_calls, 1);
  cb_popdownConfirmPopup(nullptr, nullptr, nullptr);
  settle();
}

TEST_F(DialogsTest, PositionedPopupsStayWhereTheyAre) {
  Widget shell = XtVaCreatePopupShell("testPopup", transientShellWidgetClass, toplevel,
                                      XtNwidth, XtArgVal(200), XtNheight, XtArgVal(100),
                                      nullptr);
  XtCreateManagedWidget("label", simpleWidgetClass, shell, nullptr, 0);
  XtRealizeWidget(shell);
  Position tx, ty, x, y;
  XtTranslateCoords(toplevel, 0, 0, &tx, &ty);
  popup_positionPopup(shell, toplevel, POPUP_AT_POINT, 10, 20);
  XtVaGetValues(shell, XtNx, &x, XtNy, &y, nullptr);
  EXPECT_EQ(x, std::max(0, tx + 10 - 100));
  EXPECT_EQ(y, std::max(0, ty + 20 - 50));

  cb_popupPopup(nullptr, shell, nullptr);
  settle();
  EXPECT_TRUE(poppedUp(shell));
  popup_positionPopup(shell, toplevel, POPUP_AT_OFFSET, 300, 300);
  Position x2, y2;
  XtVaGetValues(shell, XtNx, &x2, XtNy, &y2, nullptr);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);

  // A module's own pop-down procedure serves the closing actions.
  static int closed = 0;
  popup_registerDismiss(shell, [](Widget w, XtPointer, XtPointer) {
    ++closed;
    XtPopdown(w);
  }, nullptr);
  deleteWindow(shell);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(poppedUp(shell));
  XtDestroyWidget(shell);
  settle();
}

// The first document asks for its password before the main window is up:
// the request is seen over the page view, above the main window, takes
// the keyboard wherever the pointer is, and its button says what it does.
class PasswordAtStartTest : public viewer_support::DirTest {
 protected:
  PasswordAtStartTest() : DirTest("password-start") {}
};

TEST_F(PasswordAtStartTest, RequestIsOnTopAndTakesTheKeyboard) {
  if (started) GTEST_SKIP() << "viewer already started in this process";
  started = true;
  std::string ps = dir + "/plain.ps", pdf = dir + "/locked.pdf";
  writeFile(ps, viewer_docs::makeDocument(1));
  CommandResult r = runCommand({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                "-sDEVICE=pdfwrite", "-sOwnerPassword=owner",
                                "-sUserPassword=Pw42", "-dEncryptionR=3",
                                "-dKeyLength=128", "-o", pdf, ps});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(viewer_start::start({pdf}, home, viewer_start::countMainPages));

  auto viewable = [](Widget w) {
    XWindowAttributes a;
    return w && XtIsRealized(w) && XGetWindowAttributes(zq_display, XtWindow(w), &a) &&
           a.map_state == IsViewable;
  };
  ASSERT_TRUE(pump([&] { return viewable(toplevel) && viewable(dialogpopup); }, 15000));
  EXPECT_TRUE(dialog_asksPassword());
  EXPECT_EQ(labelOf(XtNameToWidget(dialogpopup, "*done")), "Okay");

  // Above the main window in the stacking order, 4 pixels into the view.
  Window root = DefaultRootWindow(zq_display), parent, *children = nullptr;
  unsigned n = 0;
  ASSERT_TRUE(XQueryTree(zq_display, root, &root, &parent, &children, &n));
  int main_at = -1, dialog_at = -1;
  for (unsigned i = 0; i < n; ++i) {
    if (children[i] == XtWindow(toplevel)) main_at = static_cast<int>(i);
    if (children[i] == XtWindow(dialogpopup)) dialog_at = static_cast<int>(i);
  }
  if (children) XFree(children);
  EXPECT_GT(dialog_at, main_at) << "the main window covers the request";
  int vx, vy;
  Window child;
  XTranslateCoordinates(zq_display, XtWindow(viewFrame), root, 0, 0, &vx, &vy, &child);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(zq_display, XtWindow(dialogpopup), &a));
  EXPECT_EQ(a.x, vx + 4);
  EXPECT_EQ(a.y, vy + 4);

  // Typed with the pointer away from every window of the program.
  Screen *screen = DefaultScreenOfDisplay(zq_display);
  viewer_support::xdotool({"mousemove", std::to_string(WidthOfScreen(screen) - 1),
                           std::to_string(HeightOfScreen(screen) - 1)});
  viewer_support::xdotool({"type", "Pw42"});
  viewer_support::xdotool({"key", "Return"});
  const int before = pages_drawn;
  EXPECT_TRUE(pump([&] { return pages_drawn > before && !dialog_isVisible(); }, 15000))
      << "the typed password did not reach the request";
  EXPECT_STREQ(zq_pdf_password ? zq_pdf_password : "", "Pw42");
}

}  // namespace
