/*
 * dialog.cc: the dialog popup and the PDF password request.
 */
#include "viewer/dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/session.h"
#include "settings/cmdline.h"
#include "viewer/info.h"
#include "settings/resource.h"
#include "viewer/main_window.h"
#include "viewer/note.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"

// Runs one reusable text-entry popup in two modes: ordinary text, which lives in the text widget,
// and a masked password, which lives in a private buffer while the widget shows only mask
// characters. The widgets are built once and kept, so button callbacks, labels and field
// translations carry over between uses until they are set again. Callers set the prompt, buttons
// and text and then pop the dialog up; before the main window has been mapped, showing is
// postponed to its MapNotify. Pop-down, or setting or clearing ordinary text, ends password mode
// and wipes the buffer.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/Label.h>
#include <X11/keysym.h>
ZQ_XAW_END

Widget dialogpopup = nullptr;

namespace {

Widget dialogAaa = nullptr;
Widget doneButton = nullptr, cancelButton = nullptr;
Widget dialogText = nullptr;
int preferedButton = 1;
int dialogPopupCreated = 0;
int dialogPopupVisible = 0;
// Holds the result of DialogPopupGetText(); the next successful call overwrites it.
char dialog_text[DIALOG_TEXT_SIZE];

// The field's translations for ordinary text, kept to come back to after
// a password request, and those of the request itself: every key is
// taken by passwordKey() except Tab and the buttons' accelerators
// (installed on top), and no pointer button pastes or selects.
XtTranslations text_translations = nullptr;
XtTranslations password_translations = nullptr;
const char kDialogTextTr[] =
    "#override\n"
    "<Key>Tab: ZQ_TogDialPrefBut()\n"
    "<EnterNotify>:no-op()\n"
    "<LeaveNotify>:no-op()\n"
    "<MapNotify>:display-caret(on,always)";
const char kPasswordTr[] =
    "#replace\n"
    "<Key>Tab: ZQ_TogDialPrefBut()\n"
    "<Key>: no-op()\n"
    "<MapNotify>: display-caret(on,always)";

// The password typed so far.  Only mask characters reach the widget.
bool password_mode = false;
// Kept NUL-terminated, with secret_len at most DIALOG_TEXT_SIZE - 1, since showMask() and strdup()
// rely on both.
char secret[DIALOG_TEXT_SIZE];
int secret_len = 0;
char *done_label = nullptr;  // button 1's label from the resources

const char kMaskChar = '*';

// The volatile pointer keeps the compiler from dropping the writes as dead stores.
void wipe(void *p, size_t n) {
  volatile unsigned char *q = static_cast<volatile unsigned char *>(p);
  while (n--) *q++ = 0;
}

void showMask() {
  char mask[DIALOG_TEXT_SIZE];
  memset(mask, kMaskChar, static_cast<size_t>(secret_len));
  mask[secret_len] = '\0';
  widgets_setText(dialogText, mask);
}

// Return activates the preferred button, Escape "cancel": the other
// button's accelerators go on first, the preferred one's last.
void installAccelerators() {
  Widget preferred = preferedButton == 1 ? doneButton : cancelButton;
  Widget other = preferedButton == 1 ? cancelButton : doneButton;
  widgets_preferButton(preferred, 1);
  widgets_preferButton(other, 0);
  XtInstallAccelerators(dialogText, other);
  XtInstallAccelerators(dialogText, preferred);
}

// Ends the masked mode and gives the field its ordinary translations back. Setting XtNtranslations
// replaces the whole table, including accelerators merged into it, so a visible dialog needs them
// installed again; a hidden one gets them at its next popup.
void leavePasswordMode() {
  if (!password_mode) return;
  password_mode = false;
  wipe(secret, sizeof secret);
  secret_len = 0;
  widgets_setText(dialogText, "");
  XtVaSetValues(dialogText, XtNtranslations, text_translations, nullptr);
  if (dialogPopupVisible) installAccelerators();
}

void enterPasswordMode() {
  if (!password_translations) password_translations = XtParseTranslationTable(kPasswordTr);
  wipe(secret, sizeof secret);
  secret_len = 0;
  widgets_setText(dialogText, "");
  // A repeated request only empties the buffer and field, as the password translations are already
  // in place.
  if (!password_mode) {
    XtVaSetValues(dialogText, XtNtranslations, password_translations, nullptr);
    password_mode = true;
  }
  if (dialogPopupVisible) installAccelerators();
}

// Runs as an event handler beside the translations, which is why the password table can map keys
// to no-op() and input still arrives here. Control and Mod1 combinations add nothing to the
// password.
void passwordKey(Widget, XtPointer, XEvent *event, Boolean *) {
  if (!password_mode || event->type != KeyPress) return;
  if (event->xkey.state & (ControlMask | Mod1Mask)) return;
  char chars[8];
  KeySym keysym = NoSymbol;
  const int n = XLookupString(&event->xkey, chars, sizeof chars, &keysym, nullptr);
  // A positive result means the buffer changed and the mask must be redrawn, 0 that the key was
  // ignored, and a negative one that the buffer is full, which rings the bell.
  const int r = dialog_maskedKey(secret, &secret_len, sizeof secret, keysym, chars, n);
  wipe(chars, sizeof chars);
  if (r > 0)
    showMask();
  else if (r < 0)
    XBell(XtDisplay(dialogText), 0);
}

// Whether the main window has been mapped once: a dialog shown before
// would come up where the main window will cover it.  (Later, an
// iconified main window does not hold a dialog back.)
bool mainWindowMapped() {
  // Latched once true, so a main window iconified later still counts as mapped.
  static bool seen = false;
  if (seen) return true;
  if (!toplevel || !XtIsRealized(toplevel)) return false;
  XWindowAttributes a;
  seen = XGetWindowAttributes(XtDisplay(toplevel), XtWindow(toplevel), &a) &&
         a.map_state != IsUnmapped;
  return seen;
}

// Shows the dialog over the page view, above every other window of the
// program.
void showDialog() {
  popup_positionPopup(dialogpopup, viewFrame ? viewFrame : toplevel, POPUP_AT_OFFSET, 4, 4);
  XtPopup(dialogpopup, XtGrabNone);
  XRaiseWindow(XtDisplay(dialogpopup), XtWindow(dialogpopup));
}

// A dialog asked for before the main window was mapped (the password of
// the first document) waits for it.
bool waiting_for_main = false;

void mainWindowEvent(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (event->type != MapNotify) return;
  // Removes itself at the first MapNotify. If the dialog was popped down in the meantime,
  // waiting_for_main is already false and nothing is shown.
  XtRemoveEventHandler(w, StructureNotifyMask, False, mainWindowEvent, nullptr);
  if (!waiting_for_main) return;
  waiting_for_main = false;
  if (dialogPopupVisible) showDialog();
}

// The password request takes the keyboard as soon as it can be seen.
void dialogEvent(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (event->type != MapNotify || !password_mode) return;
  // XSetInputFocus raises a BadMatch error on a window that is not viewable, so the field's map
  // state is checked first.
  XWindowAttributes a;
  if (dialogText && XtIsRealized(dialogText) &&
      XGetWindowAttributes(XtDisplay(w), XtWindow(dialogText), &a) && a.map_state == IsViewable)
    XSetInputFocus(XtDisplay(w), XtWindow(dialogText), RevertToPointerRoot, CurrentTime);
}

void makeDialogPopup() {
  if (dialogPopupCreated) return;
  dialogpopup = XtVaCreatePopupShell("dialogPopup", transientShellWidgetClass, toplevel,
                                     XtNallowShellResize, XtArgVal(True), nullptr);
  dialogAaa = XtVaCreateManagedWidget("dialogAaa", aaaWidgetClass, dialogpopup,
                                      XtNresizeWidth, XtArgVal(True),
                                      XtNresizeHeight, XtArgVal(True),
                                      XtNmaximumWidth, XtArgVal(0),
                                      XtNmaximumHeight, XtArgVal(0), nullptr);
  XtCreateManagedWidget("message", labelWidgetClass, dialogAaa, nullptr, 0);
  doneButton = XtCreateManagedWidget("done", buttonWidgetClass, dialogAaa, nullptr, 0);
  cancelButton = XtCreateManagedWidget("cancel", buttonWidgetClass, dialogAaa, nullptr, 0);
  dialogText = widgets_createLabeledLineTextField("dialog_text", dialogAaa);
  String label = nullptr;
  XtVaGetValues(doneButton, XtNlabel, &label, nullptr);
  // Copied because the label read belongs to the widget and is lost once DialogPopupSetButton()
  // changes it; cb_askPassword() uses the copy to restore the label.
  done_label = XtNewString(label ? label : "done");

  widgets_limitShellToNatural(dialogpopup, dialogAaa, false, true);

  XtOverrideTranslations(dialogText, XtParseTranslationTable(kDialogTextTr));
  // Read after the override and before any accelerators are installed, so the saved table has the
  // Tab binding but no button's accelerators.
  XtVaGetValues(dialogText, XtNtranslations, &text_translations, nullptr);
  XtAddEventHandler(dialogText, KeyPressMask, False, passwordKey, nullptr);
  XtSetKeyboardFocus(dialogAaa, dialogText);
  XtVaSetValues(dialogText, XtNdisplayCaret, XtArgVal(True), nullptr);
  XSetWMProtocols(XtDisplay(dialogpopup), XtWindow(dialogpopup), &wm_delete_window, 1);
  XtAddEventHandler(dialogpopup, StructureNotifyMask, False, dialogEvent, nullptr);
  dialogPopupCreated = 1;
}

}  // namespace

