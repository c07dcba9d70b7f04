/*
 * widgets_misc.h: small widget functions shared by the dialogs, the
 * settings dialogs and the menus: menu marks, toggles, the preferred
 * button's highlight and labelled text fields.
 */
#ifndef ZQ_VIEWER_WIDGETS_MISC_H
#define ZQ_VIEWER_WIDGETS_MISC_H

#include <string>

#include "widgets/xaw.h"

/*
 * widgets_useSelectedBitmap(bitmap):
 * The mark widgets_setSelectedBitmap puts on selected entries.
 */
void widgets_useSelectedBitmap(Pixmap bitmap);

/*
 * widgets_setSelectedBitmap(w, flag):
 * Gives the menu entry `w` the selected-entry mark (app_res.selected_bitmap)
 * as its "leftBitmap" when `flag`, else no left bitmap.
 */
void widgets_setSelectedBitmap(Widget w, int flag);

/*
 * widgets_setToggle(w, flag):
 * Shows the toggle button `w` (a Button or Switch) set or unset, without
 * calling its callbacks.
 */
void widgets_setToggle(Widget w, int flag);

/*
 * widgets_preferButton(w, flag):
 * Highlights the button `w` as the one Return activates (flag nonzero)
 * or takes the highlight away.  NULL is ignored.
 */
void widgets_preferButton(Widget w, int flag);

/*
 * widgets_createLabeledLineTextField(name, parent):
 * widgets_createLabeledTextField(name, parent):
 * Create, managed, in `parent` a label "<name>Label" (not resizing), a
 * frame "<name>Frame" and inside the frame an editable string text widget
 * `name` that copies its string, has no horizontal scroll bar, shows no
 * caret until it is entered and grows in width with its text.  The line
 * field has no vertical scroll bar and ignores the keys that would start
 * a new line or move between lines; the multi-line field has a vertical
 * scroll bar when needed.  The label's text and the arrangement come from
 * the resources.  `name` is at most 240 characters.
 * Returns the text widget.
 */
Widget widgets_createLabeledLineTextField(const char *name, Widget parent);
Widget widgets_createLabeledTextField(const char *name, Widget parent);

/*
 * widgets_getText(w): the text widget's "string", owned by the widget
 * (valid until its text changes).
 * widgets_setText(w, text): sets the string to a copy of `text` and the
 * caret behind it; NULL does nothing.
 */
const char *widgets_getText(Widget w);
void widgets_setText(Widget w, const char *text);

/* widgets_setOnlyCallback(w, proc): `proc` (client data null) becomes the
   only callback of w's XtNcallback list. */
void widgets_setOnlyCallback(Widget w, XtCallbackProc proc);

/* widgets_limitShellToNatural(shell, control, fixed_width, fixed_height):
   realizes `shell` and makes the natural size of its layout widget
   `control` the smallest; a side with its flag set cannot grow either. */
void widgets_limitShellToNatural(Widget shell, Widget control, bool fixed_width,
                                 bool fixed_height);

/* newString(s): a copy of `s` the caller frees with XtFree. */
char *newString(const std::string &s);

#endif
