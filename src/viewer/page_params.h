/*
 * page_params.h: the arithmetic of page navigation, page marks and the
 * page list, free of widgets.
 *
 * The actions and callbacks that move through a document (actions.cc,
 * callbacks.cc) read their parameters, work out scroll steps and targets
 * and build the page list text through these functions; everything here
 * is a pure computation on numbers, strings and the scanned document, so
 * it can be checked without a display.  Strings returned as "a new
 * string" are allocated with malloc and freed by the caller.
 */
#ifndef ZQ_VIEWER_PAGE_PARAMS_H
#define ZQ_VIEWER_PAGE_PARAMS_H

#include "document/ps.h"

/* The words of the ZQ_Page parameter language. */
enum PageParamKind {
  PP_UNKNOWN = 0,
  PP_UP, PP_DOWN, PP_LEFT, PP_RIGHT,
  PP_TOP, PP_BOTTOM, PP_LEFTEDGE, PP_RIGHTEDGE,
  PP_LEFT_TOP, PP_RIGHT_TOP, PP_LEFT_BOTTOM, PP_RIGHT_BOTTOM,
  PP_UP_LEFTEDGE, PP_DOWN_LEFTEDGE, PP_UP_RIGHTEDGE, PP_DOWN_RIGHTEDGE,
  PP_TOP_LEFTEDGE, PP_BOTTOM_RIGHTEDGE, PP_CENTER,
  PP_REDISPLAY,
  PP_PAGE,      /* "page" followed by a page specification */
  PP_HIGHLIGHT  /* "highlight" followed by a highlight specification */
};

/* Axes a scroll parameter is judged on. */
#define PP_AXIS_X 1
#define PP_AXIS_Y 2

/* One parsed ZQ_Page parameter. */
struct PageParam {
  PageParamKind kind;
  int invert;       /* the word carried a leading "!" */
  const char *rest; /* PP_PAGE, PP_HIGHLIGHT: what follows the prefix (borrowed) */
};

/*
 * page_parseParam(word):
 * Recognises one parameter: an optional "!", then an exact word, or the
 * prefixes "page" and "highlight".  NULL and unknown words give
 * PP_UNKNOWN.  `rest` points into `word`.
 */
PageParam page_parseParam(const char *word);

/*
 * page_scrollStep(layout_extent, view_extent):
 * The step by which one "up", "down", "left" or "right" moves a layout of
 * `layout_extent` pixels inside a view of `view_extent` pixels: the hidden
 * part is covered in equal steps of about view / 2.4 plus one pixel.
 * 0 when nothing is hidden (or the view is empty).
 */
int page_scrollStep(int layout_extent, int view_extent);

/*
 * page_scrollTarget(kind, x, y, lw, lh, cw, ch, &nx, &ny):
 * For a scrolling parameter, the position (nx, ny) the layout widget
 * (lw x lh pixels, now at x, y, which are 0 or negative) is asked to move
 * to inside its clip (cw x ch pixels); the clip clamps it later.
 * Returns the axes the move is judged on (PP_AXIS_*), 0 for a parameter
 * that does not scroll (nx, ny are then x, y).
 */
int page_scrollTarget(PageParamKind kind, int x, int y, int lw, int lh, int cw, int ch,
                      int *nx, int *ny);

/* A page specification of cb_page. */
enum PageSpecKind {
  PS_NONE = 0,     /* nothing to do */
  PS_RELATIVE,     /* move by `n` pages */
  PS_HIGHLIGHTED,  /* the page highlighted in the page list */
  PS_ABSOLUTE,     /* page index `n` (0-based, not clamped) */
  PS_LAST          /* the last page of the document */
};
struct PageSpec {
  PageSpecKind kind;
  int n;
};

/*
 * page_parseSpec(spec):
 * "+N" and "-N" are relative moves (a move by 0 gives PS_NONE); "=h..."
 * is the highlighted page; "=last" (or "last") is the last page; anything
 * else is a 1-based page number read with atoi after skipping a first
 * character that is not a digit.  The number 99999, which the End key was
 * once bound to as "as far as it goes", means the last page too, however
 * long the document.  NULL gives PS_NONE.
 */
PageSpec page_parseSpec(const char *spec);

/*
 * page_inRange(numpages, n):
 * n clamped into 0 .. numpages - 1 (0 when numpages < 1).
 */
