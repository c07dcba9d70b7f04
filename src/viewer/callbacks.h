/*
 * callbacks.h: the viewer's widget callbacks.
 *
 * All take the standard Xt callback arguments (widget, client data, call
 * data).  Those of page navigation, page marks and the page list are in
 * callbacks.cc; the page widget's reports ("Page" replays a pending page
 * request) too.  The callbacks of opening dialogs, saving, printing,
 * settings, zoom and shutdown that the main window wires are declared
 * here as well and defined in their modules.
 */
#ifndef ZQ_VIEWER_CALLBACKS_H
#define ZQ_VIEWER_CALLBACKS_H

#include "widgets/callback.h"
#include "widgets/xaw.h"


/* Navigation and marks. */
ZQ_CALLBACK(cb_page);            /* client data: page specification ("+1", "-1", "=5") */
ZQ_CALLBACK(cb_positionPage);    /* client data: 1 forces centring */
ZQ_CALLBACK(cb_setPageMark);     /* client data: MARK_* request bits */
ZQ_CALLBACK(cb_redisplay);       /* render the current page again */
ZQ_CALLBACK(cb_stopInterpreter); /* stop the main interpreter */

/* The page list and its scrollbar. */
ZQ_CALLBACK(cb_newtocScrollbar);     /* client data 1: scroll by a distance, 2: jump */
ZQ_CALLBACK(cb_newtocVisibleAdjust); /* the list's visible part changed */

/* Reports of the page widgets. */
ZQ_CALLBACK(cb_message);         /* call data: "Page", "Done", "Failed", "BadAlloc" */
ZQ_CALLBACK(cb_track);           /* call data: QuarnetReturnStruct* of a pointer position */
ZQ_CALLBACK(cb_appendInfoPopup); /* call data: interpreter output (info.cc) */

/* The last pointer position reported, in document coordinates. */
extern int last_psx, last_psy;

/* Wired by the main window, defined by other modules. */
ZQ_CALLBACK(cb_openFile);
ZQ_CALLBACK(cb_reopen);
ZQ_CALLBACK(cb_savepos);
ZQ_CALLBACK(cb_checkFile);
ZQ_CALLBACK(cb_print);
ZQ_CALLBACK(cb_save);
ZQ_CALLBACK(cb_popupVersionPopup);
ZQ_CALLBACK(cb_quitQuarnet);
ZQ_CALLBACK(cb_handleDSC);
ZQ_CALLBACK(cb_handleEOF);
ZQ_CALLBACK(cb_antialias);
ZQ_CALLBACK(cb_watchFile);
ZQ_CALLBACK(cb_autoResize);
ZQ_CALLBACK(cb_presentation);
ZQ_CALLBACK(cb_setOrientation);
ZQ_CALLBACK(cb_setScale);
ZQ_CALLBACK(cb_setPagemedia);
ZQ_CALLBACK(cb_destroyQuarnet);
ZQ_CALLBACK(cb_adjustSlider);
ZQ_CALLBACK(cb_pageAdjustNotify);
ZQ_CALLBACK(cb_popdownPopup);
ZQ_CALLBACK(cb_popdownNotePopup);
ZQ_CALLBACK(cb_showTitle);
ZQ_CALLBACK(cb_popdownInfoPopup);
ZQ_CALLBACK(cb_resetInfoPopup);

/*
 * NotePopupShowMessage(message):
 * Shows a message of the viewer's own to the user; NULL does nothing
 * (note.cc).
 */
void NotePopupShowMessage(const char *message);

/*
 * misc_drawEyeGuide(w, d, x, y):
 * The eye guide after a keyboard scroll (d: 1 draw, 2 erase, 4 forget).
 */
void misc_drawEyeGuide(Widget w, int d, int x, int y);

#endif
