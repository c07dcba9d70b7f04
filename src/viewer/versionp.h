/*
 * versionp.h: the version panel, a small transient window with the
 * program's version, release date, licence notice and credits, reached
 * from the File menu's "copyright" entry.
 *
 * The panel is built anew each time it pops up and destroyed each time
 * it pops down, so it always shows the current translation credit.  While
 * it is up it holds an exclusive grab.
 */
#ifndef ZQ_VIEWER_VERSIONP_H
#define ZQ_VIEWER_VERSIONP_H

#include <string>

#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/* The panel is popped up / exists. */
extern int version_up, versionPanelCreated;

/*
 * cb_popupVersionPopup: builds the panel when there is none, places it
 * 4 pixels inside the page view's frame and pops it up with an exclusive
 * grab.  Does nothing while it is up.
 * cb_popdownVersionPopup: pops the panel down and destroys it.  Its
 * Dismiss button, "Q" in it and the window manager's close all come here.
 */
ZQ_CALLBACK(cb_popupVersionPopup);
ZQ_CALLBACK(cb_popdownVersionPopup);

/*
 * makeVersionPopup(parent, name):
 * Builds and realizes the panel: the transient shell `name` under
 * `parent` (stored in versionpopup and returned), its layout widget
 * "versionControl", the labels "versionTexta" and "versionTextb" (version
 * and date), "license", "authora" and "authorb" (credits), and the button
 * "versionDone".  The shell's size is fixed to the layout's natural size.
 */
Widget makeVersionPopup(Widget parent, const char *name);

/*
 * version_creditText(format, translation):
 * A credit text with the translation credit in place of its one "%s":
 * "Translation:" and nine blanks followed by `translation`, or nothing
 * when the translation is NULL or "N/A".
 */
std::string version_creditText(const char *format, const char *translation);

extern Widget versionpopup; /* made on first use */

#endif