/*----------------------------------------------------------------------
 * Showing and hiding
 */

void cb_popupDialogPopup(Widget, XtPointer, XtPointer) {
  if (dialogPopupVisible) return;
  makeDialogPopup();
  // The action below toggles this to 1, so each popup starts with "done" preferred.
  preferedButton = 2;
  Cardinal zero = 0;
  action_preferDialogPopupButton(dialogText, nullptr, nullptr, &zero);
  // Set even when the dialog must still wait for the main window; "visible" therefore also covers
  // a dialog that is pending.
  dialogPopupVisible = 1;
  if (mainWindowMapped()) {
    showDialog();
  } else if (!waiting_for_main && toplevel) {
    waiting_for_main = true;
    // Popping down while waiting leaves this handler in place. Adding it again is harmless,
    // because Xt keeps one registration per procedure and client data.
    XtAddEventHandler(toplevel, StructureNotifyMask, False, mainWindowEvent, nullptr);
  }
}

void cb_popdownDialogPopup(Widget, XtPointer, XtPointer) {
  if (!dialogPopupVisible) return;
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  XtPopdown(dialogpopup);
  // Cleared before leavePasswordMode(), which would otherwise install accelerators again on a
  // dialog that is going away.
  dialogPopupVisible = 0;
  waiting_for_main = false;
  leavePasswordMode();
}