int page_inRange(int numpages, int n);

/*
 * page_highlightTarget(spec, highlighted, selected, numpages):
 * The page list entry a keypad highlight specification moves to: "=N"
 * appends the digit N to the 1-based number of the highlighted entry, or
 * starts a new number when that leaves the document; "+k"/"-k" moves
 * from the highlighted entry (from the selected one when none is
 * highlighted).  `highlighted` and `selected` are entries or -1.
 * The result is clamped to the document.
 */
int page_highlightTarget(const char *spec, int highlighted, int selected, int numpages);

/*
 * page_isDoubleClick(dt_ms, dx, dy):
 * Whether a button release `dt_ms` milliseconds and (dx, dy) pixels after
 * the previous one makes a double click (under 400 ms, under 2 pixels).
 */
int page_isDoubleClick(long dt_ms, int dx, int dy);

/* Page-mark requests: one bit choosing the pages, one the change. */
#define MARK_ALL 0x01
#define MARK_EVEN 0x02
#define MARK_ODD 0x04
#define MARK_CURRENT 0x08
#define MARK_TOGGLE 0x10
#define MARK_SET 0x20
#define MARK_CLEAR 0x40

/*
 * page_markRequest(bits, &entry, &change):
 * The page list operation (VlistChangeMark's entry and change codes) of a
 * mark request; -1 for a request without a page bit or a change bit.
 */
void page_markRequest(int bits, int *entry, int *change);

/*
 * page_markBits(pages, change):
 * The request bits of the words of ZQ_SetPageMark: "even", "odd",
 * "current" or anything else (all pages); "toggle", "mark" or anything
 * else (unmark).
 */
int page_markBits(const char *pages, const char *change);

/* Page selections. */
#define PAGELIST_NONE 0
#define PAGELIST_ALL 1
#define PAGELIST_MARKED 2
#define PAGELIST_CURRENT 4

/*
 * page_makeSelection(marks, mode, current):
 * The selection string for `mode` from the page list's mark string
 * `marks` (one character per page, '*' marked): with PAGELIST_MARKED a
 * copy of the marks when at least one page is marked; when none is and
 * PAGELIST_CURRENT is set too, or with PAGELIST_CURRENT alone, blanks
 * with '*' at `current`.  Returns a new string, or NULL when nothing is
 * selected (no marks string, another mode, no marked page).
 */
char *page_makeSelection(const char *marks, int mode, int current);

/*
 * page_tocText(doc, &entry_length):
 * The page list text of a structured document: one line per page in
 * display order, the label (or the page number from 1 when labels are not
 * useful) right-aligned in entry_length - 1 characters, lines joined by
 * newlines, no newline after the last.  Returns a new string and sets
 * *entry_length; NULL (entry length 1) for a document that is NULL, not
 * structured or has no pages.
 */
char *page_tocText(const struct document *doc, int *entry_length);

/*
 * page_fileIndex(doc, display_index):
 * The index into doc->pages of a page in display order (reversed for a
 * descending page order).
 */
int page_fileIndex(const struct document *doc, int display_index);

/*
 * page_aheadTarget(shown, before, numpages):
 * The page (display index) a reader who went from page `before` to page
 * `shown` most likely wants next: the previous one after a move back,
 * otherwise the next one; the other neighbour at either end of the
 * document.  -1 when there is none (a document of one page, or `shown`
 * outside it).
 */
int page_aheadTarget(int shown, int before, int numpages);

/*
 * page_tocScrollDelta(dy, line_height):
 * The distance the page list scrolls for a scrollbar step of dy pixels:
 * one line less (towards zero) when |dy| exceeds a line, so that a line
 * of context stays.
 */
int page_tocScrollDelta(int dy, int line_height);

/*
 * page_dragGain(content, view):
 * The factor a drag in the page list is multiplied by: 1.3 times the
 * ratio of content to view (view at least 1), at least 1.0.
 */
float page_dragGain(int content, int view);

/*
 * page_listDragGain(content, view, line):
 * page_dragGain for the vertical drag of a list, limited so that one
 * pixel of pointer movement scrolls at most a view less one line: in a
 * list of any length every entry can be dragged into view.
 */
float page_listDragGain(int content, int view, int line);

#endif
