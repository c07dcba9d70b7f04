/*
 * confirm.cc: the confirmation popup.
 */
#include "viewer/confirm.h"

#include <cstdio>
#include <cstring>

#include "settings/session.h"
#include "viewer/main_window.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"

// Builds a two-button question popup when first needed, shows it, and destroys it again when it
// goes down. The setters create the widgets themselves, so callers can fill in lines and callbacks
// before cb_popupConfirmPopup chooses the preferred button and maps the shell. Pop-down clears the
// widget pointers and state flags these functions share, and the next use starts from an empty
// popup.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

Widget confirmpopup = nullptr;

namespace {

// These pointers are valid only while confirmPopupCreated is 1; pop-down resets them together with
// that flag.
Widget confirmAaa = nullptr;
Widget doneButton = nullptr, cancelButton = nullptr;
Widget message1 = nullptr, message2 = nullptr, message3 = nullptr;
int preferedButton = 1;
// Not reset by pop-down, so a chosen initial button also holds for later popups until it is set
// again.
int initialButton = 1;
int confirmPopupCreated = 0;
int confirmPopupVisible = 0;

const char kConfirmTr[] = "#override\n<Key>Tab: ZQ_TogConfPrefBut()";

void makeConfirmPopup() {
  if (confirmPopupCreated) return;
  confirmpopup = XtVaCreatePopupShell("confirmPopup", transientShellWidgetClass, toplevel,
                                      XtNallowShellResize, XtArgVal(True), nullptr);
  confirmAaa = XtVaCreateManagedWidget("confirmAaa", aaaWidgetClass, confirmpopup,
                                       XtNresizeWidth, XtArgVal(True),
                                       XtNresizeHeight, XtArgVal(True), nullptr);
  doneButton = XtCreateManagedWidget("done", buttonWidgetClass, confirmAaa, nullptr, 0);
  cancelButton = XtCreateManagedWidget("cancel", buttonWidgetClass, confirmAaa, nullptr, 0);
  message1 = message2 = message3 = nullptr;
  // Realizing creates the window that XSetWMProtocols needs below, although nothing is mapped yet.
  XtRealizeWidget(confirmpopup);
  XtSetKeyboardFocus(confirmAaa, confirmAaa);
  XtOverrideTranslations(confirmAaa, XtParseTranslationTable(kConfirmTr));
  XSetWMProtocols(XtDisplay(confirmpopup), XtWindow(confirmpopup), &wm_delete_window, 1);
  confirmPopupCreated = 1;
}

// Returns the address of the pointer, not the widget, so that the caller can both fill and clear
// the line.
Widget *messageSlot(const char *which) {
  if (!which) return nullptr;
  if (!strcmp(which, "1")) return &message1;
  if (!strcmp(which, "2")) return &message2;
  if (!strcmp(which, "3")) return &message3;
  return nullptr;
}

}  // namespace

void cb_popupConfirmPopup(Widget, XtPointer, XtPointer) {
  if (confirmPopupVisible) return;
  makeConfirmPopup();
  // Starts from the opposite button because the action below toggles: initial 1 stores 2 here, and
  // the toggle makes it 1, "done".
  preferedButton = initialButton == 1 ? 2 : 1;
  Cardinal zero = 0;
  action_preferConfirmPopupButton(confirmAaa, nullptr, nullptr, &zero);
  popup_positionPopup(confirmpopup, viewFrame ? viewFrame : toplevel, POPUP_AT_OFFSET, 4, 4);
  XtPopup(confirmpopup, XtGrabNone);
  confirmPopupVisible = 1;
}

void cb_popdownConfirmPopup(Widget, XtPointer, XtPointer) {
  if (confirmPopupVisible) XtPopdown(confirmpopup);
  confirmPopupVisible = 0;
  // Called from a button's callback, Xt puts off the freeing until the event is dispatched, so the
  // pointers must be dropped now.
  if (confirmPopupCreated) XtDestroyWidget(confirmpopup);
  confirmpopup = nullptr;
  confirmAaa = doneButton = cancelButton = nullptr;
  message1 = message2 = message3 = nullptr;
  confirmPopupCreated = 0;
}

void action_preferConfirmPopupButton(Widget, XEvent *, String *, Cardinal *) {
  if (!confirmPopupCreated) return;
  preferedButton = preferedButton == 1 ? 2 : 1;
  Widget preferred = preferedButton == 1 ? doneButton : cancelButton;
  Widget other = preferedButton == 1 ? cancelButton : doneButton;
  widgets_preferButton(preferred, 1);
  widgets_preferButton(other, 0);
  // The accelerators go on confirmAaa because it holds the shell's keyboard focus.
  XtInstallAccelerators(confirmAaa, preferred);
}

void ConfirmPopupSetButton(int button, XtCallbackProc callback) {
  makeConfirmPopup();
  Widget w;
  // The bits are tested in order, so 3 selects "done".
  if (button & 1)
    w = doneButton;
  else if (button & 2)
    w = cancelButton;
  else
    return;
  if (callback) widgets_setOnlyCallback(w, callback);
}

void ConfirmPopupSetMessage(const char *which, const char *message) {
  Widget *slot = messageSlot(which);
  if (!slot) return;
  makeConfirmPopup();
  char name[16];
  // messageSlot() has limited `which` to one digit, so the name takes 9 bytes with its terminator.
  snprintf(name, sizeof name, "message%s", which);
  if (message) {
    if (!*slot)
      *slot = XtVaCreateManagedWidget(name, labelWidgetClass, confirmAaa, XtNlabel, message,
                                      XtNborderWidth, XtArgVal(0), nullptr);
    else
      XtVaSetValues(*slot, XtNlabel, message, XtNborderWidth, XtArgVal(0), nullptr);
  } else if (*slot) {
    XtVaSetValues(*slot, XtNheight, XtArgVal(0), nullptr);
    XtDestroyWidget(*slot);
    *slot = nullptr;
  }
}

void ConfirmPopupSetInitialButton(int button) {
  if (button == 1 || button == 2) initialButton = button;
}

bool confirm_isVisible(void) { return confirmPopupVisible != 0; }
