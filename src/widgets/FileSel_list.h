/*
 * FileSel_list.h: the arithmetic of dragging, paging and scrollbar
 * coupling in the lists of the file selection widget.
 *
 * The "List" action keeps one drag state for all lists (there is one
 * pointer); these functions advance it from plain numbers so that the
 * action only reads geometry and calls the list and clip functions.
 * No X display is needed.
 */
#ifndef ZQ_WIDGETS_FILESEL_LIST_H
#define ZQ_WIDGETS_FILESEL_LIST_H

#define FS_DRAG_HISTORY 10

typedef struct {
  int moving;    /* a button press started a drag that has not ended */
  int scrolling; /* moved more than 1 pixel from the press: no choosing, no paging */
  int firstposx, firstposy;
  int posx[FS_DRAG_HISTORY + 1], posy[FS_DRAG_HISTORY + 1]; /* [0] is the anchor */
  int posix, posiy;
  unsigned long to; /* time of the last motion handled, ms */
  int childyp;      /* the vertical step last applied in this drag */
  int startvisible; /* first visible entry when that step was applied */
} FSDragState;

/* Geometry of the clip and its child (the layout widget holding the list). */
typedef struct {
  int childx, childy, childw, childh;
  int clipw, cliph;
} FSDragGeometry;

/* What one motion asks of the clip and the list. */
typedef struct {
  int move_clip;  /* place the child at (clip_x, 0) */
  int clip_x;
  int move_list;  /* scroll the list by list_ydiff pixels from list_start */
  int list_start;
  int list_ydiff;
} FSDragMove;

/* A button press at root position (x, y) at time t, with the list's
 * first visible entry. */
void FSDragStart(FSDragState *s, int x, int y, unsigned long t, int first_visible);

/* The drag ends (button release or an event that does not fit). */
void FSDragStop(FSDragState *s);

/* Clamps the factors of "scroll": the proportional one to 0..100, the
 * absolute one to 0..200.  Null texts give 1.0 and 0.0. */
void FSDragFactors(const char *prop_text, const char *abs_text, double *prop, double *absf);

/* One motion event at root position (x, y) and time t with the current
 * geometry g and first visible entry.  reverse is the widget's
 * reverseScrolling.  Fills *m with what to do (everything 0 when nothing
 * is to be done) and updates the state. */
void FSDragMotion(FSDragState *s, int x, int y, unsigned long t, double prop, double absf,
                  int reverse, const FSDragGeometry *g, int first_visible, FSDragMove *m);

/* The pixel distance of a page step on release: forward (positive) when
 * the pointer's root y is above the clip's middle, backward otherwise. */
int FSPageStep(int child_y, int clip_height, int pointer_root_y, int middle_root_y);

/* A scrollbar step or page of d pixels, less one line of overlap when it
 * is longer than a line. */
int FSScrollbarStep(int d, int line_height);

/* The first visible entry for a thumb moved to top. */
int FSThumbEntry(int entries, float top);

#endif
