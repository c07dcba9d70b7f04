/*
 * dialog.h: the dialog popup, which asks the user for one line of text
 * (print command, TeX command, PDF password) under a message and a
 * prompt, with a confirming button 1 ("done") and a cancelling button 2
 * ("cancel").
 *
 * The dialog is shared and kept: its texts, button labels and callbacks
 * stay as the last caller left them, so every caller sets all it depends
 * on before cb_popupDialogPopup.  Return activates the preferred button
 * (button 1 when the dialog comes up; Tab in the field switches), Escape
 * always "cancel".
 *
 * While it asks for a PDF password the field shows one "*" per character
 * typed; the characters themselves are kept in a buffer of this module,
 * never in the text widget, and are wiped when the dialog goes down.
 */
#ifndef ZQ_VIEWER_DIALOG_H
#define ZQ_VIEWER_DIALOG_H

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* Room of the text returned by DialogPopupGetText, terminator included. */
#define DIALOG_TEXT_SIZE 256

/* cb_popupDialogPopup: shows the dialog 4 pixels inside the page view's
   frame, raised, with button 1 preferred; nothing when it is up already.
   Asked for before the main window was first mapped, it comes up when
   that window does.
   cb_popdownDialogPopup: hides it and the note popup, ends a password
   request. */
ZQ_CALLBACK(cb_popupDialogPopup);
ZQ_CALLBACK(cb_popdownDialogPopup);

/*
 * DialogPopupSetButton(button, label, callback):
 * `button` 1 (bit 1) is "done", 2 (bit 2) "cancel"; other values do
 * nothing.  A non-NULL `label` becomes the button's label, a non-NULL
 * `callback` replaces all of its callbacks (called with client data
 * NULL).
 */
void DialogPopupSetButton(int button, const char *label, XtCallbackProc callback);

/* DialogPopupSetPrompt(s): the field's label.  DialogPopupSetMessage(s):
   the line above it.  NULL does nothing. */
void DialogPopupSetPrompt(const char *s);
void DialogPopupSetMessage(const char *s);

/*
 * DialogPopupSetText(s): puts `s` into the field, caret behind it, widening
 * the field (never narrowing it) so that the text fits with some room.
 * NULL does nothing.  DialogPopupClearText(): empties the field.  Both end
 * a password request.
 */
void DialogPopupSetText(const char *s);
void DialogPopupClearText(void);

/*
 * DialogPopupGetText():
 * The field's text in a static buffer of DIALOG_TEXT_SIZE bytes, valid
 * until the next call.  A text that does not fit is not cut: the user is
 * told in the note popup, and NULL is returned (the caller then leaves
 * the dialog up).  During a password request the field holds only the
 * mask characters, and so does the result.
 */
const char *DialogPopupGetText(void);

/* dialog_textFits(text): whether DialogPopupGetText can return `text`. */
bool dialog_textFits(const char *text);

/*
 * cb_askPassword: asks for the PDF password ("Password required",
 * prompt "Password:", masked input), button 1 -> cb_setPassword with
 * the label it had when the dialog was built (callers before may have
 * renamed it "Print" or "Save"), button 2 -> cb_cancelPassword.  The
 * request takes the keyboard focus when it comes up.
 * cb_setPassword makes the typed text
 * zq_pdf_password (a malloc'ed copy; the old one is wiped and freed),
 * takes the dialog down and reloads the document.  cb_cancelPassword
 * only takes the dialog down.
 */
ZQ_CALLBACK(cb_askPassword);
ZQ_CALLBACK(cb_setPassword);
ZQ_CALLBACK(cb_cancelPassword);

/*
 * dialog_passwordNeeded(client): the document scan's request for a
 * password (DocScanEnv.password_needed): the interpreter's next error
 * text does not open the info window (zq_infoSkipErrors = 1), and the
 * password dialog comes up.
 */
void dialog_passwordNeeded(void *client);

/* Whether the dialog is up, and whether it asks for a password. */
bool dialog_isVisible(void);
bool dialog_asksPassword(void);

/*
 * dialog_maskedKey(buf, *len, size, keysym, chars, nchars):
 * One key of a masked field applied to the secret `buf` of `*len`
 * characters (room for size - 1 and a terminator): BackSpace and Delete
 * remove the last character, one printable character is appended while
 * there is room.  Returns 1 when the text changed, 0 when the key means
 * nothing here, -1 when a character was refused for lack of room.
 */
int dialog_maskedKey(char *buf, int *len, int size, KeySym keysym, const char *chars,
                     int nchars);

/* action_preferDialogPopupButton (ZQ_TogDialPrefBut) is declared in
   actions.h: switches the preferred button. */

extern Widget dialogpopup; /* made on first use */

#endif