void action_preferDialogPopupButton(Widget, XEvent *, String *, Cardinal *) {
  if (!dialogPopupCreated) return;
  preferedButton = preferedButton == 1 ? 2 : 1;
  installAccelerators();
}

/*----------------------------------------------------------------------
 * Texts and buttons
 */

void DialogPopupSetButton(int button, const char *label, XtCallbackProc callback) {
  // Builds the dialog if needed. A NULL label or callback leaves the present one, which may come
  // from an earlier use of the dialog.
  makeDialogPopup();
  Widget w;
  if (button & 1)
    w = doneButton;
  else if (button & 2)
    w = cancelButton;
  else
    return;
  if (label) XtVaSetValues(w, XtNlabel, label, nullptr);
  if (callback) widgets_setOnlyCallback(w, callback);
}

void DialogPopupSetPrompt(const char *s) {
  if (!s) return;
  makeDialogPopup();
  if (Widget w = XtNameToWidget(dialogAaa, "dialog_textLabel"))
    XtVaSetValues(w, XtNlabel, s, nullptr);
}

void DialogPopupSetMessage(const char *s) {
  if (!s) return;
  makeDialogPopup();
  if (Widget w = XtNameToWidget(dialogAaa, "message")) XtVaSetValues(w, XtNlabel, s, nullptr);
}

void DialogPopupSetText(const char *s) {
  if (!s) return;
  makeDialogPopup();
  // Must come before the new text is set, because leaving password mode empties the field.
  leavePasswordMode();

  Boolean international = False;
  XtVaGetValues(dialogText, XtNinternational, &international, nullptr);
  Position lm = 0, rm = 0;
  Dimension border = 0, width = 0;
  XtVaGetValues(dialogText, XtNleftMargin, &lm, XtNrightMargin, &rm, XtNborderWidth, &border,
                XtNwidth, &width, nullptr);
  const int len = static_cast<int>(strlen(s));
  int text_width = 0;
  if (international) {
    XFontSet fs = nullptr;
    XtVaGetValues(dialogText, XtNfontSet, &fs, nullptr);
    if (fs) text_width = XmbTextEscapement(fs, s, len);
  } else {
    // Without a font set the width is estimated from the mean of the widest and narrowest
    // characters: with bounds 10 and 6 and 5 characters, (16 * 5 + 1) / 2 gives 40 pixels.
    XFontStruct *font = nullptr;
    XtVaGetValues(dialogText, XtNfont, &font, nullptr);
    if (font)
      text_width = ((font->max_bounds.width + font->min_bounds.width) * len + 1) / 2;
  }
  // The extra 50 pixels leave room to type. A text width of 40 with margins of 2 and a border of 1
  // gives 96, which is raised to 100.
  long needed = static_cast<long>(text_width) + lm + rm + 2L * border + 50;
  if (needed < 100) needed = 100;
  if (needed > 32767) needed = 32767;  // a Dimension the server still takes
  // The field only grows here; a shorter text later leaves it wide.
  if (width < needed) XtVaSetValues(dialogText, XtNwidth, XtArgVal(needed), nullptr);
  widgets_setText(dialogText, s);
}

