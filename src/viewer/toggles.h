/*
 * toggles.h: the viewer's on/off settings as the State menu and the
 * keyboard switch them, and the small commands beside them.
 *
 * Each toggle callback takes client data 1 to flip its setting and 0 to
 * show the current state only (start-up and the settings dialogs bring
 * the menus in line that way); either way the menu entry's check mark
 * follows the setting.  Settings changed here hold for the running
 * process; saving them is the settings dialogs' business.
 */
#ifndef ZQ_VIEWER_TOGGLES_H
#define ZQ_VIEWER_TOGGLES_H

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/*
 * cb_antialias, cb_handleDSC, cb_handleEOF (client data 1 flips, 0 shows):
 * antialiasing (app_res.antialias), respecting the document structure
 * (SCANSTYLE_IGNORE_DSC clear in zq_scanstyle) and ignoring end-of-file
 * comments (SCANSTYLE_IGNORE_EOF set).  A flip with a document open stops
 * the main interpreter and reloads the document, so the new setting is
 * seen at once.  Check marks: "antialias", "dsc", "eof".
 */
ZQ_CALLBACK(cb_antialias);
ZQ_CALLBACK(cb_handleDSC);
ZQ_CALLBACK(cb_handleEOF);

/*
 * cb_autoResize (client data 1 flips, 0 shows):
 * automatic resizing of the window to the page (app_res.auto_resize); a
 * flip asks for a new layout.  The "autoResize" button, when there is
 * one, reads "Variable Size" or "Fixed Size"; the "size" entry is checked
 * while it is on.
 */
ZQ_CALLBACK(cb_autoResize);

/* Request bits of cb_useBackingPixmap, handled in this order. */
#define BPIXMAP_TOGGLE 1 /* flip app_res.use_bpixmap */
#define BPIXMAP_APPLY 2  /* give the main page widget the current value */
#define BPIXMAP_RELOAD 4 /* reload the open document */

/* cb_useBackingPixmap(w, request bits, call_data): the backing pixmap. */
ZQ_CALLBACK(cb_useBackingPixmap);

/*
 * cb_savepos: appends the last pointer position in document coordinates
 * ("%i %i\n" of last_psx, last_psy) to the position file
 * (zq_savepos_filename).  Nothing is reported when it cannot be opened.
 */
ZQ_CALLBACK(cb_savepos);

/*
 * Keys: ZQ_Antialias, ZQ_HandleDSC and ZQ_Resizing flip their setting;
 * ZQ_SavePos records the position while the "savepos" entry is
 * sensitive.
 */
ZQ_ACTION(action_antialias);
ZQ_ACTION(action_handleDSC);
ZQ_ACTION(action_autoResize);
ZQ_ACTION(action_savepos);

#endif
