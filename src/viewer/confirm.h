/*
 * confirm.h: the confirmation popup: up to three lines of text over a
 * confirming button 1 ("done", labelled "Quit" by the resources) and a
 * cancelling button 2 ("cancel").
 *
 * Built on first use and destroyed each time it goes down, so every use
 * sets its lines and callbacks afresh.  Return activates the preferred
 * button (the initial one when the popup comes up; Tab switches), Escape
 * "cancel"; "Q" does not close it.
 */
#ifndef ZQ_VIEWER_CONFIRM_H
#define ZQ_VIEWER_CONFIRM_H

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* cb_popupConfirmPopup: shows the popup 4 pixels inside the page view's
   frame with the initial button preferred; nothing when it is up.
   cb_popdownConfirmPopup: takes it down and destroys it. */
ZQ_CALLBACK(cb_popupConfirmPopup);
ZQ_CALLBACK(cb_popdownConfirmPopup);

/*
 * ConfirmPopupSetButton(button, callback): `button` 1 (bit 1) "done", 2
 * (bit 2) "cancel", other values nothing; a non-NULL `callback` replaces
 * all of the button's callbacks (client data NULL).
 */
void ConfirmPopupSetButton(int button, XtCallbackProc callback);

/*
 * ConfirmPopupSetMessage(which, message): `which` "1", "2" or "3" names a
 * line (others do nothing).  A message creates the line when absent and
 * shows the text; NULL removes the line, letting the layout close the gap.
 */
void ConfirmPopupSetMessage(const char *which, const char *message);

/* ConfirmPopupSetInitialButton(button): 1 or 2, the button preferred when
   the popup comes up (others ignored). */
void ConfirmPopupSetInitialButton(int button);

/* Whether the confirmation is up. */
bool confirm_isVisible(void);

/* action_preferConfirmPopupButton (ZQ_TogConfPrefBut) is declared in
   actions.h: switches the preferred button. */

extern Widget confirmpopup; /* made on first use */

#endif
