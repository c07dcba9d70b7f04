/*
 * note.cc: the note popup "Message".
 */
#include "viewer/note.h"

#include "settings/session.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"

// Keeps a single message popup that is built on first demand and reused afterwards. Showing a
// message stores the text in the label before the shell is positioned and popped up. A visibility
// flag, changed only by the popup and popdown callbacks here, makes repeated calls of either
// harmless.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

Widget notepopup = nullptr;

namespace {

Widget doneButton = nullptr;
int notePopupCreated = 0;
int notePopupVisible = 0;

}  // namespace

void makeNotePopup(void) {
  if (notePopupCreated) return;
  notepopup = XtVaCreatePopupShell("notePopup", transientShellWidgetClass, toplevel,
                                   XtNallowShellResize, XtArgVal(True), nullptr);
  Widget noteAaa = XtCreateManagedWidget("noteAaa", aaaWidgetClass, notepopup, nullptr, 0);
  XtVaCreateManagedWidget("message", labelWidgetClass, noteAaa, XtNresize, XtArgVal(True),
                          nullptr);
  doneButton = XtCreateManagedWidget("done", buttonWidgetClass, noteAaa, nullptr, 0);
  XtAddCallback(doneButton, XtNcallback, cb_popdownNotePopup, nullptr);
  // The shell must be realized before XSetWMProtocols below, which needs an existing window.
  XtRealizeWidget(notepopup);
  XtVaSetValues(notepopup, XtNminWidth, XtArgVal(100), XtNminHeight, XtArgVal(50),
                XtNmaxWidth, XtArgVal(XtUnspecifiedShellInt), XtNmaxHeight,
                XtArgVal(XtUnspecifiedShellInt), nullptr);
  XtSetKeyboardFocus(noteAaa, doneButton);
  XSetWMProtocols(XtDisplay(notepopup), XtWindow(notepopup), &wm_delete_window, 1);
  notePopupCreated = 1;
}

void NotePopupShowMessage(const char *message) {
  if (!message) return;
  makeNotePopup();
  // The leading "*" is needed because "message" is a child of noteAaa and not of the shell itself.
  if (Widget label = XtNameToWidget(notepopup, "*message"))
    XtVaSetValues(label, XtNlabel, message, nullptr);
  cb_popupNotePopup(nullptr, nullptr, nullptr);
}

void cb_popupNotePopup(Widget, XtPointer, XtPointer) {
  if (notePopupVisible) return;
  // Callers may come here without a message, so the shell and doneButton may not exist yet.
  makeNotePopup();
  popup_positionPopup(notepopup, toplevel, POPUP_CENTERED, 0, 0);
  widgets_preferButton(doneButton, 1);
  XtPopup(notepopup, XtGrabNone);
  notePopupVisible = 1;
}

void cb_popdownNotePopup(Widget, XtPointer, XtPointer) {
  // The flag is set only after the shell was made, so this test also keeps a NULL notepopup from
  // XtPopdown.
  if (!notePopupVisible) return;
  XtPopdown(notepopup);
  notePopupVisible = 0;
}

bool note_isVisible(void) { return notePopupVisible != 0; }
