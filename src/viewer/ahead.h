/*
 * ahead.h: the page the reader most likely wants next, drawn off screen.
 *
 * While a page is shown, a second page widget that is never mapped draws
 * the next page (the previous one after the reader went back) with an
 * interpreter of its own into its backing pixmap, with the look of the
 * main page view copied from it.  When that page is asked for,
 * render_page shows it with one copy of the pixmap; the main view's
 * interpreter stays waiting where it was, and draws every page that is
 * not ready as it would without this.  A page drawn ahead is shown only
 * while it is of the document shown and looks exactly as the main view
 * would draw it now (QuarnetSameLook); a new document, a reload or a
 * change of how pages look drops it and stops its interpreter.  A page
 * whose drawing printed anything (an error, a warning) is never shown
 * from here, so that the main view's interpreter reports it as usual.
 *
 * The setting drawAhead (app_res.draw_ahead) turns all of this off: no
 * second widget, interpreter or pixmap is made.
 */
#ifndef ZQ_VIEWER_AHEAD_H
#define ZQ_VIEWER_AHEAD_H

#include "widgets/xaw.h"

/*
 * ahead_pageAsked(display): the main page view is to show display page
 * `display` (the direction of reading is learned from these).
 */
void ahead_pageAsked(int display);

/*
 * ahead_show(display):
 * Shows display page `display` in the main page view from the pixmap
 * drawn ahead when it holds that page, drawn complete and still right.
 * Returns True when it was shown; False, changing nothing, otherwise.
 */
Boolean ahead_show(int display);

/*
 * ahead_pageShown():
 * The main page view shows current_page complete (its interpreter is not
 * busy): starts drawing the page wanted next, unless that page is drawn
 * or being drawn already.  The drawing starts from the main loop, once
 * whatever reported the page has put it on the screen.
 */
void ahead_pageShown(void);

/*
 * ahead_documentChanged():
 * A document was (re)loaded: what was drawn ahead is dropped and its
 * interpreter stopped.
 */
void ahead_documentChanged(void);

/*
 * ahead_lookChanged():
 * The main page view was set up again: drops what was drawn ahead (and
 * stops its interpreter) unless it still looks as the main view would
 * draw it.
 */
void ahead_lookChanged(void);

/*
 * ahead_drop(): drops what was drawn ahead and stops its interpreter (the
 * user stopped the interpreters); drawing ahead starts again with the
 * next page shown.  ahead_stop(): the same, for good (the program ends).
 */
void ahead_drop(void);
void ahead_stop(void);

/*
 * ahead_pagesShown(): how many page requests were served from a page
 * drawn ahead since the program started; ahead_widget(): the off-screen
 * page widget, NULL before it is made.
 */
int ahead_pagesShown(void);
Widget ahead_widget(void);

/* ahead_readyPage(): the display page drawn ahead and ready, -1 when none. */
int ahead_readyPage(void);

#endif
