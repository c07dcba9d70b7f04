/*
 * find.h: finding text in the document shown, and copying text from it.
 *
 * The text of the pages comes from the interpreter's text extraction,
 * run as a background job on the file the interpreter is given (the
 * uncompressed copy of a compressed file, the PDF file itself rather than
 * its DSC description).  The job writes one output file per page into a
 * private directory; the viewer takes each page as soon as it is complete
 * (polled by a timer, never waited for) and keeps it for the open
 * document, so a search answers from the pages there are while the rest
 * is still being extracted.  A reload or another document drops the
 * pages and stops the job; so does the end of the program.
 *
 * Searching: the "Find" dialog (Page menu "Find ...", keys "/" and
 * Control+f) with a text field, Return for the next match from the
 * current position, Shift+Return for the previous one; afterwards "n"
 * and F3 go on forward, Shift+F3 backward; Escape in the main window
 * takes the highlights away.  The case of letters counts only when the
 * text holds an upper-case letter.  The page of a match is shown,
 * scrolled so the match can be seen, with every match on it highlighted
 * (in zoom windows of that page too); the locator says "3 of 17, page
 * 12" ("17+" while pages are still coming).
 */
#ifndef ZQ_VIEWER_FIND_H
#define ZQ_VIEWER_FIND_H

#include <functional>

#include "pageview/Quarnet.h"
#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

struct TextPage;

/* ZQ_Find(word): "dialog" opens the dialog, "next" and "previous" go
   to the next or previous match, "clear" removes the highlights. */
ZQ_ACTION(action_find);

/* cb_find: the Page menu's "Find ..." entry; opens the dialog. */
ZQ_CALLBACK(cb_find);

/*
 * Hooks for the rest of the viewer:
 * find_documentChanged(): the document shown is about to change (new
 *   file or reload): stops the extraction and forgets all text.
 * find_pageRendered(w, page): page widget w is asked to draw display
 *   page `page`; gives it the highlights of that page, or none.
 * find_zoomCreated(w, page): a zoom window's page widget w shows display
 *   page `page`.
 */
void find_documentChanged(void);
void find_pageRendered(Widget w, int page);
void find_zoomCreated(Widget w, int page);

/*
 * find_copyText(w, r): the text inside the PostScript box of *r (as the
 * magnifier gives it) on the page that page widget w shows becomes the
 * PRIMARY selection and the CLIPBOARD.  Starts the extraction when
 * needed and copies once the page is there.
 */
void find_copyText(Widget w, const QuarnetReturnStruct *r);

/*
 * Between the modules of this feature (find_extract.cc):
 * text_pageOf(display): the extracted text of a display page, or NULL
 *   while it is not there yet (borrowed, valid until the next change).
 * text_startExtraction(): starts the job for the current document unless
 *   it runs or is done; False when there is nothing to extract from.
 * text_extractionDone(): whether every page is in.
 * text_onProgress(f): f is called after new pages came in and when the
 *   job ended.
 * text_displayPageOfWidget(w): the display page shown by page widget w.
 */
const TextPage *text_pageOf(int display);
bool text_startExtraction(void);
bool text_extractionDone(void);
void text_onProgress(std::function<void()> f);
int text_numPages(void);
void text_copyPending(void);
void text_dropAll(void);
int text_displayPageOfWidget(Widget w);

/* find_locatorText(): what the locator was last told about the current
   match ("" when there is none). */
const char *find_locatorText(void);

#endif
