/*
 * popup.cc: popup placement, generic pop-up/pop-down, and closing popups
 * by keyboard or window manager.
 */
#include "viewer/popup.h"

#include <cstring>
#include <vector>

#include "settings/session.h"
#include "viewer/main_window.h"
#include "viewer/dialog.h"
#include "viewer/info.h"
#include "viewer/note.h"
#include "widgets/Aaa.h"

// Places popup shells beside or over a reference widget, shows them without a grab and chooses how
// a given shell is closed. Modules with their own pop-down procedure register it in a list, and a
// destroy callback on the shell removes the entry again. A close request from the window manager
// ends in the same dispatcher as the keyboard action, except on the main window, where it starts
// the quit procedure.
ZQ_XAW_BEGIN
#include <X11/ShellP.h>
#include <X11/Xaw3d/Xaw3dP.h>
ZQ_XAW_END

namespace {

// Shells whose modules close them through their own pop-down procedure.
struct DismissEntry {
  Widget shell;
  XtCallbackProc popdown;
  XtPointer client_data;
};
// Created by the first registration, so the functions that search it must accept a null list.
std::vector<DismissEntry> *dismiss_entries = nullptr;

// Returning after the first match is enough because popup_registerDismiss keeps one entry per
// shell; the erase also shifts the indices the loop relies on.
void forgetDismiss(Widget w, XtPointer, XtPointer) {
  if (!dismiss_entries) return;
  for (size_t i = 0; i < dismiss_entries->size(); ++i)
    if ((*dismiss_entries)[i].shell == w) {
      dismiss_entries->erase(dismiss_entries->begin() + static_cast<long>(i));
      return;
    }
}

// The result points into the vector, so it holds only until an entry is added or removed.
const DismissEntry *findDismiss(Widget shell) {
  if (!dismiss_entries) return nullptr;
  for (const DismissEntry &e : *dismiss_entries)
    if (e.shell == shell) return &e;
  return nullptr;
}

// Reads the flag from the private shell record, which is why ShellP.h is included; the XtIsShell
// test must precede the cast.
bool isPoppedUp(Widget shell) {
  return shell && XtIsShell(shell) && reinterpret_cast<ShellWidget>(shell)->shell.popped_up;
}

}  // namespace

/*----------------------------------------------------------------------
 * Placement
 */

void popup_placeOnScreen(int *x, int *y, int width, int height, int screen_width,
                         int screen_height) {
  // On a screen 1280 wide, a popup of 300 at x 1100 would reach 1400 and moves to 980. One of 1500
  // gives -220, which the next test turns into 0, so the left edge wins when both cannot fit.
  if (*x + width >= screen_width) *x = screen_width - width;
  if (*x < 0) *x = 0;
  if (*y + height >= screen_height) *y = screen_height - height;
  if (*y < 0) *y = 0;
}

void popup_positionPopup(Widget popup, Widget ref_widget, int mode, int refx, int refy) {
  if (!popup || !ref_widget || isPoppedUp(popup)) return;
  Screen *screen = XtScreen(ref_widget);
  const int sw = WidthOfScreen(screen), sh = HeightOfScreen(screen);
  const int pw = XtWidth(popup), ph = XtHeight(popup);
  Position rx = 0, ry = 0;
  // An unrealized reference leaves the origin at 0, 0, so the popup is then placed relative to the
  // screen's corner.
  if (XtIsRealized(ref_widget)) XtTranslateCoords(ref_widget, 0, 0, &rx, &ry);
  int x = rx, y = ry;
  switch (mode) {
    case POPUP_AT_OFFSET:
      x += refx;
      y += refy;
      break;
    case POPUP_CENTERED:
      // A reference at x 100 and 800 wide centres a popup of 300 at 100 + 400 - 150 = 350.
      x += XtWidth(ref_widget) / 2 - pw / 2;
      y += XtHeight(ref_widget) / 2 - ph / 2;
      break;
    case POPUP_AT_POINT:
      x += refx - pw / 2;
      y += refy - ph / 2;
      break;
    default:
      break;
  }
  popup_placeOnScreen(&x, &y, pw, ph, sw, sh);
  // The casts matter: the variable argument list is read as XtArgVal, which can be wider than int.
  XtVaSetValues(popup, XtNx, XtArgVal(x), XtNy, XtArgVal(y), nullptr);
}

/*----------------------------------------------------------------------
 * Generic pop-up and pop-down
 */

void cb_popupPopup(Widget, XtPointer client_data, XtPointer) {
  Widget popup = static_cast<Widget>(client_data);
  if (!popup) return;
  XtPopup(popup, XtGrabNone);
  if (XtIsRealized(popup)) XRaiseWindow(XtDisplay(popup), XtWindow(popup));
}

void cb_popdownPopup(Widget, XtPointer client_data, XtPointer) {
  if (Widget popup = static_cast<Widget>(client_data)) XtPopdown(popup);
}

void popup_registerDismiss(Widget shell, XtCallbackProc popdown, XtPointer client_data) {
  if (!shell || !popdown) return;
  if (!dismiss_entries) dismiss_entries = new std::vector<DismissEntry>;
  for (DismissEntry &e : *dismiss_entries)
    if (e.shell == shell) {
      // Updating in place and returning avoids adding a second destroy callback to the shell.
      e.popdown = popdown;
      e.client_data = client_data;
      return;
    }
  dismiss_entries->push_back({shell, popdown, client_data});
  XtAddCallback(shell, XtNdestroyCallback, forgetDismiss, nullptr);
}

/*----------------------------------------------------------------------
 * Closing actions
 */

void action_dismissPopup(Widget w, XEvent *, String *, Cardinal *) {
  if (!w) return;
  // A key action arrives with the popup's layout widget, so step up to its shell; a window manager
  // message already names the shell.
  if (XtIsSubclass(w, aaaWidgetClass)) w = XtParent(w);
  if (!w) return;
  if (w == infopopup) {
    cb_popdownInfoPopup(w, nullptr, nullptr);
  } else if (w == dialogpopup) {
    cb_popdownDialogPopup(w, nullptr, nullptr);
  } else if (w == notepopup) {
    cb_popdownNotePopup(w, nullptr, nullptr);
  } else if (const DismissEntry *e = findDismiss(w)) {
    e->popdown(w, e->client_data, nullptr);
  } else if (FileSel_popup && w == FileSel_popup) {
    XtPopdown(w);
  } else if (XtIsShell(w) && !strcmp(XtName(w), "zoomPopup")) {
    XtDestroyWidget(w);
  }
}

void action_deleteWindow(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  if (!w || !event || event->type != ClientMessage) return;
  // The first data word of a protocol message carries the protocol's atom; other client messages
  // are ignored.
  if (static_cast<Atom>(event->xclient.data.l[0]) != wm_delete_window) return;
  if (w == toplevel)
    cb_quitQuarnet(w, nullptr, nullptr);
  else
    action_dismissPopup(w, event, params, num_params);
}
