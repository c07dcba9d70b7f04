/*
 * popup.h: placing popups relative to the main window, the generic
 * pop-up/pop-down callbacks, and the two actions that close popups by
 * keyboard ("Q" in a popup's layout) or through the window manager
 * (WM_DELETE_WINDOW).
 *
 * None of the popups grabs the pointer: the main window stays usable
 * while any of them is up.
 */
#ifndef ZQ_VIEWER_POPUP_H
#define ZQ_VIEWER_POPUP_H

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* Modes of popup_positionPopup. */
#define POPUP_AT_OFFSET 1 /* (refx, refy) from the reference's top-left corner */
#define POPUP_CENTERED 2  /* centred over the reference */
#define POPUP_AT_POINT 3  /* centred on the point (refx, refy) of the reference */

/*
 * popup_positionPopup(popup, ref_widget, mode, refx, refy):
 * Sets the shell's "x" and "y" so that it appears as `mode` says relative
 * to the realized `ref_widget` (its root coordinates), then pulled back
 * onto the screen: a popup that would cross the right or bottom edge
 * ends at it, one larger than the screen starts at 0.  Uses the popup's
 * current size, so realize it first.  A popup that is already popped up
 * is left where it is.  Halves are integer divisions.
 */
void popup_positionPopup(Widget popup, Widget ref_widget, int mode, int refx, int refy);

/*
 * popup_placeOnScreen(x, y, width, height, screen_width, screen_height):
 * The clamping step of popup_positionPopup, without a display: a
 * coordinate whose far edge reaches the screen's is moved back so that
 * the edge lies on it; a negative result becomes 0.
 */
void popup_placeOnScreen(int *x, int *y, int width, int height, int screen_width,
                         int screen_height);

/*
 * cb_popupPopup(w, popup, call_data): pops the shell `popup` (client data)
 * up without a grab and raises its window.
 * cb_popdownPopup(w, popup, call_data): pops it down.
 */
ZQ_CALLBACK(cb_popupPopup);
/* cb_popdownPopup is declared in callbacks.h. */

/*
 * popup_registerDismiss(shell, popdown, client_data):
 * Tells ZQ_DismissPopup and ZQ_DeleteWindow how to close a popup shell of
 * a module that keeps its own visibility state (the settings dialogs, the
 * version panel): `popdown(shell, client_data, NULL)` is called instead of
 * a plain XtPopdown.  Registering a shell again replaces its entry; the
 * entry goes when the shell is destroyed.
 */
void popup_registerDismiss(Widget shell, XtCallbackProc popdown, XtPointer client_data);

/*
 * action_dismissPopup (ZQ_DismissPopup): closes the popup shell of `w`
 * (its parent shell when `w` is a layout widget): the info window, the
 * dialog, the note, a registered shell, the file selection, a zoom window
 * (destroyed).  Any other shell, the confirmation included, stays.
 *
 * action_deleteWindow (ZQ_DeleteWindow): for a WM_DELETE_WINDOW client
 * message only; on the main window runs the quit procedure
 * (cb_quitQuarnet, which may ask first), on any other shell
 * action_dismissPopup.
 *
 * Both are declared in actions.h.
 */

#endif