void DialogPopupClearText(void) {
  makeDialogPopup();
  leavePasswordMode();
  XtVaSetValues(dialogText, XtNstring, "", nullptr);
}

// The strict comparison leaves room for the terminator in dialog_text, so the strcpy() in
// DialogPopupGetText() stays within bounds. NULL counts as fitting.
bool dialog_textFits(const char *text) { return !text || strlen(text) < DIALOG_TEXT_SIZE; }

// Returns NULL after telling the user when the text is too long, so callers must check for it; an
// empty field gives "". In password mode the widget yields only the mask.
const char *DialogPopupGetText(void) {
  makeDialogPopup();
  const char *s = widgets_getText(dialogText);
  if (!s) s = "";
  if (!dialog_textFits(s)) {
    // A cut command or password would still be used, doing something else.
    char message[128];
    snprintf(message, sizeof message,
             "The text is too long: at most %d characters are possible.",
             DIALOG_TEXT_SIZE - 1);
    NotePopupShowMessage(message);
    return nullptr;
  }
  strcpy(dialog_text, s);
  return dialog_text;
}

bool dialog_isVisible(void) { return dialogPopupVisible != 0; }
bool dialog_asksPassword(void) { return password_mode; }

/*----------------------------------------------------------------------
 * The PDF password
 */

int dialog_maskedKey(char *buf, int *len, int size, KeySym keysym, const char *chars,
                     int nchars) {
  // Edits `buf` and `*len` without touching any widget. Returns 1 when the text changed, 0 when
  // the key has no effect and -1 when there is no room.
  switch (keysym) {
    case XK_BackSpace:
    case XK_Delete:
    case XK_KP_Delete:
      if (*len == 0) return 0;
      // Overwrites the removed character as well as shortening the text, so it does not linger in
      // the buffer.
      buf[--*len] = '\0';
      return 1;
    case XK_Return:
    case XK_KP_Enter:
    case XK_Linefeed:
    case XK_Escape:
    case XK_Tab:
      return 0;
    default:
      break;
  }
  if (nchars != 1) return 0;
  // The unsigned conversion lets characters from 0x80 up pass the control-character test, where a
  // signed char would be negative and be rejected.
  const unsigned char c = static_cast<unsigned char>(chars[0]);
  if (c < 0x20 || c == 0x7f) return 0;
  // One byte is reserved for the terminator: with size 4, a fourth character is refused once *len
  // is 3.
  if (*len >= size - 1) return -1;
  buf[(*len)++] = static_cast<char>(c);
  buf[*len] = '\0';
  return 1;
}

// The order matters: done_label exists only after makeDialogPopup(), and DialogPopupClearText()
// leaves password mode, so enterPasswordMode() has to follow it. Popping up last installs the
// accelerators over the password translations.
void cb_askPassword(Widget, XtPointer, XtPointer) {
  makeDialogPopup();
  DialogPopupSetPrompt(passwordPromptLabel ? passwordPromptLabel : "Password:");
  DialogPopupSetMessage(passwordRequiredLabel ? passwordRequiredLabel : "Password required");
  DialogPopupSetButton(1, done_label, cb_setPassword);
  DialogPopupSetButton(2, nullptr, cb_cancelPassword);
  DialogPopupClearText();
  enterPasswordMode();
  cb_popupDialogPopup(nullptr, nullptr, nullptr);
}

void cb_setPassword(Widget, XtPointer, XtPointer) {
  if (!password_mode) {
    cb_popdownDialogPopup(nullptr, nullptr, nullptr);
    return;
  }
  // Copied before the pop-down wipes `secret`. If the allocation fails, the dialog stays up and
  // the previous password is kept.
  char *copy = strdup(secret);
  if (!copy) return;
  if (zq_pdf_password) {
    wipe(zq_pdf_password, strlen(zq_pdf_password));
    free(zq_pdf_password);
  }
  zq_pdf_password = copy;
  cb_popdownDialogPopup(nullptr, nullptr, nullptr);  // wipes the typed text
  // Comes after zq_pdf_password is replaced, so that the new password is in place when the reopen
  // callback runs.
  cb_reopen(page, nullptr, nullptr);
}

void cb_cancelPassword(Widget, XtPointer, XtPointer) {
  cb_popdownDialogPopup(nullptr, nullptr, nullptr);
}

void dialog_passwordNeeded(void *) {
  zq_infoSkipErrors = 1;
  cb_askPassword(nullptr, nullptr, nullptr);
}
