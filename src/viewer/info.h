/*
 * info.h: the info window "Ghostscript Messages", which collects
 * everything the interpreters print and the viewer's own interpreter
 * failure reports.
 *
 * The window pops up by itself as the infoVerbose setting says
 * (zq_infoVerbose: 0 never, 1 at the first error text, 2 at any output);
 * while zq_infoSkipErrors counts down (a password request expects one
 * error from the interpreter) nothing opens it.  It is built on first use
 * and never destroyed; its text stays until the document set-up empties
 * it (cb_resetInfoPopup).
 */
#ifndef ZQ_VIEWER_INFO_H
#define ZQ_VIEWER_INFO_H

#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* cb_appendInfoPopup (the page widget's "outputCallback", call data a
   NUL-terminated text), cb_resetInfoPopup and cb_popdownInfoPopup are
   declared in callbacks.h. */
ZQ_CALLBACK(cb_popupInfoPopup); /* shows the window, building it when needed */

/*
 * makeInfoPopup(): builds the window (a top-level shell "infoPopup" with a
 * read-only text of 80 columns and 22 lines and a "dismiss" button, whose
 * keys work anywhere in the window) unless it exists.
 */
void makeInfoPopup(void);

/*
 * FontSetWidth(fnt): the logical width of "A" in the font set.
 */
int FontSetWidth(XFontSet fnt);

/*
 * info_isErrorText(text): whether `text` contains "Error:", "ERROR:" or
 * "error:".
 */
bool info_isErrorText(const char *text);

/*
 * info_shouldPopup(visible, verbose, *skip_errors, text):
 * The pop-up rule for one appended text, without a display.  Counts
 * *skip_errors down by one for an error text while it is above 0; returns
 * true when the window must open: it is not `visible`, `verbose` is not 0,
 * no skip was pending before this text, and `verbose` is 2 or the text is
 * an error text.
 */
bool info_shouldPopup(bool visible, int verbose, int *skip_errors, const char *text);

extern Widget infopopup;
extern int zq_infoSkipErrors; /* the next errors do not open the info window */

#endif
