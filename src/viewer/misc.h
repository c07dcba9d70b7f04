/*
 * misc.h: the viewer's document state and the one entry point that
 * changes what the page view shows.
 *
 * Every action, callback and dialog that wants another page, another
 * file, a new scale, orientation or paper size, a new layout or a plain
 * redisplay calls show_page().  show_page() decides how much work the
 * change needs and does exactly that: document set-up (setup_quarnet),
 * window layout (layout_quarnet), page widget set-up (QuarnetSetup) and
 * rendering (render_page).
 *
 * The viewer shows one document at a time; its state lives in the plain
 * globals below.  A non-NULL toc_text is the test, everywhere in the
 * viewer, for a document whose pages can be addressed one by one.
 */
#ifndef ZQ_VIEWER_MISC_H
#define ZQ_VIEWER_MISC_H

#include <cstdio>
#include <ctime>

#include "document/doc_types.h"
#include "widgets/xaw.h"

/* The document state. */
extern Document doc;        /* the scanned document shown, or NULL; freed by setup_quarnet */
extern Document olddoc;     /* the one shown before, kept for comparison until the next set-up */
extern int current_page;    /* display index of the page shown; -1 during set-up */
extern char *toc_text;      /* page list text (malloc'ed), NULL for an unstructured document */
extern int toc_entry_length;/* characters per page list line, newline included; 1 without list */
extern FILE *zq_psfile;     /* the open document (or its uncompressed / DSC copy), or NULL */
extern time_t mtime;        /* modification time of the file when it was opened */

/* Requests of show_page(); numbers >= -1 are pages in display order. */
#define SHOW_NEW_FILE (-2)
#define SHOW_RELOAD (-3)
#define SHOW_NEW_ORIENTATION (-4)
#define SHOW_NEW_PAGEMEDIA (-5)
#define SHOW_NEW_SCALE (-6)
#define SHOW_SETUP (-7)
#define SHOW_REDISPLAY (-8)
#define SHOW_RELAYOUT (-9)
#define SHOW_OPTIONS (-10)

/*
 * show_page(number, data1):
 * Shows page `number` (display index, clamped to the document) or
 * carries out the request code `number`.  `data1` is used only by
 * SHOW_NEW_FILE: the file name to open, NULL meaning zq_filename.
 * A page request while the interpreter is busy is stored in
 * zq_pending_page_request (clamped; only the latest is kept) and replayed
 * when the page widget reports "Page".  Errors (a file that cannot be
 * opened or reached) are shown to the user; the old page then stays.
 */
void show_page(int number, XtPointer data1);

/*
 * setup_quarnet():
 * Rebuilds the document state after the file or its content changed:
 * scans zq_psfile into doc, builds the page list, sets the sensitivity of
 * the controls and the page widget's parameters, and stops the
 * interpreter unless the document header is really unchanged.
 * Returns True when toc_entry_length changed (the page list needs a new
 * width, so the window a new layout).
 */
Boolean setup_quarnet(void);

/*
 * layout_quarnet():
 * Gives the page widget its preferred size (the shell follows when it may
 * resize) and positions the page in its view.
 */
void layout_quarnet(void);

/* setup_layout_quarnet(): a start-up hook; does nothing. */
void setup_layout_quarnet(void);

/*
 * render_page(w):
 * Makes the page widget `w` show current_page: a waiting interpreter is
 * released with "NEXT", otherwise a new one is started and sent the
 * prolog and setup; then the page's own bytes are queued.  An
 * unstructured document is read by the interpreter itself.  For the main
 * page widget the navigation controls follow the new page.
 */
void render_page(Widget w);

/*
 * misc_setSensitive(w, s, b):
 * When `s` (the control exists) is True, sets `w` sensitive to `b`,
 * resetting a button's pressed look before it turns insensitive.
 */
void misc_setSensitive(Widget w, Boolean s, Boolean b);

/*
 * misc_setBitmap(w, s, b):
 * When `s` is True and `b` is not None, sets the "bitmap" of `w` to `b`
 * while a page list exists, else to the empty mark bitmap.
 */
void misc_setBitmap(Widget w, Boolean s, Pixmap b);

/*
 * misc_setPageMarker(entry, kind, event, check_toc):
 * kind 0 selects `entry` in the page list, kind 1 highlights it, kind 2
 * takes the selected entry instead; then scrolls the list so that the
 * entry stays visible with one entry of context.  When the list scrolled
 * and `event` is given (and `check_toc`), the entry now under the pointer
 * is highlighted.  Nothing happens without a page list or for a negative
 * entry.
 */
void misc_setPageMarker(int entry, int kind, XEvent *event, Boolean check_toc);

/*
 * make_pagelist(mode), get_pagelist(&mode):
 * Page selection strings for saving and printing (one character per page
 * in display order, '*' selected); allocated with XtMalloc, the caller
 * frees them.  get_pagelist() stores the mode it could serve (2 marked,
 * 4 current, 1 whole document with a NULL string, 0 nothing).
 */
char *make_pagelist(int mode);
char *get_pagelist(int *modep);

/*
 * The remembered page position: a PostScript point that the next
 * placement of the page (cb_positionPage) brings back to the middle of
 * the view, so that changing the scale or orientation keeps one's place.
 */
void misc_savePagePosition(void);
Boolean misc_restorePagePosition(int *x, int *y);
void misc_resetPagePosition(void);

/* The document file: as named, uncompressed copy, structured copy, the one
   shown before, and as given before any conversion. */
extern char *zq_filename, *zq_filename_unc, *zq_filename_dsc, *zq_filename_old,
    *zq_filename_raw;
extern int zq_pending_page_request; /* page asked for while busy, or -1 */

#endif
